#pragma once

#include <vector>

namespace quarn::engine {

// The contour levels of one call: minimum + k * interval for k = 0, 1, ...
// while the level is not above the maximum.
//
// - Each level is rounded to 15 significant digits, the precision it is
//   written with, so the level contoured is the level the file names (0.1
//   steps give 0.3, not 0.30000000000000004).
// - A maximum reached by whole steps is included even when rounding puts the
//   last step a hair above it (tolerance 1e-9 of the interval).
// - Only levels inside [dataMin, dataMax], the range of the grid's non-blank
//   values, are returned: the others cannot cut the grid.
// - interval 0 with minimum equal to maximum is the single level minimum
//   (a stream-function range of a constant grid).
//
// Throws IsolinerError for a non-finite argument, an interval of 0 or less
// (other than that single-level case), a maximum below the minimum, or more
// than kMaxLevels levels inside the data range, and when the data lie more
// than 2^53 intervals from the minimum (steps a double cannot count).
std::vector<double> contourLevels(double minimum, double interval, double maximum,
                                  double dataMin, double dataMax);

constexpr long long kMaxLevels = 10000;

// Rounds to 15 significant digits, the precision of the level lines.
double roundToWrittenPrecision(double value);

} // namespace quarn::engine
