#pragma once

// Formatted printing for the parameter-estimation files (PEST control file
// "%1.6f", UCODE prepare file "%1.5e"), the MODFLOW coupling matrices ("%1.6e")
// and the line-graph header repair ("%-20s%4d%6d...").  The readers of those
// files expect this dialect, which is NOT C's printf:
//   - e and E write at least three exponent digits:   "%1.6e" of 1234.5 -> "1.234500e+003"
//   - z is e with one decimal fewer and two exponent digits: "%1.6z" -> "1.23450e+03"
//   - g has a default precision of 5 and uses (precision - exponent) decimals:
//     "%g" of 1234.5 -> "1234.50", of 123456.7 -> "1.2346e+005", of 0.5 -> "0.5"
//   - "#" drops trailing zeros after the point (and a point left last)
//   - "0" pads reals with zeros but never integers: "%05d" of 42 -> "   42"
//   - "+" is ignored by integers: "%+d" of 5 -> "5"
//   - halves round away from zero for reals ("%.0f" of 2.5 -> "3") and to even
//     when a value is taken as an integer ("%d" of 2.5 -> "2", of 3.5 -> "4")
//   - escapes: "\n" CR LF, "\t" tab, "\\" backslash, "\f" "\r" "\b" nothing,
//     "\q" stays "\q"; "%%" and a final "%" give "%"
//   - a conversion without an argument is copied as it stands, and so is every
//     later one: "%d and %d" of 5 -> "5 and %d"; an unended "%5" at the end is
//     dropped; length letters make their part unreadable ("%5ld" works as "%d")
//   - a bad argument never stops the call: d, i, u, f, e, g, z give "0", s, c,
//     o, x give "", p gives "0000:0000" (without width blanks)
// The decimal point is "." whatever the locale.
//
// Arguments are QVariants:
//   QVariant()                       the empty value (0, or the empty text)
//   a null of a type, e.g. a null database field, QVariant(QMetaType::fromType<double>())
//   or QVariant::fromValue(nullptr)  the null value: does not convert
//   bool                             -1 or 0 as a number, "True"/"False" as a text
//   any number type, QString         as they are (a text converts to a number
//                                    when it reads as one, "." its point)
//   QVariant::fromValue(&someQString) for %n, which stores the output so far in it
// When the first argument is itself a QVariantList, that list is the argument
// list, so a caller can hand its own list on.
// The only failure: an x or X value beyond the 32-bit range (QuarnError 6
// "Overflow"); an infinite or NaN argument of f, e, E, g, G or z is an Overflow
// as well, rather than a plausible-looking number in a file (for the integer
// conversions it does not convert, like any value beyond 32 bits).

#include <QString>
#include <QVariant>
#include <QVariantList>

class QIODevice;

namespace quarn {

QString FormatPrintf(const QString &format, const QVariantList &args = {});

// Writes FormatPrintf(format, args) and CR LF to file, in the single-byte code
// page (a character it lacks becomes "?").  Returns false, writing nothing and
// showing nothing, when the file is not open for writing or formatting or
// writing fails.
bool PrintfToFile(QIODevice *file, const QString &format, const QVariantList &args = {});

} // namespace quarn
