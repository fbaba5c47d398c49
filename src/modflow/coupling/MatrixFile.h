#pragma once

// The matrix files beside the coupling grid file: one value per cell, one
// line per grid row, row 1 (the top row) first, the values of a line the
// columns from left to right.
//
//   .vlk leakage            .grs sub-grid resolution   .rla resistance c (days)
//   .ler leakage error (%)  .fmt lower head            .top/.bot/.kz the MODFLOW
//                                                      layer's top, bottom and
//                                                      vertical conductivity
//
// Written lines hold, for every column, two blanks and the value: reals in
// the "%1.6e" form of FormatPrintf (1.000000e-003), resolutions as whole
// numbers of at least three digits (001).  Lines end with CR LF.
//
// Reading: values are separated by runs of blanks; for the five cell files a
// comma also ends a row (the text after it is the next row), the layer files
// are read by whole lines.  Lines that hold nothing are passed over.  A file
// is taken only whole: every one of the grid's rows with exactly one number
// per column.  A file of another grid (too many or too few rows or values)
// or with a value that is not a number is refused with its failure number,
// so that no cell ever holds values of two files.  The readers take a path
// or the bytes themselves, so they can be tried on any input without the
// dialog.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace quarn {

enum class MatrixRowBreaks { LinesAndCommas, Lines };

struct MatrixRead
{
    bool ok = false;
    std::vector<double> values; // row-major, NRows x NCols, when ok
    int errorNumber = 0; // 53, 75, 62, 9, 13 or 7 when refused
    QString description;
};

MatrixRead readMatrixText(const QByteArray &bytes, qint32 rows, qint32 columns, MatrixRowBreaks breaks);
MatrixRead ReadMatrixFile(const QString &path, qint32 rows, qint32 columns, MatrixRowBreaks breaks);

// The text of a matrix file: `value(row, col)` is the text of one value.
QByteArray matrixText(qint32 rows, qint32 columns, const std::function<QString(qint32, qint32)> &value);
// "%1.6e": 1.000000e-003, -2.500000e+000, 0.000000e+000.
QString matrixReal(double value);
// "000": 001, 025.
QString matrixResolution(qint16 value);

// Writes the whole file or nothing (an existing one stays as it was); throws
// QuarnError 75 when the file cannot be written.
void writeMatrixFile(const QString &path, const QByteArray &text);

} // namespace quarn
