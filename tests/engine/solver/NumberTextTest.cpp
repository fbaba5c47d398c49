/*
 * Pins down how numbers pass between doubles and file text, in both directions. Reading is tested
 * in a strict form, where the whole token must be a number, and a lenient one that takes a leading
 * number. Writing is tested in scientific, fixed, shortest exact and width-filling forms, mostly
 * against literal text, so one changed column fails. The tests stand alone; the process locale is
 * the one shared state they touch.
 */
#include "solver/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

using namespace quarn::engine;

TEST(NumberText, ParsesTheFormsTheWriterProduces)
{
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {Case{".5", 0.5}, Case{"-.25", -0.25}, Case{"1.5E+20", 1.5e20}, Case{"12", 12.0},
                          Case{"+3", 3.0}, Case{"-9.99900E+03", -9999.0}, Case{".00000E+00", 0.0},
                          Case{"1.2345678E-05", 1.2345678e-05}}) {
        const auto parsed = parseNumber(c.text);
        // Stops the test here, since the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.value) << c.text;
    }
}

TEST(NumberText, RefusesTokensThatAreNotWholeNumbers)
{
    // "1,5" and "12abc" begin with a valid number, so accepting a prefix would fail here.
    for (const char* text : {"", "1,5", "12abc", "!RIVER______!", "E5", "--1", "++1", "nan", "inf", "1.0.0"})
        EXPECT_FALSE(parseNumber(text).has_value()) << text;
}

TEST(NumberText, IgnoresTheUsersDecimalComma)
{
    // A user locale with a decimal comma must not change file numbers.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const auto parsed = parseNumber("2.5");
    const std::string written = sciText(2.5, 7) + fixedText(2.5, 2);
    // setlocale returned the name of the locale now set, or null if it is not installed, which
    // leaves nothing to undo. Resetting before the assertions keeps a failed ASSERT from leaking
    // the comma into later tests.
    if (previous)
        std::setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, 2.5);
    EXPECT_EQ(written, " 2.5000000E+002.50");
}

TEST(NumberText, ScientificTextKeepsItsWidth)
{
    EXPECT_EQ(sciText(123.45, 7), " 1.2345000E+02");
    EXPECT_EQ(sciText(-0.001, 7), "-1.0000000E-03");
    EXPECT_EQ(sciText(0.0, 7), " 0.0000000E+00");
    // Exponents keep two digits: smaller magnitudes become zero, larger ones the greatest value
    // that fits.
    EXPECT_EQ(sciText(1e-120, 7), " 0.0000000E+00");
    EXPECT_EQ(sciText(3e150, 7), " 9.9999999E+99");
    EXPECT_EQ(sciText(-3e150, 6), "-9.999999E+99");
    // Sign, digit, point, six decimals and four exponent characters make 13.
    EXPECT_EQ(sciText(12.5, 6).size(), 13u);
}

TEST(NumberText, LeadingNumberAndFixedText)
{
    EXPECT_EQ(leadingNumber("  12.5abc"), 12.5);
    EXPECT_EQ(leadingNumber("abc"), 0.0);
    // A value that rounds to zero loses its minus.
    EXPECT_EQ(fixedText(-0.001, 2), "0.00");
    EXPECT_EQ(fixedText(512.5, 2), "512.50");
    EXPECT_EQ(exactText(0.1), "0.1");
    std::string line = "x ";
    for (const double value : {1.0 / 3.0, -2.5e-300, 0.0})
        appendExactText(line, value);
    appendExactText(line, std::numeric_limits<double>::infinity());
    // No separators are added: "-2.5e-300", "0" and "Inf" run together.
    EXPECT_EQ(line, "x 0.3333333333333333-2.5e-3000Inf");
}

TEST(NumberText, FitTextHoldsTheMostDigitsInItsWidth)
{
    struct Case {
        double value;
        std::size_t width;
        const char* text;
    };
    // 9.9999999999999 rounds up to two integer digits, so it gets ten decimals, not eleven, to
    // stay within 14.
    for (const Case& c : {Case{24.123456789, 14, " 24.1234567890"}, Case{-24.123456789, 14, "-24.1234567890"},
                          Case{0.0817633, 14, " 0.08176330000"}, Case{0.0, 14, " 0.00000000000"},
                          Case{1e-10, 14, " 1.0000000E-10"}, Case{-3.5e-12, 13, "-3.500000E-12"},
                          Case{123456789012.5, 14, " 1.2345679E+11"}, Case{9.9999999999999, 14, " 10.0000000000"},
                          Case{1500.0, 13, " 1500.0000000"},
                          Case{std::numeric_limits<double>::quiet_NaN(), 14, "           NaN"},
                          Case{-std::numeric_limits<double>::infinity(), 13, "         -Inf"}}) {
        const std::string text = fitText(c.value, c.width);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(text.size(), c.width) << c.value;
        // Appended in place, after what the line already holds.
        std::string line = "@,";
        appendFitText(line, c.value, c.width);
        EXPECT_EQ(line, std::string("@,") + c.text) << c.value;
    }
}
