#pragma once

// The MODFLOW Extract's commands in the main window: Grid > MODFLOW Extract >
// Show Grid Dialog (ShowGridDialog), the grid's layer of the map redraw, the
// map's entries for the grid (the corner pick, a click in grid-edit mode, the
// mouse tracking), and the main window's side of the dialog's operations
// (GridChooseLocation, SetMouseModeGrid, the redraws, the project's values,
// the MODFLOW-96 options dialog and package files).
//
// It owns the dialog and its GridInfo from the first Show Grid Dialog until
// the dialog's Exit, and the MODFLOW-96 options for the whole program run;
// opening or closing a project leaves them as they are.

#include "modflow/extract/GridInfo.h"
#include "modflow/extract/gui/GridInfoDialog.h"
#include "modflow/extract/gui/ModflowOptionsDialog.h"
#include "modflow/packages/ModflowOptions.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace quarn {

class ShellServices;

class ExtractCommands : public QObject, public GridInfoHost
{
    Q_OBJECT
public:
    explicit ExtractCommands(ShellServices &shell);
    ~ExtractCommands() override;

    // The dialog and its logic while loaded (null otherwise), for tests.
    GridInfoDialog *dialog() const { return mDialog; }
    GridInfo *gridInfo() const { return mInfo.get(); }
    ModflowOptionsDialog *optionsDialog() const { return mOptionsDialog; }
    ModflowOptions &modflowOptions() { return mOptions; }

    // GRID_SHOW: loads the dialog on first use, centres it on the main window
    // and shows it modeless.
    void showGridDialog();

    // GridInfoHost.
    Prompter &prompter() override;
    Database *database() override;
    GridModelValues modelValues() override;
    SolverSession *solverSession() override;
    ProcessRunner &processRunner() override;
    void GridChooseLocation(double width, double height, double sine, double cosine) override;
    void endCornerPick() override;
    void SetMouseModeGrid(bool on) override;
    void Update() override;
    VGraphGDI *drawing() override;
    void refreshPicture() override;
    void MakeModflowFiles(const ExtractGrid &grid) override;

private:
    class MapEntries;

    void unloadDialog();
    void cornerPicked();

    ShellServices &mShell;
    std::unique_ptr<GridInfo> mInfo;
    QPointer<GridInfoDialog> mDialog;
    std::unique_ptr<MapEntries> mMapEntries;
    ModflowOptions mOptions;
    bool mOptionsLoaded = false;
    QPointer<ModflowOptionsDialog> mOptionsDialog;
    GridInfo::Placement mPlacement;
    bool mPicking = false;
};

} // namespace quarn
