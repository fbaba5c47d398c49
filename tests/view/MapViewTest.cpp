/*
 * Runs map redraws against a fake host and checks what each one did, from the host's flags and
 * menus, the busy captions, the registered layers and the pixels of the pictures. A test sets the
 * host, registers layer callbacks and calls Redraw, Redraw_Window or RedrawToPrinter. The screen
 * redraws also write back to the host: the widened window, the used-up redraw flags, the menu
 * states. State therefore builds up from one redraw to the next inside a test, and the pass counts
 * are running totals. Prompter messages must be queued before the redraw that raises them.
 */
#include "view/MapView.h"

#include "MapViewFixture.h"
#include "ImageProbe.h"
#include "ScriptedPrompter.h"
#include "base/QuarnError.h"
#include "db/NewDatabase.h"
#include "view/DisplayOptions.h"
#include "view/MapZoom.h"
#include "view/SavedWindows.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::FakeMapHost;
using test::RecordingBusyView;
using test::ScriptedPrompter;

// A base map that counts its passes and paints a grey square in the window's centre.
class CountingBaseMaps : public BaseMapPainter
{
public:
    // Both half sides are a tenth of the window's width, so the shape is square in world units. On
    // a map 450 pixels wide it covers about x = 180 to 270, which leaves the corners and the
    // quarter points free for other checks.
    void draw(VGraphGDI &gdi, PictureBox &, const WorldWindow &w) override
    {
        ++passes;
        const double cx = (w.X1 + w.X2) / 2, cy = (w.Y1 + w.Y2) / 2, r = (w.X2 - w.X1) / 10;
        const double x[] = {cx - r, cx + r, cx + r, cx - r};
        const double y[] = {cy - r, cy - r, cy + r, cy + r};
        gdi.vgGDIPolygon(x, y, 4, rgbColor(128, 128, 128), 1, PenSolid, rgbColor(128, 128, 128));
    }
    std::optional<WorldWindow> extents(Database &) const override { return std::nullopt; }
    int passes = 0;
};

class MapViewTest : public test::MapViewFixture
{
protected:
    void SetUp() override
    {
        MapViewFixture::SetUp();
        // The view gets only the address; the painter belongs to the fixture. GoogleTest builds a
        // new fixture for each test, so the pass count starts at zero.
        view.setBaseMapPainter(&baseMaps);
    }

    CountingBaseMaps baseMaps;
};

TEST_F(MapViewTest, BasePictureIsRebuiltExactlyWhenItsKeyChanges)
{
    // The first redraw widens host.view to the shape of the 450 x 300 map and writes it back. The
    // second starts from a window that already fits, so its key is equal and the picture is
    // reused.
    view.Redraw(host, false);
    EXPECT_EQ(baseMaps.passes, 1) << "first redraw after start";
    EXPECT_EQ(host.mapRect, QRect(0, 30, 450, 300));
    EXPECT_EQ(view.baseMapWindow(), host.view) << "the widened window is the key";
    view.Redraw(host, false);
    EXPECT_EQ(baseMaps.passes, 1) << "same window, no base-map change";

    host.view = *zoomedWindow(ZoomCmdIn, host.view);
    view.Redraw(host, false);
    EXPECT_EQ(baseMaps.passes, 2) << "window changed";

    // The window stays the same here, so the flag alone has to force the rebuild. Redraw also
    // clears it, or each later redraw would rebuild again.
    host.bbm = true;
    view.Redraw(host, false);
    EXPECT_EQ(baseMaps.passes, 3) << "BBMMapChange";
    EXPECT_FALSE(host.bbm);

    host.must = true;
    view.Redraw(host, false);
    EXPECT_EQ(baseMaps.passes, 4) << "MustRedraw";
    EXPECT_FALSE(host.must);

    // Both flags are used up and the window is unchanged, so the total stays at 4: the first
    // redraw, the new window and the two flags.
    view.Redraw(host, false);
    EXPECT_EQ(baseMaps.passes, 4);
    EXPECT_EQ(view.baseRebuilds(), 4);
}

