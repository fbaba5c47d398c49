/*
 * Drives the display options without a dialog, on the database of a new project: a test sets
 * texts, types and colours, then calls ok() or cancel() and looks at the options and the Model
 * table. The result of ok() has three outcomes: empty when the input is refused, true when the
 * picture must be redrawn, false when nothing changed. The bbm flag is passed in by the caller and
 * reports separately that the base picture has to be rebuilt. init() must have read the project
 * before the other calls, which the fixture sees to.
 */
#include "view/DisplayOptions.h"

#include "NewProjectFixture.h"
#include "ScriptedPrompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/NewDatabase.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedPrompter;

class DisplayOptionsTest : public quarn::test::NewProjectFixture
{
protected:
    void SetUp() override
    {
        NewProjectFixture::SetUp();
        // A failed ASSERT in the base SetUp() only returns from that function, so without this
        // test init() would run on a project that was not set up.
        if (HasFatalFailure())
            return;
        options.init(db);
    }
    ScriptedPrompter prompter;
    DisplayOptions options;
};

TEST_F(DisplayOptionsTest, InitReadsTheProjectsLineSettings)
{
    EXPECT_EQ(options.column(DisplayOptions::Contour).type, QStringLiteral("DOT"));
    // The same setting in its second form: column() gives the text, contourType() the number used
    // for it.
    EXPECT_EQ(options.contourType(), 2) << "DOT";
    EXPECT_EQ(options.contourColor(), rgbColor(0, 0, 128));
    EXPECT_EQ(options.pathlineColor(), rgbColor(128, 0, 0));
    EXPECT_DOUBLE_EQ(options.hazeSpacing(), 3.0);
}

TEST_F(DisplayOptionsTest, WidthRuleAndWidthBox)
{
    // A width other than 1 goes with a solid line only: the new project's DOT is replaced by
    // SOLID, and the type can no longer be chosen.
    options.setLineWidthText(DisplayOptions::Contour, QStringLiteral("3"));
    EXPECT_EQ(options.column(DisplayOptions::Contour).type, QStringLiteral("SOLID"));
    EXPECT_FALSE(options.column(DisplayOptions::Contour).typeEnabled);
    // Zero, negative and non-numeric texts all fall back to width 1 instead of being refused.
    for (const char *bad : {"0", "-2", "abc"}) {
        options.setLineWidthText(DisplayOptions::Pathline, QString::fromLatin1(bad));
        EXPECT_EQ(options.column(DisplayOptions::Pathline).width, QStringLiteral("1")) << bad;
    }
    // The three calls build on each other and on the width 1 left by the loop: it goes to 2, back
    // to 1, and then stays at 1.
    EXPECT_EQ(options.scrollWidth(DisplayOptions::Pathline, 0), 2) << "upper arrow adds one";
    EXPECT_EQ(options.scrollWidth(DisplayOptions::Pathline, 3), 1) << "lower arrow takes one off";
    EXPECT_EQ(options.scrollWidth(DisplayOptions::Pathline, 2), 1) << "not below 1";
}

TEST_F(DisplayOptionsTest, OkRefusesAHazeLevelOutsideOneToFive)
{
    bool bbm = false;
    // 0 and 6 lie just outside the range, and "abc" is no number; all three get the same message.
    for (const char *bad : {"0", "6", "abc"}) {
        options.setHazeLevelText(QString::fromLatin1(bad));
        prompter.expectMessage(DisplayOptions::invalidHazeTitle(), DisplayOptions::invalidHazeText());
        // This tests for an empty result, not for a false one. The message must be announced
        // beforehand, once for each refusal.
        EXPECT_FALSE(options.ok(db, prompter, bbm)) << bad;
        EXPECT_FALSE(bbm);
    }
    options.setHazeLevelText(QStringLiteral("2.5"));
    ASSERT_TRUE(options.ok(db, prompter, bbm));
    // The spacing falls as the level rises: level 2.5 gives 4.5, and the new project's level 4
    // gives 3.0, both 7 minus the level.
    EXPECT_DOUBLE_EQ(options.hazeSpacing(), 4.5);
    EXPECT_TRUE(bbm) << "a new haze rebuilds the base picture";
}

