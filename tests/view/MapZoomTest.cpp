/*
 * Checks how zoom commands change the map window, at two levels. The first tests call
 * zoomedWindow, draggedWindowTooSmall and zoomAvailability directly, which need no project. The
 * others run whole commands through ZoomActions on the fake host. There a command may set a new
 * window, redraw, store the window in the Model table and clear the display flags, and the tests
 * pin down which of these steps a code takes. Saved windows are reached through SavedWindowList, a
 * cursor over rows of the project database. Answers and messages must be queued in the prompter
 * before the command that asks for them.
 */
#include "view/MapZoom.h"

#include "MapViewFixture.h"
#include "ScriptedPrompter.h"
#include "db/NewDatabase.h"
#include "view/DisplayOptions.h"
#include "view/MapView.h"
#include "view/SavedWindows.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::FakeMapHost;
using test::RecordingBusyView;
using test::ScriptedPrompter;

// Takes the top before the bottom, in the field order of WorldWindow. All four are plain numbers,
// so a swapped pair still compiles: win(100, 300, 250, 50) runs from x = 100 to 300 and from y =
// 50 to 250.
WorldWindow win(double x1, double x2, double y2, double y1)
{
    return WorldWindow{x1, x2, y2, y1};
}

TEST(ZoomWindow, EachCodeOnAKnownWindow)
{
    const WorldWindow start = win(100, 300, 250, 50); // 200 wide, 200 high, centre (200, 150)
    // Zooming halves or doubles both sides about the centre: the width of 200 becomes 100, from
    // 150 to 250, or 400, from 0 to 400. Scrolling keeps the size and moves by a quarter of the
    // side, here 50.
    struct Case
    {
        int code;
        WorldWindow end;
    } cases[] = {
        {ZoomCmdIn, win(150, 250, 200, 100)},
        {ZoomCmdOut, win(0, 400, 350, -50)},
        {ZoomCmdLeft, win(50, 250, 250, 50)},
        {ZoomCmdRight, win(150, 350, 250, 50)},
        {ZoomCmdUp, win(100, 300, 300, 100)},
        {ZoomCmdDown, win(100, 300, 200, 0)},
        {ZoomCmdCentreOn, win(200, 400, 400, 200)}, // centred on (300, 300)
    };
    // The point (300, 300) is passed with each code, but only ZoomCmdCentreOn uses it; the other
    // codes start from the window itself.
    for (const Case &c : cases) {
        const std::optional<WorldWindow> end = zoomedWindow(c.code, start, MapPoint{300, 300});
        ASSERT_TRUE(end) << c.code;
        EXPECT_EQ(*end, c.end) << "code " << c.code;
    }
    // A code that leaves the window as it is gives no value, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(zoomedWindow(ZoomCmdRedraw, start));
    EXPECT_EQ(*zoomedWindow(ZoomCmdOut, *zoomedWindow(ZoomCmdIn, start)), start);
    WorldWindow w = start;
    for (int i = 0; i < 4; ++i)
        w = *zoomedWindow(ZoomCmdRight, w);
    EXPECT_EQ(w, win(300, 500, 250, 50)) << "four scrolls move by the whole width";
}

TEST(ZoomWindow, DraggedWindowsUnderOnePercentAreTooSmall)
{
    const WorldWindow w = win(0, 1000, 1000, 0);
    // One short side is enough: 5 of 1000 is 0.5 percent, even with 500 on the other side. In the
    // last case both sides are 2 percent.
    EXPECT_TRUE(draggedWindowTooSmall(win(10, 15, 500, 0), w));
    EXPECT_TRUE(draggedWindowTooSmall(win(0, 500, 5, 0), w));
    EXPECT_FALSE(draggedWindowTooSmall(win(0, 20, 20, 0), w));
}

TEST(ZoomWindow, AvailabilityByUnitAndSize)
{
    // The flag changes the unit of the limits: 3048000 is 10000000 x 0.3048, the same width in
    // metres instead of feet. The upper limit itself already counts as too wide, since 10000000 is
    // refused and 9999999 allowed. The lower limit shrinks with the unit too, so a width of 0.15
    // can be zoomed into only with the flag set.
    EXPECT_FALSE(zoomAvailability(win(0, 0.15, 1, 0), false).zoomIn);
    EXPECT_TRUE(zoomAvailability(win(0, 0.15, 1, 0), true).zoomIn);
    EXPECT_FALSE(zoomAvailability(win(0, 0.06, 1, 0), true).zoomIn);
    EXPECT_FALSE(zoomAvailability(win(0, 10000000, 1, 0), false).zoomOut);
    EXPECT_TRUE(zoomAvailability(win(0, 9999999, 1, 0), false).zoomOut);
    EXPECT_FALSE(zoomAvailability(win(0, 3048000, 1, 0), true).zoomOut);
}

