#pragma once

// Which MODFLOW coupling grid a solve may use: exactly the grid on the map.
//
// A fresh solve has the solver build the grid from <base>.del of the solution
// folder, so the grid on the map must have been read from that file, and the
// file must still hold it (checkCouplingGridFile, ModelWriteInputFile.h).  A
// continue has the solver load the saved solution <name>.SOL with the grid it
// was solved with, so that grid must also be the grid on the map: none when
// the map has none, the same rows, columns and corner otherwise
// (checkContinuedCouplingGrid).  A grid that does not fit is refused before
// anything is written or run, with CouplingGridRefusal, which the callers show
// in the plain box of showCouplingGridRefusal: the cause is a file choice of
// the user's, not a fault of the program.

#include "base/QuarnError.h"
#include "solver/input/SolverWriteTypes.h"

#include <QList>
#include <QString>

#include <optional>

namespace quarn {

class Prompter;

class CouplingGridRefusal : public QuarnError
{
public:
    using QuarnError::QuarnError;
};

// "Coupling Grid Mismatch".
QString couplingGridRefusalTitle();
// The refusal's text in a plain box (OK, exclamation icon) of that title.
void showCouplingGridRefusal(Prompter &prompter, const CouplingGridRefusal &refusal);

// The coupling grid a saved solution holds, as quarn1 wrote it: rows,
// columns, lower-left corner in model units, row heights (top row first) and
// column widths (left column first).
struct SavedCouplingGrid
{
    qint32 rows = 0;
    qint32 columns = 0;
    double originX = 0;
    double originY = 0;
    QList<double> rowHeights;
    QList<double> columnWidths;
};
struct SavedSolutionGrid
{
    std::optional<SavedCouplingGrid> grid; // none: solved without a coupling grid
};
// Nullopt when the file is missing or is not a saved solution that can be
// read (the solver then reports it itself).
std::optional<SavedSolutionGrid> readSavedCouplingGrid(const QString &solutionFile);

// The saved solution <name>.SOL of folder (ending in "/") as the solver
// finds it: that name, else the one name in other letter case.
QString savedSolutionFile(const QString &folder, const QString &name);

// A continue of the saved solution solutionFile with the coupling grid on the
// map (`coupling` as the coupling dialog fills it; `frame` the solution's
// model frame).  Throws CouplingGridRefusal naming both grids when they
// differ; returns when they agree or the file cannot be read.
void checkContinuedCouplingGrid(
    const CouplingSettings &coupling, const ModelFrame &frame, const QString &solutionFile);

} // namespace quarn
