#pragma once

// What the program's shell offers the commands of each subsystem.
//
// Each subsystem owns its menu and toolbar commands: a small object in its own
// gui/ folder that registers handlers with the command registry and calls the
// subsystem's operations.  It cannot include the main window (includes point
// down), so the shell hands it this interface instead; app/ implements it once
// and creates every subsystem's commands with it.  Operations below the
// commands still take what they need as arguments (a Database&, a Prompter&),
// never this interface.
//
// The project-level objects are only declared here: a subsystem includes the
// header of what it uses (db/Database.h, solver/run/SolverSession.h, ...).

#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace quarn {

struct AppMapSources;
class BaseMapPainter;
class BusyBox;
class BaseMapSet;
class CommandRegistry;
struct CouplingSettings;
struct MapModeStart;
struct ParticleProperties;
struct ResultOverlaySettings;
class SearchWindow;
class Database;
class MapOperations;
struct MapProjectState;
class MapServices;
class MapShellState;
class MapView;
class ModelSettingsForm;
class ProcessRunner;
class ProjectSettings;
class Prompter;
struct SelectionState;
struct RunArguments;
struct SolverRunServices;
struct SolverSession;
struct WorldWindow;

class ShellServices
{
public:
    virtual ~ShellServices() = default;

    // The shell's one registry: register handlers by command name, or by the
    // command and item index ("Export(4)") for one item of a shared array.
    virtual CommandRegistry &commands() = 0;
    virtual Prompter &prompter() = 0;
    virtual BusyBox &busyBox() = 0;
    virtual ProcessRunner &processRunner() = 0;
    // The main window: the parent of every dialog and window a command opens.
    virtual QWidget *dialogParent() = 0;

    // Menu items and toolbar buttons by key ("EXPORT(4)", "PestMenu").
    virtual void setItemEnabled(const QString &key, bool enabled) = 0;
    virtual void setItemVisible(const QString &key, bool visible) = 0;
    virtual void setItemChecked(const QString &key, bool checked) = 0;
    virtual bool isItemEnabled(const QString &key) const = 0;
    virtual bool isItemChecked(const QString &key) const = 0;
    // The status bar's Activity and Feedback panels.
    virtual void setStatus(const QString &activity, const QString &feedback) = 0;
    // Menus off while a long operation or a map mode runs, and back on.
    virtual void turnOffMenus() = 0;
    virtual void turnOnMenus() = 0;
    // The editor grid shown or not, and its spacing in map units (the menu's
    // tick follows; the caller stores the Model row).
    virtual void setEditorGrid(bool show, double spacing) = 0;

    // The one selection of the program (what the user picked on the map);
    // elemTurnOffSelection() below switches it off.
    virtual SelectionState &selection() = 0;

    // The open project's one connection; nullptr while no project is open.
    virtual Database *database() = 0;
    // A project is open (its open has finished and its close not begun).
    virtual bool projectOpen() const = 0;
    // The folder of the open project, ending in "/"; empty when none is open.
    virtual QString projectFolder() const = 0;
    // The remembered start folder of a file dialog's purpose (an entry of the
    // open project's QUARN.def), ending in "/"; and recording the folder a
    // dialog ended in under that entry.
    virtual QString readDefaultFolder(const QString &entry) = 0;
    virtual void recordDefaultFolder(const QString &entry, const QString &folder) = 0;
    // The one solution state (flags, solution folder and name, run settings).
    virtual SolverSession &solver() = 0;
    // The same brought up to date as a run reads it (the live model
    // parameters, the map window, the open connection); nullptr while no
    // project is open.
    virtual SolverSession *solverForRun() = 0;
    // The live model settings of the open project (loaded on first use).
    // Throws QuarnError when the Model row cannot be read or no project is open.
    virtual ModelSettingsForm &modelSettings() = 0;
    // InvalidateSolution with the menus it switches, as every model edit calls it.
    virtual void invalidateSolution(bool message, bool redraw) = 0;
    // Model > Solve as the user starts it (F9), with every question it asks.
    virtual void solveModel() = 0;
    // ModelRunQuarn with these arguments on the open project's solution, with
    // the window's dialogs, busy box and menus; nothing while none is open.
    virtual void runModel(const RunArguments &args) = 0;

    // The spacings of the path lines' tick marks as the View menu set them:
    // time in days, elevation in elevation units.
    virtual double timeTicSpacing() const = 0;
    virtual double elevationTicSpacing() const = 0;

    // The map: its view (drawing layers, transforms) and a full redraw.
    virtual MapView &map() = 0;
    virtual void redrawMap() = 0;
    // The map's window (ViewWindow) and the model's data extents (ModelExtents),
    // in world units.
    virtual WorldWindow viewWindow() const = 0;
    virtual WorldWindow modelExtents() const = 0;
    // ZoomActions code 5: the map redrawn for its window, keeping the
    // solution's contour, pathline and grid flags.
    virtual void refreshMap() = 0;

