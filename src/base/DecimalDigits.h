#pragma once

// The decimal view of a double that every number form of the program starts
// from.  The classic runtime never formatted the binary value itself: it first
// took the value to 15 significant decimal digits and then rounded or laid out
// that decimal text.  Doing the same here keeps files byte for byte what readers
// expect (2.675 under "0.00" gives 2.68, as users see it written) and makes the
// result independent of the C library and of the locale.

#include <string>

namespace quarn::detail {

enum class HalfRounding { AwayFromZero, ToEven };

// |value| = 0.d1 d2 ... dn x 10^(exponent + 1), i.e. d1 stands at 10^exponent.
// digits holds at most 15 digits, no leading or trailing zeros; empty for zero.
struct DecimalDigits
{
    bool negative = false; // false for zero and negative zero
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

// Throws QuarnError 6 "Overflow" for infinities and NaN: no classic number form
// can show them, and writing a placeholder would put a wrong value in a file.
DecimalDigits toDecimalDigits(double value);

// The digits of round(|d| x 10^decimals), without leading zeros ("0" for zero).
// decimals may be negative (rounding to tens, hundreds ...).
std::string roundedInteger(const DecimalDigits &d, int decimals, HalfRounding mode);

// |d| rounded to significant digits (>= 1): the digit string (exactly that many
// digits) and the exponent of its first digit.  Zero gives all zeros and 0.
struct Mantissa
{
    std::string digits;
    int exponent = 0;
};
Mantissa roundedMantissa(const DecimalDigits &d, int significant, HalfRounding mode);

// The shortest general text of |d| with the decimal point ".": no exponent,
// no sign, no zero before the point of a value below 1 (".25"); "0" for zero.
// Used only for exponents from -4 to 14, where the plain form is exact.
std::string plainText(const DecimalDigits &d);

} // namespace quarn::detail
