// Element entry through the map's mouse handlers and the program's map
// operations, on the window's own shell state and a project made as the
// program makes it: events in, rows and messages out.

#include "elements/ElementMapModes.h"
#include "elements/AppMapOperations.h"
#include "elements/MapLayerRoutines.h"
#include "editing/SelectionState.h"
#include "db/Database.h"
#include "elements/Linesinks.h"
#include "elements/Particles.h"
#include "view/PictureBox.h"
#include "elements/VertexRecords.h"
#include "view/DisplayOptions.h"
#include "view/MapController.h"
#include "view/MapView.h"
#include "view/VGraphGDI.h"
#include "MapShellFixture.h"
#include "RuleTriggers.h"
#include "base/FailureReport.h"

#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

namespace quarn {
namespace {

// Wires the program's own AppMapOperations to the controller, so one click runs the whole way from
// mouse handler through operation and dialog to the database row. Dialogs are replaced by
// functions in the operations' sources, messages are answered by the prompter, and each loss of
// the solution is counted in `invalidated`. Tests start a mode or an entry, click at world points
// and then look at the tables and the shell.
class MapEntryTest : public test::MapShellFixture
{
protected:
    MapEntryTest() : MapShellFixture(QSize(400, 300)) {}

    void SetUp() override
    {
        MapShellFixture::SetUp();
        // One world unit a pixel on a 400 by 300 map, so the distances in the tests are also pixel
        // distances.
        project.ViewWindow = WorldWindow{0, 400, 300, 0};
        project.ProjectIsOpen = true;
        project.MapUnitSuffix = QStringLiteral(" m");
        shell.setProjectOpen(true);
        view.ZoomActions(host, 0);
    }
    // Called while ops is being built, before areaKind and invalidated have their first values.
    // That works because the hooks capture `this` and touch those members when they are called,
    // not here. The pointers lead to members of the base fixture, which exist by then.
    AppMapSources sources()
    {
        AppMapSources s;
        s.layers.prompter = &prompter;
        s.layers.shell = &shell;
        s.layers.options = &options;
        s.hooks.invalidateSolution = [this] { ++invalidated; };
        s.areaKind = [this] { return areaKind; };
        s.areaDialogs.options = [](const QString &, bool) { return AreaChoice::Delete; };
        return s;
    }

    // A click at a world point.
    void click(int button, double x, double y, int shift = 0)
    {
        const QPoint p = view.gdi().vgGDIWorldToDevice(x, y);
        // The move comes first, as with a real pointer, so that a rubber band in progress reaches
        // the point before the press.
        controller.Map_MouseMove(0, shift, float(p.x()), float(p.y()));
        controller.Map_MouseDown(button, shift, float(p.x()), float(p.y()));
        controller.Map_MouseUp(button, shift, float(p.x()), float(p.y()));
    }
    // Begins a string entry without its opening dialog. The properties go into the entry first;
    // enterStringMode then puts the map in string entry.
    void startString(StringEntryKind kind, int closed = 0)
    {
        if (kind == StringEntryKind::Linesink) {
            LinesinkProperties river = linesinkPresets({});
            // A new label for each linesink string: River1, River2 and so on. `strings` also
            // spaces out the strings of the finishing dialog test.
            river.Label = QStringLiteral("River%1").arg(++strings);
            ops.entry().startLinesink(river);
        } else {
            NoFlowProperties barrier;
            barrier.ClosedDomain = closed;
            ops.entry().startBarrier(barrier);
        }
        ops.enterStringMode();
    }
    qint64 count(const char *table)
    {
        // A table name cannot be a bound parameter in SQL, so it is joined into the text; the
        // callers pass literals.
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toLongLong();
    }
    // A grid of four particles asked for by dragging from (100, 200) to (200, 100).
    void dragParticleGrid()
    {
        // Set before the drag, because the drag leads to this dialog, whose answer of 4 gives the
        // number of particles.
        ops.sources().particleGridDialog = [](const ParticleGridEntry &) {
            ParticleGridEntry e;
            e.count = QStringLiteral("4");
            return std::optional<ParticleGridEntry>(e);
        };
        shell.startMapMode(particleGridMode());
        const QPoint a = view.gdi().vgGDIWorldToDevice(100, 200);
        const QPoint b = view.gdi().vgGDIWorldToDevice(200, 100);
        controller.Map_MouseDown(1, 0, float(a.x()), float(a.y()));
        controller.Map_MouseMove(1, 0, float(b.x()), float(b.y()));
        controller.Map_MouseUp(1, 0, float(b.x()), float(b.y()));
    }
    void expectSelectModeWithMenus()
    {
        EXPECT_EQ(shell.mouseMode(), 0);
        EXPECT_EQ(shell.mouseAction(), 0);
        EXPECT_FALSE(shell.menusOff());
        EXPECT_FALSE(controller.state().RubberBandActive);
    }

