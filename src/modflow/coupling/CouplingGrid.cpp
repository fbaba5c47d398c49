/*
 * Lays out a grid from its row heights and column widths and finds the cell at a point. setSizes
 * must be followed by SetUpCells, which derives the edges, the extents and the cell matrix that
 * the searches and the cell centres rely on. The searches take grid-local points, so a map point
 * passes through WorldToGrid first.
 */
#include "modflow/coupling/CouplingGrid.h"

#include <unistd.h>

namespace quarn {

namespace {

// Half the computer's memory: what one grid may take before it is refused.
double memoryBudget()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 4.0e9;
    return 0.5 * double(pages) * double(pageSize);
}

} // namespace

QString couplingGridSizeProblem(qint64 rows, qint64 columns)
{
    if (rows < 1 || rows > kMaxGridRowsOrColumns)
        return QStringLiteral("Rows must be a whole number from 1 to 99999.");
    if (columns < 1 || columns > kMaxGridRowsOrColumns)
        return QStringLiteral("Columns must be a whole number from 1 to 99999.");
    // The cell product is formed in double, and the 2 counts the unused element 0 of both span
    // lists.
    const double bytes = double(rows) * double(columns) * double(sizeof(CouplingCell))
        + double(rows + columns + 2) * double(sizeof(GridSpan));
    if (bytes > memoryBudget())
        return QStringLiteral("A grid of %1 rows and %2 columns needs more memory than this computer has.")
            .arg(rows)
            .arg(columns);
    return QString();
}

void CouplingGrid::setSizes(const std::vector<double> &rowHeights, const std::vector<double> &columnWidths)
{
    // The old cells stay until SetUpCells, while index() already goes by the new NCols.
    NRows = qint32(rowHeights.size());
    NCols = qint32(columnWidths.size());
    RowSpans.assign(rowHeights.size() + 1, GridSpan {});
    ColSpans.assign(columnWidths.size() + 1, GridSpan {});
    for (qint32 r = 1; r <= NRows; ++r)
        RowSpans[r].Size = rowHeights[std::size_t(r - 1)];
    for (qint32 c = 1; c <= NCols; ++c)
        ColSpans[c].Size = columnWidths[std::size_t(c - 1)];
}

void CouplingGrid::SetUpCells()
{
    double sum = 0;
    // Heights 10, 20, 30 for rows 1 to 3 give lower edges 50, 30, 0. One running sum supplies a
    // High and the next Low, so rounding leaves no gap between rows.
    for (qint32 r = NRows; r >= 1; --r) {
        RowSpans[r].Low = sum;
        sum += RowSpans[r].Size;
        RowSpans[r].High = sum;
    }
    GridHeight = sum;
    sum = 0;
    for (qint32 c = 1; c <= NCols; ++c) {
        ColSpans[c].Low = sum;
        sum += ColSpans[c].Size;
        ColSpans[c].High = sum;
    }
    GridWidth = sum;
    mCells.assign(std::size_t(NRows) * std::size_t(NCols), CouplingCell {});
}

void CouplingGrid::clear()
{
    NRows = 0;
    NCols = 0;
    RowSpans.clear();
    ColSpans.clear();
    mCells.clear();
}

MapPoint CouplingGrid::GridToWorld(double x, double y, double factor) const
{
    return MapPoint { x / factor + LowerLeftX, y / factor + LowerLeftY };
}

GridPoint CouplingGrid::WorldToGrid(double x, double y, double factor) const
{
    return GridPoint { (x - LowerLeftX) * factor, (y - LowerLeftY) * factor };
}

qint32 CouplingGrid::findRow(double y) const
{
    // The negated comparison catches NaN too, which y < 0 would let through.
    if (NRows < 1 || !(y >= 0))
        return kBelowGrid;
    if (y > GridHeight)
        return kBeyondGrid;
    // Rows NRows (bottom) .. 1 (top) have rising lower edges: the row is the
    // one with the largest lower edge at or below y.
    qint32 lo = 1, hi = NRows;
    while (lo < hi) {
        // A match moves hi down, towards higher edges: with lower edges 50, 30, 0 and y 30, row 2
        // matches, row 1 does not, and 2 is left.
        const qint32 mid = lo + (hi - lo) / 2;
        if (RowSpans[mid].Low <= y)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

qint32 CouplingGrid::findColumn(double x) const
{
    if (NCols < 1 || !(x >= 0))
        return kBelowGrid;
    if (x > GridWidth)
        return kBeyondGrid;
    qint32 lo = 1, hi = NCols; // the last column whose left side is at or below x
    while (lo < hi) {
        // Rounded up so that mid exceeds lo; with lo 1 and hi 2, a matching mid of 1 would loop
        // forever.
        const qint32 mid = lo + (hi - lo + 1) / 2;
        if (ColSpans[mid].Low <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

CellIndex CouplingGrid::FindCell(double x, double y) const
{
    return CellIndex { findRow(y), findColumn(x) };
}

GridPoint CouplingGrid::cellCentre(qint32 row, qint32 col) const
{
    return GridPoint { 0.5 * (ColSpans[col].Low + ColSpans[col].High),
        0.5 * (RowSpans[row].Low + RowSpans[row].High) };
}

} // namespace quarn
