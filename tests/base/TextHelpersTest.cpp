/*
 * Covers small text functions that turn stored values into usable ones: flags, padded tags,
 * delimited fields and raw bytes read as lines. Each call works from its arguments alone, so the
 * cases can stand in any order. The one output argument is the list ParseString fills, which it
 * must empty first.
 */
#include "base/TextHelpers.h"
#include "base/QuarnError.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

TEST(BoolHelpers, CheckBoxValuesAndStoredYesNo)
{
    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_EQ(BoolToInt(false), 0);
    EXPECT_EQ(BoolToInt(-1), 1); // True as Jet stored it
    EXPECT_EQ(BoolToInt(1), 1);  // True as the project database stores it
    EXPECT_EQ(BoolToInt(0), 0);
    // Both 1 and -1 count as on while 2 and 5 do not, so C++'s own rule that nonzero is true would
    // not do here.
    EXPECT_TRUE(IntToBool(1));
    EXPECT_TRUE(IntToBool(-1));
    EXPECT_FALSE(IntToBool(0));
    EXPECT_FALSE(IntToBool(2)); // a greyed check box is saved as off
    EXPECT_FALSE(IntToBool(5));
}

TEST(PadAndStrip, ScenarioTagsRoundTrip)
{
    // 12 - 5 = 7 underscores are added.
    EXPECT_EQ(PadString(s("wells"), 12, s("_")), s("wells_______"));
    // At 15 characters the text is already past the width and comes back whole; padding never
    // cuts, unlike scenarioParameterName, which stops at twelve.
    EXPECT_EQ(PadString(s("a_long_scenario"), 12, s("_")), s("a_long_scenario"));
    EXPECT_EQ(PadString(s("abc"), 0, s("_")), s("abc"));
    EXPECT_EQ(PadString(s("abc"), -5, s("_")), s("abc"));
    EXPECT_EQ(PadString(s("abc"), 12, QString()), s("abc"));
    // copies are counted once from the lengths, so a longer PadChar overshoots
    EXPECT_EQ(PadString(s("abc"), 5, s("xy")), s("abcxyxy"));

    EXPECT_EQ(StripString(s("a-b-c"), s("-")), s("abc"));
    EXPECT_EQ(StripString(s("abc"), s("-")), s("abc"));
    EXPECT_EQ(StripString(s("---"), s("-")), QString());
    // Taking out the middle ab joins the outer letters into a new ab, which has to go too; a
    // single pass would leave it behind.
    EXPECT_EQ(StripString(s("aabb"), s("ab")), QString()); // leftmost first, until none is left

    EXPECT_EQ(StripPaddedString(s("hk____"), s("_")), s("hk"));
    // Only the end is stripped, so a leading pad character stays.
    EXPECT_EQ(StripPaddedString(s("_hk_"), s("_")), s("_hk"));
    EXPECT_EQ(StripPaddedString(s("____"), s("_")), QString());
    EXPECT_EQ(StripPaddedString(QString(), s("_")), QString());
    EXPECT_EQ(StripPaddedString(s("hkxyxy"), s("xy")), s("hkxyxy")); // one character is compared with the whole PadChar

    // The round trip holds because BASE1 does not end in an underscore; a tag that did would lose
    // it here.
    EXPECT_EQ(StripPaddedString(PadString(s("BASE1"), 12, s("_")), s("_")), s("BASE1"));
}

struct ParseCase
{
    const char *buffer;
    const char *delim;
    QStringList fields; // element 0 included
};

TEST(ParseString, FieldsStartAtOneAndRunsGiveNoEmptyFields)
{
    const ParseCase cases[] = {
        {"", " ", {QString()}},
        {"   ", " ", {QString()}},
        {" 12.5  3 x ", " ", {QString(), s("12.5"), s("3"), s("x")}},
        {"  a  b ", " ", {QString(), s("a"), s("b")}},
        {"a b", ",", {QString(), s("a b")}},
        {"a,,b", ",", {QString(), s("a"), s("b")}},
        {"C:\\data\\m.qrn", "\\", {QString(), s("C:"), s("data"), s("m.qrn")}},
        {"a\tb", " ", {QString(), s("a\tb")}},         // a tab is not a blank
        {"\"a b\"", " ", {QString(), s("\"a"), s("b\"")}}, // quotes mean nothing
        {"a b", "", {QString(), s("a b")}},             // no one-character delimiter: one field
        {"a  b", "  ", {QString(), s("a  b")}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.buffer + "\" at \"" + c.delim + "\"");
        // Old entries must be gone afterwards, not merely overwritten, or the short results would
        // keep some of them.
        QStringList results{s("stale"), s("entries")};
        const qint16 n = ParseString(s(c.buffer), results, s(c.delim));
        // The count leaves out the empty element 0, so it is also the index of the last field: 0
        // for a blank buffer, 3 for three fields.
        EXPECT_EQ(n, c.fields.size() - 1);
        EXPECT_EQ(results, c.fields);
    }
}

TEST(ParseString, LongerThan32767CharactersIsAnOverflow)
{
    QStringList results;
    // The longest text allowed, and without a delimiter in it a single field.
    EXPECT_EQ(ParseString(QString(32767, u'x'), results, s(" ")), 1);
    try {
        ParseString(QString(32768, u'x'), results, s(" "));
        // Without this line a call that throws nothing would pass, because the check in the
        // handler would never run.
        ADD_FAILURE() << "no failure";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.number(), 6);
    }
}

} // namespace

namespace {

TEST(SplitTextLines, LineEndsOfEitherSystemAndTheLastLine)
{
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
    };
    // CR LF is one line end, but a lone CR or a lone LF is one as well, so two CRs in a row
    // enclose an empty line. An end at the very end of the bytes opens no further line, and a last
    // line without one still counts. Tabs and blanks are kept.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {QString()}},
        {"\n", {QString()}},
        {"a\r\nb\r\n", {s("a"), s("b")}},
        {"a\nb", {s("a"), s("b")}},
        {"a\r\rb\r", {s("a"), QString(), s("b")}},
        {"a\n\r\nb", {s("a"), QString(), s("b")}},
        {"a\r\n\nb", {s("a"), QString(), s("b")}},
        {"a\tb \r\n c", {s("a\tb "), s(" c")}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(splitTextLines(c.bytes, TextCodePage::Windows1252), c.lines) << c.bytes.toStdString();
        EXPECT_EQ(splitTextLines(c.bytes, TextCodePage::Latin1), c.lines) << c.bytes.toStdString();
    }
}

TEST(SplitTextLines, TheCodePageDecidesTheUpperBytes)
{
    const QByteArray bytes("\x80\xe9\r\n\x93q\x94", 7);
    // Windows-1252 reads 0x80 as the euro sign and 0x93 and 0x94 as curly quotes. Latin-1 gives
    // each byte the character of the same number. 0xE9 is the same letter in both, so it cannot
    // tell them apart.
    EXPECT_EQ(splitTextLines(bytes, TextCodePage::Windows1252),
              (QStringList{QString(QChar(0x20AC)) + QChar(0xE9), QString(QChar(0x201C)) + u'q' + QChar(0x201D)}));
    EXPECT_EQ(splitTextLines(bytes, TextCodePage::Latin1),
              (QStringList{QString(QChar(0x80)) + QChar(0xE9), QString(QChar(0x93)) + u'q' + QChar(0x94)}));
}

} // namespace
