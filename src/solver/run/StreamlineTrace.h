#pragma once

// The single streamline trace: a Shift + Ctrl + click on the map traces one
// streamline from the clicked point through the saved solution and adds it to
// the solution's pathline file <name>.PTH, where every later redraw draws it
// with the other pathlines.  The solver quarn1 does the tracing on a small
// command file; this writes that file, runs the solver and appends the path.
//
// The pathline file is replaced whole (old content and the new path, written
// beside it and renamed over it), so a failing trace leaves it exactly as it
// was; a failure is always reported.

#include "solver/run/PointQueryRun.h"
#include "view/WorldWindow.h"

#include <QString>
#include <QStringList>

namespace quarn {

struct SolverSession;

struct TraceScriptRequest
{
    QString solutionName;
    double solutionTime = 0;
    double windowLeft = 0, windowBottom = 0, windowRight = 0, windowTop = 0; // model coordinates
    QString maxTimeText;  // the model settings' maximum travel time, as typed
    QString stepText;     // the model settings' tracing step, as typed
    double x = 0, y = 0;  // start point, model coordinates
    double elevation = 0;
    int direction = 1;    // 1 forward, -1 backward in time
    QString pathlineFile; // the file the solver writes the path to
    QString errorLog, messageLog, echoLog;
};

QStringList traceScriptLines(const TraceScriptRequest &request);

// Appends the traced path's lines to the pathline file: its old content, a
// line end when its last line lacks one, then every traced line with CR LF.
// The file is created when missing and replaced in one step.  Throws
// QuarnError when it cannot be written; the old file then stays as it was.
void appendTracedPath(const QString &pathlineFile, const QStringList &tracedLines);

struct TraceRequest
{
    double elevation = 0;  // Inspector.Elevation
    int direction = 1;     // Inspector.TraceDirection
    WorldWindow viewWindow; // the map window
    QString maxTimeText;   // ModelSettings.tbMaxTime
    QString stepText;      // ModelSettings.tbStepSize
};

enum class TraceOutcome { Traced, Failed };

// ModelTraceOneStreamline(x, y): x, y in map coordinates.  The caller redraws
// the pathlines after Traced.
TraceOutcome ModelTraceOneStreamline(double x, double y, const TraceRequest &request, SolverSession &session,
                                     const PointQueryServices &services);

} // namespace quarn
