/*
 * Runs the quarn1 solver on the open model and takes its results in, or takes in the results of a
 * run already on disk. Small functions settle the kind of run, its input files, its arguments and
 * whether it ended well, and ModelRunQuarn calls them in a fixed order: decide, delete old output,
 * write input, run, check, import. SolverSession is the shared state: its write part carries paths
 * and writer results, and its flags say what counts as current. PostRunBridge lets the import step
 * reach the menus and the window. The entry points at the end differ only in the arguments and
 * paths they set.
 */
#include "solver/run/ModelRunQuarn.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "db/Database.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "platform/ProgramFolder.h"
#include "results/import/PostRun.h"
#include "solver/input/CouplingGridCheck.h"
#include "solver/input/ModelSize.h"
#include "solver/run/InvalidateSolution.h"
#include "solver/run/ProgramStart.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolutionMenus.h"
#include "solver/run/SolverRunHost.h"

#include <QLocale>

namespace quarn {

// Picks the run kind without touching files or flags; the caller passes in the facts and carries
// out the answer. The prompt is a callback because it is called in one case only: no skip, a valid
// solution, its file present, no continue asked for, and Prompt set.
RunDecision decideRun(const RunArguments &args, bool validSolution, bool solutionFileExists,
                      const std::function<int()> &prompt)
{
    RunDecision decision;
    decision.showLogs = args.ShowLogs;
    bool fresh = false;
    if (!args.skip) {
        // Without a valid solution there is nothing to continue, import into or regrid, so this
        // outranks the requests below: ContinueSolve true with validSolution false still ends as
        // Fresh.
        if (!validSolution) {
            fresh = true;
        } else if (solutionFileExists) {
            // Asks the caller to drop the contour, path and grid flags, which belong to the
            // solution before it is solved further. It stays false when the solution file is
            // absent, even though the kind can still become Continue.
            if (args.ContinueSolve) {
                decision.clearDerivedFlags = true;
            } else if (args.Prompt) {
                switch (prompt()) {
                case SolvePromptYes:
                    fresh = true;
                    break;
                // No keeps the solution: fresh stays false, so the run goes on as Import or
                // Regrid, with the logs kept closed.
                case SolvePromptNo:
                    decision.showLogs = false;
                    break;
                case SolvePromptCancel:
                    // The kind has not been worked out at this point, so a caller must test
                    // cancelled before it reads kind.
                    decision.cancelled = true;
                    return decision;
                default:
                    break; // a dialog left some other way: not fresh
                }
            }
        }
        // A valid solution whose .SOL file is gone is continued or regridded
        // as it stands: there is nothing to ask.
    }
    // The order is the precedence: fresh beats continue, continue beats import, and a call that
    // asks for none of them regrids. With skip set, fresh cannot be true and the request flags
    // alone decide.
    if (fresh)
        decision.kind = RunKind::Fresh;
    else if (args.ContinueSolve)
        decision.kind = RunKind::Continue;
    else if (args.ImportSolution)
        decision.kind = RunKind::Import;
    else
        decision.kind = RunKind::Regrid;
    return decision;
}

// The list is in writing order, and ModelRunQuarn stops at the first write that fails. An import
// needs two inputs, the fresh-solve one and then the regrid one; the other kinds need one.
QList<int> writeTypesFor(RunKind kind)
{
    switch (kind) {
    case RunKind::Fresh:
        return {int(InputWriteType::FreshSolve)};
    case RunKind::Continue:
        return {int(InputWriteType::Continue)};
    case RunKind::Import:
        return {int(InputWriteType::FreshSolve), int(InputWriteType::Regrid)};
    case RunKind::Regrid:
        break;
    }
    return {int(InputWriteType::Regrid)};
}

// The equation estimate comes first and the input name second. A Fresh run of base name site with
// an estimate of 250 gives the argument form of 250 and then site; an Import with the same values
// gives REGRID.DAT as the second argument, since it runs on the regrid input.
QStringList solverArguments(RunKind kind, qint64 estimate, const QString &baseName)
{
    const bool regrid = kind == RunKind::Regrid || kind == RunKind::Import;
    return {programArgument(estimate), regrid ? QStringLiteral("REGRID.DAT") : baseName};
}

// Returns the first cause that applies, so the order matters: a program that never started has no
// meaningful exit code, and a missing extract is only worth naming once the program itself ended
// normally. The two file tests count only if the caller deleted both files before the run, as
// ModelRunQuarn does.
SolverEndCheck checkSolverEnd(const ProcessResult &result, bool opsPresent, bool extractPresent,
                              const QString &extractName, int timeoutMs)
{
    // The solver's own report comes first: it ends with a non-zero status
    // after writing QUARN.OPS.
    if (opsPresent)
        return {SolverEnd::FatalError, QString()};
    // Named as it is installed here (quarn1), as its missing-program box does.
    const QString solver = programExecutableName(QStringLiteral("QUARN1.EXE"));
    if (!result.started)
        return {SolverEnd::Failed, solver + QStringLiteral(" could not be started")};
    // The limit is shown in seconds with fractions kept: 90000 ms reads as 90 and 1500 ms as 1.5.
    if (result.timedOut)
        return {SolverEnd::Failed, solver + QStringLiteral(" did not end within %1 seconds and was stopped")
                                                .arg(QLocale::c().toString(timeoutMs / 1000.0))};
    if (result.crashed)
        return {SolverEnd::Failed, solver + QStringLiteral(" ended abnormally")};
    if (result.exitCode != 0)
        return {SolverEnd::Failed, solver + QStringLiteral(" ended with exit status %1").arg(result.exitCode)};
    if (!extractPresent)
        return {SolverEnd::Failed, solver + QStringLiteral(" ended without writing %1").arg(extractName)};
    return {SolverEnd::Finished, QString()};
}

QString fatalErrorTitle() { return QStringLiteral("Fatal execution error"); }

QString solverFailureText(const QString &description)
{
    return description + QLatin1Char('\r') + programExecutable(QStringLiteral("QUARN1.EXE"));
}

void showSolverFailure(Prompter &prompter, const QString &description)
{
    prompter.message(solverFailureText(description), MsgButtons::Ok, MsgIcon::Exclamation,
                     QStringLiteral("Solver Failed"));
}

// Each line ends in a carriage return, the line break used in these boxes. An empty list leaves
// the heading alone.
QString fatalErrorText(const QStringList &opsLines)
{
    QString text = QStringLiteral("QUARN Encountered a fatal error: \r\r");
    for (const QString &line : opsLines)
        text += line + QLatin1Char('\r');
    return text;
}

namespace {

// The post-run step's view of the main window: menus into the record, the
// rest to the window, dropping the solution through InvalidateSolution.
class PostRunBridge : public PostRunHost
{
public:
    // Keeps references to the session and the services, so both must outlive the bridge; the
    // callers build it as a local just before the import call. Passing readLeakages false turns
    // readCouplingLeakages into a no-op even when a grid is loaded.
    PostRunBridge(SolverSession &session, const SolverRunServices &services, bool readLeakages = true)
        : mSession(session), mServices(services), mReadLeakages(readLeakages)
    {
    }

