/*
 * These are table tests of the small functions that take extract text apart: cutting a line into
 * fields, reading a number, reading the number in a label and finding the section a header names.
 * The functions keep no state, so the rows of a table are independent, and a failed row prints its
 * input. The last test is apart from these and checks the conversion from model to map
 * coordinates.
 */
#include "results/import/ExtractText.h"
#include "view/ModelCoordinates.h"

#include <gtest/gtest.h>

using namespace quarn;

// Because a run of commas is one cut, an empty field does not keep its place: in ",, 1.0,,2.0,"
// the value 2.0 is the second field, not the fifth. Blanks stay in the fields, so trimming is left
// to the code that uses them.
TEST(ExtractFields, CutsAtCommasAndKeepsBlanks)
{
    struct Case
    {
        QString line;
        QStringList fields;
    };
    const Case cases[] = {
        // Runs of commas are one cut; commas at the ends make no empty field.
        {QStringLiteral(",, 1.0,,2.0,"), {QStringLiteral(" 1.0"), QStringLiteral("2.0")}},
        {QStringLiteral(" 1, 2 ,x"), {QStringLiteral(" 1"), QStringLiteral(" 2 "), QStringLiteral("x")}},
        {QStringLiteral("@gage,1,2"), {QStringLiteral("@gage"), QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral(""), {}},
        {QStringLiteral(",,,"), {}},
        {QStringLiteral("   "), {QStringLiteral("   ")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(extractFields(c.line), c.fields) << c.line.toStdString();
}

// Blanks are removed first, then the longest number at the start is taken and the rest ignored. So
// "1.2.3" stops at the second point and gives 1.2, and "2D3" is read as 2 times 10 to the power 3,
// with D as an exponent letter like E.
TEST(ExtractNumber, ReadsTheLeadingNumberAfterRemovingBlanks)
{
    struct Case
    {
        const char *text;
        // An empty value means that the text has no usable number, which is not the same as a
        // zero. Underflow does give a number, 0.0, but overflow does not.
        std::optional<double> value;
    };
    const Case cases[] = {
        {" 12.5", 12.5},
        {"-2.25", -2.25},
        {"+3", 3.0},
        {".5", 0.5},
        {"-.25", -0.25},
        {"1 234.5", 1234.5},      // blanks inside vanish
        {" 1.5E-05", 1.5e-05},
        {"2e3", 2000.0},
        {"2D3", 2000.0},
        {"7e", 7.0},              // an exponent letter without digits is not part of it
        {"12abc", 12.0},
        {"1.2.3", 1.2},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"NaN", std::nullopt},
        {"Infinity", std::nullopt},
        {"********", std::nullopt},
        {"1e999", std::nullopt},   // overflow is no usable number
        {"1e-999", 0.0},
    };
    for (const Case &c : cases) {
        const auto value = extractLeadingNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(value, c.value) << c.text;
        // extractNumber turns a missing number into 0.0, so its result cannot tell "abc" from a
        // real zero. Code that needs the difference has to use extractLeadingNumber.
        EXPECT_EQ(extractNumber(QString::fromLatin1(c.text)), c.value.value_or(0.0)) << c.text;
    }
}

// Outer blanks are trimmed before the last six characters are taken, and a shorter label is used
// whole. For TP_12345_6 these six are "2345_6", and reading stops at the underscore.
TEST(ExtractLabelNumber, TakesTheLastSixCharacters)
{
    EXPECT_EQ(extractLabelNumber(u"FL_000012"), 12);
    EXPECT_EQ(extractLabelNumber(u"  TP_123456  "), 123456);
    EXPECT_EQ(extractLabelNumber(u"TG_000007"), 7);
    EXPECT_EQ(extractLabelNumber(u"12"), 12);
    EXPECT_EQ(extractLabelNumber(u"TP_abcdef"), std::nullopt);
    EXPECT_EQ(extractLabelNumber(u""), std::nullopt);
    // More than six digits are one number, read whole.
    EXPECT_EQ(extractLabelNumber(u"TP_1234567"), 1234567);
    // This is the largest 32-bit signed value. One more, on the next line, gives no number instead
    // of wrapping round.
    EXPECT_EQ(extractLabelNumber(u" FL_2147483647 "), 2147483647);
    EXPECT_EQ(extractLabelNumber(u"TP_2147483648"), std::nullopt);
    // Digits that do not end the label are still those of its last six characters.
    EXPECT_EQ(extractLabelNumber(u"TP_12345_6"), 2345);
}

// The keys are searched in a fixed order anywhere after the first character, not by where they
// stand in the header. They also match inside words: "translated" contains "trans", which comes
// before "slurry" in the order.
TEST(ExtractSectionOfHeader, FirstKeyInTheFixedOrderWins)
{
    struct Case
    {
        const char *header;
        ExtractSectionKind kind;
    };
    const Case cases[] = {
        {"! discharge specified wells", ExtractSectionKind::DischargeWells},
        {"! head specified wells", ExtractSectionKind::HeadWells},
        {"! discharge specified line sinks", ExtractSectionKind::DischargeLineSinks},
        {"! drain", ExtractSectionKind::Drains},
        {"! galleries", ExtractSectionKind::Galleries},
        {"! head specified line sinks", ExtractSectionKind::HeadLineSinks},
        {"! trans", ExtractSectionKind::Inhomogeneities},
        {"! slurry", ExtractSectionKind::Barriers},
        {"! flux", ExtractSectionKind::FluxLines},
        {"! head specified partially penetrating wells", ExtractSectionKind::HeadPartialWells},
        {"! discharge specified partially penetrating wells", ExtractSectionKind::DischargePartialWells},
        {"! Theis wells", ExtractSectionKind::TheisWells},
        {"! stream linkages", ExtractSectionKind::StreamLinkages},
        // Two keys: the earlier key of the order decides.
        {"! head specified line sinks (drain)", ExtractSectionKind::Drains},
        {"!drain galleries", ExtractSectionKind::Drains},
        {"!translated slurry walls", ExtractSectionKind::Inhomogeneities},
        // Letter case counts, and the first character is not searched.
        {"! theis wells", ExtractSectionKind::None},
        {"! DRAIN", ExtractSectionKind::None},
        {"trans", ExtractSectionKind::None},
        {"!", ExtractSectionKind::None},
        {"! results of the run", ExtractSectionKind::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(extractSectionOfHeader(QString::fromLatin1(c.header)), c.kind) << c.header;
}

// A world coordinate is the origin plus the model value divided by the factor, where the factor is
// the number of model units in one map unit. The result is rounded to four decimals.
TEST(ModelToWorld, OriginPlusModelOverUnitFactorRoundedToFourDecimals)
{
    EXPECT_EQ(basemapConvertFor(true, true), 1.0);
    EXPECT_EQ(basemapConvertFor(false, false), 1.0);
    EXPECT_EQ(basemapConvertFor(true, false), 0.3048);   // feet map, metre computations
    EXPECT_EQ(basemapConvertFor(false, true), 1.0 / 0.3048);
    const ModelFrame feetMap{0.3048, MapPoint{100.0, -50.0}};
    // 30.48 / 0.3048 = 100 feet, added to the origin at 100.
    EXPECT_EQ(MToW_X(feetMap, 30.48), 200.0);
    EXPECT_EQ(MToW_Y(feetMap, 1.0), -46.7192); // -50 + 3.280839895...
    const ModelFrame same{1.0, MapPoint{1000.0, 2000.0}};
    // 1000.123456 rounds up to 1000.1235, and below, 2000 - 0.123444 = 1999.876556 rounds to
    // 1999.8766.
    EXPECT_EQ(MToW_X(same, 0.123456), 1000.1235);
    EXPECT_EQ(MToW_Y(same, -0.123444), 1999.8766);
}
