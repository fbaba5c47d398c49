#pragma once

// Tools > Import > Previous Solution File: makes the saved solution of an
// earlier run (<name>.sol) the current solution of the open project; the
// caller then has the solver regrid from it (ModelRunQuarn with
// ImportSolution), which recomputes the results.
//
// Who calls it: the solver-run commands ("Import(6)").  It changes our own
// working folder never: the dialog starts in the project's run-file folder.

#include <QString>

namespace quarn {

class Prompter;
struct SolverSession;

// The open dialog, "Import Solution File", with the project's run-file folder
// and <base name>.sol proposed; a name that does not exist is refused with
// "File does not exist: " and the dialog comes again.  Empty when cancelled.
QString chooseSolutionFile(Prompter &prompter, const QString &runFolder, const QString &baseName);

// The chosen file becomes the solution: its folder the solution folder, its
// name without ".sol" the solution name, the solution valid; the contour
// grid, contour and pathline flags are set when the run-file folder of the
// chosen file holds <base name>.grd, .ctr or .pth (the project's base name,
// found without regard to letter case); a flag whose file is missing keeps
// its value.
void takeSolutionFile(const QString &path, const QString &baseName, SolverSession &session);

} // namespace quarn
