#pragma once

// The MODFLOW extract grid: a block-centred finite-difference grid of rows,
// columns and layers laid over the analytic-element model, optionally turned
// about its lower-left corner, and what the three processing steps leave in
// it (the element cells and the values extracted at the cell centres).
//
// What it owns: the geometry (row heights, column widths, layer elevations,
// corner, rotation), the cell matrix `Cells` and the four cell lists
// (`WellCells`, `HeadCells`, `RiverCells`, `DrainCells`).  Every recomputation
// of the geometry (SetUpCells) empties the lists and the cells, so they always
// belong to the current geometry.
//
// Who uses it: GridInfo (the dialog's logic) owns one; the cell assignment,
// the extraction run and reader and the MODFLOW-96 package writers work on
// it.  Nothing of it is stored in the project database; the grid file (.gr)
// keeps the geometry only.
//
// Numbering: row 1 is the top row, column 1 the left column, layer 1 the top
// layer.  Rows, Columns and Layers hold an unused element 0 so that they are
// addressed by those numbers; the cell lists are plain lists in the order the
// cells were added.
//
// Frames: u runs along the rows (the column direction) and v along the
// columns, both in computation units from the lower-left corner; the corner
// is in map units.  A map length is a computation length divided by the unit
// factor (BasemapConvert), which the caller passes to every conversion.

#include "view/MapPoint.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quarn {

struct RowColumn
{
    double Start = 0; // v of a row's lower edge, u of a column's left edge
    double End = 0; // Start + Size
    double Size = 0; // row height, column width
};

struct GridLayer
{
    double Top = 0;
    double Bottom = 0;
};

// A well cell (Value: the MODFLOW rate, minus the model's discharge) or a
// constant-head cell (Value: the head).
struct CellValue
{
    qint32 Row = 0;
    qint32 Column = 0;
    qint32 Layer = 0;
    double Value = 0;
    QString Label;
};

// A river cell or a drain cell (drains leave Bottom at 0 and never go dry).
struct CellReach
{
    qint32 Row = 0;
    qint32 Column = 0;
    qint32 Layer = 0;
    double Stage = 0;
    double Conductance = 0;
    double Bottom = 0;
    QString Label;
    bool Dry = false; // the line sink carried no water in the last solution
};

struct GridCell
{
    bool NoFlow = false;
    double Porosity = 0;
    double Conductivity = 0;
    double Bottom = 0; // aquifer bottom elevation
    double Recharge = 0;
    double Leakage = 0;
    double Head = 0;
    double VelocityX = 0;
    double VelocityY = 0;
    double VelocityZ = 0;
};

// FindCell's answers for a point outside the grid's range.
inline constexpr qint32 kBelowGrid = -1; // v < 0 or u < 0
inline constexpr qint32 kBeyondGrid = -2; // v above the top, u right of the right edge

struct CellIndex
{
    qint32 row = 0;
    qint32 col = 0;
    bool inside() const { return row > 0 && col > 0; }
};

struct GridPoint
{
    double u = 0;
    double v = 0;
};

// The largest row or column number: the extract labels give each five digits.
inline constexpr qint32 kMaxGridRowsOrColumns = 99999;
inline constexpr qint32 kMaxGridLayers = 99999;

// Why a grid of these counts cannot be held, or an empty text when it can:
// counts below 1 or beyond the labels' five digits, or cells that need more
// memory than the computer has.  Asked before anything is allocated.
QString gridSizeProblem(qint64 rows, qint64 columns, qint64 layers);

class ExtractGrid
{
public:
    // --- geometry -------------------------------------------------------------
    qint32 NRows = 0;
    qint32 NCols = 0;
    qint32 NLayers = 0;
    double RowSpacing = 0; // the uniform spacings typed for Create Grid
    double ColumnSpacing = 0;
    double LayerThickness = 0;
    double LowerLeftX = 0; // map units
    double LowerLeftY = 0;
    double Rotation = 0; // degrees, counter-clockwise about the corner
    double SinRotation = 0;
    double CosRotation = 1;
    bool GridFileFlag = false; // carried through the grid file, read by nothing
    double TotalWidth = 0;
    double TotalHeight = 0;
    double Anisotropy = 1; // kh : kv
    std::vector<RowColumn> Rows; // 0..NRows
    std::vector<RowColumn> Columns; // 0..NCols
    std::vector<GridLayer> Layers; // 0..NLayers

    // --- what the processing steps leave --------------------------------------
    std::vector<CellValue> WellCells;
    std::vector<CellValue> HeadCells;
    std::vector<CellReach> RiverCells;
    std::vector<CellReach> DrainCells;

    // Rotation in degrees, with its sine and cosine.
    void setRotation(double degrees);

    // Sizes the row, column and layer tables to the counts (every size 0).
    void resize(qint32 rows, qint32 columns, qint32 layers);

    // Starts, ends and totals from the sizes (rows stacked upward from the
    // bottom row, columns rightward from column 1); empties the cell lists and
    // sets every cell of the matrix to zero.
    void SetUpCells();
    void emptyCellLists();

    // The cell matrix, addressed by row 1..NRows and column 1..NCols (0 exists
    // and is never used).
    GridCell &cell(qint32 row, qint32 col) { return mCells[index(row, col)]; }
    const GridCell &cell(qint32 row, qint32 col) const { return mCells[index(row, col)]; }
    bool hasCells() const { return !mCells.empty(); }

    // --- coordinates ------------------------------------------------------------
    // Grid-local (computation units) to map, and back; factor is BasemapConvert.
    MapPoint GridToWorld(double u, double v, double factor) const;
    GridPoint WorldToGrid(double x, double y, double factor) const;

    // The row from v and the column from u; kBelowGrid / kBeyondGrid outside.
    // A point on a line between two rows belongs to the upper row, a point on
    // a line between two columns to the right column; the grid's outer edges
    // belong to the grid (v = TotalHeight gives row 1, u = TotalWidth column
    // NCols).  NaN lies outside (kBelowGrid).
    CellIndex FindCell(double u, double v) const;
    qint32 findRow(double v) const;
    qint32 findColumn(double u) const;

    // The layer holding an elevation: 1..NLayers, -2 at or above the top of
    // layer 1, -1 below the bottom of layer NLayers; nullopt in a gap between
    // layers.  An elevation on a boundary belongs to the upper layer.
    std::optional<qint32> FindLayer(double z) const;
    // The layer a cell of the element lists gets for an elevation: FindLayer
    // with -1 taken to NLayers and -2 to 1; an elevation in a gap goes to the
    // layer above the gap.
    qint32 layerFor(double z) const;

    GridPoint cellCentre(qint32 row, qint32 col) const;
    double cellArea(qint32 row, qint32 col) const { return Rows[row].Size * Columns[col].Size; }

    // --- the perimeter step's measures ------------------------------------------
    // Discharge per unit width at the cell centre in model axes, from the
    // extracted values and the model's aquifer top.
    GridPoint CellDischarge(qint32 row, qint32 col, double aquiferTop) const;
    double LayerSaturatedThickness(qint32 row, qint32 col, qint32 layer) const;
    double CellSaturatedThickness(qint32 row, qint32 col) const;

private:
    std::size_t index(qint32 row, qint32 col) const
    {
        return std::size_t(row) * std::size_t(NCols + 1) + std::size_t(col);
    }

    std::vector<GridCell> mCells;
};

} // namespace quarn
