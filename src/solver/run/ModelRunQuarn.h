#pragma once

// Solver runs: ModelRunQuarn has the solver quarn1 solve, continue or regrid
// the model of the open project, then hands a finished run to the post-run
// step (contouring, result import, menus, redraw, logs).
//
// Who calls it: Model > Solve (F9) and the toolbar's Run! button through
// ModelSolve / ToolbarRun, Model > Continue Solve (Ctrl+F9) through
// ModelContinueSolve, and with their own arguments the "Time..." command, the
// solution-file import, the model settings' and the well dialog's
// "Regrid/Retrace?".  What it calls: the command-file writer
// (ModelWriteInputFile, ModelGetSize), the process runner, the post-run step
// ModelProcessSolverResults, InvalidateSolution on its failure path.  What it
// owns: nothing beyond the call; the state is the caller's SolverSession.
//
// What the failure paths guarantee:
//   - our working folder is never changed: the solver gets the solution
//     folder as its own working folder;
//   - a continue whose MODFLOW coupling grid is not exactly the grid on the
//     map, and the grid of the saved solution, is refused in its plain box
//     before anything is deleted, written or run; the solution stays;
//   - a run whose command file could not be written stops before the solver
//     starts (it would have read a stale or missing file);
//   - a solver that cannot be started, crashes, is stopped, ends with a
//     non-zero status, or leaves no extract file (the old one is deleted before
//     every run) is a failure: the standard failure box, InvalidateSolution
//     (false, true), never the post-run step on stale files;
//   - the base name must be a plain run-file name before any file is deleted.

#include "solver/run/SolverSession.h"

#include "platform/ProcessRunner.h"

#include <QString>

#include <functional>

