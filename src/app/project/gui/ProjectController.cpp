/*
 * Carries out what the project lifecycle asks of the main window: it turns those requests into
 * changes of the ShellState, the base-map set, the bound sources and the map view. Menu commands
 * and the start-up path enter through handlers set in the constructor and go to the lifecycle,
 * which works back through the shell methods here. Map services, model hooks and the coupling
 * unload are attached separately and may be absent, so each use tests for them first. Most menu
 * methods copy ProjectIsOpen into the ShellState before items are switched, so that flag must
 * already be current when they are called.
 */
#include "app/project/gui/ProjectController.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/MenuTable.h"
#include "settings/gui/NewDatabaseWizardDialog.h"
#include "settings/gui/ProjectSettingsDialog.h"
#include "base/FailureReport.h"

namespace quarn {

namespace {

QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

} // namespace

// The lifecycle is handed *this while the members declared after it, the hooks and the map pointer
// among them, are not yet constructed. Its constructor may therefore keep the reference but must
// not call back into the shell.
ProjectController::ProjectController(MainWindow &window)
    : QObject(&window), mWindow(window),
      mLifecycle(std::make_unique<ProjectLifecycle>(mProject, window.prompter(), window.busyBox(), *this))
{
    CommandRegistry &commands = mWindow.commands();
    // The title is noted before the lifecycle runs, because setCaption overwrites it. The empty
    // path means that no file has been named yet; the start-up opener below passes a real one.
    commands.setHandler(QStringLiteral("FileOpenProject"), [this](int) {
        noteVersionCaption();
        mLifecycle->FileOpenProject(QString());
    });
    commands.setHandler(QStringLiteral("FileNewProject"), [this](int) {
        noteVersionCaption();
        mLifecycle->FileNewProject();
    });
    commands.setHandler(QStringLiteral("FileSaveAs"), [this](int) { mLifecycle->FileSaveAs(); });
    commands.setHandler(QStringLiteral("FileCloseProject"), [this](int) { mLifecycle->FileCloseProject(); });
    commands.setHandler(QStringLiteral("FileProjectSettings"), [this](int) { mLifecycle->FileProjectSettings(); });
    mWindow.setStartupProjectOpener([this](const QString &path) {
        noteVersionCaption();
        mLifecycle->FileOpenProject(path);
    });
    mWindow.setCloseAll([this] { mLifecycle->CloseAll(); });
    mBaseMaps.setPrompter(window.prompter());
}

// Members are destroyed in reverse order of declaration: the lifecycle goes before the base maps
// and the sources, and the project last. The base-map set refers to a flag inside the project and
// the sources hold record sets on its connection, so reordering the members would leave them
// dangling.
ProjectController::~ProjectController() = default;

CommandRegistry &ProjectController::commands() { return mWindow.commands(); }
Prompter &ProjectController::prompter() { return mWindow.prompter(); }
BusyBox &ProjectController::busyBox() { return mWindow.busyBox(); }
ProcessRunner &ProjectController::processRunner() { return mWindow.processRunner(); }
QWidget *ProjectController::dialogParent() { return &mWindow; }
void ProjectController::setItemEnabled(const QString &key, bool enabled) { mWindow.state().setEnabled(key, enabled); }
void ProjectController::setItemChecked(const QString &key, bool checked) { mWindow.state().setChecked(key, checked); }
void ProjectController::endMapMode() { mWindow.state().endMapMode(); }
void ProjectController::setNote(const QString &text) { mWindow.state().setNote(text); }

void ProjectController::redrawMap()
{
    // The map view redraws through ZoomActions once it has registered it.
    if (mWindow.commands().hasHandler(QStringLiteral("ZoomActions")))
        mWindow.commands().run(QStringLiteral("ZoomActions(0)"));
    else if (QWidget *map = mWindow.mapWidget())
        map->update();
}

// An empty projectClosed means detach: both hooks are replaced and the window loses its solution
// locator.
void ProjectController::setModelHooks(std::function<void()> projectClosed, std::function<void(bool, bool)> invalidate)
{
    // Read before the move, since a moved-from std::function has no dependable state.
    const bool attached = bool(projectClosed);
    mProjectClosed = std::move(projectClosed);
    mInvalidate = std::move(invalidate);
    if (!attached) {
        mWindow.setSolutionLocator({});
        return;
    }
    // The locator reads path and name at each call, so it follows later changes of the run files
    // without being set again.
    mWindow.setSolutionLocator([this] {
        return MainWindow::SolutionLocation{mProject.solutionPath(), mProject.solutionName()};
    });
}

// Keeps the title the window shows without a project. While one is open the title belongs to that
// project, so opening a second project over a first leaves the caption noted before the first.
void ProjectController::noteVersionCaption()
{
    if (!mProject.ProjectIsOpen)
        mProject.VersionCaption = mWindow.windowTitle();
}

void ProjectController::turnOnMenus()
{
    ShellState &s = mWindow.state();
    s.setProjectOpen(mProject.ProjectIsOpen);
    // The general switch comes first and the project items after it, so that the items enabled
    // below have the last word.
    s.turnOnMenus();
    if (mProject.ProjectIsOpen) {
        for (int i = 3; i <= 5; ++i)
            s.setEnabled(k("FILE_CMDS", i), true);
        // The database tools work on the open project; the close disables them.
        s.setEnabled(k("TOOLS_CMDS", 5), true);
        s.setEnabled(QStringLiteral("DBRepair"), true);
    }
}

void ProjectController::turnOffMenus()
{
    mWindow.state().setProjectOpen(mProject.ProjectIsOpen);
    mWindow.state().turnOffMenus();
}

void ProjectController::setUpToolbar()
{
    mWindow.state().setProjectOpen(mProject.ProjectIsOpen);
    mWindow.state().setUpToolbar();
}

void ProjectController::setCaption(const QString &caption)
{
    mWindow.setWindowTitle(caption);
}

void ProjectController::setStatus(const QString &activity, const QString &feedback)
{
    mWindow.state().setActivity(activity);
    mWindow.state().setFeedback(feedback);
}

void ProjectController::resetHypsographyLabels()
{
    mWindow.state().setChecked(k("Layermenu", 8), false);
    mWindow.state().setEnabled(k("Layermenu", 8), false);
}

// Only the import item follows its flag both ways; the other items are switched on here and never
// off. With anyDomain true and the other two false, Import 7 goes off, Layermenu 15 goes on and
// both View_HU items keep their state. closeAllEveryCase switches those off again.
void ProjectController::setHydrologicUnitMenus(bool anyDomain, bool anyFarField, bool anyUnitBoundary)
{
    ShellState &s = mWindow.state();
    s.setEnabled(k("Import", 7), !anyDomain);
    if (anyDomain)
        s.setEnabled(k("Layermenu", 15), true);
    if (anyFarField) {
        s.setEnabled(k("View_HU", 1), true);
        s.setChecked(k("View_HU", 1), true);
    }
    if (anyUnitBoundary) {
        s.setEnabled(k("View_HU", 0), true);
        s.setChecked(k("View_HU", 0), true);
    }
}

void ProjectController::solutionItemsOff()
{
    mWindow.state().setResultItemsEnabled(false);
}

void ProjectController::closeProjectMenus()
{
    ShellState &s = mWindow.state();
    // Set to false outright, so the result does not depend on whether the lifecycle has already
    // cleared ProjectIsOpen.
    s.setProjectOpen(false);
    s.setChecked(k("PATHLINES", 1), false);
    s.setEnabled(QStringLiteral("FILEMENU"), true);
    for (int i = 3; i <= 7; ++i)
        s.setEnabled(k("FILE_CMDS", i), false);
    for (const QString &key : {k("INSPECTORMENU", 0), QStringLiteral("ToolsSearch"), QStringLiteral("DBRepair"),
                               k("TOOLS_CMDS", 3), k("TOOLS_CMDS", 4), QStringLiteral("ImpScenario"),
                               QStringLiteral("UcodeMenu"), QStringLiteral("PestMenu"), k("TOOLS_CMDS", 5),
                               k("EXPORT", 2)})
        s.setEnabled(key, false);
    s.setEnabled(QStringLiteral("HELPMENU"), true);
    s.setChecked(QStringLiteral("SolverIntegrityCheck"), false);
    s.setEnabled(QStringLiteral("SolverIntegrityCheck"), false);
    for (int i = 0; i <= 2; ++i)
        s.setChecked(k("ShowVertices", i), false);
    // The base-map lists are emptied and the map control lets go of its layers.
    mBaseMaps.closeProject();
    mWindow.update();
}

// Returns the number of rows loaded, or 0 when no database is open or the load failed and was
// trapped.
int ProjectController::loadBaseMaps(ProjectState &state)
{
    if (!state.database)
        return 0;
    int rows = 0;
    const bool loaded = trapFailures(mWindow.prompter(), QStringLiteral("LoadBaseMaps"), FailureForm::Long, [&] {
        rows = mBaseMaps.loadBaseMaps(*state.database, mWindow.prompter(), state.ModelExtents, &mWindow.busyBox());
    });
    // Raised after a failed load as well as a good one, so the map does not go on relying on what
    // it had before.
    state.BBMMapChange = true;
    return loaded ? rows : 0;
}

// A failure in the lists is trapped and does not stop the map's own part, which still runs
// afterwards.
void ProjectController::viewGraphicsInit()
{
    if (!mProject.database)
        return;
    // The shown base-map lists first: the map's part draws from them.
    trapFailures(mWindow.prompter(), QStringLiteral("ViewGraphics_Init"), FailureForm::Long,
                 [this] { mBaseMaps.lists().init(*mProject.database); });
    if (mMap)
        mMap->viewGraphicsInit();
}

// Leaves the menus usable whether or not a project was open. turnOnMenus must come first, because
// the lines after it override single items, including the hydrologic-unit ones that
// setHydrologicUnitMenus turned on.
void ProjectController::closeAllEveryCase()
{
    ShellState &s = mWindow.state();
    s.setProjectOpen(mProject.ProjectIsOpen);
    s.turnOnMenus();
    s.setEnabled(QStringLiteral("FILEMENU"), true);
    s.setEnabled(QStringLiteral("HELPMENU"), true);
    s.setToolbarEnabled(true);
    s.setEnabled(k("Layermenu", 15), false);
    for (int i = 0; i <= 1; ++i) {
        s.setEnabled(k("View_HU", i), false);
        s.setChecked(k("View_HU", i), false);
    }
}

// Without map services the command number is dropped and the map widget, if there is one, is
// simply repainted.
void ProjectController::zoomActions(int command)
{
    if (mMap)
        mMap->zoomActions(command);
    else if (QWidget *map = mWindow.mapWidget())
        map->update();
}

void ProjectController::setUpLayers(bool keepTimeTics)
{
    if (mMap)
        mMap->setUpLayers(keepTimeTics);
}

void ProjectController::modelCheckExtents(ProjectState &state)
{
    if (mMap)
        mMap->modelCheckExtents(state);
}


void ProjectController::guiOptionsInit()
{
    if (mMap)
        mMap->guiOptionsInit();
}

void ProjectController::showProjectSettings(ProjectSettings &settings, Prompter &prompter, bool newProject)
{
    (void)newProject;
    ProjectSettingsDialog dialog(settings, prompter, &mWindow);
    // Must come before run(), which blocks until the dialog closes. The callback lets the dialog
    // rebuild the shown lists and the map's part while it is still open.
    dialog.setBaseMaps(&mBaseMaps, [this] { viewGraphicsInit(); });
    dialog.run();
}

// Runs the model's hook first, then the others in the order they were added. A hook must not add
// another one here, as growing the vector would invalidate the running loop.
void ProjectController::unloadProjectDialogs()
{
    if (mProjectClosed)
        mProjectClosed();
    for (const auto &hook : mMoreProjectClosed)
        hook();
}

// The wizard is built once and reused; the window is its Qt parent and deletes it.
void ProjectController::showNewDatabaseWizard(NewDatabaseWizardValues &values)
{
    if (!mWizard)
        mWizard = new NewDatabaseWizardDialog(&mWindow);
    mWizard->run(values);
}


void ProjectController::projectOpened()
{
    for (const auto &hook : mProjectOpened)
        hook();
}

void ProjectController::loadDataControls()
{
    // A source that fails to bind has shown its box; the open goes on, as the
    // other sources stay usable.
    if (Database *db = mProject.database.get())
        LoadDataControls(mSources, *db, mWindow.prompter());
}

void ProjectController::closeDataSources()
{
    // The sources hold record sets on the project's connection, which the
    // close releases next.
    mSources.closeAll();
}

// An attached hook replaces the shell's default entirely and receives only the two flags, not the
// state or the prompter.
void ProjectController::invalidateSolution(ProjectState &state, Prompter &prompter, bool Message, bool redrawfigure)
{
    if (mInvalidate)
        mInvalidate(Message, redrawfigure);
    else
        ProjectShell::invalidateSolution(state, prompter, Message, redrawfigure);
}

// The result tells the caller whether an unload was run; false means that none is attached.
bool ProjectController::unloadCouplingGrid()
{
    if (!mCouplingUnload)
        return false;
    mCouplingUnload();
    return true;
}

} // namespace quarn
