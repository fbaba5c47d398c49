/*
 * Draws the grid, its marked cells and single row and column bands by turning grid coordinates
 * into map points and passing them to the drawing layer. Every point goes through GridToWorld with
 * the caller's factor, so a rotated grid needs no special case here. DrawGrid paints in layers,
 * and what comes later covers what came before. GdiCellPainter offers the same cell drawing to
 * code that knows only the CellPainter interface.
 */
#include "modflow/extract/GridDrawing.h"

#include "view/ColorRef.h"
#include "view/VGraphGDI.h"

#include <array>

namespace quarn {

namespace {

void line(VGraphGDI &gdi, const ExtractGrid &grid, double factor, double u1, double v1, double u2, double v2,
    int colour)
{
    const MapPoint a = grid.GridToWorld(u1, v1, factor);
    const MapPoint b = grid.GridToWorld(u2, v2, factor);
    const std::array<double, 2> x { a.X, b.X };
    const std::array<double, 2> y { a.Y, b.Y };
    gdi.vgGDIPolyline(x, y, 2, paletteColor(colour), 0, PenSolid);
}

// A template because the lists hold different entry types; an entry needs only Row and Column. A
// cell listed for several layers is painted once for each entry.
template <typename List>
void drawList(VGraphGDI &gdi, const ExtractGrid &grid, double factor, const List &list, bool shown, int fill)
{
    if (!shown)
        return;
    for (const auto &entry : list)
        DrawCell(gdi, grid, factor, entry.Row, entry.Column, kGridLineColour, fill);
}

} // namespace

void DrawCell(VGraphGDI &gdi, const ExtractGrid &grid, double factor, qint32 row, qint32 col,
    int outlineColour, int fillColour)
{
    const RowColumn &r = grid.Rows[row];
    const RowColumn &c = grid.Columns[col];
    // The fifth corner repeats the first, so that the outline closes when it is drawn as an open
    // polyline.
    const std::array<GridPoint, 5> corners { GridPoint { c.Start, r.Start }, GridPoint { c.End, r.Start },
        GridPoint { c.End, r.End }, GridPoint { c.Start, r.End }, GridPoint { c.Start, r.Start } };
    std::array<double, 5> x {}, y {};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const MapPoint p = grid.GridToWorld(corners[i].u, corners[i].v, factor);
        x[i] = p.X;
        y[i] = p.Y;
    }
    // The value -1 is caught here, before the fill is looked up as a palette number.
    if (fillColour == -1)
        gdi.vgGDIPolyline(x, y, 5, paletteColor(outlineColour), 0, PenSolid);
    else
        gdi.vgGDIPolygon(x, y, 5, paletteColor(outlineColour), 1, PenSolid, paletteColor(fillColour));
}

void DrawRowCol(VGraphGDI &gdi, const ExtractGrid &grid, double factor, qint32 row, qint32 col, int colour)
{
    const RowColumn &r = grid.Rows[row];
    const RowColumn &c = grid.Columns[col];
    line(gdi, grid, factor, 0, r.Start, grid.TotalWidth, r.Start, colour);
    line(gdi, grid, factor, 0, r.End, grid.TotalWidth, r.End, colour);
    line(gdi, grid, factor, c.Start, 0, c.Start, grid.TotalHeight, colour);
    line(gdi, grid, factor, c.End, 0, c.End, grid.TotalHeight, colour);
}

void DrawGrid(VGraphGDI &gdi, const ExtractGrid &grid, double factor, const GridViewItems &view)
{
    line(gdi, grid, factor, 0, 0, grid.TotalWidth, 0, kGridLineColour);
    // Neighbouring rows share an edge, so one line per row after the bottom edge is enough: 30
    // rows take 31 lines.
    for (qint32 r = 1; r <= grid.NRows; ++r)
        line(gdi, grid, factor, 0, grid.Rows[r].End, grid.TotalWidth, grid.Rows[r].End, kGridLineColour);
    line(gdi, grid, factor, 0, 0, 0, grid.TotalHeight, kGridLineColour);
    for (qint32 c = 1; c <= grid.NCols; ++c)
        line(gdi, grid, factor, grid.Columns[c].End, 0, grid.Columns[c].End, grid.TotalHeight,
            kGridLineColour);

    // The order decides what shows when a cell is in several lists: a cell that is both a constant
    // head and a drain ends up with the drain fill if both items are checked.
    drawList(gdi, grid, factor, grid.HeadCells, view.constantHeads, kHeadCellFill);
    drawList(gdi, grid, factor, grid.WellCells, view.wells, kWellCellFill);
    drawList(gdi, grid, factor, grid.RiverCells, view.rivers, kRiverCellFill);
    drawList(gdi, grid, factor, grid.DrainCells, view.drains, kDrainCellFill);

    // The lines and lists above need no cell table, but the loop below does, so a grid without one
    // ends here.
    if (!grid.hasCells())
        return;
    for (qint32 r = 1; r <= grid.NRows; ++r)
        for (qint32 c = 1; c <= grid.NCols; ++c)
            if (grid.cell(r, c).NoFlow)
                DrawCell(gdi, grid, factor, r, c, kGridLineColour, kNoFlowCellFill);
}

// The painter keeps references to the drawing layer and the grid, so both must outlive it.
void GdiCellPainter::drawCell(qint32 row, qint32 col, int outlineColour, int fillColour)
{
    DrawCell(mGdi, mGrid, mFactor, row, col, outlineColour, fillColour);
}

void GdiCellPainter::refreshMap()
{
    // Calling an empty std::function would throw, so a painter made without a refresh function
    // does nothing here.
    if (mRefresh)
        mRefresh();
}

} // namespace quarn
