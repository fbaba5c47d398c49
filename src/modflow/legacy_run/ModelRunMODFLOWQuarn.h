#pragma once

// ModelRunMODFLOWQuarn: an all-in-one solver run kept beside the standard
// solve (ModelRunQuarn), which nothing in the program calls.  It chooses a
// fresh solve, a continued solve or a regrid as the standard solve does
// (continue dialog, solve prompt), deletes the old run files (also the
// MODFLOW extraction's GRID__.DAT and GRID__.XTR), writes its own command
// file (LegacyCommandFile.h), runs the solver, reports a fatal error, and
// processes the results as the standard post-run step does, except that it
// reads no coupling leakages, names the logs MESSAGE.LOG and ERROR.LOG and
// removes the REGRID files of a continued solve or a regrid afterwards.
// Unlike the standard solve, a continued solve keeps the contour, pathline
// and grid flags, so only what was no longer valid is computed again.
//
// Failures: a coupling grid that may not be solved (CouplingGridCheck.h) is
// refused in its plain box, any other failure shows the box "Unhandled error
// in ModelRunQuarn"; either ends the run and drops the solution.  A fatal
// solver error shows the solver's report and clears the four flags.

#include "solver/run/ModelRunQuarn.h"

namespace quarn {

// ShowLogs is cleared when the user answers No at the solve prompt.
RunOutcome ModelRunMODFLOWQuarn(bool skip, bool ContinueSolve, bool Prompt, bool RedrawMsg, bool &ShowLogs,
    SolverSession &session, const SolverRunServices &services);

} // namespace quarn
