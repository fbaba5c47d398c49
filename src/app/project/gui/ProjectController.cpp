#include "app/project/gui/ProjectController.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/LayerSetup.h"
#include "app/main_window/MenuTable.h"
#include "base/FailureReport.h"
#include "app/project/gui/NewDatabaseWizardDialog.h"
#include "app/project/gui/ProjectSettingsDialog.h"

namespace quarn {

namespace {

QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

} // namespace

ProjectController::ProjectController(MainWindow &window)
    : QObject(&window), mWindow(window),
      mLifecycle(std::make_unique<ProjectLifecycle>(mProject, window.prompter(), window.busyBox(), *this))
{
    CommandRegistry &commands = mWindow.commands();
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
}

ProjectController::~ProjectController() = default;

void ProjectController::noteVersionCaption()
{
    if (!mProject.ProjectIsOpen)
        mProject.VersionCaption = mWindow.windowTitle();
}

void ProjectController::turnOnMenus()
{
    ShellState &s = mWindow.state();
    s.setProjectOpen(mProject.ProjectIsOpen);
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
    mWindow.update();
}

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

void ProjectController::zoomActions(int command)
{
    (void)command;
    if (QWidget *map = mWindow.mapWidget())
        map->update();
}

void ProjectController::showProjectSettings(ProjectSettings &settings, Prompter &prompter, bool newProject)
{
    (void)newProject;
    ProjectSettingsDialog dialog(settings, prompter, &mWindow);
    dialog.run();
}

void ProjectController::unloadProjectDialogs()
{
    if (mProjectClosed)
        mProjectClosed();
}

void ProjectController::showNewDatabaseWizard(NewDatabaseWizardValues &values)
{
    if (!mWizard)
        mWizard = new NewDatabaseWizardDialog(&mWindow);
    mWizard->run(values);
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

} // namespace quarn

namespace quarn {

void ProjectController::setUpLayers()
{
    Database *db = mProject.database.get();
    if (!db)
        return;
    trapFailures(mWindow.prompter(), QStringLiteral("SetupLayers"), FailureForm::Long,
                 [&] { SetUpLayers(*db, mWindow.state()); });
}

void ProjectController::setEditorGridTicks(bool show, bool snap)
{
    mWindow.state().setChecked(k("EDITORGRID", 1), show);
    mWindow.state().setChecked(k("EDITORGRID", 2), snap);
}

void ProjectController::invalidateSolution(ProjectState &state, Prompter &prompter, bool Message, bool redrawfigure)
{
    if (mInvalidate)
        mInvalidate(Message, redrawfigure);
    else
        ProjectShell::invalidateSolution(state, prompter, Message, redrawfigure);
}

} // namespace quarn
