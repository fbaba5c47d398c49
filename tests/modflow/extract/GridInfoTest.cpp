// The MODFLOW Extract dialog's logic: its states through the File menu and
// Create Grid, the corner pick, the location boxes, the layers, the Edit
// menu's cell spacing and query, and what reaches the main window.
#include "modflow/extract/GridInfo.h"
#include "modflow/extract/GridFile.h"

#include "ScriptedPrompter.h"
#include "base/QuarnError.h"
#include "platform/QtProcessRunner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedPrompter;

// Drives the dialog logic of GridInfo with no window. A recording host writes the calls that
// GridInfo makes on its main window into a list of strings, and a scripted prompter plays the
// user's answers to message, input and file boxes. The fixture loads the logic before a test
// starts, and most tests then build a grid through the same menu, button and corner click a user
// would. Boxes must be scripted before the step that opens them, and the call list is cleared
// before a step whose calls are compared, because the comparison covers the whole list in order.
class RecordingHost : public GridInfoHost
{
public:
    Prompter &prompter() override { return script; }
    Database *database() override { return nullptr; }
    GridModelValues modelValues() override
    {
        if (!projectOpen)
            throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
        // The -10 is the bottom from which layers are stacked and the 20 is the thickness: one
        // default layer gets its top at -10 + 20 = 10, and three layers of 10 reach 20.
        return GridModelValues { 1.0, -10, 20, true, false };
    }
    SolverSession *solverSession() override { return nullptr; }
    ProcessRunner &processRunner() override { return runner; }
    void GridChooseLocation(double width, double height, double sine, double cosine) override
    {
        calls << QStringLiteral("choose %1 %2 %3 %4").arg(width).arg(height).arg(sine).arg(cosine);
    }
    void endCornerPick() override { calls << QStringLiteral("end pick"); }
    // The bool is written as 0 or 1, so the recorded texts are "grid mode 0" and "grid mode 1".
    void SetMouseModeGrid(bool on) override { calls << QStringLiteral("grid mode %1").arg(on); }
    void Update() override { calls << QStringLiteral("update"); }
    VGraphGDI *drawing() override { return nullptr; }
    void refreshPicture() override { calls << QStringLiteral("refresh"); }
    void MakeModflowFiles(const ExtractGrid &) override { calls << QStringLiteral("modflow files"); }

    ScriptedPrompter script;
    QtProcessRunner runner;
    QStringList calls;
    bool projectOpen = true;
};

class GridInfoTest : public ::testing::Test
{
protected:
    // Load itself switches the grid mouse mode off, so the call list already holds one entry when
    // a test body begins.
    void SetUp() override { info.Load(); }

    // New Grid, boxes as given, Create Grid and a corner click.
    void createGrid(const QStringList &boxes = {}, MapPoint corner = { 100, 200 })
    {
        info.NewGrid();
        // Boxes are filled by position from the first one on; those beyond the end of the list
        // keep the defaults that New Grid put there.
        for (int i = 0; i < boxes.size(); ++i)
            info.setBoxText(i, boxes[i]);
        info.CreateGrid();
        // The click replaces whatever corner was typed in the boxes, so a test's grid lies at the
        // corner argument.
        info.GridCornerPicked(corner);
        // Drops the calls of the set-up steps, so a test that compares the list sees only its own.
        host.calls.clear();
    }

    // Must stay declared before info: members are constructed in this order and destroyed in
    // reverse, so the host exists when info is built from it and outlives it.
    RecordingHost host;
    GridInfo info { host };
};

TEST_F(GridInfoTest, LoadShowsOnlyTheMenuBar)
{
    EXPECT_FALSE(info.GridPresent());
    EXPECT_FALSE(info.tabs().visible);
    EXPECT_TRUE(info.fileMenu().newGrid && info.fileMenu().openGrid);
    EXPECT_FALSE(info.fileMenu().save || info.fileMenu().saveAs || info.fileMenu().close);
    EXPECT_EQ(info.processEnabled(), (std::array<bool, 3> { false, false, false }));
    EXPECT_EQ(info.unitLabels().grid[BoxRowSpacing], QStringLiteral("m"));
    EXPECT_EQ(info.unitLabels().grid[BoxLowerLeftX], QStringLiteral("ft"));
    EXPECT_EQ(info.perimeter(), QStringLiteral("Flux Specified"));
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("grid mode 0") });
    // Without a grid there is no readout at all; with a grid but no extraction, Track does return
    // one, with placeholder text for the missing values.
    EXPECT_FALSE(info.Track({ 1, 1 }).has_value());
}

