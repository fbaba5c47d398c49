/*
 * Pins how numbers become text and text becomes numbers, mostly with tables of input and exact
 * output. For writing, formatNumber follows a picture, while strNumber, cstrNumber, fixedNumber
 * and printNumber lay out the general form's digits in different ways. For reading there are four
 * functions of different strictness, from valNumber, which takes what it can, to
 * parseDecimalNumber, which wants a whole decimal text. Two rounding rules live side by side:
 * pictures move halves away from zero, while roundHalfEven, cInt and cLng move them to the even
 * neighbour. PrintLine joins texts and numbers into lines with print zones.
 */
#include "base/NumberFormat.h"
#include "base/PrintLine.h"
#include "base/QuarnError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quarn;

namespace {

struct PictureCase
{
    const char *picture;
    double value;
    const char *expected;
};

// Pictures and outputs as the file formats document them, plus the rounding
// and sign edges that tell the classic layout from a printf look-alike.
const PictureCase PictureCases[] = {
    // exponent pictures of the solver command file
    {"#.00000E+00", 12345, "1.23450E+04"},
    {"#.00000E+00", -9999, "-9.99900E+03"},
    {"#.00000E+00", 0.0012, "1.20000E-03"},
    {"#.00000E+00", 0, ".00000E+00"},
    {"#.00000E+00 ", 12345, "1.23450E+04 "},
    {"#.000000E+00 ", 1500, "1.500000E+03 "},
    {"#.000000E+00 ", -250, "-2.500000E+02 "},
    {"#.000000E+00 ", 12.5, "1.250000E+01 "},
    {"#.000000E+00 ", 0.3, "3.000000E-01 "},
    {"#.000000E+00  ", 0, ".000000E+00  "},
    {"#.0000000E+00", 0, ".0000000E+00"},
    {"#.0000000E+00 ", -0.01, "-1.0000000E-02 "},
    {"##.000000E+00 ", 0, ".000000E+00 "},
    {"##.000000E+00 ", 12.5, "1.250000E+01 "},
    {"#0.000000E+00 ", 0, "0.000000E+00 "},
    {"#0.000000E+00 ", 1500, "1.500000E+03 "},
    {"0.000000E+00 ", 0, "0.000000E+00 "},
    {"0.000000E+00", 0.003, "3.000000E-03"},
    {"0.00000E+00 ", 0.3, "3.00000E-01 "},
    {"0.0000000E+00", 123.45, "1.2345000E+02"},
    {"0.0000000E+00", 0, "0.0000000E+00"},
    {"0.0000000E+00", -0.002, "-2.0000000E-03"},
    {"0.0000000E+00 ", 12.5, "1.2500000E+01 "},
    {"0.0000000E+00) ", 12.5, "1.2500000E+01) "},
    {" 0.0000E+00", 0.00123, " 1.2300E-03"},
    {"0.000000000E+00 ", 123.456789, "1.234567890E+02 "},
    {"0.00000E+00 ", 123.456789, "1.23457E+02 "},
    {"0.000E+00", 234.5, "2.345E+02"},
    {"0.000E+00", 0.00025, "2.500E-04"},
    {"0.000E+00", -0.5, "-5.000E-01"},
    {"0.00000E+00", 234.5, "2.34500E+02"},
    {"0.00000E+00", 123.456, "1.23456E+02"},
    {"#0.000e+00", 0.00025, "2.500e-04"},
    {"0.000e+00", 1, "1.000e+00"},
    {"0.000000e+00 ", 12.5, "1.250000e+01 "},
    {"0.000000e+00 ", 0, "0.000000e+00 "},
    {"0.00E+00", 9.999, "1.00E+01"},          // the carry moves the exponent
    {"0.00E-00", 1234, "1.23E03"},            // "E-" writes only a minus
    {"0.00E-00", 0.001234, "1.23E-03"},
    {"0.0E+00", 1e100, "1.0E+100"},
    // fixed pictures
    {"######0.00 ", 0.5, "0.50 "},
    {"######0.00 ", 123.45, "123.45 "},
    {"######0.00 ", -1234567.891, "-1234567.89 "},
    {"######.00", 12.5, "12.50"},
    {"######.00", 0.5, ".50"},
    {"######.00", 0, ".00"},
    {"########.0", 12.34, "12.3"},
    {"########.0", 0, ".0"},
    {"#.000000 ", 0.5, ".500000 "},
    {".00", 12.5, "12.50"},
    {".00", 0.5, ".50"},
    {"#.000000 ", 12.25, "12.250000 "},
    {"0.00", 3.14159, "3.14"},
    {"####0.00", 0, "0.00"},
    {"0.00", -2.5, "-2.50"},
    {"#####.##", 12.5, "12.5"},
    {"#####.##", 12, "12."},
    {"#####.##", 0.25, ".25"},
    {"######.#0", 12.5, "12.50"},
    {"######.#0", 7.125, "7.13"},
    {"###0.0", 12.25, "12.3"},
    {"###0.0", -7.04, "-7.0"},
    {"0000.00", 12.345, "0012.35"},
    {"0000.00", -3.5, "-0003.50"},
    {"0000000.00", 1, "0000001.00"},
    {"00000000.", 99999, "00099999."},
    {"00000000.0", 1, "00000001.0"},
    {"0.000000000", 0.5, "0.500000000"},
    {"#,###,##0.0", 1234567.25, "1,234,567.3"},
    {"#,###,##0.0", 0.04, "0.0"},
    {"#,###,##0.0", -1234.5, "-1,234.5"},
    {"#,###,##0.0", 123456789, "123,456,789.0"},
    // integer pictures
    {"000000", 12, "000012"},
    {"000000", 1234567, "1234567"},
    {"000000_", 42, "000042_"},
    {"0000", 7, "0007"},
    {"0000000000", 7, "0000000007"},
    {"0000000000", -1, "-0000000001"},
    {"###### ", 17, "17 "},
    {"####0 ", 12, "12 "},
    {"0 ", 1, "1 "},
    {"#", 0, ""},
    {"#", 12, "12"},
    // halves go away from zero, on the 15-digit decimal value
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", 0.5, "1"},
    {"0.00", 2.675, "2.68"},
    {"0.00", 1.005, "1.01"},
    {"0.0", 0.05, "0.1"},
    // a negative value that rounds to zero keeps its sign, as it always did
    {"0.00", -0.001, "-0.00"},
    // beyond 15 significant digits come zeros
    {"0", 123456789012345678.0, "123456789012346000"},
    {"0.00", 1e20, "100000000000000000000.00"},
    // scaling, percent, sections, literals
    {"0%", 0.25, "25%"},
    {"#,##0,", 1234567, "1,235"},
    {"0.00;(0.00)", -1.5, "(1.50)"},
    {"0.00;(0.00);\"zero\"", 0, "zero"},
    {"\\#0", 5, "#5"},
    {"\"x=\"0.0", 2, "x=2.0"},
};

// In a picture 0 forces a digit and # does not, so 0.5 is 0.50 under "0.00" but .50 under
// "######.00". Rounding comes before the exponent is settled: 9.999 under "0.00E+00" rounds to
// 10.00 and is written 1.00E+01. A comma after the last digit place divides by 1000, so 1234567
// under "#,##0," becomes 1234.567 and then 1,235. A second section takes negative values without
// their minus, and a third takes zero.
TEST(FormatNumber, PicturesGiveTheDocumentedTexts)
{
    for (const PictureCase &c : PictureCases) {
        SCOPED_TRACE(std::string("picture \"") + c.picture + "\" value " + std::to_string(c.value));
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.picture)), QString::fromLatin1(c.expected));
    }
}

