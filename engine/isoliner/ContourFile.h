#pragma once

#include "ContourTracer.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quarn::engine {

// The contour file <base>.CTR, in the one layout that every reader of it in
// the program accepts at once:
//
//   LEVEL 12.5                               header: "LEVEL", a blank, the level
//         +1234.500000  +4567.250000         point: x, y
//
// - Lines end in CR LF.
// - A header line is "LEVEL", one blank and the level in at most 15
//   significant digits (E exponent only for very small or large magnitudes).
//   Readers take the level from column 6 on, or as the field after "LEVEL".
// - A point line is 34 characters: columns 1-6 blank, x right-aligned in
//   columns 7-20, y right-aligned in columns 21-34.  Each value carries its
//   sign ("+" or "-") and is at most 13 characters, so column 7 and column 21
//   are always blank: the two values are the first two blank-separated
//   fields, and readers that cut columns 7-20 and 21-34 get them too.  The
//   sign in front of y matters to readers that take x from the 20 characters
//   from column 7 and drop the blanks in them: the sign stops the x number
//   before any digit of y.
// - Up to six decimals, fewer for large magnitudes so that a value fits its
//   13 characters.
// - A contour line longer than kMaxVertices is split; each piece has its own
//   header line and starts at the last point of the piece before it (the map
//   drawing takes at most 5000 points in one line).
constexpr std::size_t kMaxVertices = 5000;

// The most points one contour file holds: about 360 MB at 36 bytes a point
// line.  A call whose contours would need more (a noisy grid with many
// levels) is refused rather than fill the disk.
constexpr std::size_t kMaxContourPoints = 10'000'000;

std::string formatLevelLine(double level);
std::string formatPointLine(double x, double y);
// One value in the signed form used in point lines, without padding.
std::string formatCoordinate(double value);

std::string formatContourFile(const std::vector<ContourLine> &lines,
                              std::size_t maxVertices = kMaxVertices);

// Writes `contents` to a temporary file beside `path` and renames it over
// `path`, so that no partial file is ever seen under the final name.
// Throws IsolinerError when the file cannot be written.
void writeFileAtomically(const std::filesystem::path &path, const std::string &contents);

} // namespace quarn::engine
