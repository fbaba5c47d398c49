// The number pictures the command file is written with, as the solver reads
// them: a contract on the shared number forms for exactly the pictures and
// values this writer relies on.

#include "base/NumberFormat.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

struct PictureCase
{
    double value;
    const char *picture;
    // Compared character for character, so a blank at the end of a picture must come out again at
    // the end of the text.
    const char *expected;
};

class SolverPictures : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P(SolverPictures, WriteTheSolverForm)
{
    const PictureCase c = GetParam();
    EXPECT_EQ(formatNumber(c.value, QLatin1String(c.picture)).toStdString(), c.expected);
}

// A # gives no digit for zero and a 0 does: 0 becomes .00000E+00 under #.00000E+00, but
// 0.000000E+00 under 0.000000E+00. A non-zero value in an exponent picture has its digit before
// the point either way. The zeros of an integer picture set a least width only: 12 under 000000
// fills up to 000012, while 1234567 keeps all seven digits.
INSTANTIATE_TEST_SUITE_P(CommandFile, SolverPictures,
    ::testing::Values(PictureCase { 12345, "#.00000E+00", "1.23450E+04" },
        PictureCase { -9999, "#.00000E+00", "-9.99900E+03" },
        PictureCase { 0.0012, "#.00000E+00", "1.20000E-03" }, PictureCase { 0, "#.00000E+00", ".00000E+00" },
        PictureCase { 0, "#.0000000E+00", ".0000000E+00" }, PictureCase { 0, "0.000000E+00", "0.000000E+00" },
        PictureCase { 0, "#0.000000E+00", "0.000000E+00" },
        PictureCase { 0, "##.000000E+00 ", ".000000E+00 " },
        PictureCase { 123.45, "0.0000000E+00 ", "1.2345000E+02 " },
        PictureCase { -0.001, "0.0000000E+00 ", "-1.0000000E-03 " },
        PictureCase { 12.5, "0.00000E+00 ", "1.25000E+01 " }, PictureCase { 0.5, "######0.00 ", "0.50 " },
        PictureCase { 12.5, "######0.00 ", "12.50 " }, PictureCase { 12, "000000", "000012" },
        PictureCase { 1234567, "000000", "1234567" }, PictureCase { 101, "0000", "0101" },
        PictureCase { 1, "#0.0", "1.0" }, PictureCase { -1, "#0.0", "-1.0" },
        PictureCase { 0.5, "#.000000 ", ".500000 " }, PictureCase { 17.5, "#.000000 ", "17.500000 " }));

// printNumber writes a blank where a minus sign would stand and another after the number,
// strNumber is held to the leading blank alone, and cstrNumber to neither. The zero before the
// point also differs: 0.5 is .5 from printNumber and 0.5 from cstrNumber.
TEST(SolverPrintedNumbers, SignPositionAndGeneralForm)
{
    EXPECT_EQ(printNumber(0), " 0 ");
    EXPECT_EQ(printNumber(0.5), " .5 ");
    EXPECT_EQ(printNumber(1000), " 1000 ");
    EXPECT_EQ(strNumber(40), " 40");
    EXPECT_EQ(cstrNumber(0.5), "0.5");
    EXPECT_EQ(cstrNumber(1500.5), "1500.5");
}

} // namespace