    AppMapOperations ops{view, host, prompter, sources()};
    MapController controller{view, host, ops, prompter};
    AreaKind areaKind = AreaKind::Wells;
    // How many times the operations have reported the solution as out of date; a test can set it
    // back to 0 after its preparation.
    int invalidated = 0;
    int strings = 0;
};

TEST_F(MapEntryTest, PointElementsArePlacedByOneClickEachInOneRow)
{
    shell.startMapMode(addWellMode());
    click(1, 100, 100);
    EXPECT_EQ(count("Wells"), 1);
    // A point element has one vertex row of its own, with PID -1 and Seq 0 instead of a string's
    // PID and numbering.
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT X, Y, PID, Seq FROM Vertices")),
              (QVariantList{100.0, 100.0, -1, 0}));
    EXPECT_EQ(invalidated, 1);
    expectSelectModeWithMenus();

    shell.startMapMode(addTestPointMode());
    click(1, 200, 150);
    EXPECT_EQ(count("TestPoints"), 1);
    expectSelectModeWithMenus();
    EXPECT_EQ(shell.statusText(ShellState::ActivityPanel), QStringLiteral("Select"));
}

// A screen redraw switches the selection off first; the printed map keeps
// it, and draws the selected element once more in the highlight colour.
TEST_F(MapEntryTest, ThePrintedMapHighlightsTheSelectedElement)
{
    // The shell and the layers get the same selection object, so setting project.selection later
    // in the test is seen by the printed drawing.
    shell.bindSelection(project.selection);
    MapLayerSources layers = sources().layers;
    layers.selection = &project.selection;
    layers.solutionFolder = [this] { return dir.path() + QLatin1Char('/'); };
    layers.solutionName = [] { return QStringLiteral("basefile"); };
    installElementLayers(view, layers);
    shell.startMapMode(addWellMode());
    click(1, 100, 100);

    // The pure red pixels of the printed page.
    const auto redOnPrint = [&] {
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        {
            // The writer lives in its own block: it is gone, and the file complete, before
            // pdftoppm reads it.
            QPdfWriter writer(pdf);
            writer.setResolution(300);
            EXPECT_TRUE(view.RedrawToPrinter(host, writer, PrintMargins{1, 1, 1, 1}));
        }
        QProcess run;
        // The PDF's path is also the output root, and -singlefile leaves out the page number, so
        // the picture lands in page.pdf.png.
        run.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, pdf});
        // EXPECT_ is used because the lambda returns an int; an ASSERT_ macro would return without
        // a value and not compile here.
        EXPECT_TRUE(run.waitForFinished(60000) && run.exitCode() == 0) << "pdftoppm (poppler-utils)";
        const QImage page(pdf + QStringLiteral(".png"));
        EXPECT_FALSE(page.isNull());
        int red = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                red += (page.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u ? 1 : 0;
        return red;
    };
    // The count of 0 beforehand lets the red found later be put down to the highlight.
    EXPECT_EQ(redOnPrint(), 0); // a well's own purple

    project.selection.kind = SelWell;
    project.selection.vid = std::int32_t(db.scalar(QStringLiteral("SELECT VID FROM Wells")).toInt());
    EXPECT_GT(redOnPrint(), 0);
}

