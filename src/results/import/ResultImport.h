#pragma once

// Result import: reads the extract file of the solve that has just finished,
// <solution folder>/<solution name>.xtr, into the result tables of the project.
//
// Who calls it: the post-run step (ModelProcessSolverResults) after every
// solver run that ended without a fatal error.  What it owns: nothing that
// outlives the call; the tables are the project's.  What it calls: the
// database layer (its own connection, opened by path), the ExtractReader for
// the file's lines, the Prompter for every message and question, the busy
// view for "Loading Results...".
//
// The rows of WLResults, LSResults, INResults and NFResults were seeded by the
// solver-input writer, one per element with its solver label; the import fills
// them by label and adds or deletes none.  TPResults and FIResults are rebuilt.
// Last, every LSResults row gets its SearchType from its line-sink string.
//
// The whole import is one transaction.  It commits only after the last line
// and the classification: when the user stops at a short-record prompt, or any
// failure ends the import, the result tables are exactly as they were before
// it started, so a solution is never shown on half-filled tables.

#include "view/ModelCoordinates.h"

#include <QString>

#include <functional>

namespace quarn {

class Database;

class BusyBox;
class Prompter;

struct ResultImportRequest
{
    Database *database = nullptr; // the open project's connection
    QString solutionFolder; // folder of the run files
    QString solutionName;   // base name of the run files
    ModelFrame toWorld;     // origin and unit factor of the solution
};

enum class ResultImportOutcome {
    Loaded,   // every line read and stored, classification done, committed
    Stopped,  // the user answered No to a short-record prompt; nothing stored
    Failed,   // reading or storing failed after the file was opened; nothing stored
    Unhandled // the database could not be prepared; nothing stored
};

struct ResultImportResult
{
    ResultImportOutcome outcome = ResultImportOutcome::Failed;
    // At least one stream linkage was stored: the caller enables
    // "Show Stream Linkages".  Only ever true with Loaded.
    bool linkageStored = false;
    // Records (element and point) whose values were written.
    int recordsStored = 0;
};

// The callback the read-error path calls after its message: the program's
// InvalidateSolution(message, redraw), which asks the user whether to drop the
// solution.  May be empty.
using InvalidateSolutionFn = std::function<void(bool message, bool redrawFigure)>;

// busy may be null (no busy box).  The box stays up with "Loading Results..."
// for the caller's redraw to take down.
ResultImportResult ModelLoadQuarnResults(const ResultImportRequest &request, Prompter &prompter,
                                         BusyBox *busy,
                                         const InvalidateSolutionFn &invalidateSolution = {});

// The texts of the import's messages, for callers and tests.
QString resultImportErrorText(const QString &words, int recordNumber, const QString &line);
QString resultReadErrorText(int errorNumber, const QString &description);

} // namespace quarn