TEST_F(DisplayOptionsTest, OkStoresTheLineSettingsAndCancelChangesNothing)
{
    bool bbm = false;
    options.setLineType(DisplayOptions::Pathline, QStringLiteral("DASH"));
    options.setLineColor(DisplayOptions::Contour, rgbColor(1, 2, 3));
    // Compared with an optional holding true, because a plain truth test would also accept the
    // result for "nothing changed".
    ASSERT_EQ(options.ok(db, prompter, bbm), std::optional<bool>(true));
    EXPECT_EQ(db.firstRow(QStringLiteral("select PathlineLineType, ContourLineColor from Model")),
              (QVariantList{QStringLiteral("DASH"), rgbColor(1, 2, 3)}));
    // Line settings ask for a redraw but leave the base picture alone; only the haze sets this
    // flag.
    EXPECT_FALSE(bbm);
    EXPECT_EQ(options.ok(db, prompter, bbm), std::optional<bool>(false)) << "nothing changed: no redraw";

    options.setHazeColor(rgbColor(255, 0, 0));
    options.setHazeLevelText(QStringLiteral("1"));
    options.setLineType(DisplayOptions::Pathline, QStringLiteral("DOT"));
    // Goes back to what the last ok() stored, not to the new project: the pathline type is DASH
    // again, while the haze, which was not changed before, returns to white and level 4.
    options.cancel(db);
    EXPECT_EQ(options.hazeColor(), rgbColor(255, 255, 255));
    EXPECT_EQ(options.hazeLevelText(), QStringLiteral("4"));
    EXPECT_EQ(options.column(DisplayOptions::Pathline).type, QStringLiteral("DASH"));
    EXPECT_FALSE(bbm);
    // A second ok() shows that no pending change survived inside the options, which the getters
    // alone would not prove.
    EXPECT_EQ(options.ok(db, prompter, bbm), std::optional<bool>(false));
    EXPECT_FALSE(bbm) << "Cancel dropped the haze change";
}

// The width fields hold 16-bit whole numbers: a typed width is stored as the
// nearest one (halves to even), and a width beyond the field is refused
// before anything is written, never stored as some other number.
TEST_F(DisplayOptionsTest, OkStoresTheWidthAsTheNearestWholeNumberOrRefusesIt)
{
    bool bbm = false;
    struct Case
    {
        const char *typed;
        int stored;
    };
    // The two ties go to the even neighbour, 2.5 down to 2 and 3.5 up to 4. 32767 is the largest
    // value of a signed 16-bit field.
    for (const Case &c : {Case{"2.6", 3}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"32767", 32767}}) {
        options.setLineWidthText(DisplayOptions::Contour, QString::fromLatin1(c.typed));
        ASSERT_TRUE(options.ok(db, prompter, bbm)) << c.typed;
        EXPECT_EQ(db.scalar(QStringLiteral("select ContourLineWidth from Model")).toInt(), c.stored) << c.typed;
    }
    // Gives the contour width a known value, so the row read below shows that a refusal for the
    // pathline leaves both columns as they were.
    options.setLineWidthText(DisplayOptions::Contour, QStringLiteral("2"));
    ASSERT_TRUE(options.ok(db, prompter, bbm));
    // The first value past the field, one past 32 bits as well, and one near the upper end of
    // single precision.
    for (const char *tooWide : {"32768", "1e10", "3e38"}) {
        options.setLineWidthText(DisplayOptions::Pathline, QString::fromLatin1(tooWide));
        // Unlike a bad haze level, this is reported by an exception and not through the prompter.
        EXPECT_THROW(options.ok(db, prompter, bbm), QuarnError) << tooWide;
        EXPECT_EQ(db.firstRow(QStringLiteral("select ContourLineWidth, PathlineLineWidth from Model")),
                  (QVariantList{2, 1}))
            << tooWide;
    }
}

} // namespace
} // namespace quarn
