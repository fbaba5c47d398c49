#pragma once

// Low-level text rules shared by every reader of the solver's extract files:
// how a record line is cut into fields, how a number is read from a field, and
// which section a header line opens.  Kept free of any database or file access
// so the point inspector and the grid extraction can use them too.

#include "results/import/ExtractSectionKind.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quarn {

// Cuts a line at every delim.  A run of delimiters is one cut and delimiters at
// either end make no empty piece; every other character (blanks too) stays in
// its piece.  An empty text gives no pieces.
QStringList extractFields(QStringView line, QChar delim = QLatin1Char(','));

// Reads the number that a field begins with, after every blank, tab and line
// feed has been removed wherever it stands: an optional sign, digits with at
// most one decimal point, an optional exponent.  nullopt when the text begins
// with no number (the classic reading gives 0 there; callers decide whether a
// missing number is acceptable).
std::optional<double> extractLeadingNumber(QStringView text);

// The classic reading: 0 when the text begins with no number.
double extractNumber(QStringView text);

// The whole number that the last six characters of a label (blanks removed at
// both ends first) begin with: the VID or PID of "TP_000012" or "FL_000003".
// A number of more than six digits is written whole ("TP_1234567") and read
// whole: its last six digits alone would name another test point.  nullopt
// when those characters begin with no digits, or the number is beyond 32 bits.
std::optional<int> extractLabelNumber(QStringView label);

// The section a header line ("!" first) opens: the first of the thirteen key
// texts, tried in their fixed order, that occurs anywhere from the second
// character on, letter case significant.  None when no key occurs.
ExtractSectionKind extractSectionOfHeader(QStringView line);

// The smallest field count of a valid element record of the section (for the
// two sections whose record type depends on the count, that of the property
// record: 7 for "trans", 5 for "slurry").  0 for None.
int extractLeastFields(ExtractSectionKind kind);

// The words that open the import-error prompt for a record of the section that
// has too few fields, e.g. "Bad DRAIN record: Record ".  Empty for sections
// whose short records are not prompted for ("trans", "slurry", None).
QString extractShortRecordWords(ExtractSectionKind kind);

// The words of a head point with fewer than 15 fields.
inline QString extractShortDataRecordWords() { return QStringLiteral("Bad DATA record: Record "); }

} // namespace quarn
