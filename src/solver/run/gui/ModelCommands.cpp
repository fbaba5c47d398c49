/*
 * Connects the model, results and database commands to the open project's solver session, and
 * answers the requests a run makes of the window. A run goes through runTarget(), which brings the
 * session up to date and lends out the services; afterwards applyMenus() passes the state held in
 * mMenus to the shell. Code that needs the live settings calls settingsForm() each time, because
 * the form is dropped at project close and may have to follow a row changed elsewhere. Windows are
 * held in QPointers, which turn null when Qt deletes the window, so a null pointer means it has to
 * be created again.
 */
#include "solver/run/gui/ModelCommands.h"

#include "base/BusyBox.h"
#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/maintenance/DbRepair.h"
#include "db/maintenance/DbViewer.h"
#include "db/maintenance/gui/DbViewerWindow.h"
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
#include "solver/run/gui/ModelHost.h"
#include "solver/run/gui/SolvePromptDialog.h"
#include "view/WorldWindow.h"

#include <QWidget>

namespace quarn {

// The main window becomes the QObject parent and can delete this object. The host is kept by
// reference and used again in the destructor, so it has to outlive this object.
ModelCommands::ModelCommands(ModelHost &host) : QObject(host.dialogParent()), mHost(host)
{
    registerCommands();
    mHost.setModelHooks([this] { projectClosed(); },
                        [this](bool message, bool redraw) { invalidateSolution(message, redraw); });
}

// A command added in registerCommands() needs its name in the list below too, since its handler
// captures this object.
ModelCommands::~ModelCommands()
{
    // Empty functions replace the two hooks, whose lambdas also capture this object, so a later
    // project close cannot call into it.
    mHost.setModelHooks({}, {});
    // The window may outlive this object (a test's order of teardown); its
    // commands must not reach a deleted controller.
    for (const char *command : {"ModelSolve", "ModelContinueSolve", "ToolbarRun", "ModelSettings", "ModelGetSize",
                                "ResultsTable", "CalibrationStatistics", "ToolsSearch", "DBViewDatabase",
                                "DBRepair"})
        mHost.commands().removeHandler(QString::fromLatin1(command));
}

ModelSettingsDialog *ModelCommands::settingsDialog() const
{
    return mSettingsDialog.data();
}

bool ModelCommands::validSolution()
{
    return mHost.solver().flags.validSolution;
}

// Only looks: unlike settingsForm(), it neither creates nor loads the form.
bool ModelCommands::settingsLoaded() const
{
    return mSettings && mSettings->isLoaded();
}

ModelSettingsForm &ModelCommands::settingsForm()
{
    Database &db = openProject(mHost.database());
    // The settings dialog is built on this form object, so a different database reloads the form
    // in place rather than replacing it.
    if (!mSettings)
        mSettings = std::make_unique<ModelSettingsForm>();
    // A form of another project (or none yet) is read afresh from the Model row.
    if (!mSettings->isLoaded() || mSettings->database() != &db) {
        mSettings->load(db);
        if (mSettingsDialog)
            mSettingsDialog->refresh();
    } else if (mSettings->followStoredRow(db) && mSettingsDialog) {
        // Another dialog or operation stored a value the dialog shows.
        mSettingsDialog->refresh();
    }
    return *mSettings;
}

void ModelCommands::setDefaultStepSize(double step)
{
    if (!mHost.database())
        return;
    // settingsForm() may throw while reading the Model row, so the whole step runs under
    // trapFailures.
    trapFailures(mHost.prompter(), QStringLiteral("ComputeDefaultStep"), FailureForm::Long,
                 [&] { settingsForm().setDefaultStepSize(step); });
}

// Answers true when no project is open, and also when reading the settings fails, because the
// assignment to the local is then never reached.
bool ModelCommands::computePaths()
{
    bool on = true;
    if (!mHost.database())
        return on;
    trapFailures(mHost.prompter(), QStringLiteral("VIEWMENU_Click"), FailureForm::Long,
                 [&] { on = settingsForm().values().computePaths; });
    return on;
}

void ModelCommands::showSearch()
{
    if (!mHost.projectOpen())
        return;
    // At most one search window exists; asking again brings the open one to the front with its
    // contents kept.
    if (mSearch) {
        mSearch->raise();
        mSearch->activateWindow();
        return;
    }
    SearchWindow::Hooks hooks;
    hooks.highlight = [this](int index, bool selected) {
        // Both are tested at call time: the highlighter can be set after the window opens, and
        // mSearch is still null while the SearchWindow constructor runs.
        if (mSearchHighlight && mSearch)
            mSearchHighlight(*mSearch, index, selected);
    };
    hooks.redraw = [this] { redraw(true); };
    mSearch = new SearchWindow(*mHost.database(), validSolution(), mHost.prompter(), hooks, mHost.dialogParent());
    // Closing now deletes the window, which clears mSearch, so the next showSearch() builds a new
    // one with the solution's validity at that moment.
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
    // Deleted at once, and before the form is reset, because the dialog works on that form.
    if (mSettingsDialog)
        delete mSettingsDialog.data();
    mSettings.reset();
    if (mResultViewer)
        delete mResultViewer.data();
    for (const auto &listener : mClosedListeners)
        listener();
}

void ModelCommands::registerCommands()
{
    CommandRegistry &commands = mHost.commands();
    // The target is handed over as a function, so that each run can get a freshly synchronised
    // session instead of the state at registration.
    registerSolverRunCommands(commands, [this] { return runTarget(); });
    commands.setHandler(QStringLiteral("ModelSettings"), [this](int) { showModelSettings(); });
    commands.setHandler(QStringLiteral("ModelGetSize"), [this](int) {
        if (!mHost.projectOpen())
            return;
        // The size command takes only the database and the coupling settings, so the full
        // syncSession() is not needed.
        syncCoupling();
        ModelGetSizeCommand(mHost.database(), mHost.solver().write.coupling, true, mHost.prompter());
    });
    commands.setHandler(QStringLiteral("ResultsTable"), [this](int) {
        if (mHost.projectOpen())
            ResultViewer::showModal(mResultViewer, *mHost.database(), mHost.prompter(), mHost.dialogParent());
    });
    commands.setHandler(QStringLiteral("CalibrationStatistics"), [this](int) {
        if (!mHost.projectOpen() || !validSolution())
            return;
        // A new window each time: nothing carries over from one opening to the next.
        CalibrationWindow window(*mHost.database(), mHost.prompter(), mHost.dialogParent());
        window.init();
    });
    commands.setHandler(QStringLiteral("ToolsSearch"), [this](int) { showSearch(); });
    // The database tools redraw as a run does.  Their commands stay here: the
    // repair needs the map's window, which db/ cannot reach.
    commands.setHandler(QStringLiteral("DBViewDatabase"), [this](int) {
        if (!mHost.projectOpen())
            return;
        DBViewDatabase(
            mHost.prompter(),
            [this] {
                // exec() blocks until the viewer is left, so the viewer is destroyed before this
                // callback returns.
                DbViewerWindow viewer(*mHost.database(), mHost.prompter(), mHost.dialogParent());
                viewer.exec();
            },
            [this] { redraw(false); });
    });
    commands.setHandler(QStringLiteral("DBRepair"), [this](int) {
        if (!mHost.projectOpen())
            return;
        const WorldWindow view = mHost.viewWindow();
        RepairWindow window;
        window.X1 = view.X1;
        window.X2 = view.X2;
        window.Y1 = view.Y1;
        window.Y2 = view.Y2;
        DBRepair_Click(*mHost.database(), window, mHost.prompter(), [this] { redraw(false); });
    });
}

// Needs an open project, which runTarget() checks first. It replaces the database, parameters,
// view window and coupling in the session, and leaves the solution flags and the solution's path
// and name alone.
void ModelCommands::syncSession()
{
    SolverSession &s = mHost.solver();
    s.write.database = mHost.database();
    // The run reads the model-settings dialog's values, committed or not,
    // over the Model row as it is stored now (the uniform flow, the reference
    // point, whatever another dialog stored since).
    s.params = settingsForm().parameters();
    const WorldWindow view = mHost.viewWindow();
    s.write.viewWindow.X1 = view.X1;
    s.write.viewWindow.X2 = view.X2;
    s.write.viewWindow.Y1 = view.Y1;
    s.write.viewWindow.Y2 = view.Y2;
    syncCoupling();
}

// Either function may be empty; both are tested before they are called.
void ModelCommands::setCouplingGrid(std::function<void(CouplingSettings &)> settings, std::function<void()> readLeakages)
{
    mCouplingSettings = std::move(settings);
    mCouplingLeakages = std::move(readLeakages);
}

void ModelCommands::syncCoupling()
{
    // Starting from a default object means that, with no settings function set, the session gets
    // the defaults and not the values of an earlier run.
    CouplingSettings coupling;
    if (mCouplingSettings)
        mCouplingSettings(coupling);
    mHost.solver().write.coupling = coupling;
}

void ModelCommands::readCouplingLeakages()
{
    if (mCouplingLeakages)
        mCouplingLeakages();
}

// With no project open the callback is not called at all. Otherwise it receives mMenus through the
// services, and the menus are applied once it returns.
void ModelCommands::runSolver(const std::function<void(SolverSession &, const SolverRunServices &)> &run)
{
    const SolverRunTarget target = runTarget();
    if (!target.session)
        return;
    run(*target.session, target.services);
    applyMenus();
}

// A null session in the result means that no project is open, and callers must test for it. The
// pointers are borrowed from the host and this object, so the target must not be kept beyond them.
SolverRunTarget ModelCommands::runTarget()
{
    SolverRunTarget target;
    if (!mHost.projectOpen())
        return target;
    syncSession();
    target.session = &mHost.solver();
    target.services.prompter = &mHost.prompter();
    target.services.runner = &mHost.processRunner();
    target.services.host = this;
    target.services.menus = &mMenus;
    target.services.busy = &mHost.busyBox();
    // Created at the first run and reused by later ones; the main window is its parent.
    if (!mIterations)
        mIterations = new IterationsDialog(mHost.dialogParent());
    target.services.iterations = mIterations.data();
    target.menuSwitches = [this](const MenuSwitch &s) { applyMenuSwitch(s); };
    return target;
}

// A switch changes either the check mark or the enabled state of its item, not both.
void ModelCommands::applyMenuSwitch(const MenuSwitch &s)
{
    if (s.check)
        mHost.setItemChecked(s.key, s.on);
    else
        mHost.setItemEnabled(s.key, s.on);
}

void ModelCommands::applyMenus()
{
    applySolutionMenus(mMenus, [this](const MenuSwitch &s) { applyMenuSwitch(s); });
}

// Closing the search comes before the solution is dropped, and the menus come last so that they
// show the resulting state.
void ModelCommands::invalidateSolution(bool message, bool redrawFigure)
{
    if (!mHost.projectOpen())
        return;
    // Its matches may be results about to go.
    closeSearch();
    InvalidateSolution(message, redrawFigure, mHost.solver(), mMenus, *this, mHost.prompter());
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
    if (!mHost.projectOpen())
        return;
    ModelSettingsForm &form = settingsForm();
    if (!mContinue)
        mContinue = std::make_unique<ContinueSolveForm>();
    // Built once and kept until the project closes. The solution state is passed as a function, so
    // the dialog reads the current flags, path and name whenever it asks.
    if (!mSettingsDialog) {
        mSettingsDialog = new ModelSettingsDialog(
            form, mHost.prompter(),
            [this] {
                const SolverSession &s = mHost.solver();
                return SettingsSolutionState{s.flags.validSolution, s.write.solutionPath, s.write.solutionName};
            },
            mContinue.get(), mHost.dialogParent());
        mSettingsDialog->showFirstTab();
    }
    // Needed at every opening, since settingsForm() refreshes only a dialog that already exists,
    // and only after a reload or a changed row.
    mSettingsDialog->refresh();
    // The View menu follows the Model row, however the dialog was left.
    struct LayersAfter
    {
        ModelHost &host;
        // The destructor runs on every way out below, including the early returns, and after the
        // action in the switch. An OK that leads to a regrid therefore sets up the layers once the
        // regrid is over.
        ~LayersAfter() { host.setUpLayers(); }
    } layers{mHost};
    if (mSettingsDialog->exec() != QDialog::Accepted)
        return;
    const ModelSettingsCommitResult result = mSettingsDialog->lastResult();
    if (!result.stored())
        return;
    // The flags are cleared before the action runs: with clearValidGrid and Regrid together,
    // validGrid is already false when regrid() starts.
    SolutionState &flags = mHost.solver().flags;
    if (result.clearValidContour)
        flags.validContour = false;
    if (result.clearValidPath)
        flags.validPath = false;
    if (result.clearValidGrid)
        flags.validGrid = false;
    if (result.disableSurferGridExport)
        mHost.setItemEnabled(itemKey(QStringLiteral("EXPORT"), 2), false);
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
    Database &db = openProject(mHost.database());
    if (!mContinue)
        mContinue = std::make_unique<ContinueSolveForm>();
    if (!mContinue->isLoaded())
        mContinue->load(db);
    ContinueSolveDialog dialog(*mContinue, db, &settingsForm(), mHost.prompter(), mHost.dialogParent());
    dialog.refresh();
    dialog.exec();
    // The form, not the return value of exec(), tells whether the user cancelled; in that case the
    // session is left unchanged.
    if (mContinue->cancelled())
        return false;
    mHost.solver().write.continueIterations = mContinue->iterationsText();
    // OK copied the switches into the settings; the run reads them from there.
    mHost.solver().params = settingsForm().parameters();
    return true;
}

int ModelCommands::solvePrompt()
{
    // Created on first use and shown again for later questions.
    if (!mSolvePrompt)
        mSolvePrompt = new SolvePromptDialog(mHost.dialogParent());
    return mSolvePrompt->ask();
}

void ModelCommands::clearMouseMode()
{
    mHost.endMapMode();
}

void ModelCommands::repaint()
{
    // repaint() paints immediately, where update() would wait for the event loop that a run may be
    // holding up.
    mHost.dialogParent()->repaint();
}

// The argument has no effect, so true and false do the same. Each redraw also hides the wait box.
void ModelCommands::redraw(bool redrawMessage)
{
    (void)redrawMessage;
    mHost.redrawMap();
    mHost.busyBox().PleaseWaitHide();
}

void ModelCommands::openTextViewer(const QString &path)
{
    TextViewer::showFile(path, mHost.dialogParent());
}

void ModelCommands::setNote(const QString &text)
{
    mHost.setNote(text);
}

bool ModelCommands::projectOpen() const
{
    return mHost.projectOpen();
}

} // namespace quarn
