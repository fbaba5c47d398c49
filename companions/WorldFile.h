#pragma once

// World files of raster images: six numbers, one a line (pixel size in x, the
// two rotation terms, pixel size in y, and the centre of the upper-left
// pixel).  The companions write the full affine form, rotation included, since
// a reprojected image keeps its pixels and only its placement changes.

#include <array>
#include <string>

namespace quarn::companions {

// a, d, b, e, c, f in the file's order: x = a*col + b*row + c, y = d*col + e*row + f
// for pixel centres counted from 0.
struct WorldFileValues
{
    double a = 1, d = 0, b = 0, e = -1, c = 0, f = 0;
};

// Throws CompanionError when the file cannot be read or holds fewer than six numbers.
WorldFileValues readWorldFile(const std::string &path);
// Writes the six values, each right-aligned in 24 characters, CR LF line ends,
// through a temporary file renamed at the end.
void writeWorldFile(const std::string &path, const WorldFileValues &values);
// The text of one value: plain decimal with up to 15 significant digits.
std::string worldFileNumber(double value);

} // namespace quarn::companions
