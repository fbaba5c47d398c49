#pragma once

// Turning map elements into MODFLOW cells of the extract grid: a well into a
// well or constant-head cell, a line-sink segment into the well, river, drain
// or constant-head cells its line crosses, a barrier segment into no-flow
// cells, and the four appends that add one entry to a cell list.
//
// Who calls it: GridApplyElements element by element, the perimeter step of
// the extract reader (AddWellCell, AddHeadCell).  Positions come in map
// units; the unit factor turns them into the grid's computation units.
//
// Rules kept here (see each operation): entries are never merged, a cell may
// appear once per element or segment that reached it; a line-sink segment's
// total conductance (length x width / resistance) or discharge is shared out
// over the cells it added in proportion to their areas; the discharge of a
// discharge-specified segment is its length times the mean of its two end
// densities, the integral of the linearly interpolated density.
//
// Every appended or no-flow cell is shown at once through the CellPainter,
// and the map is refreshed after each segment.

#include "modflow/extract/ExtractGrid.h"

#include <QString>

#include <optional>

namespace quarn {

// Palette numbers of the grid's drawing.
inline constexpr int kGridLineColour = 6;
inline constexpr int kWellCellFill = 12;
inline constexpr int kHeadCellFill = 9;
inline constexpr int kRiverCellFill = 10;
inline constexpr int kDrainCellFill = 14;
inline constexpr int kNoFlowCellFill = 0;

// The kinds the element operations hand over: "WELL", "HEAD", "DRAIN",
// "LINESINK".
enum class ElementCellKind { Well, Head, Drain, Linesink };
std::optional<ElementCellKind> elementCellKind(const QString &text);

class CellPainter
{
public:
    virtual ~CellPainter() = default;
    // A cell was added to a list (fill: its list's colour) or marked no-flow.
    virtual void drawCell(qint32 row, qint32 col, int outlineColour, int fillColour) = 0;
    // A segment is done: what was drawn should show now.
    virtual void refreshMap() = 0;
};

class CellAssigner
{
public:
    // factor: BasemapConvert; painter may be null (nothing is drawn).
    CellAssigner(ExtractGrid &grid, double factor, CellPainter *painter = nullptr)
        : mGrid(grid)
        , mFactor(factor)
        , mPainter(painter)
    {
    }

    // A well at (x, y): a well cell of rate -value (Well) or a constant-head
    // cell of head value (Head), in the layer of the screen's bottom.  A well
    // outside the grid adds nothing.
    void ApplyWell(double x, double y, double top, double bottom, double value, ElementCellKind kind,
        const QString &label);

    // One line-sink segment; s1 and s2 are the values at its two ends (sink
    // densities for Well, heads for Drain and Linesink).  Nothing for a
    // segment of zero length or with both ends outside the grid.
    void ApplyLinesink(double x1, double y1, double x2, double y2, double s1, double s2, double resistance,
        double width, double depth, ElementCellKind kind, const QString &label);

    // One barrier segment: the cells of its box whose centre lies closer to
    // the segment than the square root of 0.15 x (row height² + column
    // width²) become no-flow cells.
    void ApplyNoFlow(double x1, double y1, double x2, double y2);

    void AddWellCell(qint32 row, qint32 col, qint32 layer, double value, const QString &label);
    void AddHeadCell(qint32 row, qint32 col, qint32 layer, double value, const QString &label);
    void AddRiverCell(qint32 row, qint32 col, qint32 layer, double stage, double conductance, double bottom,
        const QString &label);
    void AddDrainCell(
        qint32 row, qint32 col, qint32 layer, double elevation, double conductance, const QString &label);

private:
    struct Segment;
    // The segment's ends in grid units and its clamped box; false when
    // nothing of it is to be applied.
    bool segmentBox(double x1, double y1, double x2, double y2, Segment &s) const;
    void draw(qint32 row, qint32 col, int fill);

    ExtractGrid &mGrid;
    double mFactor;
    CellPainter *mPainter;
};

} // namespace quarn
