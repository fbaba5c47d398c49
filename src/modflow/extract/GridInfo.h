#pragma once

// GridInfo: the MODFLOW Extract dialog without its widgets.
//
// What it owns: the extract grid (ExtractGrid), the texts of the dialog's
// boxes, the grid file's name, and the state of the dialog's menus, tabs and
// buttons.  It lives from the dialog's first showing until its Exit; opening
// or closing a project leaves it untouched, and nothing of it is stored in
// the project database.
//
// Who calls it: the dialog (gui/GridInfoDialog) forwards every menu item,
// button and box to an operation here and then shows the state; the map's
// operations (the grid's corner pick, a click in grid-edit mode, the mouse
// tracking, the redraw's grid layer) call the map entries below.
//
// What it calls: the main window through GridInfoHost (mouse modes, menus,
// redraws, the project, the solver run's services), the grid file, the cell
// assignment, the extraction run and reader; the MODFLOW-96 files through
// the host (the package writers sit above the grid they read).
//
// Failures: each operation reports its own failure in the box the dialog
// shows for it and leaves the grid as it was where it cannot finish.

#include "modflow/extract/GridDialogValues.h"
#include "modflow/extract/GridDrawing.h"
#include "modflow/extract/GridReadouts.h"
#include "view/MapPoint.h"

#include <QString>

#include <array>

namespace quarn {

class Database;
class ProcessRunner;
class Prompter;
class VGraphGDI;
struct SolverSession;

// The model values the grid reads anew for each operation.
struct GridModelValues
{
    double basemapConvert = 1.0; // computation length = map length x this
    double aquiferBase = 0; // the numbers in the settings' base and thickness boxes
    double aquiferThickness = 0;
    bool computeMeters = false;
    bool basemapMeters = false;
    double aquiferTop() const { return aquiferBase + aquiferThickness; }
};

class GridInfoHost
{
public:
    virtual ~GridInfoHost() = default;
    virtual Prompter &prompter() = 0;
    // The open project, null when none is open.
    virtual Database *database() = 0;
    // Throws QuarnError when no project is open or its settings cannot be read.
    virtual GridModelValues modelValues() = 0;
    // The solution state and the process runner of the extraction run.
    virtual SolverSession *solverSession() = 0;
    virtual ProcessRunner &processRunner() = 0;

    // GridChooseLocation: selection off, menus off, the outline's size
    // (map units) and rotation kept for the map's rubber band, mouse mode 1
    // with action 10, the status texts, the cross pointer, the dialog hidden.
    virtual void GridChooseLocation(double width, double height, double sine, double cosine) = 0;
    // The end of the corner pick: select mode, no outline, menus and toolbar
    // on, the dialog shown again.
    virtual void endCornerPick() = 0;
    // SetMouseModeGrid: grid-edit mode (mouse mode 1, action 11, "Grid Edit",
    // "Click on cell to edit", menus off) or select mode with empty texts and
    // menus and toolbar on; both turn the selection off first.
    virtual void SetMouseModeGrid(bool on) = 0;
    // Update: the map redrawn for its window keeping the solution's display flags.
    virtual void Update() = 0;
    // The drawing target of the last redraw (null when none) and the map
    // picture shown as drawn so far.
    virtual VGraphGDI *drawing() = 0;
    virtual void refreshPicture() = 0;
    // The MODFLOW-96 options dialog and the package files of the grid.
    virtual void MakeModflowFiles(const ExtractGrid &grid) = 0;
};

struct GridFileMenu
{
    bool newGrid = true, openGrid = true, save = false, saveAs = false, close = false;
};

struct GridTabs
{
    bool visible = false;
    std::array<bool, 3> selectable { false, false, false }; // "Grid", "Layers", "Tracking "
    int current = 0;
};

class GridInfo
{
public:
    explicit GridInfo(GridInfoHost &host);

