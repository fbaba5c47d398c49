#pragma once

// GridRunQuarn: the solver quarn1 evaluates the current solution at the
// centre of every cell of the extract grid.  It writes the command file
// GRID__.DAT into the solution folder (the logs, a load of the saved
// solution, an extract block of one point per cell labelled rrrrr_ccccc),
// runs the solver there and waits; the solver answers with GRID__.XTR, which
// the extract reader (GridExtractReader.h) takes in.
//
// What it guarantees:
//   - our own working folder is never changed: the solver gets the solution
//     folder as its working folder through the process runner;
//   - a QUARN.OPS left by an earlier run is removed before the run, so only
//     this run's fatal error is ever reported;
//   - "Reuse Results?" is asked only when GRID__.XTR belongs to this grid (a
//     point for every cell, the corner cells where this grid has them) and is
//     not older than the saved solution; otherwise the run goes ahead, and
//     the old file is removed first, so a solver that ends without writing
//     one is never taken for a success;
//   - a failed extraction reports the failure and keeps the user's solution.

#include "view/ModelCoordinates.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarn {

class Database;
class ExtractGrid;
class ProcessRunner;
class Prompter;
struct SolverSession;

// "00003_00012" for row 3, column 12.
QString extractPointLabel(qint32 row, qint32 col);

// GridInfo.WriteCellExtract: " extract", " file GRID__.XTR ", " y", a point
// line per cell (row 1 first, column 1 first within a row), " quit".  The
// point line: two blanks, the model x and y of the cell centre each under
// "######0.00 ", then the label.
QStringList WriteCellExtract(const ExtractGrid &grid, double factor, const ModelFrame &frame);

// The whole of GRID__.DAT, without line ends.
QStringList gridExtractScript(
    const ExtractGrid &grid, double factor, const ModelFrame &frame, const QString &solutionName);

// Whether an extract file holds the cell points of this grid: one record per
// cell and the corner cells at the model points this grid's script asks for.
bool extractBelongsToGrid(
    const QByteArray &extract, const ExtractGrid &grid, double factor, const ModelFrame &frame);

struct GridRunServices
{
    Prompter *prompter = nullptr; // required
    ProcessRunner *runner = nullptr; // required
};

// True when GRID__.XTR may be read (fresh from this run, or an earlier one
// the user chose to reuse); false when there is nothing to read (every
// message already shown).  db is the open project (model size, origin);
// without one there is no solution.
bool GridRunQuarn(const ExtractGrid &grid, double factor, Database *db, const SolverSession &session,
    const GridRunServices &services);

} // namespace quarn
