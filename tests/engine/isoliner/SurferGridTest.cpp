/*
 * Pins down how Surfer ASCII grid text becomes a grid, and how bad text is refused. Whole texts go
 * through parseSurferGrid: good ones are checked by node value, coordinate and blank, bad ones by
 * the exact message of the IsolinerError they raise. A separate table drives parseGridNumber, the
 * number reader, directly. The tests share no state and can run in any order.
 */
#include "IsolinerError.h"
#include "SurferGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using quarn::engine::IsolinerError;
using quarn::engine::parseGridNumber;
using quarn::engine::parseSurferGrid;
using quarn::engine::SurferGrid;

// The first index of value() is the column, the second the row, and the column runs fastest in the
// text. With three columns the fourth number, 4.0D+00, therefore starts row 1 as value(0, 1),
// although line breaks fall elsewhere.
TEST(SurferGrid, ReadsWrappedValuesFromTheBottomRowUp)
{
    // CR LF line ends, values wrapped unevenly, a Fortran exponent, a blank.
    const std::string text = "DSAA\r\n3 2\r\n10 30\r\n-5 5\r\n1 1.70141E+38\r\n"
                             "1 2\r\n 3\r\n4.0D+00  5e0 1.70141e38\r\n";
    const SurferGrid grid = parseSurferGrid(text, "RUN.GRD");
    EXPECT_EQ(grid.nx, 3);
    EXPECT_EQ(grid.ny, 2);
    EXPECT_EQ(grid.value(0, 0), 1.0);
    EXPECT_EQ(grid.value(2, 0), 3.0);
    EXPECT_EQ(grid.value(0, 1), 4.0);
    EXPECT_EQ(grid.value(1, 1), 5.0);
    EXPECT_TRUE(grid.isBlank(2, 1));
    EXPECT_FALSE(grid.isBlank(1, 1));
    EXPECT_EQ(grid.x(0), 10.0);
    // Nodes are spread evenly with both ends included, so three columns have two gaps: 10 + 1 *
    // (30 - 10) / 2 = 20.
    EXPECT_EQ(grid.x(1), 20.0);
    EXPECT_EQ(grid.x(2), 30.0);
    EXPECT_EQ(grid.y(0), -5.0);
    EXPECT_EQ(grid.y(1), 5.0);
}

TEST(SurferGrid, LastNodeLiesExactlyOnTheMaximum)
{
    // 0.1 * 3 / 3 * 3 drifts in floating point; the edge must not.
    std::string values;
    for (int k = 0; k < 16; ++k)
        values += "0 ";
    // The z range 0 0 is accepted because a flat grid is valid; only x and y need a maximum above
    // their minimum. The closing newline matters, since a last value without a line end is
    // refused.
    const SurferGrid grid = parseSurferGrid("DSAA\n4 4\n0.1 0.4\n0.7 1.3\n0 0\n" + values + "\n", "G");
    // The comparison is exact on purpose: a tolerance would hide an edge node that misses the
    // maximum by its last bit.
    EXPECT_EQ(grid.x(3), 0.4);
    EXPECT_EQ(grid.y(3), 1.3);
    EXPECT_EQ(grid.x(0), 0.1);
}

struct MalformedGrid
{
    // Becomes part of the test's name in GoogleTest, so it must be unique in the list and hold
    // only letters and digits.
    const char *name;
    std::string text;
    // Compared in full, so rewording a message in the parser means changing it here too.
    std::string message;
};

class SurferGridMalformed : public testing::TestWithParam<MalformedGrid>
{
};

