/*
 * Checks each result against its target range and throws a QuarnError instead of letting it wrap
 * or turn infinite. The integer helpers compute in 64 bits and then narrow, while the floating
 * ones test the finished value.
 */
#include "view/DrawMath.h"

#include <cmath>
#include <limits>

namespace quarn {

namespace drawerr {
QuarnError overflow() { return QuarnError(Overflow, QStringLiteral("Overflow")); }
QuarnError subscript() { return QuarnError(SubscriptOutOfRange, QStringLiteral("Subscript out of range")); }
QuarnError divisionByZero() { return QuarnError(DivisionByZero, QStringLiteral("Division by zero")); }
} // namespace drawerr

std::int32_t roundToLong(double value)
{
    // nearbyint follows the default rounding mode, to nearest with ties to even.
    const double r = std::nearbyint(value);
    // The test follows the rounding, so 2147483647.4 still fits; NaN fails both comparisons and
    // throws.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw drawerr::overflow();
    return std::int32_t(r);
}

std::int16_t roundToInt(double value)
{
    // Ties go to even: 2.5 gives 2, but 32767.5 gives 32768 and overflows.
    const double r = std::nearbyint(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw drawerr::overflow();
    return std::int16_t(r);
}

std::int32_t addLong(std::int32_t a, std::int32_t b)
{
    const std::int64_t r = std::int64_t(a) + b;
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throw drawerr::overflow();
    return std::int32_t(r);
}

std::int32_t subLong(std::int32_t a, std::int32_t b)
{
    const std::int64_t r = std::int64_t(a) - b;
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throw drawerr::overflow();
    return std::int32_t(r);
}

std::int32_t mulLong(std::int32_t a, std::int32_t b)
{
    const std::int64_t r = std::int64_t(a) * b;
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throw drawerr::overflow();
    return std::int32_t(r);
}

std::int32_t divLong(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        throw drawerr::divisionByZero();
    // The one quotient that does not fit: 2147483648 is one above the largest value.
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
        throw drawerr::overflow();
    return a / b;
}

double divide(double a, double b)
{
    if (b == 0.0) {
        // NaN over zero is reported like 0/0.
        if (a == 0.0 || std::isnan(a))
            throw drawerr::overflow();
        throw drawerr::divisionByZero();
    }
    const double q = a / b;
    // Only a finite dividend can overflow here; an infinite or NaN one passes its result on.
    if (!std::isfinite(q) && std::isfinite(a))
        throw drawerr::overflow();
    return q;
}

double roundDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // When scaling leaves the double range, the value is returned unrounded. Otherwise 0.125 to 2
    // decimals becomes 12.5, then 12, then 0.12.
    if (!std::isfinite(scaled))
        return value;
    return std::nearbyint(scaled) / scale;
}

} // namespace quarn
