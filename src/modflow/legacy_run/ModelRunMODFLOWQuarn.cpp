#include "modflow/legacy_run/ModelRunMODFLOWQuarn.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "modflow/legacy_run/LegacyCommandFile.h"
#include "solver/input/ModelSize.h"
#include "solver/run/InvalidateSolution.h"
#include "solver/run/ProgramStart.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolutionMenus.h"
#include "solver/run/SolverRunHost.h"

namespace quarn {

namespace {

const QString kFatalReport = QStringLiteral("QUARN.OPS");

} // namespace

RunOutcome ModelRunMODFLOWQuarn(bool skip, bool ContinueSolve, bool Prompt, bool RedrawMsg, bool &ShowLogs,
    SolverSession &session, const SolverRunServices &services)
{
    Prompter &prompter = *services.prompter;
    SolverRunHost &host = *services.host;
    bool busyShown = false;
    try {
        if (ContinueSolve && !host.continueSolveDialog())
            return RunOutcome::Cancelled;
        if (!session.write.solutionPath.isEmpty() && !session.write.solutionPath.endsWith(QLatin1Char('/')))
            session.write.solutionPath += QLatin1Char('/');
        const QString folder = session.write.solutionPath;
        const QString base = session.write.solutionName;
        if (folder.isEmpty())
            throw QuarnError(76, QStringLiteral("Path not found"));
        if (!isValidRunBaseName(base))
            throw QuarnError(52, QStringLiteral("Bad file name or number"));

        RunArguments args;
        args.skip = skip;
        args.ContinueSolve = ContinueSolve;
        args.Prompt = Prompt;
        args.RedrawMsg = RedrawMsg;
        args.ShowLogs = ShowLogs;
        const RunDecision decision = decideRun(args, session.flags.validSolution,
            runFileExists(folder, base + QStringLiteral(".SOL")), [&host] { return host.solvePrompt(); });
        if (decision.cancelled)
            return RunOutcome::Cancelled;
        ShowLogs = decision.showLogs;
        // A continued solve keeps the contour, pathline and grid flags.
        const LegacyRunMode mode = decision.kind == RunKind::Fresh ? LegacyRunMode::FreshSolve
            : ContinueSolve                                        ? LegacyRunMode::ContinuedSolve
                                                                   : LegacyRunMode::Regrid;

        services.menus->setEnabled(SolutionMenuKeys::resultsTable(), false);
        services.menus->setEnabled(SolutionMenuKeys::modelRunFiles(), false);
        host.clearMouseMode();

        if (mode == LegacyRunMode::FreshSolve) {
            for (const QString &name : { base + QStringLiteral(".DAT"), base + QStringLiteral(".SOL"),
                     QStringLiteral("ERROR.LOG"), QStringLiteral("MESSAGE.LOG") })
                removeRunFile(folder, name);
            session.flags = SolutionState();
        }
        for (const QString &name : { base + QStringLiteral(".XTR"), QStringLiteral("GRID__.DAT"),
                 QStringLiteral("GRID__.XTR"), QStringLiteral("QUARN1.INI"), kFatalReport })
            removeRunFile(folder, name);

        SolverWriteServices writeServices;
        writeServices.prompter = &prompter;
        writeServices.iterations = services.iterations;
        writeServices.busy = services.busy;
        session.write.validGrid = session.flags.validGrid;
        session.write.validPath = session.flags.validPath;
        LegacyCommandFileInput input;
        input.mode = mode;
        input.skipRegrid = skip;
        if (writeLegacyCommandFile(input, session.params, session.write, writeServices) == LegacyWrite::Stopped)
            return RunOutcome::Cancelled;
        session.flags.validGrid = session.write.validGrid;
        session.flags.validPath = session.write.validPath;

        const qint64 estimate
            = ModelGetSize(openProject(session.write.database), session.write.coupling, false, prompter);
        session.EstimatedEquationCount = estimate;
        ProgramCall call;
        call.programName = QStringLiteral("QUARN1.EXE");
        call.arguments = { programArgument(estimate),
            mode == LegacyRunMode::FreshSolve ? base : QStringLiteral("REGRID.DAT") };
        call.workingFolder = folder;
        call.timeoutMs = session.solverTimeoutMs;
        if (services.busy) {
            services.busy->PleaseWaitShow(QStringLiteral("Running Solver..."), 2520);
            busyShown = true;
        }
        host.repaint();
        const ProcessResult result = startProgramAndWait(*services.runner, prompter, call);
        if (services.busy)
            services.busy->PleaseWaitHide();
        busyShown = false;
        host.repaint();

        const QString extract = base + QStringLiteral(".xtr");
        const SolverEndCheck end = checkSolverEnd(result, runFileExists(folder, kFatalReport),
            runFileExists(folder, extract), extract, session.solverTimeoutMs);
        if (end.end == SolverEnd::FatalError) {
            const QStringList lines = readTextLines(findRunFile(folder, kFatalReport));
            prompter.message(fatalErrorText(lines), MsgButtons::Ok, MsgIcon::Critical, fatalErrorTitle());
            session.flags = SolutionState();
            removeRunFile(folder, kFatalReport);
            return RunOutcome::FatalError;
        }
        if (end.end == SolverEnd::Failed)
            throw QuarnError(end.description);

        PostRunOptions options;
        options.RedrawMsg = RedrawMsg;
        options.ShowLogs = ShowLogs;
        options.readCouplingLeakages = false;
        options.messageLog = QStringLiteral("MESSAGE.LOG");
        options.errorLog = QStringLiteral("ERROR.LOG");
        const RunOutcome outcome = processRunResults(session, services, options);
        if (mode == LegacyRunMode::Regrid)
            removeRunFile(folder, QStringLiteral("REGRID.DAT"));
        if (mode != LegacyRunMode::FreshSolve)
            removeRunFile(folder, QStringLiteral("REGRID.LOG"));
        return outcome;
    } catch (...) {
        if (busyShown && services.busy)
            services.busy->PleaseWaitHide();
        ShowUnhandledError(prompter, QStringLiteral("ModelRunQuarn"), FailureForm::Long,
            failureFrom(std::current_exception()));
        InvalidateSolution(false, true, session, *services.menus, host, prompter);
        session.flags = SolutionState();
        return RunOutcome::Failed;
    }
}

} // namespace quarn