TEST_F(MapViewTest, CachedBasePictureLiesUnderTheElementLayers)
{
    int wellPasses = 0;
    // Reads host.view while drawing, because Redraw may have widened it by then. The symbol sits a
    // quarter in from the left, at about x = 112, clear of the grey square.
    view.setElementLayer(ElementLayer::Wells, {}, [&](MapDrawContext &c) {
        ++wellPasses;
        const WorldWindow &w = host.view;
        c.gdi.vgGDISymbol(w.X1 + (w.X2 - w.X1) / 4, (w.Y1 + w.Y2) / 2, FilledDiamond, rgbColor(0, 0, 128), 1, 0, 1);
    });
    view.Redraw(host, false);
    // QImage shares its pixels until one side is painted on, so this copy keeps the first picture
    // while the next redraw changes the map.
    const QImage first = view.map().image();
    view.Redraw(host, false);
    EXPECT_EQ(wellPasses, 2) << "element layers are never cached";
    EXPECT_EQ(view.map().image(), first);
    EXPECT_EQ(test::pixel(view.map().image(), 225, 150), 0x808080u) << "base square in the centre";
    // The rectangle encloses all that was painted. A well symbol left in the base picture would
    // stretch it to the left and pull its centre below 225.
    EXPECT_EQ(test::paintedRect(view.basePicture().image()).center().x(), 225) << "no element in the base picture";
}

TEST_F(MapViewTest, MenuStatesFollowProjectSolutionAndTestPoints)
{
    // This redraw makes no base picture, so the first case below still has to build one and show
    // its caption.
    host.open = false;
    view.Redraw(host, true);
    EXPECT_TRUE(host.enabled.isEmpty()) << "no project: no menu touched";
    EXPECT_EQ(baseMaps.passes, 0);

    struct Case
    {
        bool valid;
        bool gridValid;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    // One gage, but no piezometer and no lake stage. TESTDISPLAY(4) can therefore follow the
    // solution, while (3) and (5) stay off even when the solution is valid.
    db.execute(QStringLiteral("insert into Vertices (PID, Seq, X, Y) values (-1, 0, 10, 10)"));
    db.execute(QStringLiteral("insert into TestPoints (VID, Label, Type) values (1, 'G1', 'Gage')"));
    for (const Case &c : cases) {
        host.open = true;
        host.valid = c.valid;
        host.gridValid = c.gridValid;
        // Emptied so that a true below can only come from this redraw. A missing key reads as
        // false, so the false checks also hold for a menu that was not touched.
        host.enabled.clear();
        view.Redraw(host, true);
        for (const char *key : {"Layermenu(2)", "Layermenu(3)", "Layermenu(5)", "INSPECTORMENU(0)", "EXPORT(1)",
                                "TESTDISPLAY(2)"})
            EXPECT_EQ(host.enabled.value(QString::fromLatin1(key)), c.valid) << key;
        EXPECT_EQ(host.enabled.value(QStringLiteral("EXPORT(2)")), c.gridValid);
        EXPECT_FALSE(host.enabled.value(QStringLiteral("TESTDISPLAY(3)"))) << "no piezometer";
        EXPECT_EQ(host.enabled.value(QStringLiteral("TESTDISPLAY(4)")), c.valid) << "gages follow the solution";
        EXPECT_FALSE(host.enabled.value(QStringLiteral("TESTDISPLAY(5)"))) << "no lake stage";
        EXPECT_TRUE(host.enabled.value(QStringLiteral("Layermenu(4)"))) << "the project has a test point";
        for (const char *key : {"FILE_CMDS(7)", "EDITMENU", "VIEWMENU", "WINDOWMENU", "TOOLS_CMDS(0)", "EXPORT(0)"})
            EXPECT_TRUE(host.enabled.value(QString::fromLatin1(key))) << key;
        EXPECT_TRUE(host.toolbarVisible);
        EXPECT_FALSE(host.mouseOff);
        EXPECT_FALSE(busyView.up);
    }
    // The list is not cleared between the cases, so only its head is compared: the captions of the
    // first redraw with a project open, in the order of the work.
    EXPECT_EQ(busyView.shown.mid(0, 3),
              (QStringList{QStringLiteral("Redrawing..."), QStringLiteral("Drawing Basemaps..."),
                           QStringLiteral("Drawing Elements...")}));
}

TEST_F(MapViewTest, ElementLayersKeepTheirOrderAndTheElementsSwitch)
{
    QStringList drawn;
    for (int i = 0; i < kElementLayerCount; ++i) {
        const ElementLayer layer = ElementLayer(i);
        // The layer is captured by value because it ends with its turn of the loop, and drawn by
        // reference because the callbacks run later, inside Redraw.
        view.setElementLayer(layer, {}, [&drawn, layer](MapDrawContext &) {
            drawn << MapView::elementRoutineName(layer);
        });
    }
    view.setResultLayer(ResultLayer::Contours, [&](MapDrawContext &) { drawn << QStringLiteral("contours"); });
    view.Redraw(host, false);
    EXPECT_EQ(drawn, (QStringList{"ElemDrawUniformFlow", "ElemDrawAllWells", "ElemDrawAllLinesinks",
                                  "ElemDrawAllLakes", "ElemDrawAllNoFlow", "ElemDrawAllInhos",
                                  "ModelDrawAllTestPoints", "ModelDrawAllParticles", "ModelDrawAllFluxInspect",
                                  "ModelDrawAllCapzones", "ModelDrawAllDomains", "ModelDrawAllText"}))
        << "no result layer without a valid solution";

    drawn.clear();
    // Without Layermenu(1) five of the twelve layers drop out: wells, linesinks, lakes, no-flow
    // and inhos. Uniform flow and the layers from the test points on do not depend on it. The
    // valid solution set in the same step brings in the contours, after the last element layer.
    host.checked.remove(QStringLiteral("Layermenu(1)"));
    host.valid = true;
    view.Redraw(host, false);
    EXPECT_EQ(drawn, (QStringList{"ElemDrawUniformFlow", "ModelDrawAllTestPoints", "ModelDrawAllParticles",
                                  "ModelDrawAllFluxInspect", "ModelDrawAllCapzones", "ModelDrawAllDomains",
                                  "ModelDrawAllText", "contours"}));
}

TEST_F(MapViewTest, FailingLayerIsReportedAndTheNextOneDrawn)
{
    bool textDrawn = false;
    // An error in an element layer is caught around that one layer, so the message names its
    // routine and the pass goes on. Wells come second and Text last, so the text callback shows
    // that the pass reached its end.
    view.setElementLayer(ElementLayer::Wells, {},
                         [](MapDrawContext &) { throw QuarnError(3021, QStringLiteral("No current record.")); });
    view.setElementLayer(ElementLayer::Text, {}, [&](MapDrawContext &) { textDrawn = true; });
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in ElemDrawAllWells\rQUARN may have become unstable.  "
                                          "For best results, exit QUARN and restart\rIf the problem persists, "
                                          "contact the authors\rNo current record."));
    view.Redraw(host, true);
    EXPECT_TRUE(textDrawn);
}

