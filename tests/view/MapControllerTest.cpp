/*
 * Drives MapController with scripted mouse events and checks which map operations it calls, what
 * it leaves in the host and what it draws. RecordingOperations logs each call as text and sets the
 * rubber band flag in the interaction state it shares with the controller. The fixture's helpers
 * set a mode, send presses and releases and copy the map picture, so a test reads as mode, events,
 * expected calls. Messages are announced to the prompter before the event that raises them. The
 * window is one world unit a pixel, with device y = 300 - world y.
 */
#include "view/MapController.h"

#include "MapViewFixture.h"
#include "base/FailureReport.h"
#include "base/QuarnError.h"
#include "view/MapZoom.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarn {
namespace {

// Operations that record every call; the appends set the rubber band as the
// real ones do.  `failIn` makes the named operation throw.
class RecordingOperations : public MapOperations
{
public:
    using MapOperations::MapOperations;

    QStringList calls;
    // Compared with the start of the logged text, so a bare name such as ElemAddLinesinkVertex
    // matches whatever arguments follow.
    QString failIn;
    // Zero stands for an accepted vertex and starts the rubber band; another value is handed back
    // with the band flag untouched.
    int linesinkResult = 0;
    std::int32_t inhoResult = 77;
    bool particleFound = true;
    int selectKind = 0; // the kind ElemSelectElement selects
    std::function<void(int)> selectedKind;

    void log(const QString &call)
    {
        // The call is logged before the throw, so a failing operation still appears in `calls`.
        // The isEmpty test is needed because each string starts with the empty string, and without
        // it the first call would throw.
        calls << call;
        if (!failIn.isEmpty() && call.startsWith(failIn))
            throw QuarnError(5, QStringLiteral("Invalid procedure call or argument"));
    }
    static QString b(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
    static QString p(const MapPoint &pt) { return QStringLiteral("%1,%2").arg(pt.X).arg(pt.Y); }

    void ModelInspectResults(const MapPoint &pt) override { log("ModelInspectResults(" + p(pt) + ")"); }
    void ModelTraceOneStreamline(const MapPoint &pt) override { log("ModelTraceOneStreamline(" + p(pt) + ")"); }
    void ElemSelectElement(std::int32_t vid) override
    {
        log(QStringLiteral("ElemSelectElement(%1)").arg(vid));
        if (selectedKind)
            selectedKind(selectKind);
    }
    // Reports that no vertex was found. Right presses ask for this, which is why the call stands
    // before the finishing calls in the expected lists.
    std::int32_t ElemFindVertex(const MapPoint &, bool CheckPast) override
    {
        log("ElemFindVertex(" + b(CheckPast) + ")");
        return -1;
    }
    void ElemSelectAfterDoubleClick() override { log(QStringLiteral("ElemSelectAfterDoubleClick")); }
    void ElemSetProperties() override { log(QStringLiteral("ElemSetProperties")); }
    void ElemMoveSelection(bool snap) override { log("ElemMoveSelection(" + b(snap) + ")"); }
    void ElemAddWell() override { log(QStringLiteral("ElemAddWell")); }
    void ModelAddTestPoint() override { log(QStringLiteral("ModelAddTestPoint")); }
    void ModelAddText() override { log(QStringLiteral("ModelAddText")); }
    bool ModelDeleteParticleAt(const MapPoint &) override
    {
        log(QStringLiteral("ModelDeleteParticleAt"));
        return particleFound;
    }
    int ElemAddLinesinkVertex(bool shared) override
    {
        log("ElemAddLinesinkVertex(" + b(shared) + ")");
        if (linesinkResult == 0)
            interaction().RubberBandActive = true;
        return linesinkResult;
    }
    int ElemAddNoFlowVertex() override
    {
        log(QStringLiteral("ElemAddNoFlowVertex"));
        interaction().RubberBandActive = true;
        return 0;
    }
    int ElemAddLakeVertex() override
    {
        log(QStringLiteral("ElemAddLakeVertex"));
        interaction().RubberBandActive = true;
        return 0;
    }
    std::int32_t ElemAddInhoVertex(bool shared) override
    {
        log("ElemAddInhoVertex(" + b(shared) + ")");
        interaction().RubberBandActive = true;
        return inhoResult;
    }
    void ModflowAddSelectionVertex() override { log(QStringLiteral("ModflowAddSelectionVertex")); }
    void ElemFinishLinesinkString() override { log(QStringLiteral("ElemFinishLinesinkString")); }
    void ElemFinishNoFlowString() override { log(QStringLiteral("ElemFinishNoFlowString")); }
    void ElemFinishInhomogeneity() override { log(QStringLiteral("ElemFinishInhomogeneity")); }
    void ElemFinishLake() override { log(QStringLiteral("ElemFinishLake")); }
    void ModflowCloseSelectionPolygon() override { log(QStringLiteral("ModflowCloseSelectionPolygon")); }
    void ModflowEditByPolygon() override { log(QStringLiteral("ModflowEditByPolygon")); }
    void ElemCancelEntry() override { log(QStringLiteral("ElemCancelEntry")); }
    // Decides how the controller recovers from a failed append: false leads to ElemCancelEntry and
    // select mode, true to ElemResumeEntry with the mode kept.
    bool entryActive = false;
    bool ElemEntryActive() override { return entryActive; }
    void ElemResumeEntry() override { log(QStringLiteral("ElemResumeEntry")); }
    void ModelSelectArea() override
    {
        // Logged in the order X1, X2, Y1, Y2, so that a test can see from the text that the
        // corners were put in order.
        const WorldWindow &r = interaction().DragRectangle;
        log(QStringLiteral("ModelSelectArea(%1,%2,%3,%4)").arg(r.X1).arg(r.X2).arg(r.Y1).arg(r.Y2));
    }
};

class MapControllerTest : public test::MapViewFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first; the window is then replaced and the view redrawn, because
        // the device coordinates of the tests count on the new scale.
        MapViewFixture::SetUp();
        // One world unit a pixel: the map is 450 x 300 pixels.
        host.view = WorldWindow{0, 450, 300, 0};
        view.Redraw(host, false);
        // Lets a recorded selection change what the host reports as selected, which a later double
        // click then acts on.
        ops.selectedKind = [this](int kind) { host.selectedKind = kind; };
    }

