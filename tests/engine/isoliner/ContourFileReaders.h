#pragma once

// Readers of the contour file that follow, each, the reading rules of one
// part of the program that cuts the file: the map drawing, the DXF export,
// the boundary-line (BLN) export and the shapefile export.  The tests read
// every file isoliner writes with all of them and demand the same lines.

#include <string>
#include <string_view>
#include <vector>

namespace quarn::engine::test {

struct ReadPoint
{
    double x = 0.0;
    double y = 0.0;
};

struct ReadLine
{
    double level = 0.0;
    std::vector<ReadPoint> points;
};

// The number reading of the solver-file readers: every blank, tab and line
// feed is removed first, then the longest leading decimal number is taken
// (sign, digits, one point, exponent E or D); no number reads as 0.
double numberReading(std::string_view text);
// The "leading number" of a text: leading blanks skipped, reading stops at
// the first character that cannot continue a number; no number reads as 0.
double leadingNumber(std::string_view text);

// Splits a file into lines at CR LF; fails the test on a bare CR or LF.
std::vector<std::string> splitCrLf(const std::string &text);

// Map drawing: "LEVEL" in columns 1-5 starts a line, the level from column 6
// on; any other line is a point, x from columns 7-20, y from columns 21-34.
std::vector<ReadLine> readAsDrawing(const std::string &text);
// DXF export: x from the 20 characters from column 7, y from the 34 from
// column 21.  With `dropBlanks` each text is read by numberReading (blanks
// inside removed), otherwise by leadingNumber.
std::vector<ReadLine> readAsDxf(const std::string &text, bool dropBlanks);
// BLN export: fields split at blanks; field 1 "LEVEL" starts a block, other
// lines are points from fields 1 and 2.  Blocks of fewer than 2 points are
// dropped.  A line without fields, a point with fewer than 2 fields or a
// point before the first "LEVEL" fails the test.
std::vector<ReadLine> readAsBln(const std::string &text);
// Shapefile export: as the drawing, but the level is kept as its text
// formatted "######.#0"; a point before the first "LEVEL" fails the test.
std::vector<ReadLine> readAsShapefile(const std::string &text, std::vector<std::string> *levelTexts = nullptr);

} // namespace quarn::engine::test
