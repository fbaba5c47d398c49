#pragma once

// Wires the project lifecycle into the main window: the Project-menu commands
// (FileOpenProject, FileNewProject, FileSaveAs, FileCloseProject,
// FileProjectSettings), the command-line project at start-up and CloseAll at
// shut-down.  It is the main window's ProjectShell: it switches menus and
// toolbar through the window's ShellState and shows the project dialogs, and
// the model commands' ModelHost (the window and the open project they work
// on).  It owns the ProjectState and lives as long as the window.

#include "db/BoundSources.h"
#include "app/project/ProjectLifecycle.h"
#include "app/project/ProjectShell.h"
#include "app/project/ProjectState.h"
#include "basemaps/BaseMapSet.h"
#include "view/MapServices.h"
#include "solver/run/gui/ModelHost.h"

#include <QObject>

#include <functional>
#include <vector>
#include <memory>

namespace quarn {

class MainWindow;
class NewDatabaseWizardDialog;

class ProjectController : public QObject, public ProjectShell, public ModelHost
{
    Q_OBJECT
public:
    explicit ProjectController(MainWindow &window);
    ~ProjectController() override;

    ProjectState &projectState() { return mProject; }
    ProjectLifecycle &lifecycle() { return *mLifecycle; }
    // The loaded base maps of the open project and the lists of shown ones.
    BaseMapSet &baseMaps() { return mBaseMaps; }
    // The live record sets over the open project's tables.
    BoundSources &sources() { return mSources; }
    // A further controller's share of the same moment (the element dialogs).
    void addProjectClosedHook(std::function<void()> hook) { mMoreProjectClosed.push_back(std::move(hook)); }
    // Called when an open has finished.
    void addProjectOpenedHook(std::function<void()> hook) { mProjectOpened.push_back(std::move(hook)); }
    // The map's share of the lifecycle hooks (redraw, layers, extents, the
    // editor-grid ticks, display options).
    void setMapServices(MapServices *map) { mMap = map; }
    // The MODFLOW coupling grid's removal, which closing the project runs.
    void setCouplingGridUnload(std::function<void()> unload) { mCouplingUnload = std::move(unload); }

    // ProjectShell
    void turnOnMenus() override;
    void turnOffMenus() override;
    void setUpToolbar() override;
    void setCaption(const QString &caption) override;
    void setStatus(const QString &activity, const QString &feedback) override;
    void resetHypsographyLabels() override;
    void setHydrologicUnitMenus(bool anyDomain, bool anyFarField, bool anyUnitBoundary) override;
    void solutionItemsOff() override;
    void closeProjectMenus() override;
    int loadBaseMaps(ProjectState &state) override;
    void viewGraphicsInit() override;
    void closeAllEveryCase() override;
    void zoomActions(int command) override;
    void setUpLayers() override { setUpLayers(false); } // after a solve
    void setUpLayers(bool keepTimeTics) override;
    void modelCheckExtents(ProjectState &state) override;
    void guiOptionsInit() override;
    void projectOpened() override;
    void showProjectSettings(ProjectSettings &settings, Prompter &prompter, bool newProject) override;
    void showNewDatabaseWizard(NewDatabaseWizardValues &values) override;
    void unloadProjectDialogs() override;
    void loadDataControls() override;
    void closeDataSources() override;
    void invalidateSolution(ProjectState &state, Prompter &prompter, bool Message, bool redrawfigure) override;
    bool unloadCouplingGrid() override;

    // ModelHost: what the model commands reach of the window and the project.
    CommandRegistry &commands() override;
    Prompter &prompter() override;
    BusyBox &busyBox() override;
    ProcessRunner &processRunner() override;
    QWidget *dialogParent() override;
    void setItemEnabled(const QString &key, bool enabled) override;
    void setItemChecked(const QString &key, bool checked) override;
    void endMapMode() override;
    void setNote(const QString &text) override;
    void redrawMap() override;
    Database *database() override { return mProject.database.get(); }
    bool projectOpen() const override { return mProject.ProjectIsOpen; }
    WorldWindow viewWindow() const override { return mProject.ViewWindow; }
    SolverSession &solver() override { return mProject.solver; }
    void setModelHooks(std::function<void()> projectClosed, std::function<void(bool, bool)> invalidate) override;

private:
    void noteVersionCaption();

    MainWindow &mWindow;
    ProjectState mProject;
    // Declared before the lifecycle so that it outlives every close it runs.
    BoundSources mSources;
    BaseMapSet mBaseMaps{mProject.BBMMapChange};
    std::unique_ptr<ProjectLifecycle> mLifecycle;
    NewDatabaseWizardDialog *mWizard = nullptr;
    std::function<void()> mProjectClosed;
    std::vector<std::function<void()>> mMoreProjectClosed;
    std::vector<std::function<void()>> mProjectOpened;
    std::function<void(bool, bool)> mInvalidate;
    std::function<void()> mCouplingUnload;
    MapServices *mMap = nullptr;
};

} // namespace quarn