    // Puts the host in the state of a started command by hand, without the command itself: the
    // mode, its action and the menus switched off.
    void mode(int m, int a)
    {
        host.mode = m;
        host.action = a;
        host.menusOff = true;
    }
    // `shift` is a bit mask: 1 is Shift, 2 Ctrl and 4 Alt, so 6 means Ctrl with Alt. Button 1 is
    // left, 2 right and 4 middle.
    void left(float x, float y, int shift = 0)
    {
        controller.Map_MouseDown(1, shift, x, y);
        controller.Map_MouseUp(1, shift, x, y);
    }
    void right(float x, float y)
    {
        controller.Map_MouseDown(2, 0, x, y);
        controller.Map_MouseUp(2, 0, x, y);
    }
    // Painting has to end before the image is read, and copy() detaches the result, so later
    // drawing cannot change a picture kept for comparison.
    QImage picture()
    {
        view.map().endPainting();
        return view.map().image().copy();
    }
    void expectSelectMode()
    {
        EXPECT_EQ(host.mode, 0);
        EXPECT_EQ(host.action, 0);
        EXPECT_FALSE(host.menusOff);
        EXPECT_FALSE(controller.state().RubberBandActive);
        EXPECT_EQ(host.activity, QStringLiteral("Select"));
    }

    RecordingOperations ops{prompter};
    // Declared after ops, since it is built with a reference to it and members are built in
    // declaration order.
    MapController controller{view, host, ops, prompter};
};

// --- string and polygon entry ---------------------------------------------------

struct EntryCase
{
    const char *name;
    int action;
    QStringList calls; // expected after two left clicks and a right click
    const char *feedback;
};

class StringEntryFinish : public MapControllerTest, public ::testing::WithParamInterface<EntryCase>
{
};

// The right press finishes the string without adding a third vertex: two appends, the vertex
// search, then the finish call of the kind. The moves in between give the rubber band a chance to
// be drawn and erased.
TEST_P(StringEntryFinish, TwoVerticesAndARightClickFinishInSelectMode)
{
    const EntryCase &c = GetParam();
    mode(5, c.action);
    left(100, 100);
    controller.Map_MouseMove(0, 0, 150, 120);
    left(150, 120);
    controller.Map_MouseMove(0, 0, 200, 60);
    right(200, 60);
    EXPECT_EQ(ops.calls, c.calls);
    expectSelectMode();
    EXPECT_EQ(host.feedbackText, QString::fromLatin1(c.feedback));
}

