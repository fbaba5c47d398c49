/*
 * Pins the exact text that the solver's number functions return, since a lost blank or digit would
 * change what is written. A table of values drives the exponent form through one parameterised
 * test, while the fixed, zero-padded and general forms are checked call by call. The last test
 * covers infinity and NaN, which have no written form and must raise an error instead of returning
 * text. The tests share no state, so their order does not matter.
 */
#include "solver/input/SolverNumbers.h"

#include "platform/QuarnError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quarn;
using namespace quarn::solvernum;

namespace {

struct ScientificCase
{
    double value;
    int decimals;
    // Matters for zero alone: 0 with 6 decimals is 0.000000E+00 when true, while 0 with 5 decimals
    // is .00000E+00 when false. 12345 shows its leading 1 even with false.
    bool digitWhenZero;
    const char *expected;
};

class ScientificForms : public ::testing::TestWithParam<ScientificCase> {};

TEST_P(ScientificForms, MatchPicture)
{
    const ScientificCase c = GetParam();
    EXPECT_EQ(scientific(c.value, c.decimals, c.digitWhenZero), QLatin1String(c.expected));
}

// The edge rows: negative zero prints without a sign; 9.9999996 at 5 decimals rounds up to
// 10.00000, so the mantissa must go back to 1.00000 and the exponent rise to 01; and 1.5e123 shows
// that two exponent digits are a minimum, not a limit.
INSTANTIATE_TEST_SUITE_P(Pictures, ScientificForms,
                         ::testing::Values(ScientificCase{12345, 5, false, "1.23450E+04"},
                                           ScientificCase{-9999, 5, false, "-9.99900E+03"},
                                           ScientificCase{0.0012, 5, false, "1.20000E-03"},
                                           ScientificCase{0, 5, false, ".00000E+00"},
                                           ScientificCase{-0.0, 7, false, ".0000000E+00"},
                                           ScientificCase{0, 6, true, "0.000000E+00"},
                                           ScientificCase{123.45, 7, true, "1.2345000E+02"},
                                           ScientificCase{-0.001, 7, true, "-1.0000000E-03"},
                                           ScientificCase{0, 7, true, "0.0000000E+00"},
                                           ScientificCase{12.5, 5, true, "1.25000E+01"},
                                           ScientificCase{9.9999996, 5, false, "1.00000E+01"},
                                           ScientificCase{1.5e123, 6, false, "1.500000E+123"}));

TEST(SolverNumbers, FixedAndIntegerPictures)
{
    EXPECT_EQ(fixed(0.5, 2), "0.50");
    EXPECT_EQ(fixed(12.5, 2), "12.50");
    EXPECT_EQ(fixed(1000, 2), "1000.00");
    // The sign is settled after rounding: -0.001 at two decimals is zero, so no minus may remain.
    EXPECT_EQ(fixed(-0.001, 2), "0.00");
    EXPECT_EQ(fixed(1, 1), "1.0");
    EXPECT_EQ(fixed(-1, 1), "-1.0");
    EXPECT_EQ(fixedNoLeadingZero(0.5, 6), ".500000");
    EXPECT_EQ(fixedNoLeadingZero(-0.5, 6), "-.500000");
    EXPECT_EQ(fixedNoLeadingZero(17.5, 6), "17.500000");
    EXPECT_EQ(fixedNoLeadingZero(0, 6), ".000000");
    EXPECT_EQ(zeroPadded(12, 6), "000012");
    EXPECT_EQ(zeroPadded(1234567, 6), "1234567");
    EXPECT_EQ(zeroPadded(101, 4), "0101");
    EXPECT_EQ(zeroPadded(10000, 4), "10000");
}

TEST(SolverNumbers, PrintedAndPlainNumbers)
{
    EXPECT_EQ(bare(0), " 0 ");
    EXPECT_EQ(bare(0.5), " .5 ");
    EXPECT_EQ(bare(-0.5), "-.5 ");
    EXPECT_EQ(bare(365), " 365 ");
    EXPECT_EQ(bare(1000), " 1000 ");
    EXPECT_EQ(bare(-2.25), "-2.25 ");
    // General form stops at 15 significant digits, and values too large or too small for it, such
    // as 1e16 and 0.00001, switch to an exponent of at least two digits.
    EXPECT_EQ(bare(1.0 / 3.0), " .333333333333333 ");
    EXPECT_EQ(bare(1e16), " 1E+16 ");
    EXPECT_EQ(bare(0.00001), " 1E-05 ");
    EXPECT_EQ(signedGeneral(40), " 40");
    EXPECT_EQ(plain(0.5), "0.5");
    EXPECT_EQ(plain(15), "15");
    EXPECT_EQ(plain(-1234.5), "-1234.5");
}

TEST(SolverNumbers, ValuesWithoutFormRaiseOverflow)
{
    const double values[] = {std::numeric_limits<double>::infinity(), std::nan("")};
    for (double v : values) {
        // Caught by hand because EXPECT_THROW checks the type alone, and here the error number and
        // text count too.
        try {
            scientific(v, 6, false);
            FAIL() << "no error";
        } catch (const QuarnError &e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(e.description(), "Overflow");
        }
        EXPECT_THROW(bare(v), QuarnError);
    }
}

} // namespace
