#pragma once

#include "SurferGrid.h"

#include <functional>
#include <vector>

namespace quarn::engine::test {

// A grid of f(x, y) at the nodes.
inline SurferGrid gridOf(int nx, int ny, double xMin, double xMax, double yMin, double yMax,
                         const std::function<double(double, double)> &f)
{
    SurferGrid grid;
    grid.nx = nx;
    grid.ny = ny;
    grid.xMin = xMin;
    grid.xMax = xMax;
    grid.yMin = yMin;
    grid.yMax = yMax;
    grid.values.resize(static_cast<std::size_t>(nx) * ny);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i)
            grid.values[static_cast<std::size_t>(j) * nx + i] = f(grid.x(i), grid.y(j));
    }
    return grid;
}

// A grid from rows written top row first, as one reads them on the page;
// nodes at unit spacing from (0, 0).
inline SurferGrid gridOfRows(const std::vector<std::vector<double>> &rowsTopFirst)
{
    SurferGrid grid;
    grid.ny = static_cast<int>(rowsTopFirst.size());
    grid.nx = static_cast<int>(rowsTopFirst.front().size());
    grid.xMax = grid.nx - 1;
    grid.yMax = grid.ny - 1;
    for (auto row = rowsTopFirst.rbegin(); row != rowsTopFirst.rend(); ++row)
        grid.values.insert(grid.values.end(), row->begin(), row->end());
    return grid;
}

constexpr double kBlank = 1.70141e38;

} // namespace quarn::engine::test
