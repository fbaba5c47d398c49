#pragma once

#include "SurferGrid.h"

#include <cstdint>
#include <vector>

namespace quarn::engine {

struct ContourPoint
{
    double x = 0.0;
    double y = 0.0;
    bool operator==(const ContourPoint &) const = default;
};

// One traced contour line.  A closed line's last point equals its first
// exactly; an open line ends at the grid's edge or at a blanked cell.
struct ContourLine
{
    double level = 0.0;
    bool closed = false;
    std::vector<ContourPoint> points;
};

// Marching squares over a Surfer grid.
//
// - A node counts as above a level when its value is greater than or equal to
//   the level, so a level that equals grid values puts the line through those
//   nodes (the crossing on an edge from a lower node lands on the equal node)
//   and a plateau at the level is outlined along its lower side.  Points that
//   fall together on such a node are written once.
// - Crossings are interpolated linearly on cell edges; each edge's crossing is
//   computed once, so neighbouring cells share it bit for bit and rings close
//   exactly.
// - A cell cut on all four edges (a saddle) is resolved by the average of its
//   four corners: when that centre value is above the level the two high
//   corners are joined through the cell, otherwise the two low ones.
// - A cell with a blank corner is skipped; lines end at its edges.
// - Lines run with the higher values on their left.  For each level the open
//   lines come first, then the closed ones, each in the order in which their
//   first cell is met scanning rows from the bottom, cells from the left.
//
// The tracer keeps scratch arrays sized to the grid between levels; one
// tracer serves one thread.  Lines are the same whichever way the cells are
// visited: segments are linked by edge, and starts are taken in cell order.
class ContourTracer
{
public:
    // The grid is referred to, not copied: it must outlive the tracer.
    explicit ContourTracer(const SurferGrid &grid);

    // Appends the lines of one level to `out`.
    void trace(double level, std::vector<ContourLine> &out);

    std::vector<ContourLine> traceAll(const std::vector<double> &levels);

private:
    struct Start
    {
        std::int32_t cell;
        std::int32_t edge;
    };

    ContourPoint crossing(std::int32_t edge, double level) const;
    void traceCell(int i, int j, double level);
    void link(std::int32_t cell, std::int32_t from, std::int32_t to);
    void emitLine(std::int32_t start, bool closed, double level, std::vector<ContourLine> &out);

    // Cells are visited in square tiles; a tile whose values all lie on one
    // side of a level is passed over, which makes a level cost about the
    // length of its lines instead of the size of the grid.
    static constexpr int kTile = 32;

    const SurferGrid &mGrid;
    std::int32_t mHorizontalEdges = 0;
    int mTilesX = 0;
    int mTilesY = 0;
    std::vector<double> mXs;                // node x by column
    std::vector<double> mYs;                // node y by row
    std::vector<std::uint8_t> mCellUsable;  // no blank corner
    std::vector<double> mTileMin;           // smallest non-blank value of a tile's nodes
    std::vector<double> mTileMax;           // largest
    std::vector<std::int32_t> mNext;        // per edge: the next edge of its line, or -1
    std::vector<std::uint8_t> mHasPrevious; // per edge: some segment ends here
    std::vector<std::uint8_t> mVisited;
    std::vector<Start> mStarts;             // edges given a successor, by cell
};

} // namespace quarn::engine