namespace quarn {

class BusyBox;
class IterationsPromptView;
class Prompter;
class SolutionMenus;
class SolverRunHost;
struct SolverWriteServices;

// The six arguments of a run.  Only ShowLogs is changed by the run (the No
// answer of SolvePrompt clears it).
struct RunArguments
{
    bool skip = false;           // never a fresh solve: continue, regrid or import
    bool ContinueSolve = false;  // continue the saved solution (continue dialog first)
    bool Prompt = false;         // with a valid solution, ask with SolvePrompt
    bool RedrawMsg = false;      // passed on to the redraw
    bool ShowLogs = false;       // open the logs the model settings ask for
    bool ImportSolution = false; // an imported solution file: write both files, regrid
};

enum class RunKind { Fresh, Continue, Import, Regrid };

struct RunDecision
{
    bool cancelled = false;        // SolvePrompt answered Cancel: nothing changes
    RunKind kind = RunKind::Regrid;
    bool showLogs = false;         // ShowLogs after the prompt
    bool clearDerivedFlags = false; // continue of a saved solution: contour, path, grid off
};

// Which run this is.  solutionFileExists: <base>.SOL is in the solution
// folder; prompt shows SolvePrompt and returns its result code (called only
// when the decision needs the user).
RunDecision decideRun(const RunArguments &args, bool validSolution, bool solutionFileExists,
                      const std::function<int()> &prompt);

// The InputWriteType values a run kind writes, in order.
QList<int> writeTypesFor(RunKind kind);

// The solver's arguments: the estimate, then the base name (fresh solve,
// continue) or "REGRID.DAT" (regrid, import).
QStringList solverArguments(RunKind kind, qint64 estimate, const QString &baseName);

// How the solver's run ended, judged from what it left.
enum class SolverEnd { Finished, FatalError, Failed };
struct SolverEndCheck
{
    SolverEnd end = SolverEnd::Failed;
    QString description; // for Failed: what went wrong, as the failure box shows it
};
SolverEndCheck checkSolverEnd(const ProcessResult &result, bool opsPresent, bool extractPresent,
                              const QString &extractName, int timeoutMs);

// The box "Solver Failed" of a run whose solver failed without a report of
// its own (a check's description): the description, a CR and the solver's
// file in the program folder (as the grid extraction's "Run Failed" box).
QString solverFailureText(const QString &description);
void showSolverFailure(Prompter &prompter, const QString &description);

// Thrown by a run whose solver failed without a report of its own, for its
// handler to show in showSolverFailure's box.
struct SolverFailure
{
    QString description;
};

// The fatal-error box of a QUARN.OPS file: "QUARN Encountered a fatal error: ",
// two CRs, then every line followed by one CR.
QString fatalErrorText(const QStringList &opsLines);
QString fatalErrorTitle(); // "Fatal execution error"

struct SolverRunServices
{
    Prompter *prompter = nullptr;       // required
    ProcessRunner *runner = nullptr;    // required
    SolverRunHost *host = nullptr;      // required
    SolutionMenus *menus = nullptr;     // required
    BusyBox *busy = nullptr;            // optional
    IterationsPromptView *iterations = nullptr; // optional: no recommended-iterations prompt
};

// The steps every run that starts the solver takes alike (the plain run, the
// MODFLOW-boundary run, the coupled QUARN-MODFLOW passes).

// The solution folder and base name of a run.  A "/" is added to the
// session's folder when it lacks one (the writer joins the folder and the file
// name directly).  Throws QuarnError 76 "Path not found" for no folder and 52
// "Bad file name or number" for a base name that is not a plain run-file name,
// before any file is deleted.
struct RunPlace
{
    QString folder;
    QString base;
};
RunPlace runPlace(SolverSession &session);

// What the command-file writer needs of the run's services.
SolverWriteServices writeServicesFor(const SolverRunServices &services);

// The number of equations of the open project, kept in the session and
// passed to the solver as its first argument.
qint64 estimateEquations(SolverSession &session, Prompter &prompter);

// Shows the solver's fatal-error file QUARN.OPS, clears every solution flag
// and deletes the file.
void reportFatalError(SolverSession &session, Prompter &prompter);

// Starts the solver QUARN1.EXE with arguments in the solution folder and
// waits for it (the session's time limit), under the "Running Solver..." box
// and with a repaint before and after.  busyShown is true while the box shows,
// so that a failure path can take it down.
ProcessResult runSolverProgram(const SolverSession &session, const SolverRunServices &services,
                               const QStringList &arguments, bool &busyShown);

enum class RunOutcome {
    Cancelled,  // a dialog was cancelled; nothing changed
    Solved,     // the solver finished and the post-run step loaded the results
    FatalError, // the solver reported a fatal error in QUARN.OPS
    Failed      // any other failure (already shown to the user)
};

RunOutcome ModelRunQuarn(RunArguments &args, SolverSession &session, const SolverRunServices &services);

// The post-run step for runs that start the solver themselves (the coupled
// MODFLOW run, the all-in-one run): contouring, result import, menus,
// redraw and logs as after ModelRunQuarn, with its handling of results that
// did not load.  The leakages of the coupling grid are read back unless
// readCouplingLeakages is off; log names left empty are the session's.
struct PostRunOptions
{
    bool RedrawMsg = true;
    bool ShowLogs = true;
    bool readCouplingLeakages = true;
    QString messageLog;
    QString errorLog;
};
RunOutcome processRunResults(SolverSession &session, const SolverRunServices &services, const PostRunOptions &options);

// The menu and toolbar entries.
// Model > Sol&ve (F9): solution folder and name from the project's run-file
// folder and base name, then a run that asks before replacing a solution.
RunOutcome ModelSolve(SolverSession &session, const SolverRunServices &services);
// Toolbar Run!: the same run with the current solution folder and name.
RunOutcome ToolbarRun(SolverSession &session, const SolverRunServices &services);
// Model > Continue Solve (Ctrl+F9).
RunOutcome ModelContinueSolve(SolverSession &session, const SolverRunServices &services);

} // namespace quarn
