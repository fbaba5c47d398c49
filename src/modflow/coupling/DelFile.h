#pragma once

// The coupling grid file (.del), written by other programs and only read
// here.  Its numbers are read one after another, each ending at a blank, a
// comma or a line end, so any layout of numbers over lines is accepted:
//   NRows, the NRows row heights (row 1, the top row, first),
//   NCols, the NCols column widths (column 1, the left column, first),
//   optionally the world X and Y of the grid's lower-left corner.
// The corner's two items are text fields, each ending at a comma or a line
// end (leading blanks skipped): X and Y stand on lines of their own or are
// separated by a comma.  A missing or unreadable corner is no fault: the
// caller keeps the corner it had.
//
// The reader takes a path or the bytes themselves (so it can be tried on any
// input without the dialog) and gives both size lists or a failure number;
// it never hands back half a grid.  A file is refused when it ends early or
// holds a count or size that is not a number, a count below 1 or beyond
// what the grid can hold, or a size that is not a positive number (a row or
// column without height or width has no cells to find, and negative sizes
// would fold the grid onto itself).

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace quarn {

struct DelFileRead
{
    bool ok = false; // both size lists were read
    std::vector<double> rowHeights; // row 1 first
    std::vector<double> columnWidths; // column 1 first
    // The corner's text fields as they stand in the file (leading and
    // trailing blanks removed); nullopt where the file ends before them.
    std::optional<QString> cornerX;
    std::optional<QString> cornerY;
    int errorNumber = 0; // 53, 75, 62, 13, 6, 9, 5 or 7 when refused
    QString description;
};

DelFileRead readDelText(const QByteArray &bytes);
DelFileRead ReadDelFile(const QString &path);

} // namespace quarn