TEST(FormatNumber, EmptyPictureIsTheGeneralForm)
{
    EXPECT_EQ(formatNumber(0.25, QString()), QStringLiteral("0.25"));
}

struct GeneralCase
{
    double value;
    const char *str;  // Str: sign position, no zero before the point
    const char *cstr; // CStr: no sign position, zero before the point
};

// Values are rounded to 15 significant digits: 0.1 + 0.2 becomes .3, and 999999999999999.9 becomes
// 1E+15. Plain digits reach up to 999999999999999, and the exponent form starts at 1E+15; at the
// small end 0.0001 is still plain and 0.00001 is 1E-05. Negative zero prints as 0 with no minus.
const GeneralCase GeneralCases[] = {
    {12.5, " 12.5", "12.5"},
    {-2.25, "-2.25", "-2.25"},
    {0, " 0", "0"},
    {-0.0, " 0", "0"},
    {7, " 7", "7"},
    {0.5, " .5", "0.5"},
    {0.25, " .25", "0.25"},
    {-0.25, "-.25", "-0.25"},
    {1234.5, " 1234.5", "1234.5"},
    {100, " 100", "100"},
    {512345.678, " 512345.678", "512345.678"},
    {16711680, " 16711680", "16711680"},
    {2.0 / 3.0, " .666666666666667", "0.666666666666667"},
    {0.1 + 0.2, " .3", "0.3"},
    {1e14, " 100000000000000", "100000000000000"},
    {999999999999999.0, " 999999999999999", "999999999999999"},
    {1e15, " 1E+15", "1E+15"},
    {999999999999999.9, " 1E+15", "1E+15"},
    {123456789012345678.0, " 1.23456789012346E+17", "1.23456789012346E+17"},
    {2.5e20, " 2.5E+20", "2.5E+20"},
    {1e100, " 1E+100", "1E+100"},
    {0.0001, " .0001", "0.0001"},
    {0.00001, " 1E-05", "1E-05"},
    {1.5e-5, " 1.5E-05", "1.5E-05"},
    {-1.5e-5, "-1.5E-05", "-1.5E-05"},
    {1e-300, " 1E-300", "1E-300"},
    {1.6e-15, " 1.6E-15", "1.6E-15"},
};