class ZoomActionsTest : public test::MapViewFixture
{
protected:
    void SetUp() override
    {
        MapViewFixture::SetUp();
        // A square map keeps square windows as they are.
        host.client = QSize(400, 450);
        // The toolbar and the strip below the map take 50 of the 450 pixels, which leaves 400 x
        // 400. On any other shape the redraw would widen the window and the exact comparisons
        // below would fail.
        host.view = win(0, 1000, 1000, 0);
    }
    WorldWindow stored()
    {
        // The columns are selected in the parameter order of win, top before bottom. Reading the
        // table shows what was stored, apart from what the host holds.
        const QVariantList r = db.firstRow(QStringLiteral("select WINDOWX1, WINDOWX2, WINDOWY2, WINDOWY1 from Model"));
        return win(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble());
    }
};

TEST_F(ZoomActionsTest, ZoomInRedrawsStoresAndEndsInSelectMode)
{
    // Starts outside select mode, so that the 0 below has to come from the command.
    host.mode = 1;
    view.ZoomActions(host, ZoomCmdIn);
    EXPECT_EQ(host.view, win(250, 750, 750, 250));
    EXPECT_EQ(stored(), host.view);
    EXPECT_EQ(view.baseRebuilds(), 1);
    EXPECT_EQ(host.flagsCleared, 1);
    EXPECT_EQ(host.mode, 0);
    EXPECT_EQ(host.activity, QStringLiteral("Select"));
    // The tolerance is 0.0005 of the squared diagonal of the new window: 500 x 500 twice is
    // 500000, which gives 250. The old window would have given 1000.
    EXPECT_DOUBLE_EQ(view.pickTolerance(), 0.0005 * (500.0 * 500 + 500.0 * 500));
    EXPECT_TRUE(host.buttons.value(QStringLiteral("WINDOWZOOMIN")));
    EXPECT_TRUE(host.enabled.value(QStringLiteral("ZOOM_CMDS(2)")));
}

TEST_F(ZoomActionsTest, RedrawAndRefreshKeepTheSolutionDisplayFlags)
{
    host.checked.insert(QStringLiteral("Layermenu(13)"));
    const WorldWindow storedBefore = stored();
    // ZoomCmdRedraw only reports the picture as obsolete, while ZoomCmdRefresh paints it. Neither
    // picks a new window, and neither clears the flags, so the count is still 0 after both.
    view.ZoomActions(host, ZoomCmdRedraw);
    EXPECT_EQ(view.baseRebuilds(), 0) << "manual redraw draws nothing";
    EXPECT_EQ(host.activity, QStringLiteral("REDRAW"));
    EXPECT_EQ(host.feedbackText, QStringLiteral("Current picture is obsolete -- press CTRL-L to refresh"));
    EXPECT_EQ(stored(), storedBefore) << "nothing stored";
    view.ZoomActions(host, ZoomCmdRefresh);
    EXPECT_EQ(view.baseRebuilds(), 1);
    EXPECT_EQ(host.flagsCleared, 0);
}

TEST_F(ZoomActionsTest, ModesStartWithoutRedrawing)
{
    // Each of these three calls clears the flags, even the second, which starts nothing because
    // the first has left select mode. ZoomCmdRecenter does not have that condition and starts from
    // there too.
    view.ZoomActions(host, ZoomCmdWindow);
    EXPECT_EQ(host.action, 20);
    view.ZoomActions(host, ZoomCmdWindow);
    EXPECT_EQ(host.flagsCleared, 2) << "code 4 outside select mode starts nothing but clears the flags";
    view.ZoomActions(host, ZoomCmdRecenter);
    EXPECT_EQ(host.action, 31);
    EXPECT_EQ(view.baseRebuilds(), 0);
    EXPECT_EQ(host.flagsCleared, 3);

    // The window keeps its size of 1000 and moves until the point is in its middle: 1000 - 500 =
    // 500 to 1000 + 500 = 1500 both ways.
    host.lastPoint = MapPoint{1000, 1000};
    view.ZoomActions(host, ZoomCmdCentreOn);
    EXPECT_EQ(host.view, win(500, 1500, 1500, 500));
    EXPECT_FALSE(host.menusOff);
}

