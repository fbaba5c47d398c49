/*
 * Runs the solver and the windows around it on the open project's session. runTarget brings the
 * session up to date and collects the services a run needs; runModel and runSolver use it and then
 * copy the resulting menu states to the window with applyMenus. One settings form, loaded on
 * demand by settingsForm, feeds the settings dialog, the continue dialog and the run's parameters,
 * and projectClosed discards it. During a run the solver calls back through the host methods at
 * the end, which open prompts, redraw the map and set the note.
 */
#include "app/main_window/gui/ModelCommands.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/MenuTable.h"
#include "app/project/gui/ProjectController.h"
#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "db/maintenance/DbRepair.h"
#include "db/maintenance/DbViewer.h"
#include "db/maintenance/gui/DbViewerWindow.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "platform/gui/TextViewer.h"
#include "results/display/gui/CalibrationWindow.h"
#include "results/display/gui/SearchWindow.h"
#include "results/import/gui/ResultViewer.h"
#include "settings/ContinueSolveForm.h"
#include "settings/ModelSettingsForm.h"
#include "settings/gui/ContinueSolveDialog.h"
#include "settings/gui/ModelSettingsDialog.h"
#include "solver/input/ModelSize.h"
#include "solver/run/InvalidateSolution.h"
#include "solver/run/ModelRunQuarn.h"
#include "solver/input/gui/IterationsDialog.h"
#include "solver/run/gui/SolvePromptDialog.h"

