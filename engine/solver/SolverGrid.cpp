#include "solver/SolverGrid.h"

#include "solver/NumberText.h"
#include "solver/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace quarn::engine {

namespace {
constexpr const char* kEol = "\r\n";
constexpr int kValuesPerLine = 10;
} // namespace

SolverGrid SolverGrid::compute(const Model& model, const Window& window, int horizontalPoints,
                               GridQuantity quantity, ThreadPool* pool)
{
    SolverGrid grid;
    grid.window = window;
    grid.nx = std::max(2, horizontalPoints);
    const double dx = (window.x2 - window.x1) / (grid.nx - 1);
    // Square cells where the window allows; a very tall window is capped at
    // the largest row count the program accepts for columns.
    const double rows = std::min(5000.0, std::round((window.y2 - window.y1) / dx) + 1.0);
    grid.ny = std::max(2, static_cast<int>(rows));
    const double dy = (window.y2 - window.y1) / (grid.ny - 1);
    grid.values.assign(static_cast<std::size_t>(grid.nx) * static_cast<std::size_t>(grid.ny), 0.0);
    auto body = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const int row = static_cast<int>(i / static_cast<std::size_t>(grid.nx));
            const int column = static_cast<int>(i % static_cast<std::size_t>(grid.nx));
            const Complex z(window.x1 + column * dx, window.y1 + row * dy);
            double value = 0.0;
            switch (quantity) {
            case GridQuantity::Heads: value = model.head(z); break;
            case GridQuantity::Potentials: value = model.potential(z); break;
            case GridQuantity::Discharge: value = std::abs(model.discharge(z)); break;
            case GridQuantity::StreamFunction: value = model.omega(z).imag(); break;
            }
            grid.values[i] = value;
        }
    };
    if (pool)
        pool->parallelFor(grid.values.size(), body, 64);
    else
        body(0, grid.values.size());
    return grid;
}

std::string SolverGrid::text() const
{
    std::string out = "DSAA";
    out += kEol;
    out += std::to_string(nx) + " " + std::to_string(ny) + kEol;
    out += exactText(window.x1) + " " + exactText(window.x2) + kEol;
    out += exactText(window.y1) + " " + exactText(window.y2) + kEol;
    double lo = 0.0;
    double hi = 0.0;
    if (!values.empty()) {
        const auto [mn, mx] = std::minmax_element(values.begin(), values.end());
        lo = *mn;
        hi = *mx;
    }
    out += exactText(lo) + " " + exactText(hi) + kEol;
    for (int row = 0; row < ny; ++row) {
        for (int column = 0; column < nx; ++column) {
            out += sciText(at(column, row), 7);
            if ((column + 1) % kValuesPerLine == 0 || column + 1 == nx)
                out += kEol;
        }
        out += kEol; // a blank line between rows, as Surfer writes them
    }
    return out;
}

SolverGrid SolverGrid::read(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError("Cannot open the grid file " + name + ".");
    std::string id;
    in >> id;
    SolverGrid grid;
    double zmin = 0.0;
    double zmax = 0.0;
    in >> grid.nx >> grid.ny >> grid.window.x1 >> grid.window.x2 >> grid.window.y1 >> grid.window.y2 >> zmin >> zmax;
    if (id != "DSAA" || !in || grid.nx < 2 || grid.ny < 2)
        throw InputError("The file " + name + " is not a Surfer ASCII grid.");
    grid.values.resize(static_cast<std::size_t>(grid.nx) * static_cast<std::size_t>(grid.ny));
    // Values are read as text so the reading does not depend on the locale.
    for (double& v : grid.values) {
        std::string token;
        if (!(in >> token))
            throw InputError("The grid file " + name + " ends before its last value.");
        const auto value = parseNumber(token);
        if (!value)
            throw InputError("The grid file " + name + " holds the bad value \"" + token + "\".");
        v = *value;
    }
    return grid;
}

} // namespace quarn::engine