TEST_F(MapEntryTest, LinesinkStringIsStoredAtTheRightClickWithItsSequence)
{
    startString(StringEntryKind::Linesink);
    EXPECT_TRUE(shell.menusOff());
    EXPECT_EQ(shell.statusText(ShellState::ActivityPanel), QStringLiteral("Add Linesinks"));
    click(1, 50, 50);
    click(1, 150, 60);
    click(1, 250, 40);
    EXPECT_EQ(count("Vertices"), 0) << "nothing is written before the finish";
    // The right click ends the string and adds no vertex of its own, so three left clicks give
    // three rows.
    click(2, 250, 40);
    EXPECT_EQ(count("LinesinkStrings"), 1);
    const std::int32_t pid = db.scalar(QStringLiteral("SELECT PID FROM LinesinkStrings")).toInt();
    const QList<VertexRow> vertices = loadVertices(db, pid);
    ASSERT_EQ(vertices.size(), 3);
    // Stored vertices are numbered in steps of 100 from 1: the n-th has 1 + 100 * (n - 1), so the
    // third has 201.
    EXPECT_EQ(vertices[0].Seq, 1);
    EXPECT_EQ(vertices[1].Seq, 101);
    EXPECT_EQ(vertices[2].Seq, 201);
    EXPECT_EQ(vertices[1].X, 150.0);
    EXPECT_EQ(invalidated, 1);
    expectSelectModeWithMenus();
}

// A finish whose write the project refuses keeps the entry with every vertex
// (the map in string entry, the menus on); the next right press stores it.
TEST_F(MapEntryTest, AFailedFinishKeepsTheEntryAndItsVertices)
{
    startString(StringEntryKind::Linesink);
    click(1, 50, 50);
    click(1, 150, 60);
    click(1, 250, 40);
    // The refusal is set on the string table, yet the Vertices count after it must also be 0: a
    // finish is stored whole or not at all.
    test::refuseWrites(db, QStringLiteral("LinesinkStrings"));
    prompter.expectMessage(unhandledErrorTitle(),
                           unhandledErrorText(QStringLiteral("ElemAddLinesinkString"), FailureForm::Long,
                                              QStringLiteral("The row is refused")));
    click(2, 250, 40);
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(count("Vertices"), 0);
    EXPECT_EQ(shell.mouseMode(), 5);
    EXPECT_EQ(shell.mouseAction(), 2);
    EXPECT_FALSE(shell.menusOff());
    EXPECT_TRUE(controller.state().RubberBandActive);
    // The three vertices wait in memory, so the next right click can store them without new left
    // clicks.
    EXPECT_EQ(ops.entry().vertices().size(), 3);
    test::acceptWrites(db, QStringLiteral("LinesinkStrings"));
    click(2, 250, 40);
    EXPECT_EQ(count("LinesinkStrings"), 1);
    EXPECT_EQ(count("Vertices"), 3);
    expectSelectModeWithMenus();
}

