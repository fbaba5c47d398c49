#pragma once

// Number forms shared by every file writer and reader of the program.
//
// The solver input, the exchange files, the MODFLOW packages, the DXF, BLN and
// parameter-estimation files and the clipboard texts were all defined by what
// the classic BASIC runtime printed, and the programs that read them (our own
// engine included) rely on every character.  So the forms here are those of
// that runtime, not of printf or QString::number:
//
//   strNumber     Str(x):        " 12.5", "-2.25", " .5", " 0", " 1E+15", " 1E-05"
//   printNumber   Print #n, x;   strNumber followed by one blank: " .5 "
//   cstrNumber    CStr(x):       "12.5", "0.5", "-0.25", "1E-05" (no sign blank,
//                                zero before the point)
//   formatNumber  Format(x, picture): "#.00000E+00", "######0.00 ", "000000",
//                                "#,###,##0.0", "#####.##" ... (see below)
//   valNumber     Val(text):     the leading number of a text, blanks anywhere
//                                skipped, "abc" gives 0, "12abc" gives 12
//   leadingNumber the number a dialog box holds: leading blanks skipped, reading
//                                stops at the first character that cannot
//                                continue the number ("1 2" gives 1)
//   parseNumber   the whole text as a number (blanks around it allowed)
//   cInt, cLng    whole numbers, halves to the even neighbour, Overflow outside
//   roundHalfEven Round(x, decimals)
//
// General form (Str, CStr, Print): at most 15 significant digits, no trailing
// zeros, no point for whole values, and the exponent form (mantissa, "E", sign,
// at least two exponent digits) when the decimal exponent is 15 or more or
// below -4.
//
// Every form uses "." as the decimal point and no digit grouping unless a
// picture asks for it, whatever the C locale or QLocale::setDefault say: files
// written under a German desktop must read back anywhere.
//
// Rounding: the value is first taken to 15 significant decimal digits, as the
// classic runtime did; Format then rounds halves away from zero (2.5 under "0"
// gives 3, 2.675 under "0.00" gives 2.68), while cInt, cLng and roundHalfEven
// round halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
//
// Infinities and NaN have no classic form: every function that writes a number
// throws QuarnError 6 "Overflow" for them instead of writing a wrong value.

#include <QString>

#include <optional>
#include <string>

namespace quarn {

// Str(value): the sign position (a blank, or "-") and the general form without
// a zero before the point.  Negative zero gives " 0".
QString strNumber(double value);

// A number item of a printed file line: strNumber(value) followed by one blank.
QString printNumber(double value);

// CStr(value) with "." as the point: no sign position, a zero before the point
// of a magnitude below 1 ("0.25", "-0.25").
QString cstrNumber(double value);
// cstrNumber's characters as bytes (all ASCII), for writers that hold their
// texts as bytes.
std::string cstrNumberBytes(double value);

// cstrNumber's digits without its exponent form, for readers that take no
// exponent: 1E-05 gives "0.00001", 1.5E+20 "150000000000000000000".
QString fixedNumber(double value);

// Format(value, picture) for numeric pictures.
//   "0"  a digit, or a zero where the value has none;
//   "#"  a digit, or nothing;
//   "."  the decimal point (always written: "#####.##" of 12 gives "12.");
//        decimals = placeholders after it, trailing zeros dropped down to the
//        last "0" placeholder;
//   ","  between integer placeholders: groups of three with ","; directly
//        left of the point: divide by 1000;
//   "%"  multiply by 100 and write "%";
//   "E+00", "E-00", "e+00", "e-00": exponent form with one digit before the
//        point (none for zero under "#"), "+" always or only "-", at least as
//        many exponent digits as "0"s;
//   "\c" and "text": literal characters; any other character is copied.
// More integer digits than placeholders are all written.  A negative value
// gets "-" in front of the whole result (also when it rounds to zero, as the
// classic runtime did: -0.001 under "0.00" gives "-0.00").  Sections separated
// by ";" give positive;negative;zero forms, the negative one without "-".
// An empty picture gives cstrNumber(value).
QString formatNumber(double value, const QString &picture);

// Val(text): blanks, tabs and line feeds anywhere are removed, then the longest
// leading number is read: optional sign, digits with at most one ".", optional
// exponent with "E" or "D"; "&H" hex and "&O" octal (a value up to FFFF is a
// 16-bit integer, "&HFFFF" gives -1).  A text that begins with no number gives 0.
// Throws QuarnError 6 "Overflow" when the number is beyond the double range.
double valNumber(const QString &text);

// A number as a window shows it: cstrNumber's general form with the user's
// decimal mark (no digit grouping).  Never for files: they use the forms above.
QString displayNumber(double value);

// The leading number of a dialog box's text: blanks and tabs before it are
// skipped, then sign, digits with at most one ".", and an exponent with "E" or
// "D" are read up to the first character that cannot continue them; a text that
// does not begin with a number gives 0 ("12.5 m" gives 12.5, "1 2" gives 1,
// "m 12" gives 0).  No "&H" forms.  Overflow as valNumber.
double leadingNumber(const QString &text);

// The whole text as a number: blanks and tabs around it allowed, nothing else;
// the same syntax as valNumber but without blanks inside.  nullopt when the text
// is not a number (empty, "abc", "12abc", "1 2") or beyond the double range.
std::optional<double> parseNumber(const QString &text);
inline bool isNumericText(const QString &text) { return parseNumber(text).has_value(); }
// A decimal number only, as a user types one into a search or a count: an
// optional sign, digits with "." as the decimal point, an optional exponent
// with "E", blanks around it.  The classic "&H" and "&O" forms and the "D"
// exponent, which parseNumber takes, are refused: "&H12C" is not 300 here.
std::optional<double> parseDecimalNumber(const QString &text);

// Round(value, decimals): halves (of the 15-digit decimal value) to the even
// neighbour: roundHalfEven(12.25, 1) is 12.2, roundHalfEven(12.35, 1) is 12.4.
double roundHalfEven(double value, int decimals = 0);

// CInt / CLng: the nearest whole number, halves to even; QuarnError 6 "Overflow"
// outside the 16-bit / 32-bit range (or for NaN).
qint16 cInt(double value);
qint32 cLng(double value);
// CLng of a text: the whole text as a number (parseNumber), then cLng: "2.5"
// gives 2, "1e2" gives 100.  QuarnError 13 "Type mismatch" when the text is no
// number (empty included), 6 "Overflow" outside the 32-bit range.
qint32 cLngText(const QString &text);

} // namespace quarn
