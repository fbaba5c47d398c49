/*
 * Keeps the working state of one extract grid behind a dialog and a map: menu, button and box
 * events change the grid, and the host is asked for questions, project values and redraws. A grid
 * comes from a file or from the typed boxes, is placed by a corner pick, and is then processed in
 * order: elements assigned to cells, results extracted, MODFLOW files made. mProcess carries that
 * order, and rebuilding the cells sets it back to the first step. mGridPresent guards the map
 * entries and the processing, so it has to be set before a redraw is asked for.
 */
#include "modflow/extract/GridInfo.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "modflow/extract/GridApplyElements.h"
#include "modflow/extract/GridExtractReader.h"
#include "modflow/extract/GridFile.h"
#include "modflow/extract/GridRunQuarn.h"
#include "solver/run/SolverSession.h"

#include <cmath>

namespace quarn {

namespace {

// Serves both opening and saving; the two differ only in the title, which OpenGrid leaves empty.
FileDialogRequest gridFileDialog(const QString &title)
{
    FileDialogRequest request;
    request.title = title;
    request.fileName = QStringLiteral("grid.gr");
    request.filter = QStringLiteral("Grid definition files (*.gr)|*.gr");
    request.defaultExtension = QStringLiteral("gr");
    request.overwritePrompt = false;
    return request;
}

// A number typed into an input box, as its leading number; 0 when there is
// none or it is beyond the range of numbers.
double answerValue(const QString &answer)
{
    // The input boxes thus need no error path of their own: "12 ft" counts as 12, and text without
    // a number as 0, which editSpacing then refuses because a size must be above 0.
    try {
        const double value = leadingNumber(answer);
        return std::isfinite(value) ? value : 0.0;
    } catch (const QuarnError &) {
        return 0.0;
    }
}

// The painter of the cells the processing steps add: straight onto the
// target of the last redraw, when there is one.
class HostPainter : public CellPainter
{
public:
    // Grid and host are held by reference and the factor by value, so a painter is built on the
    // stack for one processing run and must not outlive it.
    HostPainter(GridInfoHost &host, const ExtractGrid &grid, double factor)
        : mHost(host)
        , mGrid(grid)
        , mFactor(factor)
    {
    }
    void drawCell(qint32 row, qint32 col, int outline, int fill) override
    {
        // The target is asked for anew with each cell and may be null; the cell is then assigned
        // as usual but not painted.
        if (VGraphGDI *gdi = mHost.drawing())
            DrawCell(*gdi, mGrid, mFactor, row, col, outline, fill);
    }
    void refreshMap() override { mHost.refreshPicture(); }

private:
    GridInfoHost &mHost;
    const ExtractGrid &mGrid;
    double mFactor;
};

} // namespace

GridInfo::GridInfo(GridInfoHost &host)
    : mHost(host)
{
}

// Read from the host at each call, so a changed project setting counts at once. It throws
// QuarnError when no project is open; Track and placement catch that, and ChooseLocation reports
// it through trapFailures.
double GridInfo::factor()
{
    return mHost.modelValues().basemapConvert;
}

// Puts back the boxes and unit labels only. mGrid and the presence flags are left alone, so a
// caller that drops the grid does that itself, as ResetGrid does.
void GridInfo::SetGridDefaults()
{
    mBoxes = GridDialogValues::defaults();
    GridModelValues units;
    try {
        units = mHost.modelValues();
    } catch (const QuarnError &) {
        // No project: the unit flags count as False, as a Null does.
    }
    mLabels = gridUnitLabels(units.computeMeters, units.basemapMeters);
}

void GridInfo::SetUpCells()
{
    // Setting up empties the cells, so assigned elements and extracted values no longer hold: only
    // the first processing step stays offered.
    mGrid.SetUpCells();
    mProcess = { true, false, false };
}

void GridInfo::Load()
{
    SetGridDefaults();
    mFileMenu = GridFileMenu {};
    mTabs = GridTabs {};
    mProcess = { false, false, false };
    mGridPresent = false;
    mGridChanged = false;
    mCreateEnabled = true;
    mChooseLocationEnabled = false;
    mHost.SetMouseModeGrid(false);
    UnlockGridFields();
}

// --- File menu -----------------------------------------------------------------------

int GridInfo::ConfirmGridClose(bool AskClose)
{
    // The save question has to come before ResetGrid, which replaces mGrid with an empty grid and
    // would leave nothing to write.
    if (mGridChanged) {
        const MsgAnswer save
            = mHost.prompter().message(QStringLiteral("The current grid has been changed -- save it?"),
                MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Save grid?"));
        if (save == MsgAnswer::Yes)
            SaveGrid();
    }
    // The result stays 6 unless the user answers No to the close question. With AskClose false
    // that question is skipped and the grid is dropped; with AskClose true and no grid present
    // nothing is reset, and 6 still lets NewGrid go on.
    int result = 6;
    if (AskClose) {
        if (mGridPresent) {
            const MsgAnswer close = mHost.prompter().message(QStringLiteral("Close the current grid?"),
                MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Close grid?"));
            if (close == MsgAnswer::Yes)
                ResetGrid();
            else
                result = 7;
        }
    } else {
        ResetGrid();
    }
    UnlockGridFields();
    mHost.SetMouseModeGrid(false);
    mCreateEnabled = true;
    return result;
}

void GridInfo::ResetGrid()
{
    mGrid = ExtractGrid {};
    SetGridDefaults();
    mGridPresent = false;
    mGridChanged = false;
    // The processing steps need a grid: none of them is offered without one.
    mProcess = { false, false, false };
    mHost.Update();
}

void GridInfo::NewGrid()
{
    if (ConfirmGridClose(true) == 7)
        return;
    // Needed although ResetGrid does the same: when no grid was present ConfirmGridClose reset
    // nothing, and texts typed earlier would still stand in the boxes.
    SetGridDefaults();
    mChooseLocationEnabled = false;
    mTabs.visible = true;
    mTabs.selectable = { true, false, false };
    mTabs.current = 0;
    // The name is cleared only here, after ConfirmGridClose, because a save made there still
    // writes to the old grid's file.
    mGridFileName.clear();
    mFileMenu = GridFileMenu {};
    UnlockGridFields();
}

void GridInfo::OpenGrid()
{
    FileDialogRequest request = gridFileDialog(QString());
    const QString path = mHost.prompter().openFile(request);
    if (path.isEmpty())
        return;
    // A file that cannot be read leaves the grid and the dialog as they were.
    if (!readGridFile(path))
        return;
    mGridFileName = path;
    mHost.SetMouseModeGrid(false);
    mChooseLocationEnabled = true;
    mTabs.visible = true;
    mTabs.selectable = { true, true, true };
    mTabs.current = 0;
    mFileMenu = GridFileMenu { true, true, true, true, true };
    LockGridFields();
}

// The grid is read into a local result first and moved into mGrid only when complete, so a refused
// file costs the user nothing but a message.
bool GridInfo::readGridFile(const QString &path)
{
    GridFileRead read = ReadGridFile(path);
    if (!read.grid) {
        mHost.prompter().message(gridFileErrorText(read.errorNumber, false), MsgButtons::Ok,
            MsgIcon::Exclamation, QStringLiteral("Error"));
        return false;
    }
    mGrid = std::move(*read.grid);
    // Boxes and layer texts are taken from mGrid, so both steps must follow the move above.
    mBoxes = GridDialogValues::fromGrid(mGrid);
    mProcess = { true, false, false };
    ShowLayer(1);
    // Must be set before Update, since Draw paints nothing while no grid is present.
    mGridPresent = true;
    mGridChanged = true;
    mTabs.visible = true;
    mTabs.selectable = { true, true, true };
    mHost.Update();
    mChooseLocationEnabled = true;
    mCreateEnabled = false;
    return true;
}

// Turns the writer's exception into a message with its number, so the callers in the File menu
// need not catch anything.
bool GridInfo::writeGridFile(const QString &path)
{
    try {
        WriteGridFile(mGrid, path);
        return true;
    } catch (const QuarnError &error) {
        mHost.prompter().message(gridFileErrorText(error.number(), true), MsgButtons::Ok,
            MsgIcon::Exclamation, QStringLiteral("Error"));
        return false;
    }
}

void GridInfo::SaveGrid()
{
    // An empty name means the grid has not been tied to a file yet, so the user is asked for one.
    if (!mGridFileName.isEmpty())
        writeGridFile(mGridFileName);
    else
        SaveGridAs();
    mFileMenu = GridFileMenu { false, false, true, true, true };
    mTabs.selectable[1] = mTabs.selectable[2] = true;
}

void GridInfo::SaveGridAs()
{
    const QString path
        = mHost.prompter().saveFile(gridFileDialog(QStringLiteral("Save Grid Definition File")));
    if (path.isEmpty())
        return;
    mGridFileName = path;
    writeGridFile(path);
    mFileMenu = GridFileMenu { true, true, true, true, true };
    mTabs.selectable[1] = mTabs.selectable[2] = true;
}

void GridInfo::CloseGrid()
{
    ConfirmGridClose(false);
    mFileMenu = GridFileMenu {};
    mChooseLocationEnabled = false;
    // The first tab keeps its own flag; the layer and tracking tabs have nothing to show without a
    // grid.
    mTabs.selectable = { mTabs.selectable[0], false, false };
    mTabs.visible = false;
    UnlockGridFields();
}

void GridInfo::ExitGridDialog()
{
    ConfirmGridClose(false);
    mHost.SetMouseModeGrid(false);
}

// --- Grid tab ----------------------------------------------------------------------------

void GridInfo::CreateGrid()
{
    if (mGridPresent) {
        mHost.prompter().message(
            QStringLiteral("A grid is already present -- close this grid and re-create it."), MsgButtons::Ok,
            MsgIcon::Exclamation, QStringLiteral("Error"));
        return;
    }
    // The boxes are checked before anything is changed: a wrong entry gives its own text and
    // leaves the dialog as it was.
    if (const std::optional<GridBoxCheck> wrong = mBoxes.check()) {
        mHost.prompter().message(
            wrong->text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Invalid Entry"));
        return;
    }
    // This throws when no project is open. As it comes before mGrid is assigned, no half-made grid
    // is left behind.
    const GridModelValues model = mHost.modelValues();
    mGrid = mBoxes.createGrid(model.aquiferBase, model.aquiferThickness);
    mProcess = { true, false, false };
    ShowLayer(1);
    mChooseLocationEnabled = true;
    mCreateEnabled = false;
    // The grid exists at once at the typed corner; the pick then moves it.
    mGridPresent = true;
    mGridChanged = true;
    mTabs.selectable = { true, true, true };
    mFileMenu.save = mFileMenu.saveAs = mFileMenu.close = true;
    LockGridFields();
    // Comes last because the pick works on the finished grid's size and rotation; it is completed
    // later by GridCornerPicked, not within this call.
    ChooseLocation();
}

void GridInfo::ChooseLocation()
{
    trapFailures(mHost.prompter(), QStringLiteral("ChooseGridCenter"), FailureForm::Long, [&] {
        // Grid sizes are computation lengths and the outline is wanted in map units, hence the
        // division: a total width of 500 with a factor of 0.5 gives an outline 1000 wide.
        const double f = factor();
        mHost.GridChooseLocation(
            mGrid.TotalWidth / f, mGrid.TotalHeight / f, mGrid.SinRotation, mGrid.CosRotation);
    });
}

GridInfo::Placement GridInfo::placement()
{
    Placement p;
    try {
        const double f = factor();
        p.width = mGrid.TotalWidth / f;
        p.height = mGrid.TotalHeight / f;
    } catch (const QuarnError &) {
        // Without a project there is no factor, so the lengths are given unconverted, as with a
        // factor of 1, and the outline still has a size.
        p.width = mGrid.TotalWidth;
        p.height = mGrid.TotalHeight;
    }
    p.sine = mGrid.SinRotation;
    p.cosine = mGrid.CosRotation;
    return p;
}

// Grid and boxes are written together so that they cannot drift apart. The corner is held in map
// coordinates without the factor, unlike the row and column sizes. Callers run SetUpCells
// afterwards.
void GridInfo::setLowerLeft(double x, double y)
{
    mGrid.LowerLeftX = x;
    mGrid.LowerLeftY = y;
    mBoxes.boxes[BoxLowerLeftX] = cstrNumber(x);
    mBoxes.boxes[BoxLowerLeftY] = cstrNumber(y);
}

void GridInfo::GridCornerPicked(const MapPoint &point)
{
    // The pick is rounded to one decimal, so 1234.56 becomes 1234.6 and the box shows exactly what
    // the grid uses.
    setLowerLeft(roundHalfEven(point.X, 1), roundHalfEven(point.Y, 1));
    SetUpCells();
    mHost.endCornerPick();
    mHost.SetMouseModeGrid(false);
    mHost.Update();
}

void GridInfo::clickBox(int box)
{
    // Of all boxes only the two corner coordinates can be changed once a grid exists.
    if (!mGridPresent || (box != BoxLowerLeftX && box != BoxLowerLeftY))
        return;
    const bool x = box == BoxLowerLeftX;
    const std::optional<QString> answer
        = mHost.prompter().inputBox({ x ? QStringLiteral("Enter lower-left X coordinate: ")
                                        : QStringLiteral("Enter lower-left y coordinate: "),
            QStringLiteral("Change Location"), mBoxes.boxes[box] });
    // Cancel and an empty answer both leave the corner where it is.
    if (!answer || answer->isEmpty())
        return;
    const double value = answerValue(*answer);
    if (x)
        setLowerLeft(value, mGrid.LowerLeftY);
    else
        setLowerLeft(mGrid.LowerLeftX, value);
    // The cells now lie elsewhere on the map, so whatever was assigned to them must be worked out
    // again.
    SetUpCells();
    mHost.Update();
}

// --- Layers tab --------------------------------------------------------------------------

void GridInfo::ShowLayer(qint32 layer)
{
    // Besides having no layer to show, a count below 1 would give clamp a lower bound above its
    // upper one, which is undefined.
    if (mGrid.NLayers < 1)
        return;
    // Layers count from 1, and nextLayer and previousLayer rely on this limit: with 3 layers,
    // stepping on from 3 asks for 4 and shows 3 again, and stepping back from 1 asks for 0 and
    // shows 1.
    layer = std::clamp(layer, 1, mGrid.NLayers);
    mCurrentLayer = layer;
    mLayerBoxes[0] = QString::number(layer);
    mLayerBoxes[2] = cstrNumber(mGrid.Layers[layer].Top);
    mLayerBoxes[1] = cstrNumber(mGrid.Layers[layer].Bottom);
}

void GridInfo::applyLayer()
{
    // The elevations go to mCurrentLayer, the layer last shown, not to whatever number stands in
    // the layer box.
    if (!mGridPresent || mCurrentLayer < 1 || mCurrentLayer > mGrid.NLayers)
        return;
    const std::optional<double> bottom = parseNumber(mLayerBoxes[1]);
    const std::optional<double> top = parseNumber(mLayerBoxes[2]);
    // A layer must have a thickness: the layer search and the leakance
    // between layers divide by what lies between its elevations.
    if (!bottom || !top || !std::isfinite(*bottom) || !std::isfinite(*top) || !(*top > *bottom)) {
        mHost.prompter().message(
            QStringLiteral("Top Elevation and Bottom Elevation must be numbers, the top above "
                           "the bottom."),
            MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Invalid Entry"));
        return;
    }
    mGrid.Layers[mCurrentLayer].Bottom = *bottom;
    mGrid.Layers[mCurrentLayer].Top = *top;
}

// --- Edit, View, Processing ------------------------------------------------------------

void GridInfo::editItem(int index)
{
    // Choosing a checked item switches it off and leaves grid-edit mode. Otherwise it is checked
    // and the other one cleared (1 - index turns 0 into 1 and 1 into 0), so Click finds one
    // meaning for a click at most.
    if (mEditChecks[index]) {
        mEditChecks[index] = false;
        mHost.SetMouseModeGrid(false);
        return;
    }
    mEditChecks[index] = true;
    mEditChecks[1 - index] = false;
    mHost.SetMouseModeGrid(true);
}

void GridInfo::viewItem(int index)
{
    // The order of this table is the index order of the View menu; a new kind of cell needs its
    // place in both.
    bool *items[] = { &mView.constantHeads, &mView.wells, &mView.rivers, &mView.drains };
    *items[index] = !*items[index];
    mHost.Update();
}

void GridInfo::process(int index)
{
    if (!mGridPresent)
        return;
    switch (index) {
    case 0:
        applyElements();
        break;
    case 1:
        extractResults();
        break;
    case 2:
        mHost.MakeModflowFiles(mGrid);
        break;
    }
}

void GridInfo::applyElements()
{
    // The lists are emptied first because the assignment adds to them; a second run would
    // otherwise enter each element twice.
    mGrid.emptyCellLists();
    Database *db = mHost.database();
    if (!db) {
        ShowUnhandledError(mHost.prompter(), QStringLiteral("GridApplyElements"), FailureForm::Long,
            QuarnError(91, QStringLiteral("Object variable or With block variable not set")));
    } else {
        const double f = factor();
        HostPainter painter(mHost, mGrid, f);
        GridApplyElements(*db, mGrid, f, mHost.prompter(), &painter);
    }
    mProcess = { true, true, false };
}

void GridInfo::extractResults()
{
    const GridRunServices services { &mHost.prompter(), &mHost.processRunner() };
    SolverSession *session = mHost.solverSession();
    Database *db = mHost.database();
    if (!session || !db) {
        // Without a project there is no solution: the run says so.
        GridRunQuarn(mGrid, 1.0, nullptr, SolverSession {}, services);
        return;
    }
    // Read once, so that the run, the painter and the aquifer top all use the same project values.
    const GridModelValues model = mHost.modelValues();
    // A run that did not succeed has no solution to read, so the steps offered stay unchanged.
    if (!GridRunQuarn(mGrid, model.basemapConvert, db, *session, services))
        return;
    HostPainter painter(mHost, mGrid, model.basemapConvert);
    const GridExtractInput input { session->write.solutionPath, mPerimeter, model.aquiferTop() };
    // Only values read whole may be written to MODFLOW files.
    const bool read = ReadGridExtract(mGrid, input, *db, mHost.prompter(), &painter);
    mProcess = { true, true, read };
}

// --- the map's entries -------------------------------------------------------------------

void GridInfo::Click(const MapPoint &point)
{
    if (!mGridPresent)
        return;
    const double f = factor();
    // The map point is turned into the grid's own axes first, because a rotated grid's rows and
    // columns do not follow the map's. A click beside the grid finds no cell and is ignored.
    const GridPoint p = mGrid.WorldToGrid(point.X, point.Y, f);
    const CellIndex cell = mGrid.FindCell(p.u, p.v);
    if (!cell.inside())
        return;
    if (mEditChecks[0])
        editSpacing(cell.row, cell.col, f);
    else if (mEditChecks[1])
        mHost.prompter().message(cellQueryText(mGrid, cell.row, cell.col), MsgButtons::Ok,
            MsgIcon::Information, QStringLiteral("Query"));
}

void GridInfo::editSpacing(qint32 row, qint32 col, double f)
{
    // The row and column are marked before the questions, so the user sees which sizes are being
    // asked for.
    if (VGraphGDI *gdi = mHost.drawing()) {
        DrawRowCol(*gdi, mGrid, f, row, col, 12);
        mHost.refreshPicture();
    }
    const std::optional<QString> height = mHost.prompter().inputBox({ QStringLiteral("Enter row height"),
        QStringLiteral("Edit Grid"), spacingDefaultText(mGrid.Rows[row].Size) });
    if (!height || height->isEmpty())
        return;
    // A size is taken only when the grid's total stays a number.
    const auto acceptable
        = [](double size, double total, double old) { return size > 0 && std::isfinite(total - old + size); };
    const double h = answerValue(*height);
    // The width is asked for only after a height was accepted; a refused height ends the edit with
    // both sizes unchanged.
    if (acceptable(h, mGrid.TotalHeight, mGrid.Rows[row].Size)) {
        mGrid.Rows[row].Size = h;
        const std::optional<QString> width = mHost.prompter().inputBox({ QStringLiteral("Enter column width"),
            QStringLiteral("Edit Grid"), spacingDefaultText(mGrid.Columns[col].Size) });
        if (width && !width->isEmpty()) {
            const double w = answerValue(*width);
            if (acceptable(w, mGrid.TotalWidth, mGrid.Columns[col].Size))
                mGrid.Columns[col].Size = w;
        }
    }
    // Sizes were changed directly, so the row and column positions derived from them have to be
    // set up again before the redraw.
    SetUpCells();
    mHost.Update();
}

std::optional<TrackReadout> GridInfo::Track(const MapPoint &point)
{
    if (!mGridPresent)
        return std::nullopt;
    double f = 1.0;
    try {
        // Tracking follows the pointer, so a missing project gives no readout here instead of a
        // message for every move.
        f = factor();
    } catch (const QuarnError &) {
        return std::nullopt;
    }
    // Cell values are shown only while the third step is enabled, that is, after an extraction was
    // read whole.
    mTrack = quarn::trackReadout(mGrid, f, point.X, point.Y, mProcess[2]);
    return mTrack;
}

void GridInfo::Draw(VGraphGDI &gdi)
{
    if (mGridPresent)
        DrawGrid(gdi, mGrid, factor(), mView);
}

} // namespace quarn
