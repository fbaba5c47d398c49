/*
 * Turns wells, line elements and barriers given in world coordinates into entries of the grid's
 * cell lists or no-flow marks. Points are first converted to grid coordinates; for lines,
 * segmentBox() also finds the range of rows and columns to scan. ApplyLinesink() adds cells with a
 * zero flow or conductance first and shares out the segment's total afterwards, once it knows
 * which cells were hit. The lists only grow at their ends here, and the sharing depends on that.
 * Drawing is optional and follows each change to the grid.
 */
#include "modflow/extract/CellAssignment.h"

#include <algorithm>
#include <cmath>

namespace quarn {

// The match is exact and case-sensitive: "WELL" is known, "Well" gives no kind.
std::optional<ElementCellKind> elementCellKind(const QString &text)
{
    if (text == QLatin1String("WELL"))
        return ElementCellKind::Well;
    if (text == QLatin1String("HEAD"))
        return ElementCellKind::Head;
    if (text == QLatin1String("DRAIN"))
        return ElementCellKind::Drain;
    if (text == QLatin1String("LINESINK"))
        return ElementCellKind::Linesink;
    return std::nullopt;
}

// A segment in grid coordinates: its start, length and unit direction, with the inclusive range of
// cells to scan. From (0, 0) to (3, 4) the length is 5, cu is 0.6 and cv is 0.8.
struct CellAssigner::Segment
{
    double uA = 0, vA = 0;
    double length = 0;
    double cu = 0, cv = 0; // direction cosines
    qint32 rowMin = 0, rowMax = 0, colMin = 0, colMax = 0;
};

void CellAssigner::draw(qint32 row, qint32 col, int fill)
{
    if (mPainter)
        mPainter->drawCell(row, col, kGridLineColour, fill);
}

// A point outside the grid adds nothing, and so do the kinds Drain and Linesink. A well's value
// changes sign, since MODFLOW counts pumping as negative: 500 is stored as -500. A head keeps its
// sign.
void CellAssigner::ApplyWell(
    double x, double y, double, double bottom, double value, ElementCellKind kind, const QString &label)
{
    const GridPoint p = mGrid.WorldToGrid(x, y, mFactor);
    const CellIndex cell = mGrid.FindCell(p.u, p.v);
    if (!cell.inside())
        return;
    const qint32 layer = mGrid.layerFor(bottom);
    if (kind == ElementCellKind::Well)
        AddWellCell(cell.row, cell.col, layer, -value, label);
    else if (kind == ElementCellKind::Head)
        AddHeadCell(cell.row, cell.col, layer, value, label);
}

// Returns false when there is nothing to scan; s may then be partly filled and must not be used.
bool CellAssigner::segmentBox(double x1, double y1, double x2, double y2, Segment &s) const
{
    const GridPoint a = mGrid.WorldToGrid(x1, y1, mFactor);
    const GridPoint b = mGrid.WorldToGrid(x2, y2, mFactor);
    s.uA = a.u;
    s.vA = a.v;
    s.length = std::hypot(b.u - a.u, b.v - a.v);
    // Written as a negated comparison so that NaN is turned away along with zero; the divisions
    // below need a positive length.
    if (!(s.length > 0) || !std::isfinite(s.length))
        return false;
    s.cu = (b.u - a.u) / s.length;
    s.cv = (b.v - a.v) / s.length;
    CellIndex c1 = mGrid.FindCell(a.u, a.v);
    CellIndex c2 = mGrid.FindCell(b.u, b.v);
    // A segment with both ends outside adds nothing, even one that crosses.
    if (!c1.inside() && !c2.inside())
        return false;
    // An end outside the grid is moved to the nearest edge row or column. Rows count downwards, so
    // below the grid means the last row, while columns count upwards with u.
    const auto clamp = [this](CellIndex &c) {
        if (c.row == kBelowGrid)
            c.row = mGrid.NRows;
        else if (c.row == kBeyondGrid)
            c.row = 1;
        if (c.col == kBelowGrid)
            c.col = 1;
        else if (c.col == kBeyondGrid)
            c.col = mGrid.NCols;
    };
    clamp(c1);
    clamp(c2);
    s.rowMin = std::min(c1.row, c2.row);
    s.rowMax = std::max(c1.row, c2.row);
    s.colMin = std::min(c1.col, c2.col);
    s.colMax = std::max(c1.col, c2.col);
    return true;
}

void CellAssigner::ApplyLinesink(double x1, double y1, double x2, double y2, double s1, double s2,
    double resistance, double width, double depth, ElementCellKind kind, const QString &label)
{
    Segment s;
    if (!segmentBox(x1, y1, x2, y2, s))
        return;
    // The list sizes before the scan mark where this segment's cells will begin, so that earlier
    // entries are not changed by the sharing.
    const std::size_t firstWell = mGrid.WellCells.size();
    const std::size_t firstRiver = mGrid.RiverCells.size();
    const std::size_t firstDrain = mGrid.DrainCells.size();

    // Only the columns where the line runs through a row's band can hold it:
    // the scan tests those (one more on each side) instead of the whole box,
    // in the same order, with the same test.
    const auto columnOf = [this, &s](double u) {
        const qint32 c = mGrid.findColumn(u);
        if (c == kBelowGrid)
            return s.colMin;
        if (c == kBeyondGrid)
            return s.colMax;
        return std::clamp(c, s.colMin, s.colMax);
    };
    // A line almost parallel to the rows would divide by nearly zero; it keeps the full column
    // range instead.
    const bool steep = std::fabs(s.cv) > 1e-12;
    for (qint32 row = s.rowMin; row <= s.rowMax; ++row) {
        const RowColumn &r = mGrid.Rows[row];
        qint32 first = s.colMin, last = s.colMax;
        if (steep) {
            // Where the line meets the two edges of the row. From (0, 0) with direction (0.6,
            // 0.8), a row from v 40 to 60 gives u 30 and 45. With columns 20 wide starting at 0
            // these are columns 2 and 3, so columns 1 to 4 are tested as far as the box allows.
            const double ua = s.uA + (r.Start - s.vA) * s.cu / s.cv;
            const double ub = s.uA + (r.End - s.vA) * s.cu / s.cv;
            if (std::isfinite(ua) && std::isfinite(ub)) {
                first = std::max(s.colMin, columnOf(std::min(ua, ub)) - 1);
                last = std::min(s.colMax, columnOf(std::max(ua, ub)) + 1);
            }
        }
        for (qint32 col = first; col <= last; ++col) {
            const RowColumn &c = mGrid.Columns[col];
            double lo = 0, hi = 0;
            bool firstCorner = true;
            for (double u : { c.Start, c.End })
                for (double v : { r.Start, r.End }) {
                    // Signed distance of a corner from the endless line; the sign tells the side.
                    // For that line and the cell u 20 to 40, v 40 to 60, the corners give 8, 20,
                    // -8 and 4, so the line passes through.
                    const double d = (v - s.vA) * s.cu - (u - s.uA) * s.cv;
                    lo = firstCorner ? d : std::min(lo, d);
                    hi = firstCorner ? d : std::max(hi, d);
                    firstCorner = false;
                }
            // Through the cell's inside: touching a corner or running along
            // an edge does not count.
            if (!(lo < 0 && hi > 0))
                continue;
            const double uc = (c.Start + c.End) / 2, vc = (r.Start + r.End) / 2;
            // The cell's centre is projected onto the line and the level interpolated there: with
            // 10 and 8 at the ends of a length of 100, t = 25 gives 9.5. t is not limited, so an
            // end cell's centre can lie slightly beyond the end values.
            const double t = (uc - s.uA) * s.cu + (vc - s.vA) * s.cv;
            const double w = s1 + (s2 - s1) * t / s.length;
            switch (kind) {
            case ElementCellKind::Well:
                // Wells go into layer 1 with a zero value, which the sharing below replaces.
                AddWellCell(row, col, 1, 0, label);
                break;
            case ElementCellKind::Drain:
            case ElementCellKind::Linesink: {
                const qint32 layer = mGrid.layerFor(w - depth);
                // Without a positive resistance no conductance can be formed, so the cell gets a
                // fixed head at the interpolated level.
                if (resistance > 0) {
                    if (kind == ElementCellKind::Drain)
                        AddDrainCell(row, col, layer, w, 0, label);
                    else
                        AddRiverCell(row, col, layer, w, 0, w - depth, label);
                } else {
                    AddHeadCell(row, col, layer, w, label);
                }
                break;
            }
            case ElementCellKind::Head:
                break;
            }
        }
    }

    // The segment's total, shared out over its new cells by area.
    const auto share = [this](auto &list, std::size_t first, auto assign) {
        double total = 0;
        for (std::size_t i = first; i < list.size(); ++i)
            total += mGrid.cellArea(list[i].Row, list[i].Column);
        // With no new cells or no area there is nothing to divide by, and the entries keep their
        // zero.
        if (!(total > 0))
            return;
        // Cells of area 100 and 300 take a quarter and three quarters, so a conductance of 8
        // becomes 2 and 6. The length of line inside each cell plays no part.
        for (std::size_t i = first; i < list.size(); ++i)
            assign(list[i], mGrid.cellArea(list[i].Row, list[i].Column) / total);
    };
    if (resistance > 0 && kind == ElementCellKind::Linesink) {
        const double conductance = s.length * width / resistance;
        share(mGrid.RiverCells, firstRiver,
            [&](CellReach &e, double part) { e.Conductance = conductance * part; });
    } else if (resistance > 0 && kind == ElementCellKind::Drain) {
        const double conductance = s.length * width / resistance;
        share(mGrid.DrainCells, firstDrain,
            [&](CellReach &e, double part) { e.Conductance = conductance * part; });
    }
    if (kind == ElementCellKind::Well) {
        // For wells s1 and s2 are rates per unit length, not levels: 0.2 and 0.4 over a length of
        // 100 give 30, stored as -30 in total.
        const double discharge = s.length * (s1 + s2) / 2;
        share(mGrid.WellCells, firstWell, [&](CellValue &e, double part) { e.Value = -discharge * part; });
    }
    if (mPainter)
        mPainter->refreshMap();
}

// Marks cells whose centre lies close to the barrier. Marks are only set, never cleared, so
// several barriers add up and a repeated one changes nothing.
void CellAssigner::ApplyNoFlow(double x1, double y1, double x2, double y2)
{
    Segment s;
    if (!segmentBox(x1, y1, x2, y2, s))
        return;
    for (qint32 row = s.rowMin; row <= s.rowMax; ++row) {
        const RowColumn &r = mGrid.Rows[row];
        for (qint32 col = s.colMin; col <= s.colMax; ++col) {
            const RowColumn &c = mGrid.Columns[col];
            const double uc = (c.Start + c.End) / 2, vc = (r.Start + r.End) / 2;
            // Distance from the centre to the segment itself: a centre beyond
            // an end is measured to that end, so the barrier blocks no cell
            // past its own end.
            const double t = std::clamp((uc - s.uA) * s.cu + (vc - s.vA) * s.cv, 0.0, s.length);
            const double du = uc - (s.uA + t * s.cu), dv = vc - (s.vA + t * s.cv);
            // A squared distance, which saves a root. For a cell of 10 by 10 it is 30, so centres
            // nearer than about 5.5 are blocked, a little more than half a cell.
            const double limit = 0.15 * (r.Size * r.Size + c.Size * c.Size);
            if (limit > 0 && du * du + dv * dv < limit) {
                mGrid.cell(row, col).NoFlow = true;
                draw(row, col, kNoFlowCellFill);
            }
        }
    }
    if (mPainter)
        mPainter->refreshMap();
}

// The Add methods append without looking for an earlier entry, so a cell hit by two elements
// appears twice, each with its own label.
void CellAssigner::AddWellCell(qint32 row, qint32 col, qint32 layer, double value, const QString &label)
{
    mGrid.WellCells.push_back(CellValue { row, col, layer, value, label });
    draw(row, col, kWellCellFill);
}

void CellAssigner::AddHeadCell(qint32 row, qint32 col, qint32 layer, double value, const QString &label)
{
    mGrid.HeadCells.push_back(CellValue { row, col, layer, value, label });
    draw(row, col, kHeadCellFill);
}

void CellAssigner::AddRiverCell(qint32 row, qint32 col, qint32 layer, double stage, double conductance,
    double bottom, const QString &label)
{
    mGrid.RiverCells.push_back(CellReach { row, col, layer, stage, conductance, bottom, label, false });
    draw(row, col, kRiverCellFill);
}

void CellAssigner::AddDrainCell(
    qint32 row, qint32 col, qint32 layer, double elevation, double conductance, const QString &label)
{
    // Drains share the river's record: the elevation takes the place of the stage, and the bottom
    // is set to 0.
    mGrid.DrainCells.push_back(CellReach { row, col, layer, elevation, conductance, 0, label, false });
    draw(row, col, kDrainCellFill);
}

} // namespace quarn
