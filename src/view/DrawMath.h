#pragma once

// The integer arithmetic of the drawing layer.  Device coordinates are 32-bit
// integers; a conversion from a double rounds to nearest with ties to even, and
// any conversion, sum or difference that leaves the 32-bit range is the Overflow
// failure (6).  Divisions by zero fail as the classic runtime did: 0/0 is
// Overflow, x/0 is Division by zero (11).  Keeping these rules in one place is
// what makes pictures and hit tests agree to the pixel with stored windows.

#include "base/QuarnError.h"

#include <cstdint>

namespace quarn {

namespace drawerr {
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
QuarnError overflow();
QuarnError subscript();
QuarnError divisionByZero();
} // namespace drawerr

// Double to 32-bit, to nearest, ties to even; Overflow when out of range or NaN.
std::int32_t roundToLong(double value);
// Double to 16-bit the same way (counts of points are taken as 16-bit).
std::int16_t roundToInt(double value);
// 32-bit sum and difference that fail with Overflow instead of wrapping.
std::int32_t addLong(std::int32_t a, std::int32_t b);
std::int32_t subLong(std::int32_t a, std::int32_t b);
std::int32_t mulLong(std::int32_t a, std::int32_t b);
// Integer division truncating toward zero; Division by zero on 0.
std::int32_t divLong(std::int32_t a, std::int32_t b);
// Floating division with the runtime's failures (see above); Overflow when the
// quotient is beyond the range of a double.
double divide(double a, double b);
// Round to a number of decimals, ties to the even digit.
double roundDecimals(double value, int decimals);

} // namespace quarn
