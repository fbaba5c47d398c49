#pragma once

// ConjunctiveQuarnModflow: the regional model and the MODFLOW model solved
// in turn.  Each pass writes the solver's command file (a fresh solve on the
// first pass, a continue from the saved solution on the others; only the
// last asks for the extract, the contour grid and the traces), runs the
// solver quarn1 in the solution folder and then the program folder's
// mflaunch.sh, the user's script that runs the MODFLOW side: it writes the
// heads of the MODFLOW layer (<base>.fmt) that the next pass reads, from the
// leakages quarn1 wrote for the coupling grid (<base>.vlk) when quarn1 solves
// for the leakage; when the leakage is given (a grid without "Solve for
// Leakage in QUARN"), it writes the leakages (<base>.vlk) too, from the
// aquifer's heads quarn1 wrote (<base>.qhd).  After the passes the results are
// processed as after any solve, which also reads the coupling grid's
// leakages back.
//
// Who calls it: Grid > Leakage from MODFLOW > Solve, after its question.
// What it guarantees: the programs the passes start (quarn1, mflaunch.sh)
// are looked for before the first pass, and a missing one is named with the
// folder looked in and nothing is run; our own working folder never changes
// (the programs get the solution folder); no file an earlier run left
// (extract, fatal report) is ever taken for this run's; a solver that stops
// with QUARN.OPS shows it and ends the run with the solution dropped; a
// solver that fails otherwise ends the run with the failure box; a MODFLOW
// script that cannot be started, ends with a failure status or without
// writing anew every file the next pass reads ends the run with the plain box
// "MODFLOW Run Failed" naming the cause and the script; either way the
// solution is dropped.  The boxes name the programs as they are installed
// here (quarn1, mflaunch.sh).

#include "platform/ProcessOutputFeed.h"
#include "solver/run/ModelRunQuarn.h"

#include <QString>

namespace quarn {

// The question of Grid > Leakage from MODFLOW > Solve (OK and Cancel).
QString coupledSolutionTitle(); // "Conjunctive QUARN MODFLOW Solution"
QString coupledSolutionText();

// The heads of the MODFLOW layer the script writes each pass: <base>.fmt,
// named after the base name the solver's files carry.
QString coupledHeadsName(const SolverSession &session);
// The leakages of the coupling grid, <base>.vlk, which the script writes
// each pass when the leakage is given.
QString coupledLeakageName(const SolverSession &session);
// The title of the box of a failed MODFLOW script: "MODFLOW Run Failed".
QString coupledRunFailedTitle();

// niter: the settings' number of passes (rounded, halves to even; none
// below 1, and then only the results of earlier runs are processed).
// output: where the MODFLOW script's output is shown live, pass by pass,
// each pass after a heading ("== mflaunch.sh, pass 2, in <folder> ==") and
// closed by how the script ended ("-- mflaunch.sh ended with exit status
// 0"), below what earlier runs wrote (none: it goes nowhere).
RunOutcome ConjunctiveQuarnModflow(double niter, SolverSession &session, const SolverRunServices &services,
    ProcessOutputFeed *output = nullptr);

} // namespace quarn
