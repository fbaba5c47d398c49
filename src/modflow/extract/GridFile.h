#pragma once

// The extract grid's definition file (.gr): one value per line, CR LF, no
// header:
//   NRows, NCols, NLayers, RowSpacing, ColumnSpacing, LowerLeftX, LowerLeftY,
//   Rotation, LayerThickness, Anisotropy, GridFileFlag ("True"/"False"),
//   the size of each row (row 1 first), of each column (column 1 first), and
//   for each layer (layer 1 first) its Bottom, then its Top.
// Numbers are written in the print form of NumberFormat.h (" 50 ", " .5 ",
// " 1E-05 "); any decimal or E form is read, blanks around it skipped.
//
// The reader takes a path or the bytes themselves (so it can be tried on any
// input without the dialog) and gives a complete grid or a failure number;
// it never hands back half a grid.  A file is refused when it ends early,
// holds a value that is not a number, a count below 1 or beyond what the
// grid can hold, or a row or column size that is not a positive number (a
// grid without width or height has no cells to find).

#include "modflow/extract/ExtractGrid.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quarn {

struct GridFileRead
{
    std::optional<ExtractGrid> grid; // set up (starts, ends, empty cells) when read
    int errorNumber = 0; // the failure otherwise: 53, 62, 13, 9, 7, 5, 75
    QString description;
};

GridFileRead readGridFile(const QByteArray &bytes);
GridFileRead ReadGridFile(const QString &path);

// The text of the file, lines ended by CR LF.
QByteArray gridFileText(const ExtractGrid &grid);
// Writes the file whole or not at all; throws QuarnError (75 when the file
// cannot be created or written) and leaves an existing file as it was.
void WriteGridFile(const ExtractGrid &grid, const QString &path);

// The boxes of the "I/O Error" message: " encountered reading grid file" and
// " encountered writing grid file", after "I/O Error " and the number with its
// sign blank.
QString gridFileErrorText(int number, bool writing);

} // namespace quarn
