#pragma once

// The map in the main window and the commands that work on it: the Window
// menu's zoom commands, the zoom buttons and keys (ZoomActions), Project >
// Page Setup and Print, Tools > GUI Options, and the View menu items that
// keep state beyond their tick (tic marks, editor grid, haze, stream
// linkages, refresh).
//
// It owns the map view (MapView: pictures, cache, layer order), its widget,
// the display options and the MapHost over the shell's state (MapShell), and
// gives the project lifecycle its map steps (MapServices: ZoomActions,
// SetUpLayers, ModelCheckExtents, the editor-grid ticks, the display
// options' init).  It works on the open project's one connection, which the
// shell's services hold.  Element kinds, base maps and result layers plug
// into map() through their slots; the commands that start an element's entry
// are the elements' own (ElementEntryCommands).

#include "elements/AppMapOperations.h"
#include "results/display/ResultsOverlay.h"
#include "view/DisplayOptions.h"
#include "view/MapController.h"
#include "view/MapServices.h"
#include "view/MapShell.h"
#include "view/MapView.h"
#include "view/ViewMenu.h"
#include "view/gui/MapWidget.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace quarn {

class DisplayOptionsDialog;
class PageSetupDialog;

class MapCommands : public QObject, public MapServices
{
    Q_OBJECT
public:
    explicit MapCommands(ShellServices &shell);
    ~MapCommands() override;

    MapView &map() override { return *mView; }
    MapShell &host() { return *mHost; }
    // The results overlay's settings, kept for the whole program run.
    ResultOverlaySettings &overlaySettings() { return mOverlay; }
    DisplayOptions &displayOptions() { return mOptions; }
    // The tick-mark spacings the View menu set (the elevation one is kept in
    // the project's map state as well).
    const TicSpacings &ticSpacings() const { return mTics; }
    MapWidget *widget() const { return mWidget; }
    // The map's mouse handlers and the operations they call.
    MapController &controller() override { return *mController; }
    AppMapOperations &operations() override { return *mOperations; }
    // The dialogs, for tests that drive them.
    void setRestoreWindowDialog(std::function<RestoreWindowAnswer()> dialog) { mRestoreDialog = std::move(dialog); }

    // MapServices: the map's steps of the project lifecycle.
    void zoomActions(int command) override;
    void setUpLayers(bool keepTimeTics = false) override;
    void modelCheckExtents(MapProjectState &state) override;
    void viewGraphicsInit() override;
    void guiOptionsInit() override;
    void elemTurnOffSelection() override { mHost->elemTurnOffSelection(); }
    void setTurnOffSelection(std::function<void()> hook) override { mHost->setTurnOffSelection(std::move(hook)); }

    // MapServices: what the shell's services reach of the map.
    double timeTicSpacing() const override { return mTics.time; }
    void setMapPointer(int pointer) override { mHost->setMapCursor(MapCursor(pointer)); }
    void setGridOperations(ShellServices::MapGrid grid, MapOperations *operations) override
    {
        mOperations->setGridOperations(grid, operations);
    }
    void startSelectionPolygon() override { mOperations->startModflowSelection(); }
    void dropSelection() override { mHost->dropSelection(); }
    AppMapSources &mapSources() override { return mOperations->sources(); }

private:
    void registerCommands();
    void redrawRequest();
    void printMap();
    void pageSetup();
    void showDisplayOptions();
    // What the layer routines and the element operations read of the window.
    MapLayerSources layerSources();
    AppMapSources operationSources();

    ShellServices &mShell;
    DisplayOptions mOptions;
    std::unique_ptr<MapView> mView;
    std::unique_ptr<MapShell> mHost;
    QPointer<MapWidget> mWidget;
    QPointer<PageSetupDialog> mPageSetup;
    QPointer<DisplayOptionsDialog> mOptionsDialog;
    std::function<RestoreWindowAnswer()> mRestoreDialog;
    TicSpacings mTics;
    ResultOverlaySettings mOverlay;
    ElementDisplay mTestPointDisplay;
    std::unique_ptr<AppMapOperations> mOperations;
    std::unique_ptr<MapController> mController;
    bool mRedrawQueued = false;
};

} // namespace quarn