TEST_F(GridInfoTest, CreateGridMakesTheGridAtTheTypedCornerAndPicksItsCorner)
{
    info.NewGrid();
    EXPECT_TRUE(info.tabs().visible);
    // Only the first tab can be chosen until Create Grid succeeds; the other two need a grid to
    // show.
    EXPECT_EQ(info.tabs().selectable, (std::array<bool, 3> { true, false, false }));
    info.setBoxText(BoxRotation, QStringLiteral("90"));
    host.calls.clear();
    info.CreateGrid();
    EXPECT_TRUE(info.GridPresent());
    // A new grid counts as changed at once, which is why closing it asks about saving.
    EXPECT_TRUE(info.GridChanged());
    // The untouched defaults are 30 columns of 100, hence 3000.
    EXPECT_EQ(info.grid().TotalWidth, 3000);
    // Layers is indexed from 1, so this is the top layer and not the second one.
    EXPECT_EQ(info.grid().Layers[1].Top, 10);
    EXPECT_TRUE(info.fieldsLocked());
    EXPECT_FALSE(info.createEnabled());
    EXPECT_TRUE(info.chooseLocationEnabled());
    EXPECT_EQ(info.tabs().selectable, (std::array<bool, 3> { true, true, true }));
    EXPECT_TRUE(info.fileMenu().save && info.fileMenu().saveAs && info.fileMenu().close);
    // The three entries are the processing steps in their order: apply the elements, extract the
    // results, write the files. A new grid has no cells yet, so only the first is open.
    EXPECT_EQ(info.processEnabled(), (std::array<bool, 3> { true, false, false }));
    // Fatal on a mismatch, because the next line indexes the list.
    ASSERT_EQ(host.calls.size(), 1);
    // Sine and cosine of 90 degrees: the sine prints as 1, but the computed cosine need not be an
    // exact zero, so the text is compared only up to it.
    EXPECT_TRUE(host.calls[0].startsWith(QStringLiteral("choose 3000 3000 1 ")));
    EXPECT_EQ(info.placement().width, 3000);

    // The click: the corner to one decimal, halves to even.
    host.calls.clear();
    info.GridCornerPicked({ 12.34, 56.25 });
    EXPECT_EQ(info.grid().LowerLeftX, 12.3);
    // 56.25 has an exact binary form and is a true tie, so it separates the rounding rules: half
    // to even gives 56.2, half up would give 56.3.
    EXPECT_EQ(info.grid().LowerLeftY, 56.2);
    EXPECT_EQ(info.boxes().boxes[BoxLowerLeftX], QStringLiteral("12.3"));
    EXPECT_EQ(host.calls,
        (QStringList {
            QStringLiteral("end pick"), QStringLiteral("grid mode 0"), QStringLiteral("update") }));

    // A second Create Grid is refused.
    host.script.expectMessage(QStringLiteral("Error"),
        QStringLiteral("A grid is already present -- close this grid and re-create it."), MsgButtons::Ok,
        MsgIcon::Exclamation, MsgAnswer::Ok);
    info.CreateGrid();
}

TEST_F(GridInfoTest, CreateGridRefusesBoxesItCannotBuildFrom)
{
    info.NewGrid();
    // Zero is the boundary value: it is a number, yet it is refused because a spacing must be
    // above 0.
    info.setBoxText(BoxColumnSpacing, QStringLiteral("0"));
    host.script.expectMessage(QStringLiteral("Invalid Entry"),
        QStringLiteral("Column Spacing must be a number greater than 0."), MsgButtons::Ok,
        MsgIcon::Exclamation, MsgAnswer::Ok);
    info.CreateGrid();
    EXPECT_FALSE(info.GridPresent());
    // The button stays enabled after a refusal, so the user can correct the box and try again.
    EXPECT_TRUE(info.createEnabled());
}