TEST_F(ZoomActionsTest, DraggedWindowIsAppliedUnlessTooSmall)
{
    // 5 wide in a window of 1000 is 0.5 percent and too small, although the height of 100 would
    // do. The command reports it and goes on with the old window.
    host.dragged = win(100, 105, 200, 100);
    prompter.expectMessage(QStringLiteral("Can't Set Window"), QStringLiteral("Selected window is too small."));
    view.ZoomActions(host, ZoomCmdDragged);
    EXPECT_EQ(host.view, win(0, 1000, 1000, 0));
    EXPECT_EQ(view.baseRebuilds(), 1) << "still redrawn";
    host.dragged = win(100, 300, 300, 100);
    view.ZoomActions(host, ZoomCmdDragged);
    EXPECT_EQ(host.view, win(100, 300, 300, 100));
}

TEST_F(ZoomActionsTest, ExtentsAndCorners)
{
    host.extents = win(-50, 50, 50, -50);
    view.ZoomActions(host, ZoomCmdExtents);
    EXPECT_EQ(host.extentChecks, 1);
    EXPECT_EQ(host.view, host.extents);
    // The corners are given as x1, y1, x2, y2, unlike win: x runs from 10 to 110 and y from 20 to
    // 120.
    view.ZoomActions(host, ZoomCmdCorners, 10, 20, 110, 120);
    EXPECT_EQ(host.view, win(10, 110, 120, 20));
}

TEST_F(ZoomActionsTest, WindowWithoutWidthOrHeightIsRefusedAndThePreviousKept)
{
    // Collinear data: all points on one line.
    view.ZoomActions(host, ZoomCmdRefresh);
    // The refresh has stored the current window, so host and database agree and there is a known
    // window to fall back on.
    const WorldWindow before = host.view;
    // Top and bottom are both 500, so the window has no height to scale the map by.
    host.extents = win(0, 1000, 500, 500);
    prompter.expectMessage(QStringLiteral("Bad Window"), QStringLiteral("Window Settings are Invalid!"));
    view.ZoomActions(host, ZoomCmdExtents);
    EXPECT_EQ(host.view, before);
    EXPECT_EQ(stored(), before);

    // A saved window too small for the drawing layer: back to the stored window.
    host.restore = RestoreWindowAnswer{1, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.001"),
                                       QStringLiteral("0.001")};
    // Width and height are not zero this time, so a check for empty windows alone would let this
    // one through.
    prompter.expectMessage(QStringLiteral("Bad Window"), QStringLiteral("Window Settings are Invalid!"));
    view.ZoomActions(host, ZoomCmdSaved);
    EXPECT_EQ(host.view, before);
    EXPECT_EQ(stored(), before);
}

TEST_F(ZoomActionsTest, InvalidCodeSaysSoAndStillRedraws)
{
    // Code 6 belongs to no command. It is reported without a title, and the usual redraw and
    // clearing of the flags still follow.
    prompter.expectMessage(QString(), QStringLiteral("Internal error in Zoom commands"));
    view.ZoomActions(host, 6);
    EXPECT_EQ(view.baseRebuilds(), 1);
    EXPECT_EQ(host.flagsCleared, 1);
}

TEST_F(ZoomActionsTest, NoProjectOnlyClearsThePicture)
{
    host.open = false;
    view.ZoomActions(host, ZoomCmdIn);
    EXPECT_EQ(host.view, win(0, 1000, 1000, 0));
    EXPECT_EQ(host.flagsCleared, 0);
}

