#pragma once

// The estimate of the number of equations the solver will set up, passed to
// it as its first argument, and the "Model Size" report.

#include "solver/input/ElementRecords.h"

#include <QString>

#include <optional>

namespace quarn {

class Database;
class Prompter;
struct CouplingSettings;

struct ModelSizeCounts
{
    qint64 wells2D = 0;
    qint64 ppWells = 0;
    qint64 transientWells = 0;
    qint64 wellEquations = 0;
    qint64 linesinkStrings = 0;
    qint64 linesinks = 0;
    qint64 barriers = 0;
    qint64 barrierDoublets = 0;
    qint64 inhomogeneities = 0;
    qint64 inhomogeneityDoublets = 0;
    qint64 changedDoublets = 0;
    qint64 leakageCells = 0;

    // line sinks + 2 x barrier doublets + 2 x changed doublets + well equations
    // + leakage cells + 26
    qint64 total() const;
    // The total, never below 61.
    qint64 estimate() const;
};

ModelSizeCounts countModelSize(const ModelElements &elements, qint32 leakageCells);

// The text of the "Model Size" box (lines joined by "\r").
QString modelSizeReport(const ModelSizeCounts &counts, bool gridPresent);

// Counts the model in the project database, shows the box when `report` is
// set, and returns the estimate.  Throws QuarnError on a database failure.
qint64 ModelGetSize(Database &db, const CouplingSettings &coupling, bool report, Prompter &prompter);

// The same as the menu command calls it, on the open project's connection
// (null: none is open): a failure shows the standard failure box naming
// ModelGetSize and gives nullopt, so no run starts with a made-up size.
std::optional<qint64> ModelGetSizeCommand(
    Database *db, const CouplingSettings &coupling, bool report, Prompter &prompter);

} // namespace quarn