TEST_P(SurferGridMalformed, IsRefusedWithItsReason)
{
    try {
        parseSurferGrid(GetParam().text, "RUN.GRD");
        // Reached only if the parser accepts the text. An exception of another type passes the
        // handler below and also fails the test.
        FAIL() << "accepted";
    } catch (const IsolinerError &e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SurferGridMalformed,
    testing::Values(
        MalformedGrid{"Empty", "", "RUN.GRD: line 1: the header ends early"},
        MalformedGrid{"BinaryGrid", "DSBB\n2 2\n0 1\n0 1\n0 1\n0 0 0 0\n",
                      "RUN.GRD: line 1: not a Surfer ASCII grid (expected DSAA)"},
        MalformedGrid{"ShortHeader", "DSAA\n2 2\n0 1\n", "RUN.GRD: line 4: the header ends early"},
        MalformedGrid{"SizeNotWhole", "DSAA\n2.5 2\n0 1\n0 1\n0 1\n0 0 0 0\n",
                      "RUN.GRD: line 2: expected two whole numbers (columns and rows)"},
        MalformedGrid{"SizeMissing", "DSAA\n2\n0 1\n0 1\n0 1\n0 0 0 0\n",
                      "RUN.GRD: line 2: expected two whole numbers (columns and rows)"},
        MalformedGrid{"OneColumn", "DSAA\n1 2\n0 1\n0 1\n0 1\n0 0\n",
                      "RUN.GRD: line 2: a grid needs at least 2 columns and 2 rows"},
        MalformedGrid{"HugeSize", "DSAA\n100000 100000\n0 1\n0 1\n0 1\n0 0 0 0\n",
                      "RUN.GRD: line 2: the grid is too large"},
        MalformedGrid{"BadHeaderNumber", "DSAA\n2 2\n0 1x\n0 1\n0 1\n0 0 0 0\n",
                      "RUN.GRD: line 3: bad number '1x' (x minimum and maximum)"},
        MalformedGrid{"ThreeHeaderNumbers", "DSAA\n2 2\n0 1\n0 1 2\n0 1\n0 0 0 0\n",
                      "RUN.GRD: line 4: expected two numbers (y minimum and maximum)"},
        MalformedGrid{"EmptyXRange", "DSAA\n2 2\n1 1\n0 1\n0 1\n0 0 0 0\n",
                      "RUN.GRD: line 3: x maximum must be greater than x minimum"},
        MalformedGrid{"ReversedYRange", "DSAA\n2 2\n0 1\n1 0\n0 1\n0 0 0 0\n",
                      "RUN.GRD: line 4: y maximum must be greater than y minimum"},
        MalformedGrid{"BadValue", "DSAA\n2 2\n0 1\n0 1\n0 1\n0 0\n0 1,5\n",
                      "RUN.GRD: line 7: bad number '1,5'"},
        MalformedGrid{"NotANumber", "DSAA\n2 2\n0 1\n0 1\n0 1\n0 nan 0 0\n",
                      "RUN.GRD: line 6: bad number 'nan'"},
        MalformedGrid{"Infinite", "DSAA\n2 2\n0 1\n0 1\n0 1\n0 1e999 0 0\n",
                      "RUN.GRD: line 6: bad number '1e999'"},
        MalformedGrid{"TooFew", "DSAA\n3 2\n0 1\n0 1\n0 1\n0 0 0\n0 0\n",
                      "RUN.GRD: too few values: expected 6, found 5"},
        MalformedGrid{"NoValues", "DSAA\n2 2\n0 1\n0 1\n0 1\n",
                      "RUN.GRD: too few values: expected 4, found 0"},
        MalformedGrid{"TooMany", "DSAA\n2 2\n0 1\n0 1\n0 1\n0 0\n0 0\n7\n",
                      "RUN.GRD: line 8: too many values: expected 4"},
        // A file cut inside its last value still ends in a number.
        MalformedGrid{"CutInsideTheLastValue",
                      "DSAA\r\n2 2\r\n0 1\r\n0 1\r\n-10.333572 -1\r\n -1.0333572E+01 -2.0E+00\r\n -3.0E+00 -1.0",
                      "RUN.GRD: line 7: the last value has no line end: the file is cut short"},
        MalformedGrid{"AboveTheZRange", "DSAA\n2 2\n0 1\n0 1\n0 1\n0 1 1.01 0\n",
                      "RUN.GRD: line 6: the value '1.01' lies outside the z range of line 5"},
        MalformedGrid{"BelowTheZRange", "DSAA\n2 2\n0 1\n0 1\n-5 5\n0 0\n-6 0\n",
                      "RUN.GRD: line 7: the value '-6' lies outside the z range of line 5"},
        MalformedGrid{"ReversedZRange", "DSAA\n2 2\n0 1\n0 1\n1 0\n0 0 0 0\n",
                      "RUN.GRD: line 5: z maximum must not be less than z minimum"},
        // Negative values without a blank between them are one bad token.
        MalformedGrid{"ValuesRunTogether", "DSAA\n2 2\n0 1\n0 1\n-70 -68\n-6.9700000E+01-6.8400000E+01 -68 -70\n",
                      "RUN.GRD: line 6: bad number '-6.9700000E+01-6.8400000E+01'"}),
    [](const testing::TestParamInfo<MalformedGrid> &p) { return std::string(p.param.name); });

TEST(SurferGrid, NumberForms)
{
    struct Case
    {
        const char *text;
        bool ok;
        double value;
    };
    // A number must use up the whole text, so 12a and 1e fail instead of yielding 12 or 1.
    // Hexadecimal and inf are refused although the C library's strtod takes them.
    const Case cases[] = {
        {"12.5", true, 12.5},   {"-.25", true, -0.25},  {"+3", true, 3.0},     {".5", true, 0.5},
        {"1.5D+02", true, 150}, {"1E-25", true, 1e-25}, {"-0", true, 0.0},     {"", false, 0},
        {"+", false, 0},        {"+-1", false, 0},      {"0x10", false, 0},    {"inf", false, 0},
        {"1.2.3", false, 0},    {"12a", false, 0},      {"1e", false, 0},      {"--1", false, 0},
    };
    for (const Case &c : cases) {
        // No case expects -999, so a parser that reports success without storing a result fails
        // the comparison below.
        double value = -999.0;
        EXPECT_EQ(parseGridNumber(c.text, value), c.ok) << c.text;
        // After a refusal the content of value is left open; callers should not rely on it.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The header's range is written at full precision and the values rounded
// to eight digits, so the extreme values may pass the range by their
// rounding; blanks lie above any range.
TEST(SurferGrid, ExtremeValuesRoundedPastTheRangeAndBlanksAreRead)
{
    // The minimum is passed by about 5.5e-7 and the maximum by 5.1e-8. The range check must let
    // these through and still refuse 1.01 against a maximum of 1.
    const std::string text = "DSAA\r\n2 2\r\n0 1\r\n0 1\r\n-10.333572449 12.345678949\r\n"
                             " -1.0333573E+01  1.2345679E+01\r\n  1.70141E+38  0.0000000E+00\r\n";
    const SurferGrid grid = parseSurferGrid(text, "RUN.GRD");
    // Values keep the order of the text, and a blank stays in the list as its marker number, so
    // code that reads values directly has to test for it.
    EXPECT_EQ(grid.values, (std::vector<double>{-10.333573, 12.345679, 1.70141e38, 0.0}));
}

// The layout quarn1 writes: every value in a field of 15, a blank before
// the sign, so negative values stand apart.
TEST(SurferGrid, ReadsNegativeValuesInTheSolversLayout)
{
    // An empty line closes each row here and must count neither as a value nor as the end of the
    // data. The lowest and highest values equal the range's ends, which belong to the range.
    const std::string text = "DSAA\r\n3 2\r\n0 2\r\n0 1\r\n-69.7 12.5\r\n"
                             " -6.9700000E+01 -6.8400000E+01  1.2500000E+01\r\n\r\n"
                             " -1.0000000E-03  0.0000000E+00 -5.0000000E+00\r\n\r\n";
    const SurferGrid grid = parseSurferGrid(text, "RUN.GRD");
    EXPECT_EQ(grid.values, (std::vector<double>{-69.7, -68.4, 12.5, -0.001, 0.0, -5.0}));
}