TEST_F(ZoomActionsTest, SavedWindowsRoundTrip)
{
    // Corners are rounded down when saved: 10.7 gives 10 and 80.5 gives 80. The -3.5 further down
    // gives -4, where cutting off the decimals would give -3.
    host.view = win(10.7, 110.9, 80.5, 20.2);
    prompter.expectInput(QStringLiteral("Enter a name for the window: "), QStringLiteral("Pond"));
    view.ZoomActions(host, ZoomCmdSave);
    // An empty name saves no row, so the three attempts leave the two rows counted below.
    prompter.expectInput(QStringLiteral("Enter a name for the window: "), QString());
    prompter.expectMessage(QStringLiteral("No Name"), QStringLiteral("The window was not saved"));
    view.ZoomActions(host, ZoomCmdSave);
    host.view = win(-3.5, 10, 10, 0);
    prompter.expectInput(QStringLiteral("Enter a name for the window: "), QStringLiteral("Pond"));
    view.ZoomActions(host, ZoomCmdSave);

    SavedWindowList list(db);
    ASSERT_EQ(list.count(), 2) << "names need not be unique";
    EXPECT_EQ(list.field(SavedWindowList::Name), QStringLiteral("Pond"));
    EXPECT_EQ(list.field(SavedWindowList::X1), QStringLiteral("10"));
    EXPECT_EQ(list.field(SavedWindowList::Y1), QStringLiteral("20"));
    EXPECT_EQ(list.field(SavedWindowList::X2), QStringLiteral("110"));
    EXPECT_EQ(list.field(SavedWindowList::Y2), QStringLiteral("80"));
    list.next();
    EXPECT_EQ(list.field(SavedWindowList::X1), QStringLiteral("-4"));
    list.next();
    EXPECT_EQ(list.current(), 1) << "next on the last row stays";

    // A corner changed in the dialog is applied and stored in its row.
    list.previous();
    // field returns the changed value even before commit writes it, so the answer below holds 10,
    // 20, 210 and 80.
    list.setField(SavedWindowList::X2, QStringLiteral("210"));
    host.restore = RestoreWindowAnswer{1, list.field(SavedWindowList::X1), list.field(SavedWindowList::Y1),
                                       list.field(SavedWindowList::X2), list.field(SavedWindowList::Y2)};
    list.commit();
    view.ZoomActions(host, ZoomCmdSaved);
    // Only the sum is checked, 10 + 210 = 220. The restored window of 200 x 60 has to be widened
    // for the square map, and widening about the centre leaves the sum alone.
    EXPECT_DOUBLE_EQ(host.view.X1 + host.view.X2, 220.0) << "centred on the restored window";
    // A new list reads the table again, so this sees the stored row and not the value held by the
    // first list.
    EXPECT_EQ(SavedWindowList(db).field(SavedWindowList::X2), QStringLiteral("210"));

    const WorldWindow shown = host.view;
    // The first field is the button: 2 is Cancel, 1 accepts the corners.
    host.restore = RestoreWindowAnswer{2, {}, {}, {}, {}};
    view.ZoomActions(host, ZoomCmdSaved);
    EXPECT_EQ(host.view, shown) << "Cancel";

    // One corner that is not a number refuses all four, although the other three are good. Taking
    // them over one by one would leave a mixed window.
    host.restore = RestoreWindowAnswer{1, QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("1"),
                                       QStringLiteral("1")};
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in ZoomActions\rQUARN may have become unstable.  For best "
                                          "results, exit QUARN and restart\rIf the problem persists, contact the "
                                          "authors\rType mismatch"));
    view.ZoomActions(host, ZoomCmdSaved);
    EXPECT_EQ(host.view, shown) << "no corner taken over";

    // The list stands on row 0 since previous() above. After the delete the remaining row has
    // index 0.
    list.deleteCurrent();
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.current(), 0);
}

TEST(SavedWindowList, PreviousOntoABlankNameGoesToTheFirst)
{
    // Declared before the database so that the directory outlives it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.qrn"));
    createProjectDatabase(path);
    Database db = Database::open(path);
    for (const char *name : {"A", " ", "C"})
        saveWindow(db, QString::fromLatin1(name), win(0, 1, 1, 0));
    SavedWindowList list(db);
    // Two steps lead to C in row 2. One step back meets the blank name in row 1, and the cursor
    // goes on to row 0.
    list.next();
    list.next();
    list.previous();
    EXPECT_EQ(list.field(SavedWindowList::Name), QStringLiteral("A"));

    // The rows vanish without the first list knowing, so a new one is opened. With no rows the
    // index is -1, and moving or deleting has to leave it there.
    db.execute(QStringLiteral("delete from SavedWindows"));
    SavedWindowList empty(db);
    empty.next();
    empty.previous();
    empty.deleteCurrent();
    EXPECT_EQ(empty.current(), -1);
    EXPECT_TRUE(empty.field(SavedWindowList::Name).isEmpty());
}

} // namespace
} // namespace quarn
