#pragma once

// The extract grid on the map: its lines, its marked cells, one cell, and the
// outline of one row and one column band, drawn through the drawing layer
// into whatever target the last redraw set up (the map picture or a printer
// page).  Colours are palette numbers (0 black, 6 olive, 9 blue, 10 green,
// 12 red, 14 yellow).

#include "modflow/extract/CellAssignment.h"
#include "modflow/extract/ExtractGrid.h"

#include <functional>

namespace quarn {

class VGraphGDI;

// The View menu's four cell kinds.
struct GridViewItems
{
    bool constantHeads = true; // "Constant Head Cells"
    bool wells = true; // "Well Cells"
    bool rivers = true; // "River Cells"
    bool drains = true; // "Drains"
};

// Fill -1 draws the outline only.
void DrawCell(VGraphGDI &gdi, const ExtractGrid &grid, double factor, qint32 row, qint32 col,
    int outlineColour, int fillColour);
// The two edges of the row's band and of the column's band, across the grid.
void DrawRowCol(VGraphGDI &gdi, const ExtractGrid &grid, double factor, qint32 row, qint32 col, int colour);
// The grid lines (bottom edge, then each row's upper edge; left edge, then
// each column's right edge), the cells of the lists whose View item is
// checked (constant heads, wells, rivers, drains), then every no-flow cell in
// black whatever the View menu says.
void DrawGrid(VGraphGDI &gdi, const ExtractGrid &grid, double factor, const GridViewItems &view);

// Draws appended cells with DrawCell and refreshes through `refresh`.
class GdiCellPainter : public CellPainter
{
public:
    GdiCellPainter(VGraphGDI &gdi, const ExtractGrid &grid, double factor, std::function<void()> refresh)
        : mGdi(gdi)
        , mGrid(grid)
        , mFactor(factor)
        , mRefresh(std::move(refresh))
    {
    }
    void drawCell(qint32 row, qint32 col, int outlineColour, int fillColour) override;
    void refreshMap() override;

private:
    VGraphGDI &mGdi;
    const ExtractGrid &mGrid;
    double mFactor;
    std::function<void()> mRefresh;
};

} // namespace quarn
