/*
 * Lays out the rows, columns and layers of the extract grid, converts points between map and grid
 * frames, and finds the cell or layer that holds a point. A caller sizes the tables with resize,
 * fills in the sizes and layer elevations, then runs SetUpCells, which derives the offsets that
 * the row and column searches and cellCentre read. The thickness and discharge measures instead
 * read values stored in the cells, so they mean something only after those have been filled in.
 */
#include "modflow/extract/ExtractGrid.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace quarn {

namespace {

// Half the computer's memory: what one grid may take before it is refused.
double memoryBudget()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot tell; the budget then falls back to 4.0e9 bytes.
    if (pages <= 0 || pageSize <= 0)
        return 4.0e9;
    return 0.5 * double(pages) * double(pageSize);
}

} // namespace

QString gridSizeProblem(qint64 rows, qint64 columns, qint64 layers)
{
    if (rows < 1 || rows > kMaxGridRowsOrColumns)
        return QStringLiteral("Rows must be a whole number from 1 to 99999.");
    if (columns < 1 || columns > kMaxGridRowsOrColumns)
        return QStringLiteral("Columns must be a whole number from 1 to 99999.");
    if (layers < 1 || layers > kMaxGridLayers)
        return QStringLiteral("Layers must be a whole number from 1 to 99999.");
    // The cell matrix dominates; rows, columns and layers add their tables.
    const double bytes = double(rows + 1) * double(columns + 1) * double(sizeof(GridCell))
        + double(rows + columns + 2) * double(sizeof(RowColumn))
        + double(layers + 1) * double(sizeof(GridLayer));
    // The sum is formed in double, so large counts cannot overflow it. With 80-byte cells, 10000
    // rows by 10000 columns come to about 8 GB.
    if (bytes > memoryBudget())
        return QStringLiteral("A grid of %1 rows and %2 columns needs more memory than this computer has.")
            .arg(rows)
            .arg(columns);
    return QString();
}

void ExtractGrid::setRotation(double degrees)
{
    Rotation = degrees;
    const double radians = degrees * 3.14159265358979 / 180.0;
    SinRotation = std::sin(radians);
    CosRotation = std::cos(radians);
}

// Leaves the cell matrix as it was while NCols, the stride of its index, changes; SetUpCells must
// therefore run before cell() is used again.
void ExtractGrid::resize(qint32 rows, qint32 columns, qint32 layers)
{
    NRows = rows;
    NCols = columns;
    NLayers = layers;
    Rows.assign(std::size_t(rows) + 1, RowColumn {});
    Columns.assign(std::size_t(columns) + 1, RowColumn {});
    Layers.assign(std::size_t(layers) + 1, GridLayer {});
}

void ExtractGrid::SetUpCells()
{
    double sum = 0;
    // Runs from the bottom row up, because row 1 is the top. Heights 10, 20 and 30 for rows 1 to 3
    // give starts 50, 30 and 0. Each end is the very number the next start takes, so rounding
    // opens no gap between rows.
    for (qint32 i = NRows; i >= 1; --i) {
        Rows[i].Start = sum;
        sum += Rows[i].Size;
        Rows[i].End = sum;
    }
    TotalHeight = sum;
    sum = 0;
    for (qint32 j = 1; j <= NCols; ++j) {
        Columns[j].Start = sum;
        sum += Columns[j].Size;
        Columns[j].End = sum;
    }
    TotalWidth = sum;
    emptyCellLists();
    mCells.assign((std::size_t(NRows) + 1) * (std::size_t(NCols) + 1), GridCell {});
}

void ExtractGrid::emptyCellLists()
{
    WellCells.clear();
    HeadCells.clear();
    RiverCells.clear();
    DrainCells.clear();
}

MapPoint ExtractGrid::GridToWorld(double u, double v, double factor) const
{
    const double a = u / factor;
    const double b = v / factor;
    return MapPoint { LowerLeftX + a * CosRotation - b * SinRotation,
        LowerLeftY + a * SinRotation + b * CosRotation };
}

GridPoint ExtractGrid::WorldToGrid(double x, double y, double factor) const
{
    // Undoes GridToWorld in reverse order: shift to the corner and scale first, then turn back by
    // the same angle.
    const double dx = (x - LowerLeftX) * factor;
    const double dy = (y - LowerLeftY) * factor;
    return GridPoint { dx * CosRotation + dy * SinRotation, -dx * SinRotation + dy * CosRotation };
}

