/*
 * Declares the adapter through which commands reach the shell while knowing only the ShellServices
 * interface. It is built in two steps, because the map's owner itself may need these services: the
 * constructor takes the window, the project and the model, and setMap() adds the map later.
 * Between the two steps, calls that go to the map must not be made; those answered by the window,
 * the project or the model do not need it.
 */
#pragma once

// The shell's services for the subsystems' commands, on the main window, the
// project controller, and the model and the map (by their interfaces, so the
// services never depend on the commands that implement them).  The map's
// owner is one of the subsystems' commands: it is given with setMap once made.

#include "base/ShellServices.h"

namespace quarn {

// Declarations are enough here, since the class holds these types only by reference or pointer; a
// file that calls their methods includes their headers itself.
class MainWindow;
class MapServices;
class ModelServices;
class ProjectController;

class AppShellServices : public ShellServices
{
public:
    // Has an effect beyond this object: it ties the window's state to the project's selection and
    // MouseDisabled flag.
    AppShellServices(MainWindow &window, ProjectController &project, ModelServices &model);

    CommandRegistry &commands() override;
    Prompter &prompter() override;
    BusyBox &busyBox() override;
    ProcessRunner &processRunner() override;
    QWidget *dialogParent() override;

    void setItemEnabled(const QString &key, bool enabled) override;
    void setItemVisible(const QString &key, bool visible) override;
    void setItemChecked(const QString &key, bool checked) override;
    bool isItemEnabled(const QString &key) const override;
    bool isItemChecked(const QString &key) const override;
    void setStatus(const QString &activity, const QString &feedback) override;
    void turnOffMenus() override;
    void turnOnMenus() override;
    // Switching the grid off also switches snapping off; switching it on does not bring snapping
    // back.
    void setEditorGrid(bool show, double spacing) override;


    SelectionState &selection() override;

    Database *database() override;
    bool projectOpen() const override;
    QString projectFolder() const override;
    QString readDefaultFolder(const QString &entry) override;
    void recordDefaultFolder(const QString &entry, const QString &folder) override;
    SolverSession &solver() override;
    SolverSession *solverForRun() override;
    ModelSettingsForm &modelSettings() override;
    void invalidateSolution(bool message, bool redraw) override;
    void solveModel() override;
    void runModel(const RunArguments &args) override;

    double timeTicSpacing() const override;
    double elevationTicSpacing() const override;

    MapView &map() override;
    // Runs the redraw command by name, whereas refreshMap() calls the map itself and needs
    // setMap() first.
    void redrawMap() override;
    WorldWindow viewWindow() const override;
    WorldWindow modelExtents() const override;
    void refreshMap() override;

    void setMouseMode(int mode, int action) override;
    void setMapPointer(int pointer) override;
    void setUpToolbar() override;
    void elemTurnOffSelection() override;
    void dropSelection() override;
    AppMapSources &mapSources() override;
    void setGridOperations(MapGrid grid, MapOperations *operations) override;
    void startSelectionPolygon() override;
    void setCouplingGrid(CouplingGridHooks hooks) override;
    void runSolver(const std::function<void(SolverSession &, const SolverRunServices &)> &run) override;

    void addProjectOpenedListener(std::function<void()> listener) override;
    void addProjectClosedListener(std::function<void()> listener) override;

    QString applicationDataFolder() const override;

    void showHelpTopic(int topic) override;
    void showTextFile(const QString &path) override;
    QString versionId() const override;

    // Map and editing commands
    void setMap(MapServices *map);
    MapShellState &shellState() override;
    MapProjectState &mapState() override;
    ProjectSettings *projectSettings() override;
    BaseMapPainter &baseMaps() override;
    // Dereferences mMap without a test, so it may be called only after setMap() has been given a
    // map.
    MapServices &mapServices() override { return *mMap; }
    void setMapWidget(QWidget *map) override;
    int toolbarHeight() const override;
    int statusBarHeight() const override;
    QMenu *menu(const QString &key) override;

    // Model, query and menu commands
    void startMapMode(const MapModeStart &start) override;
    void endMapMode() override;
    void updateMap() override;
    void redrawAfterRun() override;
    void syncCoupling() override;
    void setSearchHighlight(std::function<void(SearchWindow &, int, bool)> highlight) override;
    ResultOverlaySettings &resultOverlay() override;
    ParticleProperties &particleOptions() override;
    BaseMapSet &baseMapSet() override;

private:
    // The three references are fixed at construction and not owned; the objects behind them must
    // still exist whenever a service is called.
    MainWindow &mWindow;
    ProjectController &mProject;
    ModelServices &mModel;
    // Not owned. Null until setMap(), and the methods that use it do not test it; whoever destroys
    // the map must make sure that no map service is called afterwards.
    MapServices *mMap = nullptr;
};

} // namespace quarn
