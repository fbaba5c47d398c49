#pragma once

// Writing the solver's command file: the entry point the solver runs, the
// coupled MODFLOW run and the parameter-estimation export call.
//
// It reads the model from the project database (its own connection), takes
// the live model parameters and the main window's solution state from its
// caller, asks the user what the write needs (the reference-head warning, the
// recommended iterations), writes the file under a temporary name in the
// solution folder and renames it onto its final name only when complete.  A
// fresh solve also refills the four element result tables with one row per
// written element in the same transaction.  A coupling grid the solve may not
// use is refused in its plain box (CouplingGridCheck.h); any other failure
// shows the failure box.  Either way the write leaves no command file, keeps
// the result tables as they were and returns false: the caller must not start
// the solver.

#include "settings/ModelParameters.h"
#include "solver/input/CommandFileText.h"
#include "solver/input/SolverWriteTypes.h"

#include <QString>

namespace quarn {

class BusyBox;
class Database;
class CommandFileTarget;
class IterationsPromptView;
class Prompter;

// The main window's solution state that the write reads and sets.
struct SolverWriteContext
{
    // The open project's connection (the program state owns it from open to
    // close); null when no project is open.
    Database *database = nullptr;
    QString solutionPath; // folder of the run files, ending in "/"
    QString solutionName; // base name of the run files
    QString baseName; // the project's base name (" bfname " line)
    double solutionTime = 0;
    WorldWindow viewWindow;
    bool suppressTranslation = false; // display option: model origin at (0, 0)
    // The continue dialog's additional iterations as typed; a continue run
    // reads it as CLng does and fails on a text that is no number.
    QString continueIterations = QStringLiteral("1");
    CouplingSettings coupling;

    // Set or changed by the write.
    QString errorLog;
    QString messageLog;
    QString echoLog;
    double modelAvgHead = 0;
    bool showIterations = true;
    bool validGrid = false;
    bool validPath = false;
    QString statusNote;
    MapPoint upperCorner; // of the data extent found with the origin
    double originX = 0;
    double originY = 0;
};

struct SolverWriteServices
{
    Prompter *prompter = nullptr; // required
    IterationsPromptView *iterations = nullptr; // none: no prompt is shown
    BusyBox *busy = nullptr; // optional
    CommandFileTarget *target = nullptr; // none: a SaveFileTarget
    // Template writes: the names inside the parameter markers; none: each
    // tag filled on the right with "_" to 12 characters.
    ParameterNameFunction parameterName;
};

// A loaded coupling grid is solved only as the solver reads it: from
// <baseName>.del of the solution folder (the exact name, else that name in
// other letter case, as the solver looks for it).  Throws QuarnError 5 with
// a text that says which file to open when the grid on the map was read from
// another file, or when its file no longer holds it (a CouplingGridRefusal,
// CouplingGridCheck.h, which the writer shows in its plain box).
void checkCouplingGridFile(const CouplingSettings &coupling, const QString &solutionPath, const QString &baseName);
// A continue is a solve: the same check of the grid on the map, which must
// also be the grid of the saved solution <solutionName>.SOL it continues (none
// when the map has none).  Throws CouplingGridRefusal, or QuarnError when the
// project cannot be read.
void checkContinueCouplingGrid(const SolverWriteContext &context, const ModelParameters &params);

// `params` are the live model parameters; the solver switches (outside-loop
// iterations, fast solution, matrix on disk) are refreshed from the stored
// row, where the continue dialog leaves them.  Returns true when the complete
// file stands under its final name.
bool ModelWriteInputFile(int writeType, bool noGrid, bool importSolution, ModelParameters &params,
    SolverWriteContext &context, const SolverWriteServices &services);

// What a fresh solve fixes before it writes its elements: the model origin
// from the extents of the model (stored in the `Model` row, `context`'s
// originX, originY and upperCorner set) and the head of the default reference
// point (context.modelAvgHead, with the aquifer-top warning when it changes to
// the top).  The parameter-estimation export runs it before its template
// write, so that the template is the command file a solve would write.
// Throws QuarnError on a database failure.
void ModelFixOriginAndReferenceHead(
    Database &db, const ModelParameters &params, SolverWriteContext &context, Prompter &prompter);

// The steps of a fresh solve's write that the all-in-one run's command file
// shares with this writer.
// The recommended-iterations prompt after the element sections (shown while
// context.showIterations is set and the model calls for more iterations);
// its Continue stores the count typed in params and the Model row.
void checkRecommendedIterations(ModelParameters &params, const ModelElements &elements, SolverWriteContext &context,
    Database &db, IterationsPromptView *view);
// Empties the four element result tables and adds the rows of the write
// (inside the caller's transaction).
void seedResultTables(Database &db, const SeededResults &rows);

} // namespace quarn
