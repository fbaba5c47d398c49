#pragma once

// The head-like surface the contouring benchmarks share: a regional slope
// with four wells drawn down into it over a 10,000 x 10,000 square, written
// as a Surfer text grid of size x size nodes.

#include <cmath>
#include <cstdio>
#include <string>

namespace quarn::bench {

inline double headSurface(double x, double y)
{
    double z = 100.0 - 0.004 * x - 0.002 * y;
    const double wells[4][3] = {{2500, 3000, 6}, {7000, 6500, 9}, {4000, 8000, 4}, {8200, 2100, 7}};
    for (const auto &w : wells)
        z -= w[2] * std::log(1.0 + 1e6 / (1.0 + (x - w[0]) * (x - w[0]) + (y - w[1]) * (y - w[1]))) / 10.0;
    return z;
}

inline std::string headSurfaceGrid(int size)
{
    std::string out = "DSAA\n" + std::to_string(size) + " " + std::to_string(size) + "\n0 10000\n0 10000\n0 100\n";
    char value[32];
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            std::snprintf(value, sizeof value, "%.7E%c", headSurface(i * 10000.0 / (size - 1), j * 10000.0 / (size - 1)),
                          (i % 10 == 9) ? '\n' : ' ');
            out += value;
        }
    }
    return out;
}

} // namespace quarn::bench
