#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::engine {

// A Surfer ASCII grid ("DSAA") as the solver writes it for contouring:
// nx by ny nodes on a regular lattice from (xMin, yMin) to (xMax, yMax),
// values stored row by row from the bottom row (yMin) up.  Values at or
// above kBlankValue are blanks (no data).
struct SurferGrid
{
    static constexpr double kBlankValue = 1.70141e38;

    int nx = 0;
    int ny = 0;
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    double zMin = 0.0;
    double zMax = 0.0;
    std::vector<double> values; // nx * ny, index j * nx + i

    double value(int i, int j) const { return values[static_cast<std::size_t>(j) * nx + i]; }
    static bool isBlank(double z) { return z >= kBlankValue; }
    bool isBlank(int i, int j) const { return isBlank(value(i, j)); }

    // Node coordinates; the last node lands exactly on xMax / yMax.
    double x(int i) const;
    double y(int j) const;
};

// Parses the text of a grid file.  `fileName` only names the file in
// messages.  Throws IsolinerError on a bad header, a bad number, too few or
// too many values, a value (not a blank) outside the header's z range, and
// a last value without a line end after it (a file cut short can end in a
// number that is only the start of the value written).
SurferGrid parseSurferGrid(std::string_view text, const std::string &fileName);

// Reads and parses a grid file; throws IsolinerError when it cannot be read.
SurferGrid readSurferGrid(const std::filesystem::path &path);

// Reads one number the way grid values are written: optional sign, digits
// with an optional point, optional exponent (E, e, D or d).  The whole token
// must be the number, and it must be finite.  Returns false otherwise.
bool parseGridNumber(std::string_view token, double &value);

} // namespace quarn::engine
