/*
 * Carries out one solver run: it settles the mode, clears old files, writes the command file,
 * starts the program, judges how it ended and processes the results. The session carries the state
 * between these steps; its validity flags are lent to the command file writer and taken back
 * afterwards. Cancelled runs return directly, while exceptions meet in one handler that reports
 * them and invalidates the solution.
 */
#include "modflow/legacy_run/ModelRunMODFLOWQuarn.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "modflow/legacy_run/LegacyCommandFile.h"
#include "solver/input/CouplingGridCheck.h"
#include "solver/input/ModelSize.h"
#include "solver/run/InvalidateSolution.h"
#include "solver/run/ProgramStart.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolutionMenus.h"
#include "solver/run/SolverRunHost.h"

namespace quarn {

namespace {

// Finding this file after the run counts towards a fatal end, which is why an old one is removed
// before the start.
const QString kFatalReport = QStringLiteral("QUARN.OPS");

} // namespace

// The prompter, host and menus are used without a test and must be set; the busy box may be null.
// ShowLogs goes both ways: it feeds the decision and receives its answer.
RunOutcome ModelRunMODFLOWQuarn(bool skip, bool ContinueSolve, bool Prompt, bool RedrawMsg, bool &ShowLogs,
    SolverSession &session, const SolverRunServices &services)
{
    Prompter &prompter = *services.prompter;
    SolverRunHost &host = *services.host;
    bool busyShown = false;
    try {
        if (ContinueSolve && !host.continueSolveDialog())
            return RunOutcome::Cancelled;
        const auto [folder, base] = runPlace(session);

        RunArguments args;
        args.skip = skip;
        args.ContinueSolve = ContinueSolve;
        args.Prompt = Prompt;
        args.RedrawMsg = RedrawMsg;
        args.ShowLogs = ShowLogs;
        // The solve prompt is passed as a function, so decideRun settles whether the user is asked
        // at all.
        const RunDecision decision = decideRun(args, session.flags.validSolution,
            runFileExists(folder, base + QStringLiteral(".SOL")), [&host] { return host.solvePrompt(); });
        if (decision.cancelled)
            return RunOutcome::Cancelled;
        // Set only after the cancel test, so a cancelled decision leaves the caller's value alone.
        ShowLogs = decision.showLogs;
        // A continued solve keeps the contour, pathline and grid flags.
        const LegacyRunMode mode = decision.kind == RunKind::Fresh ? LegacyRunMode::FreshSolve
            : ContinueSolve                                        ? LegacyRunMode::ContinuedSolve
                                                                   : LegacyRunMode::Regrid;

        services.menus->setEnabled(SolutionMenuKeys::resultsTable(), false);
        services.menus->setEnabled(SolutionMenuKeys::modelRunFiles(), false);
        host.clearMouseMode();

        // A Fresh decision wins even when ContinueSolve was asked for. The other modes keep the
        // .SOL file and the flags, because their command file loads the saved solution.
        if (mode == LegacyRunMode::FreshSolve) {
            for (const QString &name : { base + QStringLiteral(".DAT"), base + QStringLiteral(".SOL"),
                     QStringLiteral("ERROR.LOG"), QStringLiteral("MESSAGE.LOG") })
                removeRunFile(folder, name);
            session.flags = SolutionState();
        }
        // Removed in every mode, so that an extract or fatal report found after the run was not
        // left by an earlier one.
        for (const QString &name : { base + QStringLiteral(".XTR"), QStringLiteral("GRID__.DAT"),
                 QStringLiteral("GRID__.XTR"), QStringLiteral("QUARN1.INI"), kFatalReport })
            removeRunFile(folder, name);

        const SolverWriteServices writeServices = writeServicesFor(services);
        // Copied after the reset above, so a fresh solve hands the writer default flags and the
        // other modes hand over their current ones.
        session.write.validGrid = session.flags.validGrid;
        session.write.validPath = session.flags.validPath;
        LegacyCommandFileInput input;
        input.mode = mode;
        input.skipRegrid = skip;
        // A stop counts as a cancel: no message is shown and the solution is not invalidated.
        if (writeLegacyCommandFile(input, session.params, session.write, writeServices) == LegacyWrite::Stopped)
            return RunOutcome::Cancelled;
        session.flags.validGrid = session.write.validGrid;
        session.flags.validPath = session.write.validPath;

        const qint64 estimate = estimateEquations(session, prompter);
        // The second argument names the command file: the base name without extension for a fresh
        // solve, REGRID.DAT in full otherwise. busyShown is passed along so that the handler below
        // knows whether a busy box is up.
        const ProcessResult result = runSolverProgram(session, services,
            { programArgument(estimate), mode == LegacyRunMode::FreshSolve ? base : QStringLiteral("REGRID.DAT") },
            busyShown);

        const QString extract = base + QStringLiteral(".xtr");
        const SolverEndCheck end = checkSolverEnd(result, runFileExists(folder, kFatalReport),
            runFileExists(folder, extract), extract, session.solverTimeoutMs);
        // A fatal end returns instead of throwing, so the handler below does not run and the
        // reporting is left to reportFatalError.
        if (end.end == SolverEnd::FatalError) {
            reportFatalError(session, prompter);
            return RunOutcome::FatalError;
        }
        // Thrown so that a failed program takes the same route as other errors: busy box down,
        // message, solution invalidated.
        if (end.end == SolverEnd::Failed)
            throw SolverFailure { end.description };

        PostRunOptions options;
        options.RedrawMsg = RedrawMsg;
        options.ShowLogs = ShowLogs;
        options.readCouplingLeakages = false;
        options.messageLog = QStringLiteral("MESSAGE.LOG");
        options.errorLog = QStringLiteral("ERROR.LOG");
        const RunOutcome outcome = processRunResults(session, services, options);
        // Reached only when the results were processed without an exception; after a failure
        // REGRID.DAT and REGRID.LOG are not removed here.
        if (mode == LegacyRunMode::Regrid)
            removeRunFile(folder, QStringLiteral("REGRID.DAT"));
        if (mode != LegacyRunMode::FreshSolve)
            removeRunFile(folder, QStringLiteral("REGRID.LOG"));
        return outcome;
    } catch (...) {
        // Taken down before any message box appears.
        if (busyShown && services.busy)
            services.busy->PleaseWaitHide();
        // The exception is thrown again inside the handler to sort it by type. The two known types
        // get their own message; the last branch takes whatever remains.
        try {
            throw;
        } catch (const CouplingGridRefusal &refusal) {
            // A grid file of the user's choosing, not a fault of the program.
            showCouplingGridRefusal(prompter, refusal);
        } catch (const SolverFailure &failure) {
            showSolverFailure(prompter, failure.description);
        } catch (...) {
            ShowUnhandledError(prompter, QStringLiteral("ModelRunQuarn"), FailureForm::Long,
                failureFrom(std::current_exception()));
        }
        // Runs after each of the three messages, so even a refused coupling grid leaves the
        // session with reset flags.
        InvalidateSolution(false, true, session, *services.menus, host, prompter);
        session.flags = SolutionState();
        return RunOutcome::Failed;
    }
}

} // namespace quarn