    // --- state shown by the dialog ---------------------------------------------
    const ExtractGrid &grid() const { return mGrid; }
    ExtractGrid &grid() { return mGrid; }
    bool GridPresent() const { return mGridPresent; }
    bool GridChanged() const { return mGridChanged; }
    const QString &GridFileName() const { return mGridFileName; }
    const GridDialogValues &boxes() const { return mBoxes; }
    void setBoxText(int box, const QString &text) { mBoxes.boxes[box] = text; }
    const GridUnitLabels &unitLabels() const { return mLabels; }
    // The Perimeter box: "Head Specified" or "Flux Specified".
    const QString &perimeter() const { return mPerimeter; }
    void setPerimeter(const QString &text) { mPerimeter = text; }
    bool fieldsLocked() const { return mLocked; } // boxes 4 and 5 stay enabled
    bool createEnabled() const { return mCreateEnabled; }
    bool chooseLocationEnabled() const { return mChooseLocationEnabled; }
    const GridFileMenu &fileMenu() const { return mFileMenu; }
    const GridTabs &tabs() const { return mTabs; }
    // tbLayer: 0 the layer, 1 its bottom, 2 its top.
    const std::array<QString, 3> &layerBoxes() const { return mLayerBoxes; }
    void setLayerBoxText(int box, const QString &text) { mLayerBoxes[box] = text; }
    // Edit: 0 "Cell Spacing", 1 "MODFLOW Elements"; View: the four cell kinds;
    // Processing: Apply, Extract, Make.
    const std::array<bool, 2> &editChecks() const { return mEditChecks; }
    const GridViewItems &viewItems() const { return mView; }
    const std::array<bool, 3> &processEnabled() const { return mProcess; }

    // --- the dialog's own events ---------------------------------------------------
    // The form's Load: default boxes and unit labels, the menus, tabs hidden,
    // no grid, select mode.
    void Load();
    // File menu.
    void NewGrid();
    void OpenGrid();
    void SaveGrid();
    void SaveGridAs();
    void CloseGrid();
    // Discards the grid (after the save question); the dialog then unloads.
    void ExitGridDialog();
    // Buttons of the Grid tab.
    void CreateGrid();
    void ChooseLocation();
    // A click on box 4 or 5 with a grid present: the location input box.
    void clickBox(int box);
    // The Layers tab.
    void ShowLayer(qint32 layer);
    void nextLayer() { ShowLayer(mCurrentLayer + 1); }
    void previousLayer() { ShowLayer(mCurrentLayer - 1); }
    void applyLayer();
    // Edit, View and Processing menus.
    void editItem(int index);
    void viewItem(int index);
    void process(int index);

    // --- the map's entries ---------------------------------------------------------
    // The corner pick's click (LastMousePoint).
    void GridCornerPicked(const MapPoint &point);
    // A click in grid-edit mode.
    void Click(const MapPoint &point);
    // The tracking boxes for the pointer's world position; nullopt while no grid.
    std::optional<TrackReadout> Track(const MapPoint &point);
    const TrackReadout &trackReadout() const { return mTrack; }
    // The grid layer of the redraw.
    void Draw(VGraphGDI &gdi);
    // The outline of the grid being placed (map units), while the corner is picked.
    struct Placement
    {
        double width = 0, height = 0, sine = 0, cosine = 1;
    };
    Placement placement();

    // ConfirmGridClose: 6 the grid is gone, 7 the user keeps it.
    int ConfirmGridClose(bool AskClose);
    void ResetGrid();

private:
    double factor();
    void SetGridDefaults();
    void SetUpCells();
    void LockGridFields() { mLocked = true; }
    void UnlockGridFields() { mLocked = false; }
    bool readGridFile(const QString &path);
    bool writeGridFile(const QString &path);
    void setLowerLeft(double x, double y);
    void editSpacing(qint32 row, qint32 col, double factor);
    void applyElements();
    void extractResults();

    GridInfoHost &mHost;
    ExtractGrid mGrid;
    bool mGridPresent = false;
    bool mGridChanged = false;
    QString mGridFileName;
    GridDialogValues mBoxes = GridDialogValues::defaults();
    GridUnitLabels mLabels = gridUnitLabels(false, false);
    QString mPerimeter = QStringLiteral("Flux Specified");
    bool mLocked = false;
    bool mCreateEnabled = true;
    bool mChooseLocationEnabled = false;
    GridFileMenu mFileMenu;
    GridTabs mTabs;
    qint32 mCurrentLayer = 1;
    std::array<QString, 3> mLayerBoxes;
    std::array<bool, 2> mEditChecks { false, false };
    GridViewItems mView;
    std::array<bool, 3> mProcess { false, false, false };
    TrackReadout mTrack;
};

} // namespace quarn
