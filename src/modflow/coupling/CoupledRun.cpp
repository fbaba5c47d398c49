#include "modflow/coupling/CoupledRun.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "platform/ProgramFolder.h"
#include "solver/input/ModelSize.h"
#include "solver/run/InvalidateSolution.h"
#include "solver/run/ModelRunQuarn.h"
#include "solver/run/ProgramStart.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverRunHost.h"

#include <QFile>

#include <filesystem>
#include <optional>

namespace quarn {

namespace {

const QString kFatalReport = QStringLiteral("QUARN.OPS");

// A failure already shown to the user.
struct Shown
{
};

// A pass of the MODFLOW script that failed: its exit, or a file it did not
// write anew.
struct ScriptFailure
{
    QString description;
};

class Busy
{
public:
    explicit Busy(BusyBox *box)
        : mBox(box)
    {
    }
    ~Busy() { hide(); }
    void show(const QString &text)
    {
        if (mBox) {
            mBox->PleaseWaitShow(text, 2520);
            mShown = true;
        }
    }
    void hide()
    {
        if (mBox && mShown)
            mBox->PleaseWaitHide();
        mShown = false;
    }

private:
    BusyBox *mBox;
    bool mShown = false;
};

// The programs are looked for before they start (noexecutableFile); a
// missing one then fails to start.  With an output feed, the run is shown in
// it after a heading line, below the runs before it.
ProcessResult runProgram(const SolverRunServices &services, const ProgramCall &call, Busy &busy, const QString &text,
    ProcessOutputFeed *output = nullptr, const QString &heading = QString())
{
    ProcessRequest request = programRequest(call);
    if (output) {
        output->begin(request, true);
        output->note(QStringLiteral("== ") + heading + QStringLiteral(" =="));
        request.onOutput = output->sink();
    }
    busy.show(text);
    services.host->repaint();
    const ProcessResult result = services.runner->runAndWait(request);
    busy.hide();
    services.host->repaint();
    if (output)
        output->finish(result);
    return result;
}

// When a file was last written, to the nanosecond; none for a missing file.
std::optional<std::filesystem::file_time_type> writtenAt(const QString &path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(QFile::encodeName(path).toStdString(), error);
    if (error)
        return std::nullopt;
    return time;
}

} // namespace

QString coupledSolutionTitle()
{
    return QStringLiteral("Conjunctive QUARN MODFLOW Solution");
}

QString coupledSolutionText()
{
    return QStringLiteral("Start iterations between QUARN and MODFLOW.\rMake sure that the correct solution parameters\r"
                          "are set on both the 'Model>Settings>Solver tab' and the\r"
                          "'Grid>Leakage to MODFLOW>Solution Settings' dialog.");
}

QString coupledHeadsName(const SolverSession &session)
{
    const QString base = session.write.baseName.isEmpty() ? session.write.solutionName : session.write.baseName;
    return base + QStringLiteral(".fmt");
}

QString coupledLeakageName(const SolverSession &session)
{
    const QString base = session.write.baseName.isEmpty() ? session.write.solutionName : session.write.baseName;
    return base + QStringLiteral(".vlk");
}

QString coupledRunFailedTitle()
{
    return QStringLiteral("MODFLOW Run Failed");
}

RunOutcome ConjunctiveQuarnModflow(
    double niter, SolverSession &session, const SolverRunServices &services, ProcessOutputFeed *output)
{
    Prompter &prompter = *services.prompter;
    Busy busy(services.busy);
    const QString script = programExecutableName(QStringLiteral("MFLAUNCH.BAT"));
    try {
        const qint32 passes = cLng(niter);
        if (passes >= 1) {
            // The programs the passes start, before anything is written or
            // run: each missing one is named with the folder looked in, and
            // the run does not start (a pass could not finish without it).
            bool present = true;
            for (const QString &program : { QStringLiteral("QUARN1.EXE"), QStringLiteral("MFLAUNCH.BAT") })
                present = noexecutableFile(prompter, program) && present;
            if (!present)
                return RunOutcome::Failed;

            const auto [folder, base] = runPlace(session);
            // The first pass solves afresh: nothing of an earlier solution
            // (its contours, traces, grid) stays current.
            session.flags = SolutionState();
            const SolverWriteServices writeServices = writeServicesFor(services);
            // What the MODFLOW side hands back for the next pass (and, after
            // the last, for the leakages read back): the heads of its layer,
            // and with a grid whose leakage quarn1 does not solve, the
            // leakage itself.
            QStringList handedBack { coupledHeadsName(session) };
            if (session.write.coupling.GridPresent && !session.write.coupling.IncludeLeakage)
                handedBack << coupledLeakageName(session);
            for (qint32 pass = 1; pass <= passes; ++pass) {
                const bool last = pass == passes;
                for (const QString &name :
                    { base + QStringLiteral(".XTR"), QStringLiteral("QUARN1.INI"), kFatalReport })
                    removeRunFile(folder, name);
                session.write.validGrid = session.flags.validGrid;
                session.write.validPath = session.flags.validPath;
                if (!ModelWriteInputFile(pass == 1 ? 1 : 2, !last, false, session.params, session.write, writeServices))
                    throw Shown {};
                session.flags.validGrid = session.write.validGrid;
                session.flags.validPath = session.write.validPath;

                const qint64 estimate = estimateEquations(session, prompter);
                ProgramCall solver;
                solver.programName = QStringLiteral("QUARN1.EXE");
                solver.arguments = { programArgument(estimate), base };
                solver.workingFolder = folder;
                solver.timeoutMs = session.solverTimeoutMs;
                const ProcessResult result = runProgram(services, solver, busy,
                    QStringLiteral("Running QUARN, iteration ") + strNumber(double(pass)));
                const QString extract = base + QStringLiteral(".xtr");
                const SolverEndCheck end = checkSolverEnd(result, runFileExists(folder, kFatalReport),
                    !last || runFileExists(folder, extract), extract, session.solverTimeoutMs);
                if (end.end == SolverEnd::FatalError) {
                    reportFatalError(session, prompter);
                    return RunOutcome::FatalError;
                }
                if (end.end == SolverEnd::Failed)
                    throw SolverFailure { end.description };

                ProgramCall modflow;
                modflow.programName = QStringLiteral("MFLAUNCH.BAT");
                modflow.workingFolder = folder;
                modflow.timeoutMs = session.solverTimeoutMs;
                // What the MODFLOW side hands back counts only when the
                // script wrote it anew.
                QList<std::optional<std::filesystem::file_time_type>> before;
                for (const QString &name : handedBack)
                    before << writtenAt(findRunFile(folder, name));
                const ProcessResult launched = runProgram(services, modflow, busy, QStringLiteral("Running MODFLOW..."),
                    output, script + QStringLiteral(", pass ") + QString::number(pass) + QStringLiteral(", in ") + folder);
                const QString ending = !launched.started ? script + QStringLiteral(" could not be started")
                    : launched.timedOut                 ? script + QStringLiteral(" did not end in time and was stopped")
                    : launched.crashed                  ? script + QStringLiteral(" ended abnormally")
                                       : script + QStringLiteral(" ended with exit status %1").arg(launched.exitCode);
                if (output)
                    output->note(QStringLiteral("-- ") + ending);
                // The next pass would read files the MODFLOW side never wrote.
                if (!launched.succeeded())
                    throw ScriptFailure { ending };
                for (qsizetype k = 0; k < handedBack.size(); ++k) {
                    const auto after = writtenAt(findRunFile(folder, handedBack[k]));
                    if (after && after != before[k])
                        continue;
                    throw ScriptFailure { script + QStringLiteral(" ended without writing ") + handedBack[k]
                        + (k == 0 ? QStringLiteral(": the pass would go on with heads of the MODFLOW layer it did not "
                                                   "compute")
                                  : QStringLiteral(": the pass would go on with leakages the MODFLOW side did not "
                                                   "compute")) };
                }
            }
        }
        PostRunOptions options;
        options.RedrawMsg = true;
        options.ShowLogs = true;
        return processRunResults(session, services, options);
    } catch (...) {
        busy.hide();
        try {
            throw;
        } catch (const Shown &) {
        } catch (const ScriptFailure &failure) {
            // The user's script or its installation, not this program: a
            // plain box that names it.
            prompter.message(failure.description + QLatin1Char('\r') + programExecutable(QStringLiteral("MFLAUNCH.BAT")),
                MsgButtons::Ok, MsgIcon::Exclamation, coupledRunFailedTitle());
        } catch (const SolverFailure &failure) {
            showSolverFailure(prompter, failure.description);
        } catch (...) {
            ShowUnhandledError(prompter, QStringLiteral("ConjunctiveQuarnModflow"), FailureForm::Long,
                failureFrom(std::current_exception()));
        }
        // Half a coupled solution is no solution.
        InvalidateSolution(false, true, session, *services.menus, *services.host, prompter);
        session.flags = SolutionState();
        solutionMenusOff(session, *services.menus, *services.host);
        return RunOutcome::Failed;
    }
}

} // namespace quarn