TEST_F(GridInfoTest, TheLocationBoxesMoveTheGridAndEmptyItsCells)
{
    createGrid();
    // Puts a cell in by hand, in place of applying the elements. The values are row, column,
    // layer, rate and label.
    info.grid().WellCells.push_back(CellValue { 1, 1, 1, -1, QStringLiteral("WL_000001") });
    // The answer carries a unit after the number; the leading 500 is used and the rest is ignored.
    host.script.expectInput(QStringLiteral("Enter lower-left X coordinate: "), QStringLiteral("500 m"));
    host.calls.clear();
    info.clickBox(BoxLowerLeftX);
    EXPECT_EQ(info.grid().LowerLeftX, 500);
    EXPECT_EQ(info.boxes().boxes[BoxLowerLeftX], QStringLiteral("500"));
    // The cells were found for the old position, so a move must drop them, and the later
    // processing steps stay closed until the elements are applied again.
    EXPECT_TRUE(info.grid().WellCells.empty());
    EXPECT_EQ(info.processEnabled(), (std::array<bool, 3> { true, false, false }));
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("update") });
    // An empty answer changes nothing; other boxes ask nothing.
    host.script.expectInput(QStringLiteral("Enter lower-left y coordinate: "), QString());
    info.clickBox(BoxLowerLeftY);
    info.clickBox(BoxRows);
    // Still the 200 of the corner click in createGrid.
    EXPECT_EQ(info.grid().LowerLeftY, 200);
}

