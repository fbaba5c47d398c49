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

// The short forms of the package writers.
inline QString SI(qint64 n)
{
    return FormatSignedInt(n, QStringLiteral("0000000000"));
}
inline QString SR(double x)
{
    return FormatSignedReal(x, QStringLiteral("0.000E+00"));
}
inline QString P(double n)
{
    return padded(n, QStringLiteral("0000000000"));
}

} // namespace quarn