// After a finish that failed, the entry waits with the menus on.  The next
// command that takes the map drops it (nothing of it is stored, its drawing
// goes) and gets its click, and the commands after it work as ever.
TEST_F(MapEntryTest, ACommandChosenAfterAFailedFinishDropsTheEntryAndGetsItsClick)
{
    struct Case
    {
        const char *name;
        // A function and not a ready value, so each round starts from a freshly made mode.
        MapModeStart (*mode)();
        const char *table;
    };
    const Case cases[] = {{"test point", addTestPointMode, "TestPoints"}, {"well", addWellMode, "Wells"}};
    const auto pixelAt = [this](double x, double y) {
        view.map().endPainting();
        return view.map().image().pixel(view.gdi().vgGDIWorldToDevice(x, y));
    };
    // (380, 280) lies away from what the test draws and gives the bare map colour for comparison.
    const QRgb ground = pixelAt(380, 280);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startString(StringEntryKind::Barrier);
        click(1, 50, 50);
        click(1, 150, 60);
        test::refuseWrites(db, QStringLiteral("NoFlowStrings"));
        prompter.expectMessage(unhandledErrorTitle(),
                               unhandledErrorText(QStringLiteral("ElemAddNoFlowString"), FailureForm::Long,
                                                  QStringLiteral("The row is refused")));
        click(2, 150, 60);
        ASSERT_TRUE(prompter.allPlayed());
        ASSERT_EQ(shell.mouseMode(), 5);
        ASSERT_FALSE(shell.menusOff());
        // (100, 55) is the middle of the segment from (50, 50) to (150, 60).
        ASSERT_NE(pixelAt(100, 55), ground) << "the entered segment is on the map";
        test::acceptWrites(db, QStringLiteral("NoFlowStrings"));

        // Taking the map for another command is what drops the waiting entry. The database accepts
        // writes again by now, so a count of 0 in NoFlowStrings shows a drop and not another
        // refusal.
        shell.startMapMode(c.mode());
        click(1, 250, 200);
        EXPECT_EQ(count(c.table), 1);
        EXPECT_EQ(count("NoFlowStrings"), 0);
        EXPECT_FALSE(ops.ElemEntryActive());
        expectSelectModeWithMenus();
        EXPECT_EQ(pixelAt(100, 55), ground) << "the dropped entry's segment is gone";
    }
}

