#pragma once

// ModelRunModAEM: solves the open model with the public analytic-element
// solver ModAEM instead of quarn1.  It writes QUARN95.AEM (ModAemInput.h) into
// a work folder of its own, runs ModAEM (MODAEM_QVA.EXE of the program folder)
// and the contouring program there, and reads ModAEM's inquiry file back into
// the result tables (ModelLoadModAEMResults).
//
// Who calls it: no menu item or button; it is the command "ModelRunModAEM" of
// the solver-run commands.  What it owns: nothing; the work folder is the
// caller's (a private temporary folder per run, so that no other user's or
// program's files are read or overwritten).
//
// What the failure paths guarantee:
//   - until ModAEM and the contouring program have both ended well and
//     ModAEM has written its inquiry file, nothing of the project changes:
//     a deck that cannot be written, a ModAEM that is missing, cannot start,
//     fails or writes no inquiry file is reported and the current solution
//     stays as it was;
//   - afterwards the result tables are replaced by ModAEM's results; a
//     failure to read them (ModAEM 1.8 and 2.0 answer in another deck
//     language, so this is what most users meet) gives the last valid
//     solution back as it was: its flags, its run files and its result rows
//     (the loading rolls back).  Only without a solution before is the new
//     one dropped;
//   - after a run that succeeded, the solution is marked as another
//     solver's (SolutionState::alternative): the run files of the solution's
//     name are quarn1's, not the results the tables hold, so the contour and
//     path layers, the Surfer grid export and the integrity check go off, and
//     every redraw, layer set-up, export and point query (Instant Inspector,
//     single streamline) that reads those files asks runFilesCurrent() until
//     quarn1's results are loaded again.

#include "results/import/PostRun.h"
#include "settings/ModelParameters.h"
#include "view/WorldWindow.h"

#include <QString>

namespace quarn {

class Database;
class ProcessRunner;
class Prompter;

class ModAemRunHost
{
public:
    virtual ~ModAemRunHost() = default;
    virtual void setItemEnabled(const QString &key, bool enabled) = 0;
    virtual void setItemChecked(const QString &key, bool checked) = 0;
    // Select mode with no pending action (gblMouseMode and gblMouseAction 0).
    virtual void clearMouseMode() = 0;
    // ZoomActions code 0 with its busy box: the map redrawn in its window.
    virtual void redraw() = 0;
    virtual void invalidateSolution(bool message, bool redrawFigure) = 0;
};

struct ModAemRunRequest
{
    Database *database = nullptr;   // the open project's connection
    ModelParameters params;         // the live model parameters
    WorldWindow viewWindow;         // the map window
    bool suppressTranslation = false;
    double modelAvgHead = 0;        // the reference head the last solve write set
    QString solutionName;           // its <name>.CTR is removed from the work folder
    QString workFolder;             // where the deck, ModAEM and the contours work
    int timeoutMs = -1;             // -1: wait as long as it takes
};

enum class ModAemOutcome {
    Solved,     // ModAEM's results are the solution
    NotRun,     // reported; the project and its solution are as they were
    Failed      // reported after ModAEM ran; the last valid solution, if any, is back
};

ModAemOutcome ModelRunModAEM(const ModAemRunRequest &request, SolutionState &flags, ModAemRunHost &host,
                             ProcessRunner &runner, Prompter &prompter);

// The box of a failed ModAEM or contouring run: the description, CR, the
// program's path; titled "ModAEM".
QString modAemFailureText(const QString &description);

} // namespace quarn
