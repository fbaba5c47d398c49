#pragma once

// The solution state of the main window, in one object: the four
// solution-valid flags, the solution folder and base name of the run files,
// the solution time, the last model-size estimate, and the write context the
// command-file writer reads and updates between runs.
//
// The window owns one SolverSession while a project is open and hands it to
// the operations of this folder (ModelRunQuarn, InvalidateSolution, the
// menu entries).  Who sets what:
//   - flags: the run (fresh solve, continue, fatal error), the post-run step
//     (solution and contour), the writer (grid and path), InvalidateSolution;
//   - write.solutionPath / solutionName: Model > Solve from the project's
//     run-file folder and base name; the solution-file import from its file;
//   - write.solutionTime: the "Time..." command; InvalidateSolution resets it.

#include "results/import/PostRun.h"
#include "settings/ModelParameters.h"
#include "solver/input/ModelWriteInputFile.h"

#include <QString>

namespace quarn {

struct SolverSession
{
    // database, solutionPath (gblSolutionPath, ending "/"), solutionName
    // (gblSolutionName), baseName, solutionTime (SolutionTime), logs, coupling ...
    SolverWriteContext write;
    SolutionState flags;
    // The live model parameters (the model-settings dialog's values).
    ModelParameters params;
    // The project's run-file folder and base name (project settings): Model >
    // Solve copies them into the solution folder and name; InvalidateSolution
    // deletes the run files there.
    QString runFolder;
    QString runBaseName;
    // The last estimate passed to the solver (never below 61).
    qint64 EstimatedEquationCount = 61;
    // How long a run may take before it is stopped; -1 waits as long as it
    // takes, as the program does.  Tests set a limit.
    int solverTimeoutMs = -1;

    bool ValidSolution() const { return flags.validSolution; }
    double SolutionTime() const { return write.solutionTime; }
};

} // namespace quarn
