#pragma once

// The solver command file of the all-in-one run (ModelRunMODFLOWQuarn): the
// same command language and element sections as the standard writer's
// (ModelWriteInputFile), with a header of its own, fixed log names, the
// file <base>.DAT for a fresh solve and REGRID.DAT otherwise, a solve block
// of its own per mode, and the extract block on every run.  The reference
// head, the recommended-iterations prompt, the element sections, the window,
// the extract, contour-grid and trace blocks are the standard writer's own.
//
// The file is written whole under a temporary name and put in place when
// complete.  A continued solve whose stored inner iteration count is below 1
// writes nothing and tells its caller to stop without a word.

#include "settings/ModelParameters.h"
#include "solver/input/ModelWriteInputFile.h"

#include <QString>

namespace quarn {

enum class LegacyRunMode { FreshSolve, ContinuedSolve, Regrid };

enum class LegacyWrite { Written, Stopped };

struct LegacyCommandFileInput
{
    LegacyRunMode mode = LegacyRunMode::FreshSolve;
    // A regrid asked for with `skip`: its message log is regrid.log.
    bool skipRegrid = false;
};

// The file name in the solution folder for a mode.
QString legacyCommandFileName(LegacyRunMode mode, const QString &solutionName);

// `params` are the live model parameters (the iterations prompt may change
// its count); the outer iterations, the matrix flag and the fast-solution
// option come from the stored Model row, as do the inner iterations of a
// continued solve.  Throws CouplingGridRefusal when the coupling grid on the
// map may not be solved (a fresh solve, a continue), QuarnError (or
// ElementWriterFailure) when the file cannot be written; nothing stands under
// its name then.
LegacyWrite writeLegacyCommandFile(const LegacyCommandFileInput &input, ModelParameters &params,
    SolverWriteContext &context, const SolverWriteServices &services);

} // namespace quarn
