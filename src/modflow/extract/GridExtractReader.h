#pragma once

// ReadGridExtract: the solver's answer GRID__.XTR taken into the extract
// grid, and the boundary of the local MODFLOW model made from it.
//
// The records ("@" lines, fields split at commas, runs of commas counting as
// one) give per cell: 4 porosity, 5 conductivity, 6 aquifer bottom, 7
// infiltration (recharge with its sign turned), 8 leakage, 9 head, 12 to 14
// the velocity, 15 the label rrrrr_ccccc naming the cell.  A head below -1000
// makes the cell a no-flow cell with every value 0; a record of a no-flow
// cell is ignored.
//
// Then the perimeter: with "Head Specified" (the Perimeter box's text starts
// with "Hea") a constant head in every perimeter cell and layer; otherwise
// "PERIMETER" well cells carrying the flow across each outer cell edge
// (positive where water enters the grid), split over the saturated layers.
// The perimeter entries of an earlier extraction are dropped first, so
// extracting again never doubles them.  Last, every constant head goes into
// its cell's Head, and river cells whose line sink carried no water in the
// last solution (LSResults.Discharge = 0) are marked dry.
//
// The record reader takes the bytes of the file, so it can be tried on any
// input without the dialog or the solver.

#include <QByteArray>
#include <QString>

namespace quarn {

class CellPainter;
class Database;
class ExtractGrid;
class Prompter;

enum class ExtractRecordsEnd {
    Read, // to the end of the file
    Stopped, // the user answered No to a bad record
    Failed, // a label outside the grid or a line that cannot be split
};

// Steps 1 to 4 on the file's bytes: the bad-record question for a record of
// fewer than 15 fields (Yes skips it), no-flow cells drawn through painter.
ExtractRecordsEnd readGridExtractRecords(
    ExtractGrid &grid, const QByteArray &bytes, Prompter &prompter, CellPainter *painter);

// Steps 5 to 9: the perimeter entries (those of an earlier extraction
// dropped first) and the constant heads copied into their cells.
void applyPerimeterConditions(ExtractGrid &grid, bool headSpecified, double aquiferTop, CellPainter *painter);

// Step 10: river cells of line sinks without discharge in the last solution
// become dry; no flag is cleared.  Throws QuarnError on a database failure.
void markDryRivers(ExtractGrid &grid, Database &db);

struct GridExtractInput
{
    QString folder; // the solution folder holding GRID__.XTR
    QString perimeter; // the Perimeter box's text
    double aquiferTop = 0; // the model's aquifer base + thickness
};

// True when the file was read to its end and the perimeter, head and river
// steps all succeeded; every failure shown ("Could not read QUARN results
// (GRID_.XTR)" or "Could not extract BC on grid boundaries").
bool ReadGridExtract(
    ExtractGrid &grid, const GridExtractInput &input, Database &db, Prompter &prompter, CellPainter *painter);

} // namespace quarn