TEST_F(MapViewTest, GuardRestoresMouseMenusAndBusyBoxWhenALayerThrows)
{
    host.valid = true;
    // Starts switched off, so that finding it on afterwards shows that the failed redraw still set
    // the menus.
    host.enabled[QStringLiteral("EDITMENU")] = false;
    // The error of a result layer is reported under Redraw, not under a routine of its own as for
    // an element layer. The mouse, the menus and the busy box have to be put right on that way out
    // as well.
    view.setResultLayer(ResultLayer::Pathlines,
                        [](MapDrawContext &) { throw QuarnError(53, QStringLiteral("File not found")); });
    bool mouseOffWhileDrawing = false;
    // Takes the mouse state in the middle of the redraw; afterwards it is on again and the
    // switching off would go unseen.
    view.setResultLayer(ResultLayer::Contours, [&](MapDrawContext &) { mouseOffWhileDrawing = host.mouseOff; });
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in Redraw\rQUARN may have become unstable.  For best "
                                          "results, exit QUARN and restart\rIf the problem persists, contact the "
                                          "authors\rFile not found"));
    view.Redraw(host, true);
    EXPECT_TRUE(mouseOffWhileDrawing);
    EXPECT_FALSE(host.mouseOff) << "the map takes the mouse again";
    EXPECT_FALSE(busyView.up) << "no busy box left";
    EXPECT_TRUE(host.enabled.value(QStringLiteral("EDITMENU")));

    // A failure before the menus were set still sets them.
    host.databaseFails = true;
    // Emptied again because the redraw above filled it. The failing layer is still registered, but
    // only the database message is expected, so this redraw has to stop before it gets there.
    host.enabled.clear();
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in Redraw\rQUARN may have become unstable.  For best "
                                          "results, exit QUARN and restart\rIf the problem persists, contact the "
                                          "authors\rCould not find file"));
    view.Redraw(host, true);
    EXPECT_TRUE(host.enabled.value(QStringLiteral("VIEWMENU")));
    EXPECT_FALSE(host.mouseOff);
    EXPECT_FALSE(busyView.up);
}

