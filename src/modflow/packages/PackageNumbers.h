#pragma once

// The number fields of the MODFLOW-96 package files.  MODFLOW-96 reads its
// records in fixed columns, so every field carries its own width and the
// fields of a line are written one after the other with nothing between.
//
//   padded(7, "0000000000")               "0000000007"
//   padded(1, "0000000.00")               "0000001.00"
//   FormatSignedInt(3, "0000000000")      " 000000003"  (exactly the pattern's width)
//   FormatSignedInt(-998, "000000000.")   "-00000998."
//   FormatSignedReal(123.456, "0.00000E+00")  " 1.23456E+02" (one wider than the pattern)
//   FormatSignedReal(-0.5, "0.000E+00")   "-5.000E-01"
//
// The reals MODFLOW reads (F10.0 fields, the CNSTNT of an array-control
// record, the E12.5 data of an array) fill their whole field: a head of
// 1020.74325 goes into ten columns as "1020.74325", not as 1.021E+03.
//
//   FieldReal(1020.74325, 10)   "1020.74325"
//   FieldReal(-0.5, 10)         "      -0.5"
//   FieldReal(-1.5e-7, 10)      "  -1.5E-07"
//   FieldReal(125, 10)          "      125."
//
// "." is the decimal point whatever the user's settings.

#include <QString>

namespace quarn {

// The value rounded to the pattern's decimals, its "0" positions filled with
// zeros (more digits when the value needs them), "-" in front of a negative
// value.
QString padded(double value, const QString &pattern);

// The sign position ("-" or a blank), then the absolute value padded under the
// pattern without its first character.
QString FormatSignedInt(qint64 n, const QString &pattern);

// The sign position, then the absolute value padded under the whole pattern.
QString FormatSignedReal(double x, const QString &pattern);

// x in exactly `width` characters, right-aligned, with as many significant
// digits as fit (up to the 17 that tell a double), in plain or E notation,
// whichever keeps more; always with a decimal point, which a Fortran E or F
// input field needs to take the digits as written.  Trailing zeros of the
// fraction are dropped, since they tell nothing.  Throws QuarnError 6 for
// infinities and NaN.
QString FieldReal(double x, int width);

// The short forms of the package writers.
inline QString SI(qint64 n)
{
    return FormatSignedInt(n, QStringLiteral("0000000000"));
}
// A real of a list record (an F10.0 field).
inline QString SR(double x)
{
    return FieldReal(x, 10);
}
inline QString P(double n)
{
    return padded(n, QStringLiteral("0000000000"));
}

} // namespace quarn