TEST_F(GridInfoTest, TheLayersTab)
{
    // The eighth box asks for 3 layers and the ninth for a thickness of 10. From the base at -10
    // they span 10 to 20, 0 to 10 and -10 to 0, numbered from the top down.
    createGrid({ QStringLiteral("30"), QStringLiteral("100"), QStringLiteral("30"), QStringLiteral("100"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3"),
        QStringLiteral("10") });
    // A number below 1 is brought up to the first layer, and the 4 further on is brought down to
    // the last, 3.
    info.ShowLayer(0);
    // The boxes hold the layer number, the bottom and the top, in that order.
    EXPECT_EQ(info.layerBoxes(),
        (std::array<QString, 3> { QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("20") }));
    info.ShowLayer(4);
    EXPECT_EQ(info.layerBoxes()[0], QStringLiteral("3"));
    info.previousLayer();
    EXPECT_EQ(info.layerBoxes()[0], QStringLiteral("2"));
    info.setLayerBoxText(1, QStringLiteral("1.5"));
    info.setLayerBoxText(2, QStringLiteral("9"));
    // Typed elevations reach the grid only here; until then they are just box text.
    info.applyLayer();
    EXPECT_EQ(info.grid().Layers[2].Bottom, 1.5);
    EXPECT_EQ(info.grid().Layers[2].Top, 9);
    info.setLayerBoxText(2, QStringLiteral("abc"));
    host.script.expectMessage(QStringLiteral("Invalid Entry"),
        QStringLiteral("Top Elevation and Bottom Elevation must be numbers, the top above the "
                       "bottom."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    info.applyLayer();
    // A refused entry leaves the layer as last applied, not half changed.
    EXPECT_EQ(info.grid().Layers[2].Top, 9);
}

TEST_F(GridInfoTest, SavingOpeningAndClosingTheGridFile)
{
    // Removes the folder and the files in it when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("valley.gr"));
    createGrid();
    // Save with no name yet: Save As; cancelled, nothing is written.
    host.script.expectSaveFile(QStringLiteral("Save Grid Definition File"), QString());
    info.SaveGrid();
    EXPECT_TRUE(info.GridFileName().isEmpty());
    const auto &request = host.script.records().last().file;
    EXPECT_EQ(request.filter, QStringLiteral("Grid definition files (*.gr)|*.gr"));
    EXPECT_EQ(request.fileName, QStringLiteral("grid.gr"));
    EXPECT_EQ(request.defaultExtension, QStringLiteral("gr"));
    // The file box is asked not to put its own question before replacing an existing file.
    EXPECT_FALSE(request.overwritePrompt);
    // New and Open are off while the created grid has no file; saving it under a name turns them
    // on again.
    EXPECT_FALSE(info.fileMenu().newGrid || info.fileMenu().openGrid);

    host.script.expectSaveFile(QStringLiteral("Save Grid Definition File"), path);
    info.SaveGridAs();
    EXPECT_EQ(info.GridFileName(), path);
    EXPECT_TRUE(info.fileMenu().newGrid && info.fileMenu().openGrid && info.fileMenu().close);
    // Reads the file back, so the save is proved by its content and not only by the stored name.
    ASSERT_TRUE(ReadGridFile(path).grid.has_value());

    // Closing asks to save a grid that was created (or opened), then resets.
    host.script.expectMessage(QStringLiteral("Save grid?"),
        QStringLiteral("The current grid has been changed -- save it?"), MsgButtons::YesNo, MsgIcon::Question,
        MsgAnswer::No);
    // The question comes although the grid was just saved, and No closes at once, with no second
    // box.
    info.CloseGrid();
    EXPECT_FALSE(info.GridPresent());
    EXPECT_FALSE(info.tabs().visible);
    EXPECT_EQ(info.processEnabled(), (std::array<bool, 3> { false, false, false }));

    // Open: the file's grid, the boxes, all tabs; closing right away asks again.
    host.script.expectOpenFiles(QString(), { path });
    info.OpenGrid();
    EXPECT_TRUE(info.GridPresent());
    EXPECT_EQ(info.boxes().boxes[BoxRowSpacing], QStringLiteral("100"));
    EXPECT_EQ(info.grid().LowerLeftX, 100);
    EXPECT_TRUE(info.fieldsLocked());
    EXPECT_EQ(info.tabs().selectable, (std::array<bool, 3> { true, true, true }));
    host.script.expectMessage(QStringLiteral("Save grid?"),
        QStringLiteral("The current grid has been changed -- save it?"), MsgButtons::YesNo, MsgIcon::Question,
        MsgAnswer::Yes);
    // A Yes to saving is followed by this second question, and its No ends the close.
    host.script.expectMessage(QStringLiteral("Close grid?"), QStringLiteral("Close the current grid?"),
        MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
    // New Grid first goes through the close of the present grid, so keeping that grid also stops
    // the new one. The grid has a file name by now, so no Save As box appears.
    info.NewGrid(); // saved to its file, then kept
    EXPECT_TRUE(info.GridPresent());

    // A file that cannot be read: the grid and the dialog stay as they were.
    QFile bad(dir.filePath(QStringLiteral("bad.gr")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Two numbers and then the end of the file, so the reader runs out of data in the middle of a
    // grid.
    bad.write(" 2 \r\n 3 \r\n");
    bad.close();
    host.script.expectOpenFiles(QString(), { bad.fileName() });
    host.script.expectMessage(QStringLiteral("Error"),
        QStringLiteral("I/O Error  62 encountered reading grid file"), MsgButtons::Ok, MsgIcon::Exclamation,
        MsgAnswer::Ok);
    info.OpenGrid();
    EXPECT_TRUE(info.GridPresent());
    // Still the 30 rows of the open grid, so the values read before the error did not leak into
    // it.
    EXPECT_EQ(info.grid().NRows, 30);
    EXPECT_EQ(info.GridFileName(), path);
    EXPECT_TRUE(host.script.allPlayed());
}

TEST_F(GridInfoTest, TheEditItemsArePairedChecksThatSwitchGridEditMode)
{
    createGrid();
    info.editItem(1);
    info.editItem(0);
    EXPECT_EQ(info.editChecks(), (std::array<bool, 2> { true, false }));
    info.editItem(0);
    EXPECT_EQ(info.editChecks(), (std::array<bool, 2> { false, false }));
    // Item 1 goes on, item 0 takes over from it, and the second click on item 0 switches it off:
    // on, on, off.
    EXPECT_EQ(host.calls,
        (QStringList {
            QStringLiteral("grid mode 1"), QStringLiteral("grid mode 1"), QStringLiteral("grid mode 0") }));
    info.viewItem(1);
    EXPECT_FALSE(info.viewItems().wells);
}

TEST_F(GridInfoTest, CellSpacingEditsRebuildTheGridAboveAndRightOfTheCell)
{
    // 10 rows of 10 at the origin.
    createGrid(
        { QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10") }, { 0, 0 });
    // With this item checked, Click asks for new cell sizes instead of listing the cell.
    info.editItem(0);
    host.calls.clear();
    // Row 3 spans v 70..80; the click at (15, 75) is in row 3, column 2.
    host.script.expectInput(QStringLiteral("Enter row height"), QStringLiteral("25"));
    // The leading blank does not stop the number from being read, and a width of 10 leaves the
    // column as it was.
    host.script.expectInput(QStringLiteral("Enter column width"), QStringLiteral(" 10"));
    info.Click({ 15, 75 });
    // Nine rows of 10 plus the new 25 make 115.
    EXPECT_EQ(info.grid().TotalHeight, 115);
    // Rows are counted from the top while v runs upward. Row 3 now spans 70 to 95, so row 2 above
    // it starts at 95.
    EXPECT_EQ(info.grid().Rows[2].Start, 95);
    // Row 4 lies below the edited row and keeps its upper edge at 70, since the lower-left corner
    // is the fixed point.
    EXPECT_EQ(info.grid().Rows[4].End, 70);
    EXPECT_EQ(info.grid().LowerLeftY, 0);
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("update") });

    // Letters: no column box, the grid rebuilt all the same.
    info.grid().WellCells.push_back(CellValue { 1, 1, 1, -1, QStringLiteral("WL_000001") });
    host.script.expectInput(QStringLiteral("Enter row height"), QStringLiteral("abc"));
    info.Click({ 15, 75 });
    EXPECT_TRUE(info.grid().WellCells.empty());
    // Cancel of the column box keeps the new height.
    host.script.expectInput(QStringLiteral("Enter row height"), QStringLiteral("5"));
    host.script.expectInput(QStringLiteral("Enter column width"), std::nullopt);
    info.Click({ 15, 75 });
    // The other nine rows still total 90, and the new 5 makes 95.
    EXPECT_EQ(info.grid().TotalHeight, 95);
    // Outside the grid: nothing.
    info.Click({ -5, 5 });
    EXPECT_TRUE(host.script.allPlayed());
}

TEST_F(GridInfoTest, TheQueryListsTheClickedCell)
{
    createGrid(
        { QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10") }, { 0, 0 });
    info.editItem(1);
    info.grid().WellCells.push_back(CellValue { 4, 9, 1, -3, QStringLiteral("WL_000001") });
    host.script.expectMessage(QStringLiteral("Query"),
        QStringLiteral("MODFLOW Elements at row 4 column 9:\r\rWells:\r\r"
                       "  Layer: 1  WL_000001: Q = -3.0\r"),
        MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    // Column 9 spans u 80 to 90, and row 4 counted from the top spans v 60 to 70, so the click
    // falls in the cell filled above.
    info.Click({ 85, 65 });
}

TEST_F(GridInfoTest, ProcessingWithoutAProjectSaysWhatIsMissing)
{
    createGrid();
    host.script.expectMessage(QStringLiteral("No Solution"),
        QStringLiteral("No QUARN solution is present.\rPlease run QUARN before extracting grid "
                       "information."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // Called directly while its menu item is disabled, so the check for a solution has to sit in
    // process itself.
    info.process(1);
    EXPECT_EQ(info.processEnabled(), (std::array<bool, 3> { true, false, false }));
    info.process(2);
    // The refused extraction left no entry; writing the files is handed to the host.
    EXPECT_EQ(host.calls, QStringList { QStringLiteral("modflow files") });
    // Tracking before an extraction: sizes, but no cell values.
    const std::optional<TrackReadout> t = info.Track({ 150, 250 });
    ASSERT_TRUE(t.has_value());
    // The point lies 50 right of and 50 above the corner (100, 200), so it is in the bottom row,
    // which is row 30.
    EXPECT_EQ(t->boxes[4], QStringLiteral("30"));
    EXPECT_EQ(t->boxes[8], QStringLiteral("not available"));
}

TEST_F(GridInfoTest, ExitDiscardsTheGrid)
{
    createGrid();
    host.script.expectMessage(QStringLiteral("Save grid?"),
        QStringLiteral("The current grid has been changed -- save it?"), MsgButtons::YesNo, MsgIcon::Question,
        MsgAnswer::No);
    info.ExitGridDialog();
    EXPECT_FALSE(info.GridPresent());
    // The mouse mode is switched off twice on this path, and the comparison pins both calls.
    EXPECT_EQ(host.calls,
        (QStringList {
            QStringLiteral("update"), QStringLiteral("grid mode 0"), QStringLiteral("grid mode 0") }));
}

} // namespace
} // namespace quarn