qint32 ExtractGrid::findRow(double v) const
{
    // Written as a negated comparison so that NaN is caught here as well and never reaches the
    // search.
    if (!(v >= 0))
        return kBelowGrid;
    if (v > TotalHeight)
        return kBeyondGrid;
    // Rows NRows (bottom) .. 1 (top) have rising starts: the row is the one
    // with the largest start at or below v, the top row for v at the top edge.
    qint32 lo = 1, hi = NRows; // the answer lies in [lo, hi]
    // Starts fall as the row number rises, so a start at or below v moves the upper bound. With
    // starts 50, 30 and 0, v = 30 tests row 2, keeps it, rejects row 1 and returns 2.
    while (lo < hi) {
        const qint32 mid = lo + (hi - lo) / 2;
        if (Rows[mid].Start <= v)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

qint32 ExtractGrid::findColumn(double u) const
{
    if (!(u >= 0))
        return kBelowGrid;
    if (u > TotalWidth)
        return kBeyondGrid;
    qint32 lo = 1, hi = NCols; // the last column whose start is at or below u
    while (lo < hi) {
        // Rounds up because lo may be set to mid; rounding down would loop forever once hi is lo +
        // 1.
        const qint32 mid = lo + (hi - lo + 1) / 2;
        if (Columns[mid].Start <= u)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

CellIndex ExtractGrid::FindCell(double u, double v) const
{
    return CellIndex { findRow(v), findColumn(u) };
}

std::optional<qint32> ExtractGrid::FindLayer(double z) const
{
    if (NLayers < 1)
        return std::nullopt;
    if (z >= Layers[1].Top)
        return -2;
    if (z < Layers[NLayers].Bottom)
        return -1;
    // The bottom counts as inside and the top does not, which gives a shared boundary to the upper
    // layer. If layers overlap, the lowest number wins.
    for (qint32 k = 1; k <= NLayers; ++k)
        if (Layers[k].Bottom <= z && z < Layers[k].Top)
            return k;
    return std::nullopt;
}

// For layers 100 to 80 and 70 to 50, z = 75 lies in the gap; the scan from the bottom up passes
// layer 2 and returns layer 1. NaN matches no comparison and ends at layer 1 too.
qint32 ExtractGrid::layerFor(double z) const
{
    const std::optional<qint32> layer = FindLayer(z);
    if (!layer) {
        // A gap left by edited layer elevations: the layer above it.
        for (qint32 k = NLayers; k >= 1; --k)
            if (Layers[k].Bottom > z)
                return k;
        return 1;
    }
    if (*layer == -1)
        return NLayers;
    if (*layer == -2)
        return 1;
    return *layer;
}

GridPoint ExtractGrid::cellCentre(qint32 row, qint32 col) const
{
    return GridPoint { (Columns[col].Start + Columns[col].End) / 2, (Rows[row].Start + Rows[row].End) / 2 };
}

GridPoint ExtractGrid::CellDischarge(qint32 row, qint32 col, double aquiferTop) const
{
    const GridCell &c = cell(row, col);
    // Head above the aquifer top adds no flowing thickness: head 12, top 10 and bottom 0 give 10.
    // Porosity turns the velocity into flow per unit area.
    const double b = std::min(c.Head, aquiferTop) - c.Bottom;
    return GridPoint { c.Porosity * b * c.VelocityX, c.Porosity * b * c.VelocityY };
}

double ExtractGrid::LayerSaturatedThickness(qint32 row, qint32 col, qint32 layer) const
{
    const GridCell &c = cell(row, col);
    const GridLayer &l = Layers[layer];
    if (c.Bottom >= l.Top)
        return 0;
    // The aquifer bottom may cut into the layer. For a layer from 0 to 10, cell bottom 4 and head
    // 7, the saturated part is 7 - 4 = 3.
    const double w = std::max(c.Bottom, l.Bottom);
    if (c.Head > l.Top)
        return l.Top - w;
    if (c.Head > l.Bottom)
        return c.Head - w;
    return 0;
}

double ExtractGrid::CellSaturatedThickness(qint32 row, qint32 col) const
{
    double sum = 0;
    for (qint32 k = 1; k <= NLayers; ++k)
        sum += LayerSaturatedThickness(row, col, k);
    return sum;
}

} // namespace quarn