namespace quarn {

ModelCommands::ModelCommands(MainWindow &window, ProjectController &controller)
    : QObject(&window), mWindow(window), mProject(controller)
{
    registerCommands();
    // The project controller and the window keep these functions, which capture this, so the
    // destructor replaces each with an empty one.
    mProject.setProjectClosedHook([this] { projectClosed(); });
    mProject.setSolutionInvalidator([this](bool message, bool redraw) { invalidateSolution(message, redraw); });
    // Path and name are read when the window asks, so they follow a change of project or solution.
    mWindow.setSolutionLocator([this] {
        return MainWindow::SolutionLocation{project().solutionPath(), project().solutionName()};
    });
}

ModelCommands::~ModelCommands()
{
    mProject.setProjectClosedHook({});
    mProject.setSolutionInvalidator({});
    mWindow.setSolutionLocator({});
    // The window may outlive this object (a test's order of teardown); its
    // commands must not reach a deleted controller.
    for (const char *command : {"ModelSolve", "ModelContinueSolve", "ToolbarRun", "ModelSettings", "ModelGetSize",
                                "ResultsTable", "CalibrationStatistics", "ToolsSearch", "DBViewDatabase",
                                "DBRepair"})
        mWindow.commands().removeHandler(QString::fromLatin1(command));
}

ModelSettingsDialog *ModelCommands::settingsDialog() const
{
    return mSettingsDialog.data();
}

ProjectState &ModelCommands::project()
{
    return mProject.projectState();
}

// Answers without loading anything, unlike settingsForm, which reads the Model row when needed.
bool ModelCommands::settingsLoaded() const
{
    return mSettings && mSettings->isLoaded();
}

ModelSettingsForm &ModelCommands::settingsForm()
{
    // The form needs a database, so the callers here check for an open project or database before
    // they ask for it.
    Database &db = openProject(project().database.get());
    if (!mSettings)
        mSettings = std::make_unique<ModelSettingsForm>();
    // A form of another project (or none yet) is read afresh from the Model row.
    if (!mSettings->isLoaded() || mSettings->database() != &db) {
        // Loading replaces values typed but not committed. It happens only for a new form or
        // another database, recognised by its address; with the same database such values survive
        // and can be used by a run.
        mSettings->load(db);
        if (mSettingsDialog)
            mSettingsDialog->refresh();
    } else if (mSettings->followStoredIterations(db) && mSettingsDialog) {
        // The iterations prompt or the continue dialog stored another count.
        mSettingsDialog->refresh();
    }
    return *mSettings;
}

void ModelCommands::setDefaultStepSize(double step)
{
    // Without a database the step is ignored, as there is no form to hold it.
    if (!project().database)
        return;
    trapFailures(mWindow.prompter(), QStringLiteral("ComputeDefaultStep"), FailureForm::Long,
                 [&] { settingsForm().setDefaultStepSize(step); });
}

bool ModelCommands::computePaths()
{
    // True is the answer when there is no database and also when reading the settings fails, so a
    // failed read is not taken as paths being switched off.
    bool on = true;
    if (!project().database)
        return on;
    trapFailures(mWindow.prompter(), QStringLiteral("VIEWMENU_Click"), FailureForm::Long,
                 [&] { on = settingsForm().values().computePaths; });
    return on;
}

void ModelCommands::showSearch()
{
    if (!project().ProjectIsOpen)
        return;
    // At most one search window exists. Asking again brings it to the front with its contents
    // intact.
    if (mSearch) {
        mSearch->raise();
        mSearch->activateWindow();
        return;
    }
    SearchWindow::Hooks hooks;
    hooks.highlight = [this](int index, bool selected) {
        if (mSearchHighlight && mSearch)
            mSearchHighlight(*mSearch, index, selected);
    };
    hooks.redraw = [this] { redraw(true); };
    // The validity of the solution is read once, at opening, and the window works on this
    // project's database. That is why invalidateSolution and projectClosed both close it.
    mSearch = new SearchWindow(*project().database, project().validSolution(), mWindow.prompter(), hooks, &mWindow);
    // Closing also destroys the window, so closeSearch needs no delete and the next opening builds
    // one for the present state.
    mSearch->setAttribute(Qt::WA_DeleteOnClose);
    mSearch->show();
}

void ModelCommands::closeSearch()
{
    if (mSearch)
        mSearch->close();
}

void ModelCommands::projectClosed()
{
    closeSearch();
    // The dialog refers to the settings form, so it must be deleted before the form is reset
    // below.
    if (mSettingsDialog)
        delete mSettingsDialog.data();
    mSettings.reset();
    if (mResultViewer)
        delete mResultViewer.data();
    // Listeners run last, when the project's own windows here are gone. They cannot be withdrawn
    // one by one in this code, so a listener has to check for itself that its owner still exists.
    for (const auto &listener : mClosedListeners)
        listener();
}

void ModelCommands::registerCommands()
{
    CommandRegistry &commands = mWindow.commands();
    // The solver commands get a function and not a finished target, so each command collects the
    // settings and view as they are when it fires.
    registerSolverRunCommands(commands, [this] { return runTarget(); });
    commands.setHandler(QStringLiteral("ModelSettings"), [this](int) { showModelSettings(); });
    commands.setHandler(QStringLiteral("ModelGetSize"), [this](int) {
        if (!project().ProjectIsOpen)
            return;
        // The size depends on the coupling settings, so they are brought up to date first. The
        // rest of the session is not needed here.
        syncCoupling();
        ModelGetSizeCommand(project().database.get(), project().solver.write.coupling, true, mWindow.prompter());
    });
    commands.setHandler(QStringLiteral("ResultsTable"), [this](int) {
        // The viewer is kept in a member and belongs to this project's database, so projectClosed
        // deletes it.
        if (project().ProjectIsOpen)
            ResultViewer::showModal(mResultViewer, *project().database, mWindow.prompter(), &mWindow);
    });
    commands.setHandler(QStringLiteral("CalibrationStatistics"), [this](int) {
        if (!project().ProjectIsOpen || !project().validSolution())
            return;
        // A new window each time: nothing carries over from one opening to the next.
        CalibrationWindow window(*project().database, mWindow.prompter(), &mWindow);
        window.init();
    });
    commands.setHandler(QStringLiteral("ToolsSearch"), [this](int) { showSearch(); });
    commands.setHandler(QStringLiteral("DBViewDatabase"), [this](int) {
        if (!project().ProjectIsOpen)
            return;
        // The first function opens the viewer and blocks until it is closed; the second redraws
        // the map. DBViewDatabase decides whether and when each one is called.
        DBViewDatabase(
            mWindow.prompter(),
            [this] {
                DbViewerWindow viewer(*project().database, mWindow.prompter(), &mWindow);
                viewer.exec();
            },
            [this] { redraw(false); });
    });
    commands.setHandler(QStringLiteral("DBRepair"), [this](int) {
        if (!project().ProjectIsOpen)
            return;
        const WorldWindow &view = project().ViewWindow;
        // The repair takes a window type of its own, so the four bounds of the current view are
        // copied one by one.
        RepairWindow window;
        window.X1 = view.X1;
        window.X2 = view.X2;
        window.Y1 = view.Y1;
        window.Y2 = view.Y2;
        DBRepair_Click(*project().database, window, mWindow.prompter(), [this] { redraw(false); });
    });
}

// Copies into the session what may have changed since the last run: database pointer, settings,
// view window and coupling. The session keeps copies, so a run started without this step would use
// old values.
void ModelCommands::syncSession()
{
    ProjectState &p = project();
    SolverSession &s = p.solver;
    s.write.database = p.database.get();
    // The run reads the model-settings dialog's values, committed or not
    // (with a count another operation stored taken over).
    s.params = settingsForm().parameters();
    s.write.viewWindow.X1 = p.ViewWindow.X1;
    s.write.viewWindow.X2 = p.ViewWindow.X2;
    s.write.viewWindow.Y1 = p.ViewWindow.Y1;
    s.write.viewWindow.Y2 = p.ViewWindow.Y2;
    syncCoupling();
}

// Stores the two callbacks that connect a coupling grid. With empty functions, syncCoupling falls
// back to default settings and readCouplingLeakages does nothing.
void ModelCommands::setCouplingGrid(std::function<void(CouplingSettings &)> settings, std::function<void()> readLeakages)
{
    mCouplingSettings = std::move(settings);
    mCouplingLeakages = std::move(readLeakages);
}

void ModelCommands::syncCoupling()
{
    // Starts from defaults and is always written to the session, so coupling from an earlier run
    // does not linger when no grid is connected.
    CouplingSettings coupling;
    if (mCouplingSettings)
        mCouplingSettings(coupling);
    project().solver.write.coupling = coupling;
}

void ModelCommands::readCouplingLeakages()
{
    if (mCouplingLeakages)
        mCouplingLeakages();
}

void ModelCommands::runSolver(const std::function<void(SolverSession &, const SolverRunServices &)> &run)
{
    const SolverRunTarget target = runTarget();
    // A null session means that no project is open, and the given run is then not called.
    if (!target.session)
        return;
    run(*target.session, target.services);
    applyMenus();
}

// Returns a target with a null session when no project is open, which callers must test. The
// target holds plain pointers into this object and the project, so it is meant for immediate use
// and not for keeping.
SolverRunTarget ModelCommands::runTarget()
{
    SolverRunTarget target;
    if (!project().ProjectIsOpen)
        return target;
    syncSession();
    target.session = &project().solver;
    target.services.prompter = &mWindow.prompter();
    target.services.runner = &mWindow.processRunner();
    target.services.host = this;
    // The run records menu states in mMenus and does not touch the window's menus; applyMenus
    // carries them over afterwards.
    target.services.menus = &mMenus;
    target.services.busy = &mWindow.busyBox();
    if (!mIterations)
        mIterations = new IterationsDialog(&mWindow);
    target.services.iterations = mIterations.data();
    target.shell = &mWindow.state();
    return target;
}

void ModelCommands::applyMenus()
{
    applySolutionMenus(mMenus, mWindow.state());
}

void ModelCommands::invalidateSolution(bool message, bool redrawFigure)
{
    if (!project().ProjectIsOpen)
        return;
    // Its matches may be results about to go.
    closeSearch();
    // The solver code works on the flags and mMenus and calls back into this object for redrawing.
    // The window's menus follow only with applyMenus on the next line.
    InvalidateSolution(message, redrawFigure, project().solver, mMenus, *this, mWindow.prompter());
    applyMenus();
}

void ModelCommands::regrid()
{
    runModel(RunArguments{});
}

void ModelCommands::runModel(RunArguments args)
{
    const SolverRunTarget target = runTarget();
    if (!target.session)
        return;
    ModelRunQuarn(args, *target.session, target.services);
    applyMenus();
}

void ModelCommands::showModelSettings()
{
    if (!project().ProjectIsOpen)
        return;
    ModelSettingsForm &form = settingsForm();
    // Created before the dialog, which keeps a plain pointer to it.
    if (!mContinue)
        mContinue = std::make_unique<ContinueSolveForm>();
    if (!mSettingsDialog) {
        mSettingsDialog = new ModelSettingsDialog(
            form, mWindow.prompter(),
            [this] {
                const ProjectState &p = project();
                return SettingsSolutionState{p.validSolution(), p.solutionPath(), p.solutionName()};
            },
            mContinue.get(), &mWindow);
        // Only a newly created dialog is set to its first tab; later openings stay on the tab last
        // used.
        mSettingsDialog->showFirstTab();
    }
    mSettingsDialog->refresh();
    // The View menu follows the Model row, however the dialog was left.
    struct LayersAfter
    {
        // The destructor does the work, so the layers are set up on each way out: after Cancel,
        // when nothing was stored, after an exception, and at the end once the action below has
        // run.
        ProjectController &project;
        ~LayersAfter() { project.setUpLayers(); }
    } layers{mProject};
    if (mSettingsDialog->exec() != QDialog::Accepted)
        return;
    const ModelSettingsCommitResult result = mSettingsDialog->lastResult();
    if (!result.stored())
        return;
    SolutionState &flags = project().solver.flags;
    // The flags are only ever cleared here, and before the action is chosen, so a redraw or regrid
    // already sees which results are stale.
    if (result.clearValidContour)
        flags.validContour = false;
    if (result.clearValidPath)
        flags.validPath = false;
    if (result.clearValidGrid)
        flags.validGrid = false;
    if (result.disableSurferGridExport)
        mWindow.state().setEnabled(itemKey(QStringLiteral("EXPORT"), 2), false);
    // One action at most follows a commit. Invalidation and regrid update the menus themselves
    // through applyMenus.
    switch (result.action) {
    case SettingsSolutionAction::None: break;
    case SettingsSolutionAction::InvalidateSolution: invalidateSolution(true, true); break;
    case SettingsSolutionAction::Redraw: redraw(true); break;
    case SettingsSolutionAction::Regrid: regrid(); break;
    }
}

// --- SolverRunHost ---------------------------------------------------------------

bool ModelCommands::continueSolveDialog()
{
    Database &db = openProject(project().database.get());
    if (!mContinue)
        mContinue = std::make_unique<ContinueSolveForm>();
    if (!mContinue->isLoaded())
        mContinue->load(db);
    // Gets the shared settings form as well, so its switches and the settings dialog's values are
    // the same data.
    ContinueSolveDialog dialog(*mContinue, db, &settingsForm(), mWindow.prompter(), &mWindow);
    dialog.refresh();
    dialog.exec();
    // Whether to go on is read from the form, not from the result of exec. False leaves the
    // session's continue count and parameters unchanged.
    if (mContinue->cancelled())
        return false;
    project().solver.write.continueIterations = mContinue->iterationsText();
    // OK copied the switches into the settings; the run reads them from there.
    project().solver.params = settingsForm().parameters();
    return true;
}

int ModelCommands::solvePrompt()
{
    // Created on first use and kept, with the window as its parent.
    if (!mSolvePrompt)
        mSolvePrompt = new SolvePromptDialog(&mWindow);
    return mSolvePrompt->ask();
}

void ModelCommands::clearMouseMode()
{
    mWindow.state().endMapMode();
}

void ModelCommands::repaint()
{
    mWindow.repaint();
}

// Runs the map's zoom command by name, so this also works before that handler exists; the map
// widget, if there is one, is then merely repainted from its present picture.
void ModelCommands::redraw(bool redrawMessage)
{
    (void)redrawMessage;
    // The map view redraws through ZoomActions once it has registered it.
    if (mWindow.commands().hasHandler(QStringLiteral("ZoomActions")))
        mWindow.commands().run(QStringLiteral("ZoomActions(0)"));
    else if (QWidget *map = mWindow.mapWidget())
        map->update();
    // The wait box is hidden whichever way was taken, even when there was no map to draw.
    mWindow.busyBox().PleaseWaitHide();
}

void ModelCommands::openTextViewer(const QString &path)
{
    TextViewer::showFile(path, &mWindow);
}

void ModelCommands::setNote(const QString &text)
{
    mWindow.state().setNote(text);
}

bool ModelCommands::projectOpen() const
{
    return mProject.projectState().ProjectIsOpen;
}

} // namespace quarn
