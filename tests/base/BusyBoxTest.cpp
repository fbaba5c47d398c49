/*
 * Runs BusyBox against a recording view and a scripted prompter, so that no window is needed. Each
 * test drives the box through PleaseWaitShow and PleaseWaitHide, then reads the view's last text,
 * width and visibility. The two fail switches make the view throw, which must end as a message at
 * the prompter and not as an exception in the caller. Expected messages are queued before the call
 * that shows them.
 */
#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "base/QuarnError.h"

#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

// Records what the window would show; can be told to fail.
class RecordingView : public BusyView
{
public:
    // Throws before it touches a field, so a failed show leaves text, width, visibility and count
    // as they were.
    void showBusy(const QString &text, int widthTwips) override
    {
        if (failShow)
            throw QuarnError(7, s("Out of memory"));
        visible = true;
        shownText = text;
        shownWidth = widthTwips;
        ++shows;
    }
    void hideBusy() override
    {
        if (failHide)
            throw QuarnError(5, s("Invalid procedure call or argument"));
        visible = false;
        ++hides;
    }

    bool visible = false;
    QString shownText;
    int shownWidth = 0;
    int shows = 0;
    int hides = 0;
    bool failShow = false;
    bool failHide = false;
};

const QString Title = s("Unhandled Error -- Contact the Authors");
const QString LongMiddle = s("\rQUARN may have become unstable.  For best results, exit QUARN and restart"
                             "\rIf the problem persists, contact the authors\r");

TEST(BusyBox, NoNestingTheFirstHideRemovesTheBox)
{
    RecordingView view;
    test::ScriptedPrompter prompter;
    BusyBox box(view, prompter);
    box.PleaseWaitShow(s("Running Solver..."), 2520);
    box.PleaseWaitShow(s("Contouring..."), 3000);
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.shownText, s("Contouring..."));
    EXPECT_EQ(view.shownWidth, 3000);
    // One hide is enough after two shows: the second show just replaced the text and the width.
    box.PleaseWaitHide();
    EXPECT_FALSE(view.visible);
    EXPECT_FALSE(box.isShown());
    box.PleaseWaitHide(); // nothing up: no visible effect, no failure
    EXPECT_FALSE(view.visible);
}

TEST(BusyBox, DefaultWidthIs2520)
{
    RecordingView view;
    test::ScriptedPrompter prompter;
    BusyBox box(view, prompter);
    box.PleaseWaitShow(s("Redrawing..."));
    EXPECT_EQ(view.shownWidth, 2520);
}

TEST(BusyBox, NoModelessSwitchesBothOff)
{
    RecordingView view;
    test::ScriptedPrompter prompter;
    BusyBox box(view, prompter);
    box.PleaseWaitShow(s("Running Solver..."), 2520);
    // While this is on, show and hide both leave the view alone, so a box already up stays up with
    // its old text.
    box.setNoModeless(true);
    box.PleaseWaitShow(s("Redrawing..."), 2520);
    box.PleaseWaitHide();
    EXPECT_TRUE(view.visible); // still up, with the first text
    EXPECT_EQ(view.shownText, s("Running Solver..."));
    EXPECT_EQ(view.shows, 1);
    EXPECT_EQ(view.hides, 0);
    box.setNoModeless(false);
    box.PleaseWaitHide();
    EXPECT_FALSE(view.visible);

    box.setNoModeless(true);
    box.PleaseWaitShow(s("Redrawing..."), 2520);
    EXPECT_FALSE(view.visible);
    EXPECT_FALSE(box.isShown());
}

TEST(BusyBox, ViewFailuresGoToTheStandardBox)
{
    RecordingView view;
    test::ScriptedPrompter prompter;
    BusyBox box(view, prompter);
    view.failShow = true;
    prompter.expectMessage(Title, s("Unhandled error in PleaseWaitShow") + LongMiddle + s("Out of memory"),
                           MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    box.PleaseWaitShow(s("Redrawing..."), 2520);
    EXPECT_FALSE(box.isShown());

    // isShown() is already false here, yet the hide must still reach the view: otherwise failHide
    // would not throw and the second message would stay unplayed.
    view.failHide = true;
    prompter.expectMessage(Title,
                           s("Unhandled error in PleaseWaitHide") + LongMiddle + s("Invalid procedure call or argument"),
                           MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    box.PleaseWaitHide();
    EXPECT_TRUE(prompter.allPlayed());
}

} // namespace
