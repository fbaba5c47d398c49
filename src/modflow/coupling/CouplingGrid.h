#pragma once

// The MODFLOW coupling grid: the finite-difference grid of a MODFLOW model
// laid over the regional model, unrotated, placed by its lower-left corner,
// with one CouplingCell of values per cell (sub-grid resolution, resistance,
// lower head, leakage, leakage error).
//
// Numbering: row 1 is the top row, column 1 the left column.  RowSpans and
// ColSpans hold an unused element 0 so that they are addressed by those
// numbers.  The grid-local frame has its origin at the lower-left corner, x
// to the right and y upward, in computation units; the corner is in map
// units, and a map length is a computation length divided by the unit factor
// (BasemapConvert), which the caller passes to every conversion.
//
// Who uses it: ModflowQuarn (the coupling dialog's logic) owns the one grid;
// the matrix files fill and write its cells; the map drawing and the cell
// editing read it.

#include "modflow/extract/ExtractGrid.h"

#include <QString>

#include <vector>

namespace quarn {

struct GridSpan
{
    double Low = 0; // the bottom of a row, the left side of a column
    double High = 0; // Low + Size
    double Size = 0; // row height, column width
};

struct CouplingCell
{
    qint16 Resolution = 1; // sub-grid points per cell side, 1..999
    double Resistance = 0; // c, days
    double LowerHead = 0; // head of the MODFLOW layer
    double Leakage = 0; // length per day, positive out of the regional aquifer
    double LeakageError = 0; // percent
};

// The largest sub-grid resolution a cell may have.
inline constexpr qint16 kMaxResolution = 999;

// Why a grid of these counts cannot be held, or an empty text when it can:
// counts below 1 or beyond 99999, or cells that need more memory than the
// computer has.  Asked before anything is allocated.
QString couplingGridSizeProblem(qint64 rows, qint64 columns);

class CouplingGrid
{
public:
    qint32 NRows = 0;
    qint32 NCols = 0;
    std::vector<GridSpan> RowSpans; // 0..NRows
    std::vector<GridSpan> ColSpans; // 0..NCols
    double LowerLeftX = 0; // map units
    double LowerLeftY = 0;
    double GridWidth = 0; // computation units
    double GridHeight = 0;

    // New spans of these sizes (row 1 first, column 1 first); edges and cells
    // follow with SetUpCells.
    void setSizes(const std::vector<double> &rowHeights, const std::vector<double> &columnWidths);
    // Edges from the sizes (rows stacked upward from the bottom row, columns
    // rightward from column 1), width and height, and a fresh cell matrix:
    // resolution 1, every value 0.
    void SetUpCells();
    // Remove Grid: no spans, no cells, no rows or columns; the corner, the
    // width and the height stay as they were.
    void clear();

    bool hasCells() const { return !mCells.empty(); }
    CouplingCell &cell(qint32 row, qint32 col) { return mCells[index(row, col)]; }
    const CouplingCell &cell(qint32 row, qint32 col) const { return mCells[index(row, col)]; }
    qint64 cellCount() const { return qint64(NRows) * qint64(NCols); }

    MapPoint GridToWorld(double x, double y, double factor) const;
    GridPoint WorldToGrid(double x, double y, double factor) const;

    // The row from y and the column from x, independently: -1 (kBelowGrid)
    // below or left of the grid, -2 (kBeyondGrid) above or right of it.  A
    // point on the line between two rows belongs to the upper row, on the
    // line between two columns to the right column; the outer edges belong
    // to the grid (y 0 is row NRows, y GridHeight row 1).  NaN lies outside.
    CellIndex FindCell(double x, double y) const;
    qint32 findRow(double y) const;
    qint32 findColumn(double x) const;

    // Grid-local centre and area of a cell.
    GridPoint cellCentre(qint32 row, qint32 col) const;
    double cellArea(qint32 row, qint32 col) const { return RowSpans[row].Size * ColSpans[col].Size; }

private:
    std::size_t index(qint32 row, qint32 col) const
    {
        return std::size_t(row - 1) * std::size_t(NCols) + std::size_t(col - 1);
    }

    std::vector<CouplingCell> mCells;
};

} // namespace quarn