// Each row pairs an action code of mode 5 with its append and finish calls. The selection polygon
// has two finishing calls, close and then edit, and their order is checked as well.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StringEntryFinish,
    ::testing::Values(
        EntryCase{"Linesink", 2,
                  {"ElemAddLinesinkVertex(0)", "ElemAddLinesinkVertex(0)", "ElemFindVertex(0)",
                   "ElemFinishLinesinkString"},
                  "Click mouse button to select element"},
        EntryCase{"Barrier", 3,
                  {"ElemAddNoFlowVertex", "ElemAddNoFlowVertex", "ElemFindVertex(0)", "ElemFinishNoFlowString"},
                  "Click mouse button to select element"},
        EntryCase{"Lake", 6, {"ElemAddLakeVertex", "ElemAddLakeVertex", "ElemFindVertex(0)", "ElemFinishLake"},
                  "Click mouse button to select elemnt"},
        EntryCase{"Inhomogeneity", 5,
                  {"ElemAddInhoVertex(0)", "ElemAddInhoVertex(0)", "ElemFindVertex(0)", "ElemFinishInhomogeneity"},
                  "Click mouse button to select element"},
        EntryCase{"SelectionPolygon", 14,
                  {"ModflowAddSelectionVertex", "ModflowAddSelectionVertex", "ElemFindVertex(0)",
                   "ModflowCloseSelectionPolygon", "ModflowEditByPolygon"},
                  "Click mouse button to select element"}),
    [](const auto &test) { return std::string(test.param.name); });

// The first Ctrl click has no earlier vertex and logs 0, the second logs 1, and the third, with
// mask 6 for Ctrl and Alt, logs 0 again.
TEST_F(MapControllerTest, CtrlSnapsOnlyFromTheSecondVertexAndCtrlAltNever)
{
    mode(5, 2);
    left(100, 100, 2);
    left(120, 100, 2);
    left(140, 100, 6);
    EXPECT_EQ(ops.calls, (QStringList{"ElemAddLinesinkVertex(0)", "ElemAddLinesinkVertex(1)",
                                      "ElemAddLinesinkVertex(0)"}));
}

// With no vertex entered the right press still searches for a vertex, but the entry stays open:
// mode 5, action 2 and the menus off.
TEST_F(MapControllerTest, RightClickBeforeTheFirstVertexNeitherFinishesNorCancels)
{
    mode(5, 2);
    right(100, 100);
    EXPECT_EQ(ops.calls, QStringList{"ElemFindVertex(0)"});
    EXPECT_EQ(host.mode, 5);
    EXPECT_EQ(host.action, 2);
    EXPECT_TRUE(host.menusOff);
}

