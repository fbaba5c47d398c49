/*
 * Pins down the arithmetic used for drawing: rounding goes to the nearest even number, and a
 * result outside its type raises a QuarnError instead of wrapping or turning into infinity. The
 * tests sit on the edges, with the last value that fits next to the first that does not. Where the
 * kind of failure matters, the error number is checked too: 6 for overflow, 11 for division by
 * zero.
 */
#include "view/DrawMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace quarn {
namespace {

struct RoundCase
{
    double value;
    std::optional<std::int32_t> expected; // nullopt: Overflow
};

TEST(DrawMath, RoundsToNearestEvenAndFailsOutside32Bits)
{
    // The range applies to the rounded value, not to the input: 2147483647.4 is above the largest
    // 32-bit number but rounds back to it.
    const RoundCase cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {3.9, 4},
        {1.95, 2},
        {6.5, 6},
        {2147483647.4, 2147483647},
        {2147483647.5, std::nullopt}, // rounds to 2^31
        {-2147483648.5, -2147483647 - 1}, // rounds to even, inside
        {-2147483648.6, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const RoundCase &c : cases) {
        SCOPED_TRACE(c.value);
        if (c.expected) {
            EXPECT_EQ(roundToLong(c.value), *c.expected);
        } else {
            // Caught by hand because EXPECT_THROW would check only the type, not the number and
            // the text.
            try {
                roundToLong(c.value);
                ADD_FAILURE() << "no failure";
            } catch (const QuarnError &e) {
                EXPECT_EQ(e.number(), 6);
                EXPECT_EQ(e.description(), QStringLiteral("Overflow"));
            }
        }
    }
}

TEST(DrawMath, IntegerSumsAndCountsFailInsteadOfWrapping)
{
    EXPECT_EQ(addLong(2147483646, 1), 2147483647);
    EXPECT_THROW(addLong(2147483647, 1), QuarnError);
    EXPECT_THROW(subLong(-2147483647 - 1, 1), QuarnError);
    // The product is 2147483648, just one more than fits.
    EXPECT_THROW(mulLong(65536, 32768), QuarnError);
    EXPECT_EQ(divLong(-7, 2), -3); // toward zero
    EXPECT_EQ(roundToInt(32767.4), 32767);
    EXPECT_THROW(roundToInt(32768), QuarnError);
}

TEST(DrawMath, DivisionFailsLikeTheClassicRuntime)
{
    // Returns 0 when the division succeeds, so a missing failure shows up as a wrong number.
    const auto numberOf = [](double a, double b) {
        try {
            divide(a, b);
        } catch (const QuarnError &e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(numberOf(0.0, 0.0), 6);
    EXPECT_EQ(numberOf(1.0, 0.0), 11);
    // The quotient would be 1e600, beyond the largest double of about 1.8e308.
    EXPECT_EQ(numberOf(1e300, 1e-300), 6);
    EXPECT_EQ(numberOf(1.0, 4.0), 0);
}

TEST(DrawMath, RoundsDecimalsHalfToEven)
{
    // With four places the value is rounded as 101234.56, giving 101235. The two ties below go to
    // even: 12.5 to 12 and 37.5 to 38.
    EXPECT_DOUBLE_EQ(roundDecimals(10.123456, 4), 10.1235);
    EXPECT_DOUBLE_EQ(roundDecimals(0.125, 2), 0.12); // 0.125 is exact in binary: a true tie
    EXPECT_DOUBLE_EQ(roundDecimals(0.375, 2), 0.38);
    EXPECT_DOUBLE_EQ(roundDecimals(-1.005, 2), -1.0); // -1.00499999... in binary
}

} // namespace
} // namespace quarn