    void enableResultMenus() override
    {
        mServices.menus->setEnabled(SolutionMenuKeys::resultsTable(), true);
        mServices.menus->setEnabled(SolutionMenuKeys::modelRunFiles(), true);
        mServices.menus->setEnabled(SolutionMenuKeys::calibrationStats(), true);
    }
    void setResultLayers(bool computeContours, bool computePaths) override
    {
        SolutionMenus &menus = *mServices.menus;
        if (computeContours) {
            menus.setEnabled(SolutionMenuKeys::contours(), true);
            menus.setChecked(SolutionMenuKeys::contours(), true);
        } else {
            menus.setEnabled(SolutionMenuKeys::contours(), false);
        }
        menus.setEnabled(SolutionMenuKeys::pathlines(), computePaths);
        // Test points do not depend on contours or paths, so this entry follows the project's
        // table, counted anew at each call.
        menus.setEnabled(SolutionMenuKeys::testPoints(), hasTestPoints());
    }
    void enableSolverIntegrityCheck() override
    {
        mServices.menus->setEnabled(SolutionMenuKeys::integrityCheck(), true);
    }
    void enableStreamLinkages() override { mServices.menus->setEnabled(SolutionMenuKeys::streamLinkages(), true); }
    void readCouplingLeakages() override
    {
        // The MODFLOW coupling grid's leakages: only a loaded grid has any.
        if (mReadLeakages && mSession.write.coupling.GridPresent)
            mServices.host->readCouplingLeakages();
    }
    void redraw(bool redrawMessage) override { mServices.host->redraw(redrawMessage); }
    void enableContinueSolve() override { mServices.menus->setEnabled(SolutionMenuKeys::continueSolve(), true); }
    void openTextViewer(const QString &path) override { mServices.host->openTextViewer(path); }
    void invalidateSolution(bool message, bool redrawFigure) override
    {
        InvalidateSolution(message, redrawFigure, mSession, *mServices.menus, *mServices.host, *mServices.prompter);
    }

private:
    bool hasTestPoints() const
    {
        return openProject(mSession.write.database).scalar(QStringLiteral("SELECT COUNT(*) FROM TestPoints")).toLongLong() > 0;
    }