    // --- map modes of a subsystem's own (the MODFLOW grids) --------------------
    // gblMouseMode and gblMouseAction; the status texts stay as they are.
    virtual void setMouseMode(int mode, int action) = 0;
    // The map's pointer: 0 the default arrow, 2 the cross, 5 the sizing pointer.
    virtual void setMapPointer(int pointer) = 0;
    // SetUpToolbar and ElemTurnOffSelection of the main window.
    virtual void setUpToolbar() = 0;
    virtual void elemTurnOffSelection() = 0;
    // Forgets the picked element without redrawing (after its dialog changed it).
    virtual void dropSelection() = 0;
    // The hooks the map's element operations call: the dialogs of a new
    // element, the map's double click, the point queries of a click.
    virtual AppMapSources &mapSources() = 0;
    // The map's entries for a MODFLOW grid (the extract grid's
    // GridCornerPicked, GridInfoClick, GridInfoGridPresent, GridInfoTrack and
    // gridPlacement; the coupling grid's Modflow* entries) are answered by the
    // grid's own MapOperations; nullptr gives them back to the map's defaults.
    enum class MapGrid { Extract, Coupling };
    virtual void setGridOperations(MapGrid grid, MapOperations *operations) = 0;
    // The string entry of the MODFLOW coupling grid's selection polygon
    // (mouse mode 5, action 14); its right-click end hands the polygon to
    // the grid's ModflowEditByPolygon in interaction().SelectionPolygon.
    virtual void startSelectionPolygon() = 0;

    // --- the MODFLOW coupling grid and solver runs of a subsystem's own ----------
    // What the solver's command file, its size estimate and the point
    // queries read of the coupling grid (filled afresh before each use), the
    // leakages read back after a solve, and the grid's removal when the
    // project closes.  Empty functions: no coupling grid.
    struct CouplingGridHooks
    {
        std::function<void(CouplingSettings &)> settings;
        std::function<void()> readLeakages;
        std::function<void()> unload;
    };
    virtual void setCouplingGrid(CouplingGridHooks hooks) = 0;
    // Runs `run` on the open project's solution with the window's run
    // services (the dialogs a run asks, menus, busy box, redraw), then applies
    // the menu switches it recorded.  Does nothing while no project is open.
    virtual void runSolver(const std::function<void(SolverSession &, const SolverRunServices &)> &run) = 0;

    // Called after a project has opened, and after it has closed.
    virtual void addProjectOpenedListener(std::function<void()> listener) = 0;
    virtual void addProjectClosedListener(std::function<void()> listener) = 0;

    // The user's application-data folder of the program (manuals), ending in "/".
    virtual QString applicationDataFolder() const = 0;

    // The help page of a topic; a text file in the program's read-only viewer.
    virtual void showHelpTopic(int topic) = 0;
    virtual void showTextFile(const QString &path) = 0;
    // The About box's version text ("Version 2.2.4 - ..."), for file headings.
    virtual QString versionId() const = 0;

    // Map and editing commands
    // The shell's state as the map and the editing commands switch it (menu
    // items, toolbar, status panels, mouse mode, pointer, map modes); the
    // open project's map state (view window, extents, editor grid, print
    // margins, tick spacing); the project settings' binding (nullptr before
    // its first use); the base maps under the map.
    virtual MapShellState &shellState() = 0;
    virtual MapProjectState &mapState() = 0;
    virtual ProjectSettings *projectSettings() = 0;
    virtual BaseMapPainter &baseMaps() = 0;
    // The owner of the map (its view, operations and mouse handlers).
    virtual MapServices &mapServices() = 0;
    // The map widget put in the window's centre (nullptr leaves the window as
    // it is).
    virtual void setMapWidget(QWidget *map) = 0;
    // The heights of the toolbar (as it shows when visible) and of the status bar, in pixels.
    virtual int toolbarHeight() const = 0;
    virtual int statusBarHeight() const = 0;
    // A top menu by key ("VIEWMENU"), for what opening it switches; nullptr if none.
    virtual QMenu *menu(const QString &key) = 0;

    // Model, query and menu commands
    // A map mode a command starts (the next clicks do its work), and its end
    // back in select mode with the menus on.
    virtual void startMapMode(const MapModeStart &start) = 0;
    virtual void endMapMode() = 0;
    // The map widget repainted from the map's picture as it is (no redraw).
    virtual void updateMap() = 0;
    // The map redrawn as a solver run redraws it (ZoomActions 0, or the
    // widget updated while no map is registered) and the busy box down.
    virtual void redrawAfterRun() = 0;
    // The session's MODFLOW coupling settings brought up to date.
    virtual void syncCoupling() = 0;
    // Draws one match of Tools > Search's window on the map.
    virtual void setSearchHighlight(std::function<void(SearchWindow &, int index, bool selected)> highlight) = 0;
    // The results overlay's settings, kept for the whole program run.
    virtual ResultOverlaySettings &resultOverlay() = 0;
    // The particle options accepted last (Add Particle shows them again).
    virtual ParticleProperties &particleOptions() = 0;
    // The open project's loaded base maps.
    virtual BaseMapSet &baseMapSet() = 0;
};

} // namespace quarn