TEST(GeneralForm, StrAndCStr)
{
    for (const GeneralCase &c : GeneralCases) {
        SCOPED_TRACE(c.str);
        EXPECT_EQ(strNumber(c.value), QString::fromLatin1(c.str));
        EXPECT_EQ(cstrNumber(c.value), QString::fromLatin1(c.cstr));
    }
}

// For example, -2.5e-7 has the digits 25, the first of them in the seventh decimal place, so six
// zeros follow the point: -0.00000025.
TEST(GeneralForm, FixedNumberWritesTheExponentFormOut)
{
    // The general form's digits, never its exponent: every digit kept.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{12.5, "12.5"},
                 {-0.25, "-0.25"},
                 {1e-5, "0.00001"},
                 {-2.5e-7, "-0.00000025"},
                 {1.23456789012345e-5, "0.0000123456789012345"},
                 {1e15, "1000000000000000"},
                 {-1.5e20, "-150000000000000000000"},
                 {0, "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(fixedNumber(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(GeneralForm, PrintedItemEndsInOneBlank)
{
    // The blank in front is the empty sign position, which -3 fills with its minus; the one behind
    // is what printNumber adds to the strNumber text.
    EXPECT_EQ(printNumber(0.5), QStringLiteral(" .5 "));
    EXPECT_EQ(printNumber(0), QStringLiteral(" 0 "));
    EXPECT_EQ(printNumber(-3), QStringLiteral("-3 "));
    EXPECT_EQ(printNumber(1e-5), QStringLiteral(" 1E-05 "));
}

TEST(GeneralForm, NonFiniteValuesAreAnOverflowNotAText)
{
    // NaN belongs in the list because it fails every ordered comparison, so a check for too large
    // a value alone would let it through.
    for (const double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        try {
            strNumber(v);
            ADD_FAILURE() << "no failure for " << v;
        } catch (const QuarnError &e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(e.description(), QStringLiteral("Overflow"));
        }
        EXPECT_THROW(cstrNumber(v), QuarnError);
        EXPECT_THROW(formatNumber(v, QStringLiteral("0.00")), QuarnError);
    }
}

// Shared by the tests of the four reading functions. Their rows stay separate because one text can
// read differently: &HFF is 255 for valNumber and 0 for leadingNumber.
struct ValCase
{
    const char *text;
    double value;
};

// valNumber skips blanks even between digits, so 1 2 3 reads as 123. D works like E as the
// exponent letter, and an exponent without digits is ignored: 1e is 1. Four hexadecimal digits are
// a signed 16-bit number, so &HFFFF is -1 and &H8000 is -32768, while &H10000 is 65536; eight
// digits are signed at 32 bits in the same way, so &HFFFFFFFF is -1. Text with no number gives 0.
const ValCase ValCases[] = {
    {"12.5", 12.5},
    {"  12.5abc", 12.5},
    {"abc", 0},
    {"12abc", 12},
    {"", 0},
    {"1 2 3", 123},
    {" - 5", -5},
    {"+5", 5},
    {"\t7\n", 7},
    {"1.5E3", 1500},
    {"1.5e-3", 0.0015},
    {"1.5D3", 1500},
    {"1E 3", 1000},
    {"1e", 1},
    {"1e+", 1},
    {"12e5x", 1200000},
    {".5", 0.5},
    {"-.5", -0.5},
    {".", 0},
    {"-", 0},
    {"1.2.3", 1.2},
    {"12,5", 12},
    {"&HFF", 255},
    {"&hff", 255},
    {"&HFFFF", -1},
    {"&H8000", -32768},
    {"&H10000", 65536},
    {"&HFFFFFFFF", -1},
    {"&O17", 15},
    {"&H", 0},
    {"1e-400", 0},
};

TEST(ValNumber, ReadsTheLeadingNumber)
{
    for (const ValCase &c : ValCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(valNumber(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(ValNumber, BeyondTheDoubleRangeIsOverflow)
{
    // Too large is a failure, but too small is not: 1e-400 in the table above reads as 0.
    EXPECT_THROW(valNumber(QStringLiteral("1e400")), QuarnError);
    EXPECT_THROW(valNumber(QStringLiteral("&H100000000")), QuarnError);
    // Exponents past the long long range (found by fuzzing: the digits of
    // the mantissa were added to the largest exponent, which wrapped round
    // to a negative one and gave 0).
    EXPECT_THROW(valNumber(QStringLiteral("25E9223372036854775807")), QuarnError);
    EXPECT_THROW(valNumber(QStringLiteral("2.5E333333333333333333333")), QuarnError);
    // A huge negative exponent must end at 0, not wrap round to a positive one and overflow.
    EXPECT_EQ(valNumber(QStringLiteral("25E-9223372036854775808")), 0.0);
    EXPECT_EQ(valNumber(QStringLiteral("2.5E-333333333333333333333")), 0.0);
}

// Blanks before the number are skipped, but one after the sign or a digit ends it: "1 2" gives 1
// and "- 5" gives 0, where valNumber reads on. The & prefix is not understood, so &HFF gives 0,
// but D is taken as an exponent letter: 1.5D2x is 150.
TEST(LeadingNumber, StopsAtTheFirstCharacterThatCannotContinue)
{
    const ValCase cases[] = {{"12.5 m", 12.5}, {"  \t-3", -3}, {"1 2", 1},  {"m 12", 0},   {"", 0},
                             {"1.5D2x", 150},  {"2e", 2},       {".5.5", 0.5}, {"&HFF", 0}, {"- 5", 0}};
    for (const ValCase &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(leadingNumber(QString::fromLatin1(c.text)), c.value);
    }
    EXPECT_THROW(leadingNumber(QStringLiteral("9e999")), QuarnError);
}

// Returns an empty optional where valNumber would read a part or throw: 12abc and 1e are refused,
// and 1e400 is refused without an exception. Blanks around the number and the &H form are
// accepted.
TEST(ParseNumber, WholeTextOnly)
{
    const ValCase good[] = {{" 12.5 ", 12.5}, {"\t-1e3", -1000}, {"-.5", -0.5}, {"&HFF", 255}, {"1501", 1501},
                            {"12.", 12}, {"+3", 3}};
    for (const ValCase &c : good) {
        SCOPED_TRACE(c.text);
        const auto v = parseNumber(QString::fromLatin1(c.text));
        // Must be an ASSERT, because the next line dereferences v, which is undefined for an empty
        // optional.
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, c.value);
    }
    for (const char *bad : {"", "  ", "abc", "12abc", "1 2", ".", "-", "&H", "1e400", "1,5", "1e"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseNumber(QString::fromLatin1(bad)).has_value());
    }
}

// Takes E as the exponent letter but not D, so 1D2 is refused, and so are the & forms, although
// parseNumber accepts &HFF.
TEST(ParseDecimalNumber, DecimalTextOnly)
{
    const ValCase good[] = {{" 12.5 ", 12.5}, {"-1e3", -1000}, {"+.5E-1", 0.05}, {"300", 300}};
    for (const ValCase &c : good) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDecimalNumber(QString::fromLatin1(c.text)), std::optional<double>(c.value));
    }
    for (const char *bad : {"&H12C", "&hff", "&O17", "1D2", "2d0", "", "abc", "1 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseDecimalNumber(QString::fromLatin1(bad)).has_value());
    }
}

// The half is judged on the decimal value, not on the stored binary one: 12.35 is stored slightly
// too low, yet it counts as a tie, so 123.5 tenths go to 124 and give 12.4. Negative decimals
// round to the left of the point: 1250 with -2 is 12.5 hundreds, which go to 12 and give 1200.
TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Case
    {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.5, 0, 2},       {3.5, 0, 4},        {-2.5, 0, -2},      {112.5, 0, 112},       {101.5, 0, 102},
        {12.25, 1, 12.2},  {12.35, 1, 12.4},   {0.00005, 4, 0},    {0.00015, 4, 0.0002},  {1234.56789, 2, 1234.57},
        {127.5, 0, 128},   {76.5, 0, 76},      {0.4, 0, 0},        {1250, -2, 1200},      {-0.0, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(roundHalfEven(c.value, c.decimals), c.expected);
    }
}

TEST(Rounding, WholeNumbersAndTheirRanges)
{
    EXPECT_EQ(cInt(2.5), 2);
    EXPECT_EQ(cInt(3.5), 4);
    EXPECT_EQ(cInt(-2.5), -2);
    EXPECT_EQ(cInt(0.5), 0);
    EXPECT_EQ(cInt(1.5), 2);
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits, -32768.5 goes to the
    // even -32768 and fits, but 32767.5 further down goes to 32768 and overflows.
    EXPECT_EQ(cInt(32767.4), 32767);
    EXPECT_EQ(cInt(-32768.5), -32768);
    EXPECT_EQ(cLng(2147483647.4), 2147483647);
    EXPECT_EQ(cLng(-2147483648.0), INT32_MIN);
    for (const double v : {32767.5, 70000.0, -32769.0, std::nan("")}) {
        SCOPED_TRACE(v);
        try {
            cInt(v);
            ADD_FAILURE() << "no overflow";
        } catch (const QuarnError &e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
    // The tie goes to the even 2147483648, one past the largest signed 32-bit value.
    EXPECT_THROW(cLng(2147483647.5), QuarnError);
    EXPECT_THROW(cLng(1e10), QuarnError);
}

// Zones are 14 columns wide. " time " has 6 characters, so zone() adds 8 blanks; the number then
// brings its own sign blank, and 1 + 8 + 1 gives the 10 blanks expected. A text of exactly 14
// characters has filled its zone, so zone() moves on by a whole one, to index 28.
TEST(PrintLine, ItemsAndPrintZones)
{
    // " time " fills up to column 14; the number's sign position is column 15
    EXPECT_EQ(PrintLine().text(QStringLiteral(" time ")).zone().number(0).line(),
              QStringLiteral(" time") + QString(10, u' ') + QStringLiteral("0 "));
    EXPECT_EQ(PrintLine().text(QStringLiteral(" time ")).zone().number(365).line(),
              QStringLiteral(" time") + QString(10, u' ') + QStringLiteral("365 "));
    // up to 13 characters: the next zone is column 15; 14 characters: column 29
    EXPECT_EQ(PrintLine().text(QString(13, u'x')).zone().text(QStringLiteral("1")).line().indexOf(u'1'), 14);
    EXPECT_EQ(PrintLine().text(QString(14, u'x')).zone().text(QStringLiteral("1")).line().indexOf(u'1'), 28);
    EXPECT_EQ(PrintLine().zone().text(QStringLiteral("1")).line().indexOf(u'1'), 14);
    EXPECT_EQ(PrintLine().number(12).text(QStringLiteral("  1")).line(), QStringLiteral(" 12   1"));
    // -1234.5 with its closing blank is 8 characters, so 6 more fill the zone, and the sign blank
    // of .25 follows.
    EXPECT_EQ(PrintLine().number(-1234.5).zone().number(0.25).line(),
              QStringLiteral("-1234.5 ") + QString(6, u' ') + QStringLiteral(" .25 "));
}

} // namespace