    SolverSession &mSession;
    const SolverRunServices &mServices;
    bool mReadLeakages = true;
};

// Gives a number as text with up to 15 significant digits and a decimal point whatever the user's
// locale, so 0.25 becomes 0.25 and never 0,25.
QString boxText(double value) { return QLocale::c().toString(value, 'g', 15); }

// Copies the settings as they are at the time of the call, so it has to run after anything that
// changes them. ModelRunQuarn calls it after the solver has ended, when ShowLogs already holds the
// answer to the prompt. Of the arguments only RedrawMsg and ShowLogs are read.
PostRunRequest postRunRequest(const SolverSession &session, const RunArguments &args)
{
    const ModelParameters &p = session.params;
    PostRunRequest request;
    request.database = session.write.database;
    request.solutionFolder = session.write.solutionPath;
    request.solutionName = session.write.solutionName;
    request.toWorld = ModelFrame{p.basemapConvert(), MapPoint{session.write.originX, session.write.originY}};
    request.settings.contourType = p.contourTypeIndex();
    request.settings.contourMinimum = boxText(p.CONTOURMinimum);
    request.settings.contourInterval = boxText(p.CONTOURInterval);
    request.settings.contourMaximum = boxText(p.CONTOURMaximum);
    request.settings.computeContours = p.computeContours();
    request.settings.computePaths = p.computePaths();
    request.settings.viewMessageLog = p.ViewMessageLog != 0;
    request.settings.viewErrorLog = p.ViewErrorLog != 0;
    request.settings.messageLog = session.write.messageLog;
    request.settings.errorLog = session.write.errorLog;
    request.redrawMessage = args.RedrawMsg;
    request.showLogs = args.ShowLogs;
    return request;
}

// Replaces the whole state and not just chosen flags, so the alternative mark set by
// ModelRunModAEM goes too, and a member added later is covered without a change here.
void clearAllFlags(SolutionState &flags) { flags = SolutionState(); }

// A failure the writer has not reported yet.
struct RunFailure
{
    QuarnError error;
    // True when the user has already had a box for this failure; the catch in ModelRunQuarn then
    // skips its own, so that one failure is not reported twice.
    bool shown = false;
};

} // namespace

// Checks where the run works and writes the trailing slash back into the session, so C:/runs
// becomes C:/runs/ and file names can be appended directly. An empty folder is refused and never
// given a slash, which would point the run's deletions and writes at the root.
RunPlace runPlace(SolverSession &session)
{
    QString &path = session.write.solutionPath;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    if (path.isEmpty())
        throw QuarnError(76, QStringLiteral("Path not found"));
    if (!isValidRunBaseName(session.write.solutionName))
        throw QuarnError(52, QStringLiteral("Bad file name or number"));
    return RunPlace{path, session.write.solutionName};
}

SolverWriteServices writeServicesFor(const SolverRunServices &services)
{
    SolverWriteServices writeServices;
    writeServices.prompter = services.prompter;
    writeServices.iterations = services.iterations;
    writeServices.busy = services.busy;
    return writeServices;
}

// The count is returned for the solver's command line and also kept in the session. It is taken
// from the project database and the coupling grid, not from the input files just written.
qint64 estimateEquations(SolverSession &session, Prompter &prompter)
{
    const qint64 estimate =
        ModelGetSize(openProject(session.write.database), session.write.coupling, false, prompter);
    session.EstimatedEquationCount = estimate;
    return estimate;
}

void reportFatalError(SolverSession &session, Prompter &prompter)
{
    const QString folder = session.write.solutionPath;
    // The lines must be read before the file is removed below. The removal keeps this report from
    // being taken for that of another run.
    const QStringList lines = readTextLines(findRunFile(folder, QStringLiteral("QUARN.OPS")));
    prompter.message(fatalErrorText(lines), MsgButtons::Ok, MsgIcon::Critical, fatalErrorTitle());
    clearAllFlags(session.flags);
    removeRunFile(folder, QStringLiteral("QUARN.OPS"));
}

// busyShown is an output for the caller's catch: if starting or waiting throws, the hide below is
// skipped, and the flag tells the catch that the box is still up. It is false again on a normal
// return, so the box is not hidden twice.
ProcessResult runSolverProgram(const SolverSession &session, const SolverRunServices &services,
                               const QStringList &arguments, bool &busyShown)
{
    ProgramCall call;
    call.programName = QStringLiteral("QUARN1.EXE");
    call.namedAsInstalled = true;
    call.arguments = arguments;
    call.workingFolder = session.write.solutionPath;
    call.timeoutMs = session.solverTimeoutMs;
    if (services.busy) {
        services.busy->PleaseWaitShow(QStringLiteral("Running Solver..."), 2520);
        busyShown = true;
    }
    services.host->repaint();
    const ProcessResult result = startProgramAndWait(*services.runner, *services.prompter, call);
    if (services.busy)
        services.busy->PleaseWaitHide();
    busyShown = false;
    services.host->repaint();
    return result;
}

// Outcomes leave in two ways. Cancels, a refused coupling grid, a fatal solver report and a failed
// import return directly; other failures are thrown to the catch at the end, which drops the
// solution. args is changed: ShowLogs takes the decision's value.
RunOutcome ModelRunQuarn(RunArguments &args, SolverSession &session, const SolverRunServices &services)
{
    Prompter &prompter = *services.prompter;
    SolverRunHost &host = *services.host;
    SolutionMenus &menus = *services.menus;
    bool busyShown = false;
    // A run that fails after naming its contours takes the name down again:
    // there are no contours to name.
    bool noteShown = false;
    try {
        if (args.ContinueSolve && !host.continueSolveDialog())
            return RunOutcome::Cancelled;

        const auto [folder, base] = runPlace(session);

        // The solution file must be looked for here, before a fresh run deletes it further down.
        const RunDecision decision =
            decideRun(args, session.flags.validSolution, runFileExists(folder, base + QStringLiteral(".SOL")),
                      [&host] { return host.solvePrompt(); });
        if (decision.cancelled)
            return RunOutcome::Cancelled;
        // A continue solves exactly the grid on the map, the grid of the saved
        // solution it loads; one that may not is refused before anything of
        // the solution changes: nothing is deleted, written or run.
        if (decision.kind == RunKind::Continue) {
            try {
                checkContinueCouplingGrid(session.write, session.params);
            } catch (const CouplingGridRefusal &refusal) {
                showCouplingGridRefusal(prompter, refusal);
                // Returns instead of throwing, because the outer catch would invalidate the
                // solution that this refusal is meant to leave alone.
                return RunOutcome::Failed;
            }
        }
        args.ShowLogs = decision.showLogs;
        if (decision.clearDerivedFlags) {
            session.flags.validContour = false;
            session.flags.validPath = false;
            session.flags.validGrid = false;
        }

        // Off while the tables and run files are being replaced; the import turns them on again
        // through PostRunBridge::enableResultMenus. The cancel exits lie above this point, so a
        // cancelled run leaves the menus as they were.
        menus.setEnabled(SolutionMenuKeys::resultsTable(), false);
        menus.setEnabled(SolutionMenuKeys::modelRunFiles(), false);
        host.clearMouseMode();

        if (decision.kind == RunKind::Fresh) {
            for (const QString &name : {base + QStringLiteral(".DAT"), base + QStringLiteral(".SOL"),
                                        QStringLiteral("ERROR.LOG"), QStringLiteral("MESSAGE.LOG")})
                removeRunFile(folder, name);
            clearAllFlags(session.flags);
        }
        // What the solver writes afresh: a file left from an earlier run must
        // never be taken for this run's output.
        for (const QString &name : {base + QStringLiteral(".XTR"), QStringLiteral("QUARN1.INI"),
                                    QStringLiteral("QUARN.OPS")})
            removeRunFile(folder, name);

        const SolverWriteServices writeServices = writeServicesFor(services);
        // The writer works on its own copies of these two flags. They are copied in after a fresh
        // run has reset the originals, and copied back only when every input file has been
        // written.
        session.write.validGrid = session.flags.validGrid;
        session.write.validPath = session.flags.validPath;
        // Cleared so that a note left by an earlier run is not shown for this one.
        session.write.statusNote.clear();
        for (const int type : writeTypesFor(decision.kind)) {
            if (!ModelWriteInputFile(type, false, false, session.params, session.write, writeServices))
                throw RunFailure{QuarnError(QStringLiteral("The command file was not written")), true};
        }
        // The status bar names the contour type once a grid is asked for.
        if (!session.write.statusNote.isEmpty()) {
            host.setNote(session.write.statusNote);
            noteShown = true;
        }
        session.flags.validGrid = session.write.validGrid;
        session.flags.validPath = session.write.validPath;
        if (decision.kind == RunKind::Import)
            session.flags.validContour = false;

        const qint64 estimate = estimateEquations(session, prompter);
        const ProcessResult result =
            runSolverProgram(session, services, solverArguments(decision.kind, estimate, base), busyShown);

        const QString extractName = base + QStringLiteral(".xtr");
        const SolverEndCheck end =
            checkSolverEnd(result, runFileExists(folder, QStringLiteral("QUARN.OPS")),
                           runFileExists(folder, extractName), extractName, session.solverTimeoutMs);
        // The report function has already shown its box and reset the flags, so this returns
        // directly and does not pass through the catch, which would add the general failure steps.
        if (end.end == SolverEnd::FatalError) {
            reportFatalError(session, prompter);
            if (noteShown)
                host.setNote(QString());
            return RunOutcome::FatalError;
        }
        if (end.end == SolverEnd::Failed) {
            // The solver failed for a cause it names: its own box, not the
            // box of a failure nobody foresaw; the failure path follows.
            showSolverFailure(prompter, end.description);
            throw RunFailure{QuarnError(end.description), true};
        }

        PostRunBridge bridge(session, services);
        const bool processed = ModelProcessSolverResults(postRunRequest(session, args), session.flags, bridge,
                                                         *services.runner, prompter, services.busy);
        // Both tests are needed: when the import fails but a valid solution still stands, its
        // flags and menus are left alone, though the outcome is still Failed.
        if (!processed && !session.flags.validSolution) {
            // The results did not load: nothing of this run counts as current
            // (the writer and the contouring set their flags before the import).
            clearAllFlags(session.flags);
            solutionMenusOff(session, menus, host);
            if (noteShown)
                host.setNote(QString());
        }
        return processed ? RunOutcome::Solved : RunOutcome::Failed;
    } catch (...) {
        // The busy box goes first, so that it is not still up when an error box asks for an
        // answer.
        if (busyShown && services.busy)
            services.busy->PleaseWaitHide();
        bool shown = false;
        QuarnError error(QString{});
        try {
            // Throws the same exception again to sort it by type: a RunFailure brings its shown
            // mark along, and anything else is turned into a QuarnError and still has to be
            // reported.
            throw;
        } catch (const RunFailure &failure) {
            shown = failure.shown;
            error = failure.error;
        } catch (...) {
            error = failureFrom(std::current_exception());
        }
        if (!shown)
            ShowUnhandledError(prompter, QStringLiteral("ModelRunQuarn"), FailureForm::Long, error);
        InvalidateSolution(false, true, session, menus, host, prompter);
        if (noteShown)
            host.setNote(QString());
        // The writer may have marked the grid and paths before the run failed;
        // nothing of a failed run may count as current.
        clearAllFlags(session.flags);
        return RunOutcome::Failed;
    }
}

// The import half of ModelRunQuarn on its own: no input is written and no solver is started. A log
// name left empty in the options keeps the session's name. There is no catch here, so an exception
// goes on to the caller.
RunOutcome processRunResults(SolverSession &session, const SolverRunServices &services, const PostRunOptions &options)
{
    RunArguments args;
    args.RedrawMsg = options.RedrawMsg;
    args.ShowLogs = options.ShowLogs;
    PostRunRequest request = postRunRequest(session, args);
    if (!options.messageLog.isEmpty())
        request.settings.messageLog = options.messageLog;
    if (!options.errorLog.isEmpty())
        request.settings.errorLog = options.errorLog;
    PostRunBridge bridge(session, services, options.readCouplingLeakages);
    const bool processed = ModelProcessSolverResults(request, session.flags, bridge, *services.runner,
                                                     *services.prompter, services.busy);
    if (!processed && !session.flags.validSolution) {
        // Nothing of the run counts as current when its results did not load.
        clearAllFlags(session.flags);
        solutionMenusOff(session, *services.menus, *services.host);
    }
    return processed ? RunOutcome::Solved : RunOutcome::Failed;
}

// Points the session at its run folder and base name before solving, and they stay set afterwards.
// ToolbarRun passes the same arguments but solves wherever the session already points.
RunOutcome ModelSolve(SolverSession &session, const SolverRunServices &services)
{
    session.write.solutionPath = session.runFolder;
    session.write.solutionName = session.runBaseName;
    RunArguments args{false, false, true, true, true, false};
    return ModelRunQuarn(args, session, services);
}

RunOutcome ToolbarRun(SolverSession &session, const SolverRunServices &services)
{
    RunArguments args{false, false, true, true, true, false};
    return ModelRunQuarn(args, session, services);
}

RunOutcome ModelContinueSolve(SolverSession &session, const SolverRunServices &services)
{
    // The values are matched to the members of RunArguments by position, so reordering that struct
    // would silently change what the three entry points ask for. This list differs from the other
    // two in its second value only.
    RunArguments args{false, true, true, true, true, false};
    return ModelRunQuarn(args, session, services);
}

} // namespace quarn
