#pragma once

// The text of the solver's command file for each of its five uses: the
// framing lines (header, logs, window, load, solve, time, stop), the element
// sections of ElementWriter.h, and the result requests (extract, contour grid,
// tracing).  Pure text: the caller (ModelWriteInputFile) gathers the inputs
// from the project database and the main window and commits the file.

#include "settings/ModelParameters.h"
#include "solver/input/CommandOutput.h"
#include "solver/input/ElementRecords.h"
#include "solver/input/ElementWriter.h"
#include "solver/input/SolverWriteTypes.h"

#include <functional>

namespace quarn {

// The use of a command file.
enum class InputWriteType { FreshSolve = 1, Continue = 2, Regrid = 3, PestTemplate = 4, UcodeTemplate = 5 };

bool isValidWriteType(int code);

struct LogNames
{
    QString error;
    QString message;
    QString echo;
};

// The file name (relative to the solution folder) and the three log names of
// a write type.
QString commandFileName(InputWriteType type, const QString &solutionName);
LogNames logNamesFor(InputWriteType type);

struct CommandFileInput
{
    InputWriteType type = InputWriteType::FreshSolve;
    bool noGrid = false;
    const ModelParameters *params = nullptr;
    const ModelElements *elements = nullptr;
    ModelFrame coords;
    MapPoint upperCorner; // of the data extent found with the origin
    WorldWindow window;
    QString solutionName;
    QString baseName; // the project's base name, for the " bfname " line
    double modelAvgHead = 0;
    double solutionTime = 0;
    qint32 continueIterations = 1; // additional inner iterations of a continue
    CouplingSettings coupling;
    // Template writes: the names inside the parameter markers (optional).
    ParameterNameFunction parameterName;
    // Run after the element sections, before the window block: the
    // recommended-iterations check, which may change params->SOLVERIterations.
    std::function<void()> afterElements;
};

// The request flags of the solution: a grid or trace block is written only
// while its flag is false, and the block sets it.
struct RequestFlags
{
    bool validGrid = false;
    bool validPath = false;
    QString statusNote; // "Contours: ..." once a grid block is written
};

// Writes the whole command file.  `seeded` receives the result rows of a
// fresh solve (may be null).  Throws QuarnError (ElementWriterFailure from the
// element sections) on any failure.
void writeCommandText(
    CommandOutput &out, const CommandFileInput &input, RequestFlags &flags, SeededResults *seeded);

// The extract, contour-grid and tracing requests (after the time line).
void writeResultRequests(CommandOutput &out, const CommandFileInput &input, RequestFlags &flags);

// The " solve " line's values.
struct SolveCounts
{
    qint32 inner = 1;
    qint32 outer = 3;
    int matrix = 0;
};
SolveCounts solveCounts(const CommandFileInput &input);

} // namespace quarn
