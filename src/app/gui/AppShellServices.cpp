/*
 * Passes the subsystems' requests on to the main window, the project controller, the model and the
 * map, and hands back their objects by reference or pointer instead of keeping copies. Menu,
 * status and pointer requests change the window's ShellState, whose signals MainWindow is
 * connected to and copies into its actions, labels and cursor. Two requests, to solve and to
 * redraw, run as named commands through the window's registry instead of calling the model or the
 * map. The constructor must run first, since it joins the window's state to the project's, and
 * setMap() must follow before a call that goes through mMap.
 */
#include "AppShellServices.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/StartupSettings.h"
#include "app/main_window/MenuTable.h"
#include "view/gui/MapCommands.h"
#include "platform/DefaultFolders.h"
#include "app/project/gui/ProjectController.h"
#include "base/PathHelpers.h"
#include "platform/gui/TextViewer.h"
#include "solver/run/ModelRunQuarn.h"
#include "solver/run/ModelServices.h"
#include "view/MapServices.h"
#include "view/WorldWindow.h"

#include "view/MapZoom.h"

#include <QDir>
#include <QStatusBar>
#include <QToolBar>

namespace quarn {

// Only references are kept, so the window, the project controller and the model must outlive this
// object.
AppShellServices::AppShellServices(MainWindow &window, ProjectController &project, ModelServices &model)
    : mWindow(window), mProject(project), mModel(model)
{
    // One selection and one MouseDisabled flag: the program state's, which
    // the lifecycle sets too.
    window.state().bindSelection(project.projectState().selection);
    window.state().bindMouseDisabled(project.projectState().MouseDisabled);
}

CommandRegistry &AppShellServices::commands() { return mWindow.commands(); }
Prompter &AppShellServices::prompter() { return mWindow.prompter(); }
BusyBox &AppShellServices::busyBox() { return mWindow.busyBox(); }
ProcessRunner &AppShellServices::processRunner() { return mWindow.processRunner(); }
QWidget *AppShellServices::dialogParent() { return &mWindow; }

// The key names a menu item as in the menu table. The action on screen is not touched here:
// MainWindow::syncItem() reads the state again and sets the action from it.
void AppShellServices::setItemEnabled(const QString &key, bool enabled) { mWindow.state().setEnabled(key, enabled); }
void AppShellServices::setItemVisible(const QString &key, bool visible) { mWindow.state().setVisible(key, visible); }
void AppShellServices::setItemChecked(const QString &key, bool checked) { mWindow.state().setChecked(key, checked); }
bool AppShellServices::isItemEnabled(const QString &key) const { return mWindow.state().isEnabled(key); }
bool AppShellServices::isItemChecked(const QString &key) const { return mWindow.state().isChecked(key); }

void AppShellServices::setStatus(const QString &activity, const QString &feedback)
{
    mWindow.state().setActivity(activity);
    mWindow.state().setFeedback(feedback);
}

void AppShellServices::turnOffMenus() { mWindow.state().turnOffMenus(); }
void AppShellServices::turnOnMenus() { mWindow.state().turnOnMenus(); }

void AppShellServices::setEditorGrid(bool show, double spacing)
{
    // The grid's settings and its menu ticks are two separate records, so both are written here to
    // stay in step. Switching the grid off also ends snapping, while switching it on leaves snap
    // as it was: setEditorGrid(false, 50) stores spacing 50, clears show and snap, and unticks
    // items 1 and 2 of EDITORGRID.
    EditorGrid &grid = mProject.projectState().editorGrid;
    grid.show = show;
    grid.spacing = spacing;
    if (!show)
        grid.snap = false;
    mWindow.state().setChecked(itemKey(QStringLiteral("EDITORGRID"), 1), show);
    if (!show)
        mWindow.state().setChecked(itemKey(QStringLiteral("EDITORGRID"), 2), false);
}

SelectionState &AppShellServices::selection() { return mProject.projectState().selection; }

// The project state keeps ownership. The pointer is null while the state holds no database, so
// callers must test it and not keep it beyond the project.
Database *AppShellServices::database() { return mProject.projectState().database.get(); }
bool AppShellServices::projectOpen() const { return mProject.projectState().ProjectIsOpen; }

QString AppShellServices::projectFolder() const
{
    // A project without a database name gives an empty folder, so the path helper is not asked to
    // split an empty name.
    const QString path = mProject.projectState().dbName();
    return path.isEmpty() ? QString() : GetPathFromFile(path);
}

QString AppShellServices::readDefaultFolder(const QString &entry)
{
    // One request structure carries both the question and the answer: ReadNotWrite selects the
    // direction and the folder found comes back in DefaultDir. The last argument is the working
    // folder here, but the folder to store in recordDefaultFolder().
    DefaultDirectoryRequest request;
    request.ReadNotWrite = true;
    request.DefEntry = entry;
    DefaultDirectories(request, false, mProject.projectState().ProjectFolder, QDir::currentPath());
    return request.DefaultDir;
}

void AppShellServices::recordDefaultFolder(const QString &entry, const QString &folder)
{
    DefaultDirectoryRequest request;
    request.ReadNotWrite = false;
    request.DefEntry = entry;
    DefaultDirectories(request, false, mProject.projectState().ProjectFolder, folder);
}

SolverSession &AppShellServices::solver() { return mProject.projectState().solver; }
// Comes from the model as a pointer, whereas solver() refers straight to the session in the
// project state.
SolverSession *AppShellServices::solverForRun() { return mModel.runSession(); }
ModelSettingsForm &AppShellServices::modelSettings() { return mModel.settingsForm(); }
void AppShellServices::invalidateSolution(bool message, bool redraw) { mModel.invalidateSolution(message, redraw); }
// Run by name, so this depends on a handler registered as "ModelSolve" and not on ModelServices,
// which runModel() calls directly.
void AppShellServices::solveModel() { mWindow.commands().run(QStringLiteral("ModelSolve")); }
void AppShellServices::runModel(const RunArguments &args) { mModel.runModel(args); }

// This spacing is the map's and needs setMap() first; the elevation spacing below is in the
// project state and can be read without a map.
double AppShellServices::timeTicSpacing() const { return mMap->timeTicSpacing(); }
double AppShellServices::elevationTicSpacing() const { return mProject.projectState().ElevationTicSpacing; }

MapView &AppShellServices::map() { return mMap->map(); }
// Goes through the registry and so does not touch mMap, unlike refreshMap(), which calls the map
// directly with its own zoom command.
void AppShellServices::redrawMap() { mWindow.commands().run(QStringLiteral("ZoomActions(0)")); }
// Returned by value: the caller gets a copy, which does not follow later zooming and cannot change
// the view.
WorldWindow AppShellServices::viewWindow() const { return mProject.projectState().ViewWindow; }
WorldWindow AppShellServices::modelExtents() const { return mProject.projectState().ModelExtents; }
void AppShellServices::refreshMap() { mMap->zoomActions(ZoomCmdRefresh); }

void AppShellServices::setMouseMode(int mode, int action) { mWindow.state().setMouseMode(mode, action); }
void AppShellServices::setMapPointer(int pointer) { mMap->setMapPointer(pointer); }
void AppShellServices::setUpToolbar() { mWindow.state().setUpToolbar(); }
void AppShellServices::elemTurnOffSelection() { mMap->elemTurnOffSelection(); }
void AppShellServices::dropSelection() { mMap->dropSelection(); }
AppMapSources &AppShellServices::mapSources() { return mMap->mapSources(); }

void AppShellServices::setGridOperations(MapGrid grid, MapOperations *operations)
{
    mMap->setGridOperations(grid, operations);
}

void AppShellServices::startSelectionPolygon()
{
    mMap->startSelectionPolygon();
}

void AppShellServices::setCouplingGrid(CouplingGridHooks hooks)
{
    // The hooks are split between two owners: the model takes the settings and the leakage reader,
    // the project controller takes the unload. A change to CouplingGridHooks has to be carried to
    // the right one.
    mModel.setCouplingGrid(hooks.settings, hooks.readLeakages);
    mProject.setCouplingGridUnload(hooks.unload);
}

void AppShellServices::runSolver(const std::function<void(SolverSession &, const SolverRunServices &)> &run)
{
    mModel.runSolver(run);
}

void AppShellServices::addProjectOpenedListener(std::function<void()> listener)
{
    // Opening is announced by the project controller but closing by the model, so the two kinds of
    // listener are held in different objects.
    mProject.addProjectOpenedHook(std::move(listener));
}

void AppShellServices::addProjectClosedListener(std::function<void()> listener)
{
    mModel.addProjectClosedListener(std::move(listener));
}

QString AppShellServices::applicationDataFolder() const
{
    const QString folder = mWindow.applicationDataPath();
    // The quarn:: prefix is needed: without it the name would find this member function, which
    // would call itself without end. The free function serves while the window has no path of its
    // own, which MainWindow::startUp() sets only after the splash.
    return folder.isEmpty() ? quarn::applicationDataFolder() : folder;
}

void AppShellServices::showHelpTopic(int topic) { mWindow.showHelpTopic(topic); }
void AppShellServices::showTextFile(const QString &path) { TextViewer::showFile(path, &mWindow); }
QString AppShellServices::versionId() const { return versionText(); }

// Map and editing commands
void AppShellServices::setMap(MapServices *map)
{
    // The project controller needs the same map, so both pointers are set together; setting one
    // alone would leave the two working on different maps.
    mMap = map;
    mProject.setMapServices(map);
}

MapShellState &AppShellServices::shellState() { return mWindow.state(); }
MapProjectState &AppShellServices::mapState() { return mProject.projectState(); }
ProjectSettings *AppShellServices::projectSettings() { return mProject.projectState().projectSettings.get(); }
BaseMapPainter &AppShellServices::baseMaps() { return mProject.baseMaps(); }
// The toolbar gives its preferred height, which does not depend on its present layout, while the
// status bar below gives the height it has now.
int AppShellServices::toolbarHeight() const { return mWindow.toolbar()->sizeHint().height(); }
int AppShellServices::statusBarHeight() const { return mWindow.statusBar()->height(); }
QMenu *AppShellServices::menu(const QString &key) { return mWindow.menu(key); }

void AppShellServices::setMapWidget(QWidget *map)
{
    // A null widget is ignored, so the present central widget stays. Otherwise QMainWindow takes
    // ownership of the new one and disposes of the old, and pointers to the old widget must not be
    // used afterwards.
    if (map)
        mWindow.setMapWidget(map);
}

// Model, query and menu commands
void AppShellServices::startMapMode(const MapModeStart &start) { mWindow.state().startMapMode(start); }
void AppShellServices::endMapMode() { mWindow.state().endMapMode(); }
// Only schedules a repaint of the widget, with no zoom command; Qt may merge several calls into
// one paint event.
void AppShellServices::updateMap() { if (QWidget *map = mWindow.mapWidget()) map->update(); }
void AppShellServices::redrawAfterRun() { mModel.redraw(false); }
void AppShellServices::syncCoupling() { mModel.syncCoupling(); }
void AppShellServices::setSearchHighlight(std::function<void(SearchWindow &, int, bool)> highlight)
{
    mModel.setSearchHighlight(std::move(highlight));
}
// The overlay and the particle options are the map commands' own (not of MapServices).
ResultOverlaySettings &AppShellServices::resultOverlay() { return dynamic_cast<MapCommands &>(*mMap).overlaySettings(); }
ParticleProperties &AppShellServices::particleOptions()
{
    // A cast to a reference cannot give null: a map of another class throws std::bad_cast. The
    // object given to setMap() must therefore be a MapCommands, here and in resultOverlay().
    return dynamic_cast<MapCommands &>(*mMap).operations().particleOptions();
}
// The same object as baseMaps() returns, seen through another type, so changes made through one
// show in the other.
BaseMapSet &AppShellServices::baseMapSet() { return mProject.baseMaps(); }

} // namespace quarn