TEST_F(MapControllerTest, DoubleClickDuringEntryOnlyAsksForTheRightClick)
{
    mode(5, 2);
    left(100, 100);
    prompter.expectMessage(QString(), QStringLiteral("Please right-click to complete the current element."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    controller.Map_DblClick();
    EXPECT_EQ(ops.calls, QStringList{"ElemAddLinesinkVertex(0)"});
    EXPECT_EQ(host.mode, 5);
    EXPECT_TRUE(controller.state().RubberBandActive);
}

TEST_F(MapControllerTest, EscapeDropsTheEntryAndErasesTheBand)
{
    const QImage before = picture();
    mode(5, 3);
    left(100, 100);
    controller.Map_MouseMove(0, 0, 180, 40);
    ASSERT_NE(picture(), before) << "the band is drawn";
    controller.Map_Escape();
    EXPECT_EQ(ops.calls, (QStringList{"ElemAddNoFlowVertex", "ElemCancelEntry"}));
    expectSelectMode();
    EXPECT_EQ(picture(), before) << "band erased and the map redrawn";
}

TEST_F(MapControllerTest, RubberBandIsErasedExactly)
{
    const QImage before = picture();
    mode(5, 2);
    ops.linesinkResult = -1; // the appends draw nothing and never restart the band
    controller.Map_MouseDown(1, 0, 100, 100);
    controller.Map_MouseUp(1, 0, 100, 100);
    // Switched on by hand, because the append returned -1 and did not start the band. That way no
    // vertex or segment is drawn, and a pixel left over comes from the band.
    controller.state().RubberBandActive = true;
    // The moves go forward, by a single pixel and back, so that neighbouring and overlapping
    // segments are erased too; x = 120 gives y = 210 and x = 300 gives y = 150.
    for (float x : {120.f, 300.f, 301.f, 20.f, 440.f})
        controller.Map_MouseMove(0, 0, x, 250 - x / 3);
    EXPECT_NE(picture(), before);
    controller.Map_MouseDown(2, 0, 440, 100);
    EXPECT_EQ(picture(), before) << "the band's last segment erased by drawing it again";
}

TEST_F(MapControllerTest, RestartedBandStartsAtTheLastMoveEnd)
{
    mode(5, 2);
    left(100, 100);
    controller.Map_MouseMove(0, 0, 150, 100);
    left(150, 100);
    EXPECT_EQ(controller.state().DragAnchor, QPointF(150, 100));
    ops.linesinkResult = -1; // a failed append keeps the band where it was
    controller.Map_MouseMove(0, 0, 200, 100);
    left(200, 100);
    // The refused vertex at (200, 100) must not move the anchor away from the last accepted one.
    EXPECT_EQ(controller.state().DragAnchor, QPointF(150, 100));
}

// --- rectangles and area selection ---------------------------------------------

TEST_F(MapControllerTest, RectangleBandIsErasedExactlyWhileDragging)
{
    mode(3, 20);
    const QImage before = picture();
    controller.Map_MouseDown(1, 0, 100, 100);
    controller.Map_MouseMove(1, 0, 100, 100);
    EXPECT_EQ(picture(), before) << "no band of no size";
    controller.Map_MouseMove(1, 0, 200, 150);
    const QImage one = picture();
    EXPECT_NE(one, before);
    controller.Map_MouseMove(1, 0, 300, 30);
    // Going out to (300, 30) and back to (200, 150) has to give picture `one` again; a rectangle
    // left behind on the way would show as a difference.
    controller.Map_MouseMove(1, 0, 200, 150);
    EXPECT_EQ(picture(), one) << "each step erases the last rectangle";
}

TEST_F(MapControllerTest, WindowDraggedFromAnyCornerGivesTheSameOrderedRectangle)
{
    for (const QPointF &start : {QPointF(300, 50), QPointF(100, 200), QPointF(300, 200), QPointF(100, 50)}) {
        ops.calls.clear();
        mode(3, 34);
        // The opposite corner: (300, 50) gives (100, 200). Each start therefore spans device x 100
        // to 300 and y 50 to 200, which in world terms is y 100 to 250.
        const QPointF end(400 - start.x(), 250 - start.y());
        controller.Map_MouseDown(1, 0, float(start.x()), float(start.y()));
        controller.Map_MouseMove(1, 0, float((start.x() + end.x()) / 2), float(end.y()));
        controller.Map_MouseMove(1, 0, float(end.x()), float(end.y()));
        controller.Map_MouseUp(1, 0, float(end.x()), float(end.y()));
        ASSERT_EQ(ops.calls.size(), 1);
        EXPECT_EQ(ops.calls[0], QStringLiteral("ModelSelectArea(100,300,100,250)")) << start.x() << "," << start.y();
        EXPECT_EQ(host.mode, 0);
        EXPECT_FALSE(host.menusOff);
        EXPECT_FALSE(controller.state().PressActive);
    }
}

TEST_F(MapControllerTest, ReleaseWithoutAPressOnlyRecordsPointAndRectangle)
{
    mode(3, 34);
    // No press came first, so no area is selected. The point is still stored in world units:
    // device y 60 becomes 300 - 60 = 240.
    controller.Map_MouseUp(1, 0, 40, 60);
    EXPECT_TRUE(ops.calls.isEmpty());
    EXPECT_EQ(host.lastPoint, (MapPoint{40, 240}));
    EXPECT_EQ(host.mode, 3);
}

// --- single clicks, right clicks, the selection mode ---------------------------

struct ClickCase
{
    const char *name;
    int mode;
    int action;
    int button;
    QStringList calls;
    int modeAfter;
    int actionAfter;
};

class SingleClick : public MapControllerTest, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(SingleClick, DispatchesByModeAndAction)
{
    const ClickCase &c = GetParam();
    mode(c.mode, c.action);
    controller.Map_MouseDown(c.button, 0, 50, 50);
    controller.Map_MouseUp(c.button, 0, 50, 50);
    EXPECT_EQ(ops.calls, c.calls);
    EXPECT_EQ(host.mode, c.modeAfter);
    EXPECT_EQ(host.action, c.actionAfter);
}

// A left click leaves the well mode in place because the recording operation does not touch the
// mode. A right click ends the text and particle modes, while the well mode stays, and the middle
// button calls nothing.
INSTANTIATE_TEST_SUITE_P(
    Actions, SingleClick,
    ::testing::Values(ClickCase{"Select", 0, 0, 1, {"ElemSelectElement(0)"}, 0, 0},
                      ClickCase{"Well", 1, 1, 1, {"ElemAddWell"}, 1, 1},
                      ClickCase{"TestPoint", 1, 21, 1, {"ModelAddTestPoint"}, 1, 21},
                      ClickCase{"Text", 1, 30, 1, {"ModelAddText"}, 1, 30},
                      ClickCase{"DeleteParticle", 1, 33, 1, {"ModelDeleteParticleAt"}, 1, 33},
                      ClickCase{"TextRightEnds", 1, 30, 2, {"ElemFindVertex(0)"}, 0, 0},
                      ClickCase{"DeleteParticleRightEnds", 1, 33, 2, {"ElemFindVertex(0)"}, 0, 0},
                      ClickCase{"WellRightStays", 1, 1, 2, {"ElemFindVertex(0)"}, 1, 1},
                      ClickCase{"MiddleNothing", 1, 1, 4, {}, 1, 1}),
    [](const auto &test) { return std::string(test.param.name); });

TEST_F(MapControllerTest, DoubleClickOpensThePropertiesOfTheSelection)
{
    // Kind 1 reaches the host through the selectedKind callback during the click, so the double
    // click finds a selection whose properties it can open.
    ops.selectKind = 1;
    left(50, 50);
    controller.Map_DblClick();
    EXPECT_EQ(ops.calls, (QStringList{"ElemSelectElement(0)", "ElemSelectAfterDoubleClick", "ElemSetProperties"}));
}

TEST_F(MapControllerTest, ShiftClickWithoutSolutionWarnsThenPressesAsUsual)
{
    mode(5, 2);
    prompter.expectMessage(QStringLiteral("Error"),
                           QStringLiteral("No solution is present.  Solve the model and try again."), MsgButtons::Ok,
                           MsgIcon::Exclamation, MsgAnswer::Ok);
    left(60, 60, 1);
    EXPECT_EQ(ops.calls, QStringList{"ElemAddLinesinkVertex(0)"});
}

TEST_F(MapControllerTest, ShiftClickWithSolutionQueriesAndLeavesThePictureAsItWas)
{
    host.valid = true;
    const QImage before = picture();
    mode(5, 2);
    left(60, 60, 1);
    // Mask 3 is Shift with Ctrl, which traces a streamline where Shift alone inspects; neither
    // appends a vertex, although the mode is linesink entry.
    left(70, 60, 3);
    EXPECT_EQ(ops.calls, (QStringList{"ModelInspectResults(60,240)", "ModelTraceOneStreamline(70,240)"}));
    EXPECT_EQ(picture(), before) << "the query marker is erased";
    EXPECT_FALSE(controller.state().RubberBandActive);
}

TEST_F(MapControllerTest, MoveOfTheSelectionEndsAtTheReleaseWithCtrlSnapping)
{
    host.selectedKind = 1;
    host.feedbackText = QStringLiteral("Well 3 selected");
    controller.requestMove();
    EXPECT_TRUE(host.menusOff);
    const QImage before = picture();
    controller.Map_MouseDown(1, 0, 100, 100);
    EXPECT_EQ(host.feedbackText, QStringLiteral("Place cursor at new vertex location and release mouse button"));
    controller.Map_MouseMove(1, 0, 120, 110);
    controller.Map_MouseMove(1, 0, 140, 130);
    EXPECT_NE(picture(), before) << "the marker follows the pointer";
    // Ctrl counts at the release, not at the press: mask 2 here gives ElemMoveSelection(1)
    // although the press had mask 0.
    controller.Map_MouseUp(1, 2, 140, 130);
    EXPECT_EQ(ops.calls, QStringList{"ElemMoveSelection(1)"});
    EXPECT_FALSE(controller.state().MovePending);
    EXPECT_FALSE(host.menusOff);
    EXPECT_EQ(host.feedbackText, QStringLiteral("Well 3 selected"));
    EXPECT_EQ(host.lastPoint, (MapPoint{140, 170}));
}

// --- guards ---------------------------------------------------------------------

TEST_F(MapControllerTest, FailureInsideAHandlerLeavesMouseAndMenusOn)
{
    ops.failIn = QStringLiteral("ElemAddLinesinkVertex");
    mode(5, 2);
    host.mouseOff = false;
    prompter.expectMessage(unhandledErrorTitle(),
                           unhandledErrorText(QStringLiteral("Map_MouseDown"), FailureForm::Long,
                                              QStringLiteral("Invalid procedure call or argument")));
    left(100, 100);
    // The recorder reports no active entry, so the failed first vertex is cancelled and the map
    // returns to select mode.
    EXPECT_EQ(ops.calls, (QStringList{"ElemAddLinesinkVertex(0)", "ElemCancelEntry"}));
    expectSelectMode();
    EXPECT_FALSE(host.mouseOff);
}

// A failure during a string entry keeps the entry and its vertices: the map
// stays in string entry and only the menus come back on.
TEST_F(MapControllerTest, FailureDuringAnEntryKeepsTheEntryAndTurnsTheMenusOn)
{
    mode(5, 2);
    left(100, 100);
    // Set after the first vertex was accepted, so that the failure of the second finds an entry
    // worth keeping.
    ops.entryActive = true;
    ops.failIn = QStringLiteral("ElemAddLinesinkVertex");
    prompter.expectMessage(unhandledErrorTitle(),
                           unhandledErrorText(QStringLiteral("Map_MouseDown"), FailureForm::Long,
                                              QStringLiteral("Invalid procedure call or argument")));
    controller.Map_MouseMove(0, 0, 150, 120);
    left(150, 120);
    EXPECT_EQ(ops.calls, (QStringList{"ElemAddLinesinkVertex(0)", "ElemAddLinesinkVertex(0)", "ElemResumeEntry"}));
    EXPECT_EQ(host.mode, 5);
    EXPECT_EQ(host.action, 2);
    EXPECT_FALSE(host.menusOff);
    EXPECT_FALSE(host.mouseOff);
}

TEST_F(MapControllerTest, DisabledMouseOrNoProjectIgnoresThePress)
{
    mode(1, 1);
    host.mouseOff = true;
    left(10, 10);
    host.mouseOff = false;
    host.open = false;
    left(10, 10);
    EXPECT_TRUE(ops.calls.isEmpty());
    host.xText = QStringLiteral("x");
    controller.Map_MouseMove(0, 0, 10, 10);
    EXPECT_EQ(host.xText, QString()) << "without a project the move empties the read-out";
}

TEST_F(MapControllerTest, DefaultOperationsSayNotAvailableAndEndCleanly)
{
    MapOperations defaults(prompter);
    controller.setOperations(defaults);
    mode(1, 10); // picking the MODFLOW grid corner: not built yet
    prompter.expectMessage(QString(), QStringLiteral("Not available yet"), MsgButtons::Ok,
                           MsgIcon::Information, MsgAnswer::Ok);
    left(10, 10);
    // `defaults` is a local and goes before the controller does, so the fixture's operations are
    // put back.
    controller.setOperations(ops);
}

// --- snapping and the read-out --------------------------------------------------

TEST_F(MapControllerTest, SnappedPressStoresTheGridPointAndStartsTheBandThere)
{
    host.grid = EditorGridView{true, 10};
    host.snap = true;
    view.Redraw(host, false);
    mode(5, 2);
    controller.Map_MouseDown(1, 0, 103, 96);
    // Device (103, 96) is world (103, 204), which the spacing of 10 rounds to (100, 200); the band
    // starts at that point's pixel, (100, 100).
    EXPECT_EQ(host.lastPoint, (MapPoint{100, 200}));
    EXPECT_EQ(controller.state().DragAnchor, QPointF(100, 100));
    // Device (57, 44) is world (57, 256) and snaps to (60, 260).
    controller.Map_MouseMove(0, 0, 57, 44);
    EXPECT_EQ(host.xText, QStringLiteral("60.0 m")) << "the read-out shows the snapped pointer";
    EXPECT_EQ(host.yText, QStringLiteral("260.0 m"));
}

TEST(MapControllerReadout, CoordinateTexts)
{
    EXPECT_EQ(MapController::coordinateText(1234567.26, QStringLiteral(" ft")), QStringLiteral("1,234,567.3 ft"));
    EXPECT_EQ(MapController::coordinateText(-12.34, QStringLiteral(" m")), QStringLiteral("-12.3 m"));
    EXPECT_EQ(MapController::coordinateText(0, QStringLiteral(" m")), QStringLiteral("0.0 m"));
    // Rounding to one decimal comes before the grouping: 999.96 becomes 1,000.0, with a separator
    // that the unrounded value would not need.
    EXPECT_EQ(MapController::coordinateText(999.96, QStringLiteral(" m")), QStringLiteral("1,000.0 m"));
}

} // namespace
} // namespace quarn
