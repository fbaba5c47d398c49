#pragma once
// Locale-independent number reading and writing for quarn1's text files.
// Everything goes through std::from_chars / std::to_chars so that the user's
// locale (a comma as decimal separator) can never change a file.

#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace quarn::engine {

// Parses the whole token as a decimal number ("12", ".5", "-.25", "1.5E+20",
// "+3"); returns nothing when any character is left over or none is a number.
std::optional<double> parseNumber(std::string_view token);

// The longest leading number of a text, 0 when there is none (the lenient
// reading that the program's own readers use).
double leadingNumber(std::string_view text);

// The value as an int when it is a whole number in [lowest, highest];
// nothing otherwise.  The range is tested on the double before any
// conversion: converting an out-of-range double to an integer is undefined.
std::optional<int> wholeNumber(double value, int lowest = INT_MIN, int highest = INT_MAX);

// Whether a result can stand in an output file as an ordinary number: finite
// and below kLargestWritable in magnitude, so that every fixed-width field
// holds it with a two-digit exponent.  Writers test this first: a value that
// fails it is a failure of the run, never a number in a file.
constexpr double kLargestWritable = 1e99;
bool isWritable(double value);

// Scientific form with `decimals` digits after the point, upper-case "E",
// at least two exponent digits; positive values get a leading blank so that
// every value of one precision has the same width (" 1.2500000E+01").
// Magnitudes that would need a three-digit exponent are clamped so the width
// never changes: below 1E-99 gives 0, above gives +-9.99..E+99.  NaN and
// infinities read "NaN", "Inf" and "-Inf" in the same width: they never
// pass for a number.
std::string sciText(double value, int decimals);
// The same text appended to `out` without a string of its own: grids and
// solution files write it tens of thousands of times.
void appendSciText(std::string& out, double value, int decimals);

// The most precise text of exactly `width` characters (at least 9): fixed
// point with as many decimals as fit, or the scientific form when that holds
// more of the value (very small or very large magnitudes).  Readers take
// both alike; fixed columns keep their place.  Non-finite values as sciText.
std::string fitText(double value, std::size_t width);
// The same text appended to `out`: extracts write it tens of thousands of times.
void appendFitText(std::string& out, double value, std::size_t width);

// Fixed point with `decimals` digits after the point ("-20.00", "512.50");
// "NaN", "Inf" or "-Inf" for a value that is not finite.
std::string fixedText(double value, int decimals);

// Eight significant digits for messages, whatever the magnitude
// ("3.6216617E+296"); "NaN", "Inf" or "-Inf" for a value that is not finite.
std::string messageText(double value);

// The shortest text that reads back as exactly the same double; "NaN",
// "Inf" or "-Inf" for a value that is not finite.
std::string exactText(double value);
// The same text appended to `out`: solution files write it for every value.
void appendExactText(std::string& out, double value);

// Pads on the left with blanks to `width` characters (never truncates).
std::string padLeft(const std::string& text, std::size_t width);

} // namespace quarn::engine
