#pragma once

// The post-run step of a solver run (ModelProcessSolverResults): contours the
// solver's grid with the contouring program, loads the extract file into the
// result tables, and brings the main window to the new solution (menus,
// layers, redraw, logs).
//
// The main window's side of it (menus, layers, redraw, the coupling grid's
// leakages, the text viewer, dropping the solution) comes in through
// PostRunHost, so the step runs and is tested without widgets.  The solution
// flags are passed in and set here; nothing is global.
//
// One deliberate change to the classic order: the solution is marked valid,
// and the result menus enabled, only after the result import has stored the
// whole extract file.  When the import stops or fails it leaves the result
// tables as they were and the solution stays invalid, so no window or overlay
// shows the seeded rows as if they were results.

#include "view/ModelCoordinates.h"

#include <QString>

namespace quarn {

class Database;

class BusyBox;
class ProcessRunner;
class Prompter;

// The four solution-valid flags of the main window, and whose solution it is.
struct SolutionState
{
    bool validSolution = false;
    bool validContour = false;
    bool validPath = false;
    bool validGrid = false;
    // The solution is another solver's (ModAEM's): the result tables hold its
    // results, while the run files of the solution's name (grid, contours,
    // paths, tic marks, the saved solution) are still quarn1's last run.
    // Cleared when quarn1's results are loaded again or the solution goes.
    bool alternative = false;

    // The run files of the solution's name are the solution's own: what the
    // map's contour and path layers and the exports of contours, paths, tic
    // marks and the grid may read.
    bool runFilesCurrent() const { return validSolution && !alternative; }

    bool operator==(const SolutionState &) const = default;
};

// The model settings the step reads (as the settings dialog holds them).
struct PostRunSettings
{
    int contourType = 0;          // 0 Heads ... 4 Stream Function, 5 Drawdowns
    QString contourMinimum = QStringLiteral("0");   // texts of the three contour boxes
    QString contourInterval = QStringLiteral("1");  // number of stream lines for Stream Function
    QString contourMaximum = QStringLiteral("1");
    bool computeContours = true;  // "Compute Contours"
    bool computePaths = false;    // "Compute Particle Paths"
    bool viewMessageLog = false;  // "View message log file after solve"
    bool viewErrorLog = false;    // "View error log file after solve"
    QString messageLog = QStringLiteral("message.log"); // names of the logs in the solution folder
    QString errorLog = QStringLiteral("error.log");
};

class PostRunHost
{
public:
    virtual ~PostRunHost() = default;
    // "View Results Table", "View Model Run Files...", "View Calibration Statistics".
    virtual void enableResultMenus() = 0;
    // "Contours": enabled and checked when computeContours, else disabled
    // (check kept); "Pathlines": enabled exactly when computePaths; "Test Points":
    // enabled exactly when the project has test points.
    virtual void setResultLayers(bool computeContours, bool computePaths) = 0;
    virtual void enableSolverIntegrityCheck() = 0;
    virtual void enableStreamLinkages() = 0;
    // Reads the MODFLOW coupling grid's leakages when a grid is loaded.
    virtual void readCouplingLeakages() = 0;
    // Redraws the map (ZoomActions code 0), which also takes the busy box down.
    virtual void redraw(bool redrawMessage) = 0;
    virtual void enableContinueSolve() = 0;
    // Opens a file in the text viewer; does not wait.
    virtual void openTextViewer(const QString &path) = 0;
    // InvalidateSolution(message, redraw).
    virtual void invalidateSolution(bool message, bool redrawFigure) = 0;
};

struct PostRunRequest
{
    Database *database = nullptr; // the open project's connection
    QString solutionFolder; // folder of the run files
    QString solutionName;   // base name
    ModelFrame toWorld;
    PostRunSettings settings;
    bool redrawMessage = true;
    bool showLogs = true;
};

// The contouring program is the program folder's ISOLINER.EXE; a missing one
// is warned about (noexecutable) and then fails to start.
//
// Returns false when the step ended on a failure (shown to the user as the
// standard failure box of ModelProcessSolverResults) or the result import did
// not load the results.
bool ModelProcessSolverResults(const PostRunRequest &request, SolutionState &state,
                               PostRunHost &host, ProcessRunner &runner, Prompter &prompter,
                               BusyBox *busy);

// The three numbers of the contouring call, as text: minimum, interval,
// maximum.  Throws QuarnError on a box that holds no number, a missing or
// short grid file, or a stream-line count of 1.
QStringList contourCallNumbers(const PostRunSettings &settings, const QString &gridFile);

} // namespace quarn