TEST_F(MapViewTest, RedrawFeedsTheDefaultTracingStep)
{
    // The fields run X1, X2, Y2, Y1, so this window is 3000 wide and 4000 high.
    EXPECT_DOUBLE_EQ(MapView::ComputeDefaultStep(WorldWindow{0, 3000, 4000, 0}), 20.0);
    view.Redraw(host, false);
    // host.view is read after the redraw, so the step has to come from the widened window and not
    // from the one the host began with.
    EXPECT_DOUBLE_EQ(host.defaultStep, MapView::ComputeDefaultStep(host.view));
}

TEST_F(MapViewTest, HazeIsLaidOnlyWhenTheBasePictureIsRebuilt)
{
    host.checked.insert(QStringLiteral("Haze"));
    options.init(db);
    options.setHazeColor(rgbColor(255, 0, 0));
    ASSERT_TRUE(options.ok(db, prompter, host.bbm));
    view.Redraw(host, false);
    // Level 4: a circle every 3 pixels from (1, 1); its outline passes (1, 0).
    const QImage &base = view.basePicture().image();
    // Both pixels lie far outside the grey square, so only the haze can colour them. The outline
    // pixel is just required not to be white, which leaves its exact shade open.
    EXPECT_NE(test::pixel(base, 1, 0), 0xFFFFFFu);
    EXPECT_EQ(test::pixel(base, 1, 1), 0xFFFFFFu) << "the centre stays clear";
    EXPECT_EQ(busyView.shown.count(QStringLiteral("Applying Haze...")), 1);
    view.Redraw(host, false);
    EXPECT_EQ(busyView.shown.count(QStringLiteral("Applying Haze...")), 1);
}

TEST_F(MapViewTest, MinimisedWindowKeepsTheMapSize)
{
    view.Redraw(host, false);
    // Pictures sized from an empty client area would be empty too, so the old size is kept for the
    // map and the base picture alike.
    host.client = QSize(0, 0);
    view.Redraw_Window(host);
    EXPECT_EQ(view.map().size(), QSize(450, 300));
    EXPECT_EQ(view.basePicture().size(), QSize(450, 300));
    host.client = QSize(450, 350);
    // Of the 350 pixels, 30 went to the toolbar above the map and 20 stay free below it. Without
    // the toolbar the map starts at 0 and is 350 - 20 = 330 high.
    host.checked.remove(QStringLiteral("Layermenu(9)"));
    view.Redraw_Window(host);
    EXPECT_EQ(host.mapRect, QRect(0, 0, 450, 330)) << "without the toolbar the map moves up and grows";
}

TEST_F(MapViewTest, PrinterPathDrawsTheLayersInsideTheMargins)
{
    host.view = WorldWindow{0, 1000, 1000, 0}; // square
    int wellPasses = 0;
    view.setElementLayer(ElementLayer::Wells, {}, [&](MapDrawContext &c) {
        ++wellPasses;
        EXPECT_TRUE(c.printing);
    });
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        // The inner block destroys the writer before pdftoppm opens the file, since the PDF is
        // complete only when its QPdfWriter has finished.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        EXPECT_TRUE(view.RedrawToPrinter(host, writer, PrintMargins{1, 1, 1, 1}));
    }
    EXPECT_EQ(wellPasses, 1);
    EXPECT_EQ(baseMaps.passes, 1);
    EXPECT_EQ(host.view, (WorldWindow{0, 1000, 1000, 0})) << "the printer path keeps the window";
    EXPECT_FALSE(busyView.up);

    QProcess run;
    // The test needs pdftoppm on the path. With -singlefile it adds .png to the output name, so
    // page.pdf becomes page.pdf.png. At 50 pixels per inch the 8.5 x 11 inch page has 425 x 550
    // pixels.
    run.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf, pdf});
    ASSERT_TRUE(run.waitForFinished(60000) && run.exitCode() == 0) << "pdftoppm (poppler-utils)";
    const QImage page(pdf + QStringLiteral(".png"));
    ASSERT_EQ(page.size(), QSize(425, 550));
    // The square window fills the 6.5 inches between the side margins and is
    // centred in the 9 inches between top and bottom margins; the frame is its edge.
    const QRect frame = test::paintedRect(page);
    // At 50 pixels per inch, 6.5 inches are 325 and 9 inches are 450, so the top edge is at 50 +
    // 125 / 2 = 112 in whole numbers. The tolerances take up the width of the frame line and the
    // rounding.
    EXPECT_NEAR(frame.left(), 50, 2);
    EXPECT_NEAR(frame.width(), 325, 3);
    EXPECT_NEAR(frame.height(), 325, 3);
    EXPECT_NEAR(frame.top(), 50 + (450 - 325) / 2, 3);
}

} // namespace
} // namespace quarn