// Cancel in the string's finishing dialog stores the string as it was
// started, redraws nothing and keeps the solution; OK drops the solution only
// when the dialog reports a change.
TEST_F(MapEntryTest, TheFinishingDialogDecidesTheSolution)
{
    // Empty stands for Cancel. The lambda below holds it by reference, so each assignment changes
    // the answer to the next finish.
    std::optional<LinesinkFinish> answer;
    ops.sources().linesinkFinishDialog = [&](const LinesinkProperties &) { return answer; };
    const auto enter = [&] {
        startString(StringEntryKind::Linesink);
        // startString has already raised `strings`, so the first string starts at y 70 and the
        // next at y 90, and they do not overlap.
        click(1, 50, 50 + 20 * strings);
        click(1, 150, 60 + 20 * strings);
        click(2, 150, 60 + 20 * strings);
    };
    enter();
    EXPECT_EQ(count("LinesinkStrings"), 1);
    EXPECT_EQ(invalidated, 0);

    LinesinkProperties unchanged = linesinkPresets({});
    unchanged.Label = QStringLiteral("Unchanged");
    // The flag says whether the dialog changed anything, and it decides, not the values: this
    // label differs from the string's River label, and yet the solution is kept.
    answer = LinesinkFinish{unchanged, false};
    enter();
    EXPECT_EQ(count("LinesinkStrings"), 2);
    EXPECT_EQ(invalidated, 0);

    LinesinkProperties changed = unchanged;
    changed.Label = QStringLiteral("Changed");
    answer = LinesinkFinish{changed, true};
    enter();
    // Still 1 after three stored strings, since the first two finishes kept the solution.
    EXPECT_EQ(invalidated, 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM LinesinkStrings WHERE Label = 'Changed'")).toInt(), 1);
}

TEST_F(MapEntryTest, CtrlPutsTheNextVertexOnAnotherStringsVertex)
{
    startString(StringEntryKind::Linesink);
    click(1, 50, 50);
    click(1, 150, 150);
    click(2, 150, 150);
    startString(StringEntryKind::Linesink);
    click(1, 300, 100);
    // Mask 2 is Ctrl. (152, 148) is under three pixels from the vertex at (150, 150) and is stored
    // there exactly.
    click(1, 152, 148, 2);
    click(2, 152, 148);
    const QVariantList last = db.firstRow(QStringLiteral("SELECT X, Y FROM Vertices ORDER BY VID DESC"));
    EXPECT_EQ(last, (QVariantList{150.0, 150.0}));
}

TEST_F(MapEntryTest, TooFewVerticesLeaveNoRowAndTheWindowUsable)
{
    startString(StringEntryKind::Linesink);
    click(1, 50, 50);
    prompter.expectMessage(QStringLiteral("Warning"),
                           QStringLiteral("The currently selected linesink string has only one point.  "
                                          "The string will be deleted."));
    click(2, 50, 50);
    expectSelectModeWithMenus();

    // Closed asks for three vertices, so the two that would do for an open barrier are refused.
    startString(StringEntryKind::Barrier, 1);
    click(1, 50, 50);
    click(1, 150, 50);
    prompter.expectMessage(QString(),
                           QStringLiteral("Not enough vertices to complete the current barrier!\r"
                                          "You must have at least 2 vertices for an open barrier\r"
                                          "and at least 3 vertices to create a closed barrier."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    click(2, 150, 50);
    expectSelectModeWithMenus();
    // Polygons and Vertices are checked too, because a refused string must not leave rows without
    // an owner.
    for (const char *table : {"Vertices", "Polygons", "LinesinkStrings", "NoFlowStrings"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(invalidated, 0);
}

TEST_F(MapEntryTest, BarrierStarterEntersStringModeAndTheFinishStoresIt)
{
    prompter.expectMessage(QString(), QStringLiteral("Not available yet"), MsgButtons::Ok, MsgIcon::Information,
                           MsgAnswer::Ok);
    ops.ElemAddLinesinkString(); // its label comes from its dialog, which is not there
    EXPECT_EQ(shell.mouseMode(), 0);

    NoFlowProperties shown;
    // Keeps the presets the dialog was opened with, and answers with the same values under a new
    // label.
    ops.sources().noFlowDialog = [&shown](const NoFlowProperties &preset) {
        shown = preset;
        NoFlowProperties wall = preset;
        wall.Label = QStringLiteral("Wall");
        return std::optional(wall);
    };
    ops.ElemAddNoFlowString();
    EXPECT_EQ(shown.Thickness, 1.0) << "the dialog opens over the presets";
    EXPECT_EQ(shell.mouseMode(), 5);
    EXPECT_EQ(shell.mouseAction(), 3);
    EXPECT_TRUE(shell.menusOff());
    EXPECT_EQ(shell.statusText(ShellState::ActivityPanel), QStringLiteral("Add No-flow"));
    EXPECT_EQ(shell.feedback(), QStringLiteral("Click mouse at vertices -- right-click to end"));
    click(1, 50, 50);
    click(1, 150, 80);
    click(2, 150, 80);
    EXPECT_EQ(count("NoFlowStrings"), 1);
    EXPECT_EQ(count("Vertices"), 2);
    EXPECT_EQ(invalidated, 1);
    expectSelectModeWithMenus();
}

TEST_F(MapEntryTest, AreaSelectionDeletesTheWellsInTheDraggedWindow)
{
    // Wells at x 100 and 120 lie in the window dragged later, x 50 to 200 and y 50 to 150; the one
    // at 300 lies outside and must remain.
    for (double x : {100.0, 120.0, 300.0}) {
        shell.startMapMode(addWellMode());
        click(1, x, 100);
    }
    invalidated = 0;
    shell.setMouseMode(3, 34);
    shell.turnOffMenus();
    const QPoint a = view.gdi().vgGDIWorldToDevice(200, 50);
    const QPoint b = view.gdi().vgGDIWorldToDevice(50, 150);
    controller.Map_MouseDown(1, 0, float(a.x()), float(a.y()));
    controller.Map_MouseMove(1, 0, float(b.x()), float(b.y()));
    controller.Map_MouseUp(1, 0, float(b.x()), float(b.y()));
    EXPECT_EQ(count("Wells"), 1);
    EXPECT_EQ(count("Vertices"), 1);
    EXPECT_EQ(invalidated, 1) << "deleting wells changes the model";
    expectSelectModeWithMenus();
    EXPECT_EQ(shell.feedback(), QStringLiteral("Click mouse button to select element"));
}

// --- inhomogeneities, Domains polygons, flux lines, protection areas,
// particle grids and uniform flow ------------------------------------------

InhomogeneityProperties zone(const QString &label)
{
    InhomogeneityProperties p;
    p.Label = label;
    p.HydCond = 3;
    p.ChangeK = true;
    return p;
}

TEST_F(MapEntryTest, InhomogeneitiesShareTheVerticesACtrlPressTakes)
{
    QList<InhomogeneityProperties> presets;
    QString next = QStringLiteral("West");
    // Records each preset and answers with a zone named after `next`, which is read at the time of
    // the call.
    ops.sources().inhoDialog = [&](const InhomogeneityProperties &preset) {
        presets << preset;
        return std::optional<InhomogeneityProperties>(zone(next));
    };
    ops.ElemAddInhomogeneity();
    EXPECT_EQ(shell.mouseMode(), 5);
    EXPECT_EQ(shell.mouseAction(), 5);
    EXPECT_TRUE(shell.menusOff());
    EXPECT_EQ(shell.statusText(ShellState::ActivityPanel), QStringLiteral("Add Inhomogeneity"));
    for (const QPointF p : {QPointF(50, 50), QPointF(150, 50), QPointF(150, 150), QPointF(50, 150)})
        click(1, p.x(), p.y());
    EXPECT_EQ(count("Polygons"), 0) << "nothing is written before the finish";
    click(2, 50, 150);
    EXPECT_EQ(count("Inhomogeneities"), 1);
    EXPECT_EQ(invalidated, 1);
    expectSelectModeWithMenus();

    next = QStringLiteral("East");
    ops.ElemAddInhomogeneity();
    // A new polygon's dialog starts black and without scenarios.
    EXPECT_EQ(presets.last().color, 0);
    EXPECT_TRUE(presets.last().Label.isEmpty());
    click(1, 250, 50);
    click(1, 152, 52, 2);  // Ctrl alone: onto West's vertex
    click(1, 148, 147, 2);
    click(1, 250, 150);
    // After a vertex is taken the band starts again with no length: both ends are at the new
    // vertex.
    EXPECT_EQ(controller.state().DragAnchor, controller.state().DragCurrent);
    click(2, 250, 150);
    const std::int32_t east = db.scalar(QStringLiteral("SELECT PID FROM Inhomogeneities WHERE Label = 'East'")).toInt();
    const QList<VertexRow> v = loadVertices(db, east);
    // East reads back one vertex for each left click, and the two Ctrl clicks lie exactly on
    // West's corners (150, 50) and (150, 150).
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(QPointF(v[1].X, v[1].Y), QPointF(150, 50));
    EXPECT_EQ(QPointF(v[2].X, v[2].Y), QPointF(150, 150));
    expectSelectModeWithMenus();
}

TEST_F(MapEntryTest, AFarFieldBoundaryThatMissesItsUnitIsEnteredAgain)
{
    int dialogs = 0;
    // Names a feature Basin when no label is preset and otherwise keeps the preset, which is how
    // the boundary comes to be called Far_Field_Basin.
    ops.sources().namedFeatureDialog = [&](const NamedFeaturePreset &preset) {
        ++dialogs;
        return std::optional<NamedFeature>(
            NamedFeature{preset.Label.isEmpty() ? QStringLiteral("Basin") : preset.Label, rgbColor(0, 0, 255)});
    };
    ops.ModelAddDomain();
    EXPECT_EQ(shell.mouseAction(), 35);
    EXPECT_EQ(shell.statusText(ShellState::ActivityPanel), QStringLiteral("Specify Domain"));
    EXPECT_TRUE(shell.isChecked(itemKey(QStringLiteral("View_HU"), 0)));
    for (const QPointF p : {QPointF(150, 100), QPointF(250, 100), QPointF(250, 200)})
        click(1, p.x(), p.y());
    click(2, 250, 200);
    ASSERT_EQ(count("Domains"), 1);
    EXPECT_EQ(invalidated, 0);

    // The boundary is entered for the unit that is current in the shell, so the new domain is made
    // current first.
    shell.setCurrentPid(db.scalar(QStringLiteral("SELECT PID FROM Domains")).toInt());
    ops.ModelAddFarFieldBoundary();
    EXPECT_EQ(shell.statusText(ShellState::ActivityPanel), QStringLiteral("Specify FarField Boundary"));
    EXPECT_TRUE(shell.isChecked(itemKey(QStringLiteral("View_HU"), 1)));
    // This triangle begins at x 160 and so leaves out the unit's corner at (150, 100), which makes
    // the check fail.
    for (const QPointF p : {QPointF(160, 90), QPointF(300, 90), QPointF(300, 250)})
        click(1, p.x(), p.y());
    prompter.expectMessage(QStringLiteral("Please Re-enter FarField Boundary"),
                           QStringLiteral("The Hydrologic Unit Boundary 'Basin' is not inside the\r"
                                          "FarField boundary which you just entered.\r"
                                          "Or the FarField Boundary is not inside the Model Boundary.\r\r"
                                          "Please Re-enter the FarField boundary."));
    click(2, 300, 250);
    // The refused boundary leaves no row. The 3 dialogs are those of the unit, the first boundary
    // and its second entry.
    EXPECT_EQ(count("Domains"), 1);
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(shell.mouseAction(), 35) << "the boundary is entered again";
    // A rectangle of x 100 to 350 and y 50 to 280 holds all three corners of the unit.
    for (const QPointF p : {QPointF(100, 50), QPointF(350, 50), QPointF(350, 280), QPointF(100, 280)})
        click(1, p.x(), p.y());
    click(2, 100, 280);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Domains WHERE Label = 'Far_Field_Basin' "
                                       "AND FarFieldBoundary <> 0")).toInt(), 1);
    EXPECT_EQ(count("Polygons"), 2);
}

TEST_F(MapEntryTest, FluxLinesAndProtectionAreasLeaveTheSolutionAlone)
{
    ops.sources().namedFeatureDialog = [](const NamedFeaturePreset &preset) {
        // Takes the first four letters of the prompt as the label, so the stored label shows which
        // prompt the dialog got.
        return std::optional<NamedFeature>(NamedFeature{preset.Prompt.left(4), 0});
    };
    ops.ModelAddFluxInspect();
    EXPECT_EQ(shell.mouseAction(), 23);
    EXPECT_TRUE(shell.isChecked(itemKey(QStringLiteral("Layermenu"), 6)));
    click(1, 50, 50);
    click(1, 150, 60);
    prompter.expectMessage(QStringLiteral("Please Note"),
                           QStringLiteral("To inspect results for the new inspection line, please click solve"));
    click(2, 150, 60);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Label FROM FluxInspect")).toString(), QStringLiteral("Flux"));

    ops.ModelAddCapzone();
    EXPECT_EQ(shell.mouseAction(), 24);
    // One vertex is enough for a protection area, unlike a linesink string.
    click(1, 200, 200);
    click(2, 200, 200);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Label FROM Capzones")).toString(), QStringLiteral("Capz"));
    EXPECT_EQ(invalidated, 0);
    expectSelectModeWithMenus();
}

TEST_F(MapEntryTest, ParticleGridFillsTheDraggedRectangle)
{
    int pathsStale = 0;
    // Hooks can still be replaced after construction, because ops.sources() gives access to the
    // set in use.
    ops.sources().hooks.invalidatePaths = [&] { ++pathsStale; };
    dragParticleGrid();
    EXPECT_EQ(count("Particles"), 4);
    // One report for the whole grid, not one for each particle. Particles do not touch the
    // solution, so `invalidated` stays 0.
    EXPECT_EQ(pathsStale, 1);
    EXPECT_EQ(invalidated, 0);
    expectSelectModeWithMenus();
}

TEST_F(MapEntryTest, DeleteParticleModeRemovesTheClickedParticleUntilARightClick)
{
    int pathsStale = 0;
    ops.sources().hooks.invalidatePaths = [&] { ++pathsStale; };
    dragParticleGrid();
    ASSERT_EQ(count("Particles"), 4);
    // The particle with the lowest VID; its coordinates are read back instead of worked out, so
    // the click hits it exactly.
    const QVariantList first = db.firstRow(QStringLiteral(
        "SELECT Vertices.VID, X, Y FROM Particles, Vertices WHERE Vertices.VID = Particles.VID ORDER BY Vertices.VID"));
    pathsStale = 0;

    shell.startMapMode(deleteParticleMode());
    click(1, 390, 10); // nowhere near a particle
    EXPECT_EQ(count("Particles"), 4);
    EXPECT_EQ(pathsStale, 0);

    click(1, first[1].toDouble(), first[2].toDouble());
    EXPECT_EQ(count("Particles"), 3);
    // The particle's own vertex row has to go along with it.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices WHERE VID = ?"), {first[0]}).toLongLong(), 0);
    EXPECT_EQ(count("Vertices"), 3);
    EXPECT_EQ(pathsStale, 1);
    EXPECT_EQ(invalidated, 0);
    EXPECT_EQ(shell.mouseAction(), 33); // the mode lasts for the next particle

    click(2, 390, 10);
    expectSelectModeWithMenus();
    EXPECT_EQ(count("Particles"), 3);
}

// Over a base map, an erase gives back the base map under the element: a
// deleted particle leaves no white mark.
TEST_F(MapEntryTest, ADeletedParticleLeavesTheBaseMapUnderIt)
{
    dragParticleGrid();
    const QVariantList first = db.firstRow(QStringLiteral(
        "SELECT Vertices.VID, X, Y FROM Particles, Vertices WHERE Vertices.VID = Particles.VID ORDER BY Vertices.VID"));
    // A base map of one colour, under the elements as a redraw puts it.
    const QRgb ground = qRgb(30, 160, 60);
    // Painting is ended on both pictures before their images are filled directly, so no open
    // painter works on them.
    view.basePicture().endPainting();
    view.basePicture().image().fill(ground);
    PictureBox &map = view.map();
    map.endPainting();
    map.image().fill(ground);
    ElementDrawContext drawn{view.gdi(), db, prompter, ElementDisplay{}, 1.0, project.ViewWindow};
    // The fill wiped out the drawn particles, so the one under test is drawn again by hand; the
    // erase needs something to remove.
    ModelDrawParticle(drawn, first[1].toDouble(), first[2].toDouble(), DrawNormal);
    const QPoint at = view.gdi().vgGDIWorldToDevice(first[1].toDouble(), first[2].toDouble());
    map.endPainting();
    ASSERT_NE(map.image().pixel(at), ground);

    shell.startMapMode(deleteParticleMode());
    click(1, first[1].toDouble(), first[2].toDouble());
    ASSERT_EQ(count("Particles"), 3);
    map.endPainting();
    // Seven by seven pixels around the centre, so that the surroundings of the symbol are checked
    // too.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            EXPECT_EQ(map.image().pixel(at + QPoint(dx, dy)), ground) << dx << "," << dy;
}

TEST_F(MapEntryTest, UniformFlowIsPlacedByTheClickAfterItsWarning)
{
    ops.sources().uniformFlowDialog = [](const UniformFlowValues &) {
        return std::optional<UniformFlowValues>(UniformFlowValues{20, 0.005, 45});
    };
    prompter.expectMessage(QStringLiteral("Warning - Uniform Flow"), uniformFlowWarning(), MsgAnswer::Yes);
    ops.UniformFlowCommand();
    EXPECT_EQ(shell.mouseMode(), 1);
    EXPECT_EQ(shell.mouseAction(), 4);
    click(1, 120, 80);
    // The clicked point becomes the reference point and the compute flag is set.
    EXPECT_EQ(db.firstRow(QStringLiteral("SELECT UNIFLOWRefX, UNIFLOWRefY, UNIFLOWCompute FROM Model")),
              (QVariantList{120.0, 80.0, 1}));
    // The reference point has a vertex row of its own, marked by PID -10.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices WHERE PID = -10")).toInt(), 1);
    EXPECT_EQ(invalidated, 1);
    expectSelectModeWithMenus();
}

} // namespace
} // namespace quarn
