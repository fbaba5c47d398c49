/*
 * Checks the conversions between the program's message-box, file-filter, colour, font and length
 * values and the forms that Qt works with. The tests call free functions with fixed inputs and
 * compare the results, without opening a dialog. They share no state, so they can run in any
 * order.
 */
#include "platform/PromptMapping.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// One row of the button table. The answers are compared as a list, so their order counts, and an
// escape without a value means that the set has no answer for Escape.
struct ButtonCase
{
    MsgButtons buttons;
    QList<MsgAnswer> answers;
    std::optional<MsgAnswer> escape;
};

} // namespace

TEST(PromptMapping, ButtonSetsGiveTheirAnswersInOrderAndTheirEscape)
{
    const ButtonCase cases[] = {
        {MsgButtons::Ok, {MsgAnswer::Ok}, MsgAnswer::Ok},
        {MsgButtons::OkCancel, {MsgAnswer::Ok, MsgAnswer::Cancel}, MsgAnswer::Cancel},
        {MsgButtons::AbortRetryIgnore, {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore}, std::nullopt},
        {MsgButtons::YesNoCancel, {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}, MsgAnswer::Cancel},
        {MsgButtons::YesNo, {MsgAnswer::Yes, MsgAnswer::No}, std::nullopt},
        {MsgButtons::RetryCancel, {MsgAnswer::Retry, MsgAnswer::Cancel}, MsgAnswer::Cancel},
    };
    for (const ButtonCase &c : cases) {
        SCOPED_TRACE(int(c.buttons));
        EXPECT_EQ(answersOf(c.buttons), c.answers);
        EXPECT_EQ(escapeAnswerOf(c.buttons), c.escape);
    }
}

TEST(PromptMapping, DefaultButtonCountsFromOneAndFallsBackToTheFirst)
{
    EXPECT_EQ(defaultAnswerOf(MsgButtons::YesNoCancel, 1), MsgAnswer::Yes);
    EXPECT_EQ(defaultAnswerOf(MsgButtons::YesNoCancel, 2), MsgAnswer::No);
    EXPECT_EQ(defaultAnswerOf(MsgButtons::YesNoCancel, 3), MsgAnswer::Cancel);
    // YesNo has two buttons, so 3 lies past the end, and 0 in the next line lies before the first.
    // Both give the first answer instead of failing.
    EXPECT_EQ(defaultAnswerOf(MsgButtons::YesNo, 3), MsgAnswer::Yes);
    EXPECT_EQ(defaultAnswerOf(MsgButtons::OkCancel, 0), MsgAnswer::Ok);
}

TEST(PromptMapping, AnswersKeepTheClassicNumbers)
{
    // Stored flags and callers compare answers by these numbers.
    EXPECT_EQ(int(MsgAnswer::Ok), 1);
    EXPECT_EQ(int(MsgAnswer::Cancel), 2);
    EXPECT_EQ(int(MsgAnswer::Yes), 6);
    EXPECT_EQ(int(MsgAnswer::No), 7);
    EXPECT_EQ(answerCaption(MsgAnswer::Yes), QStringLiteral("&Yes"));
    EXPECT_EQ(answerCaption(MsgAnswer::Ok), QStringLiteral("OK"));
}

TEST(PromptMapping, TitleDefaultsAndCarriageReturnsBecomeLineBreaks)
{
    EXPECT_EQ(messageTitleFor(QString()), QStringLiteral("QUARN"));
    EXPECT_EQ(messageTitleFor(QStringLiteral("Bad Entry")), QStringLiteral("Bad Entry"));
    // "\r\n" counts as one break, but "\n\r" as two: the "\n" stands and the lone "\r" becomes
    // another, hence the empty line between "three" and "four".
    EXPECT_EQ(messageDisplayText(QStringLiteral("one\rtwo\r\nthree\n\rfour")),
              QStringLiteral("one\ntwo\nthree\n\nfour"));
}

TEST(PromptMapping, FiltersTranslateToQtNameFilters)
{
    // The patterns come from the part after the bar, and a list already in the description is
    // replaced: "All Files (*.*)|*.*" gives "All Files (*)". A closing bar adds no further filter,
    // and a description without patterns matches everything.
    const struct
    {
        const char *filter;
        QStringList expected;
    } cases[] = {
        {"Project Files (*.mdb)|*.mdb", {"Project Files (*.mdb)"}},
        {"Project Files (*.mdb)|*.mdb|All Files (*.*)|*.*", {"Project Files (*.mdb)", "All Files (*)"}},
        {"Text|*.txt;*.dat", {"Text (*.txt *.dat)"}},
        {"Base maps (*.bbm;*.shp)|*.bbm;*.shp|", {"Base maps (*.bbm *.shp)"}},
        {"Drawings|*.dxf; *.dwg", {"Drawings (*.dxf *.dwg)"}},
        {"No patterns|", {"No patterns (*)"}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(qtNameFilters(QString::fromLatin1(c.filter)), c.expected);
    }
}

TEST(PromptMapping, ColorRefIsBlueGreenRed)
{
    // The lowest byte is red, so 0x00123456 has red 0x56 and blue 0x12. QColor's own RGB number
    // has red in the higher place, so passing the value straight on would swap red and blue.
    const QColor color = colorFromColorRef(0x00123456u);
    EXPECT_EQ(color.red(), 0x56);
    EXPECT_EQ(color.green(), 0x34);
    EXPECT_EQ(color.blue(), 0x12);
    EXPECT_EQ(colorRefFromColor(QColor(255, 0, 0)), 0x000000FFu);
    EXPECT_EQ(colorRefFromColor(QColor(0, 0, 255)), 0x00FF0000u);
    for (std::uint32_t ref : {0u, 0x00FFFFFFu, 0x00800080u, 0x00010203u})
        EXPECT_EQ(colorRefFromColor(colorFromColorRef(ref)), ref);
}

TEST(PromptMapping, FontChoiceRoundTrips)
{
    // Italic and strikeout are left unset and expected false below, so a flag that lands in the
    // wrong place shows up.
    FontChoice choice;
    choice.name = QStringLiteral("Arial");
    choice.size = 12;
    choice.bold = true;
    choice.underline = true;
    const FontChoice back = choiceFromFont(fontFromChoice(choice));
    EXPECT_EQ(back.name, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(back.size, 12.0);
    EXPECT_TRUE(back.bold);
    EXPECT_FALSE(back.italic);
    EXPECT_TRUE(back.underline);
    EXPECT_FALSE(back.strikeout);
}

TEST(PromptMapping, TwipsFollowTheLogicalDpi)
{
    // An inch has 1440 twips, so the result is twips * dpi / 1440: 2520 gives 168 at 96 dpi and
    // 210 at 120 dpi.
    EXPECT_EQ(twipsToPixels(1440, 96), 96);
    EXPECT_EQ(twipsToPixels(2520, 96), 168);
    EXPECT_EQ(twipsToPixels(2520, 120), 210);
    EXPECT_EQ(twipsToPixels(6400, 96), 427); // 426.67 rounds to nearest
    EXPECT_DOUBLE_EQ(pixelsToTwips(96, 96), 1440.0);
}
