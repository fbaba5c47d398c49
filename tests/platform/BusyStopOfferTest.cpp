#include "platform/BusyStopOffer.h"

#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "platform/ProcessRunner.h"

#include "ScriptedPrompter.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Records what the window shows, the Stop button included.
class StopRecordingView : public BusyView
{
public:
    void showBusy(const QString &text, int) override
    {
        visible = true;
        events << QStringLiteral("show ") + text;
    }
    void hideBusy() override
    {
        visible = false;
        stop = nullptr;
        events << QStringLiteral("hide");
    }
    void showStop(const std::function<void()> &s) override
    {
        stop = s;
        events << QStringLiteral("stop offered");
    }
    void hideStop() override
    {
        stop = nullptr;
        events << QStringLiteral("stop withdrawn");
    }

    bool visible = false;
    std::function<void()> stop;
    QStringList events;
};

} // namespace

// Every wait for an outside program offers a stop on the busy box: the
// box that is up, or one of its own naming the program; none over a window
// that shows the program's output, none while NoModeless is set.
TEST(BusyStopOffer, EveryWaitOffersAStopOnAPaintedBox)
{
    struct Case
    {
        const char *name;
        bool boxUp;
        bool liveOutput;
        bool noModeless;
        QStringList events; // after the box's own show, during and after the wait
        bool stopReached;
    };
    const QString up = QStringLiteral("show Running Solver...");
    const Case cases[] = {
        {"under the operation's box", true, false, false, {up, "stop offered", "stop withdrawn"}, true},
        {"without a box", false, false, false,
         {"show Running cadconv...", "stop offered", "stop withdrawn", "hide"}, true},
        {"with its output window and a box", true, true, false, {up, "stop offered", "stop withdrawn"}, true},
        {"with its output window alone", false, true, false, {}, false},
        {"while NoModeless", false, false, true, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StopRecordingView view;
        test::ScriptedPrompter prompter;
        BusyBox box(view, prompter);
        if (c.boxUp)
            box.PleaseWaitShow(QStringLiteral("Running Solver..."));
        box.setNoModeless(c.noModeless);
        BusyStopOffer offer(box);
        ProcessRequest request;
        request.program = QStringLiteral("/opt/quarn/cadconv");
        if (c.liveOutput)
            request.onOutput = [](const QByteArray &) {};
        int stops = 0;
        offer.waitBegins(request, [&] { ++stops; });
        // A box of its own comes only once the program has run a while.
        if (!c.boxUp)
            EXPECT_TRUE(view.events.isEmpty());
        QEventLoop loop;
        QTimer::singleShot(BusyStopOffer::kShowAfterMs + 100, &loop, &QEventLoop::quit);
        loop.exec();
        if (view.stop)
            view.stop();
        offer.waitEnds();
        EXPECT_EQ(view.events, c.events);
        EXPECT_EQ(stops, c.stopReached ? 1 : 0);
        // The operation's own box stays up after the wait; one shown for the
        // wait alone is gone.
        EXPECT_EQ(view.visible, c.boxUp);
        EXPECT_EQ(box.isShown(), c.boxUp);
        EXPECT_TRUE(prompter.allPlayed());
    }
}

TEST(BusyStopOffer, AHideTakesTheStopAway)
{
    StopRecordingView view;
    test::ScriptedPrompter prompter;
    BusyBox box(view, prompter);
    EXPECT_FALSE(box.offerStop([] {})); // no box up: nothing to put it on
    box.PleaseWaitShow(QStringLiteral("Running MODFLOW..."));
    EXPECT_TRUE(box.offerStop([] {}));
    box.PleaseWaitHide();
    box.withdrawStop(); // already gone with the box: the view is not asked again
    EXPECT_EQ(view.events, QStringList({"show Running MODFLOW...", "stop offered", "hide"}));
}

// A short run without a box of its own ends before any box shows.
TEST(BusyStopOffer, AShortRunFlashesNoBox)
{
    StopRecordingView view;
    test::ScriptedPrompter prompter;
    BusyBox box(view, prompter);
    BusyStopOffer offer(box);
    ProcessRequest request;
    request.program = QStringLiteral("/opt/quarn/quarn1");
    offer.waitBegins(request, [] {});
    offer.waitEnds();
    QEventLoop loop;
    QTimer::singleShot(BusyStopOffer::kShowAfterMs + 100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(view.events.isEmpty());
    EXPECT_FALSE(box.isShown());
}
