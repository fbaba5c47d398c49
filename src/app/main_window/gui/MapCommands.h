#pragma once

// The map in the main window and the commands that work on it: the Window
// menu's zoom commands, the zoom buttons and keys (ZoomActions), Project >
// Page Setup and Print, Tools > GUI Options, and the View menu items that
// keep state beyond their tick (tic marks, editor grid, haze, stream
// linkages, refresh).
//
// It owns the map view (MapView: pictures, cache, layer order), its widget,
// the display options and the MapHost over the window's state (MapShell),
// and gives the project lifecycle its map hooks (ZoomActions, SetUpLayers,
// ModelCheckExtents, the editor-grid ticks, the display options' init).
// It works on the open project's one connection, held by the program state.
// Element kinds, base maps and result layers plug into map() through their
// slots.

#include "app/main_window/AppMapOperations.h"
#include "app/main_window/MapShell.h"
#include "app/main_window/ViewMenu.h"
#include "app/project/ProjectShell.h"
#include "results/display/ResultsOverlay.h"
#include "view/DisplayOptions.h"
#include "view/MapController.h"
#include "view/MapView.h"
#include "view/gui/MapWidget.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace quarn {

class DisplayOptionsDialog;
class MainWindow;
class PageSetupDialog;
class SelectAreaDialog;
class SelectAreaOptionsDialog;
class ProjectController;

class MapCommands : public QObject, public ProjectShell
{
    Q_OBJECT
public:
    MapCommands(MainWindow &window, ProjectController &project);
    ~MapCommands() override;

    MapView &map() { return *mView; }
    MapShell &host() { return *mHost; }
    // The results overlay's settings, kept for the whole program run.
    ResultOverlaySettings &overlaySettings() { return mOverlay; }
    DisplayOptions &displayOptions() { return mOptions; }
    // The tick-mark spacings the View menu set (the elevation one is kept in
    // the project state as well).
    const TicSpacings &ticSpacings() const { return mTics; }
    MapWidget *widget() const { return mWidget; }
    // The map's mouse handlers and the operations they call.
    MapController &controller() { return *mController; }
    AppMapOperations &operations() { return *mOperations; }
    // InvalidateSolution(True, True) of the solution's owner: what an element
    // edit calls.
    void setInvalidateSolution(std::function<void()> invalidate) { mInvalidate = std::move(invalidate); }
    // ModelSettings.DefaultStepSize: where the redraw puts the default tracing step.
    void setDefaultStepSink(std::function<void(double)> sink) { mDefaultStep = std::move(sink); }
    // ModelSettings' "Compute Particle Paths": opening the View menu disables
    // Pathlines while it is unticked.
    void setComputePathsSource(std::function<bool()> source) { mComputePaths = std::move(source); }
    // The dialogs, for tests that drive them.
    void setRestoreWindowDialog(std::function<RestoreWindowAnswer()> dialog) { mRestoreDialog = std::move(dialog); }

    // ProjectShell: the map hooks of the project lifecycle.
    void zoomActions(int command) override;
    void setUpLayers() override;
    void modelCheckExtents(ProjectState &state) override;
    void viewGraphicsInit() override;
    void guiOptionsInit() override;
    void elemTurnOffSelection() override { mHost->elemTurnOffSelection(); }

private:
    void registerCommands();
    Database *database();
    void redrawRequest();
    void printMap();
    void pageSetup();
    void showDisplayOptions();
    // What the layer routines and the element operations read of the window.
    MapLayerSources layerSources();
    AppMapSources operationSources();
    void selectWithWindow();

    MainWindow &mWindow;
    ProjectController &mProject;
    DisplayOptions mOptions;
    std::unique_ptr<MapView> mView;
    std::unique_ptr<MapShell> mHost;
    QPointer<MapWidget> mWidget;
    QPointer<PageSetupDialog> mPageSetup;
    QPointer<DisplayOptionsDialog> mOptionsDialog;
    std::function<void(double)> mDefaultStep;
    std::function<bool()> mComputePaths;
    std::function<RestoreWindowAnswer()> mRestoreDialog;
    TicSpacings mTics;
    ResultOverlaySettings mOverlay;
    std::unique_ptr<AppMapOperations> mOperations;
    std::unique_ptr<MapController> mController;
    QPointer<SelectAreaDialog> mSelectArea;
    QPointer<SelectAreaOptionsDialog> mSelectAreaOptions;
    std::function<void()> mInvalidate;
    bool mRedrawQueued = false;
};

} // namespace quarn
