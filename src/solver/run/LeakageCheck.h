#pragma once

// The leakage check of the MODFLOW coupling: the solver quarn1 integrates the
// leakage over a block of cells of the coupling grid, with a given number of
// points per cell in x and in y, and reports two totals, the leakage in the
// selected cells and the integrated leakage (upper head - lower head) /
// resistance; their relative difference is the water-balance error of the
// block.  Called by the coupling grid's leakage check after the user dragged
// a window over the grid and chose the resolution; the map is redrawn after
// the report (which also removes the block's highlighting).

#include "solver/run/PointQueryRun.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quarn {

struct SolverSession;

struct LeakageBlock
{
    qint32 row1 = 1, col1 = 1; // upper-left cell (row 1 is the top row)
    qint32 row2 = 1, col2 = 1; // lower-right cell
    qint32 resolution = 1;     // points per cell in x and in y
};

struct LeakageScriptRequest
{
    QString solutionName;
    double solutionTime = 0;
    LeakageBlock block;
    QString extractFile;
    QString errorLog, messageLog, echoLog;
};

QStringList leakageScriptLines(const LeakageScriptRequest &request);

struct LeakageTotals
{
    double cells = 0;      // L1: total leakage in the selected cells
    double integrated = 0; // L2: total integrated leakage
};

// The totals of the last leakage line of the extract file (both 0 without one).
LeakageTotals readLeakageTotals(const QStringList &lines);

// The report box's text, or nullopt when |L1| + |L2| is not above 0.
std::optional<QString> leakageReportText(const LeakageTotals &totals);

enum class LeakageOutcome { Reported, Invalid, Failed };

// ModelInspectLeakage(row1, col1, row2, col2, resolution).  redraw is called
// after a report (valid or not).
LeakageOutcome ModelInspectLeakage(const LeakageBlock &block, SolverSession &session,
                                   const PointQueryServices &services, const std::function<void()> &redraw);

} // namespace quarn
