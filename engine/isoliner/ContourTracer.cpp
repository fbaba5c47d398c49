#include "ContourTracer.h"

#include <algorithm>

namespace quarn::engine {

ContourTracer::ContourTracer(const SurferGrid &grid)
    : mGrid(grid)
{
    const int nx = grid.nx;
    const int ny = grid.ny;
    mHorizontalEdges = static_cast<std::int32_t>((nx - 1) * ny);
    const std::size_t edges = static_cast<std::size_t>(mHorizontalEdges)
                              + static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny - 1);
    mXs.resize(static_cast<std::size_t>(nx));
    mYs.resize(static_cast<std::size_t>(ny));
    for (int i = 0; i < nx; ++i)
        mXs[static_cast<std::size_t>(i)] = grid.x(i);
    for (int j = 0; j < ny; ++j)
        mYs[static_cast<std::size_t>(j)] = grid.y(j);

    mCellUsable.assign(static_cast<std::size_t>(nx - 1) * static_cast<std::size_t>(ny - 1), 0);
    for (int j = 0; j + 1 < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            const bool usable = !grid.isBlank(i, j) && !grid.isBlank(i + 1, j)
                                && !grid.isBlank(i, j + 1) && !grid.isBlank(i + 1, j + 1);
            mCellUsable[static_cast<std::size_t>(j) * (nx - 1) + i] = usable ? 1 : 0;
        }
    }
    mAbove.assign(grid.values.size(), 0);
    mNext.assign(edges, -1);
    mHasPrevious.assign(edges, 0);
    mVisited.assign(edges, 0);
}

ContourPoint ContourTracer::crossing(std::int32_t edge, double level) const
{
    const int nx = mGrid.nx;
    int i = 0;
    int j = 0;
    int di = 0;
    int dj = 0;
    if (edge < mHorizontalEdges) {
        j = edge / (nx - 1);
        i = edge % (nx - 1);
        di = 1;
    } else {
        const std::int32_t e = edge - mHorizontalEdges;
        j = e / nx;
        i = e % nx;
        dj = 1;
    }
    const double za = mGrid.value(i, j);
    const double zb = mGrid.value(i + di, j + dj);
    // One end is below the level and the other at or above it, so za != zb.
    const double t = std::clamp((level - za) / (zb - za), 0.0, 1.0);
    // (1 - t) a + t b gives the node itself exactly at t = 0 and t = 1, so a
    // crossing on a node equal to the level coincides with the same node
    // reached from another edge.
    const double xa = mXs[static_cast<std::size_t>(i)];
    const double ya = mYs[static_cast<std::size_t>(j)];
    if (di != 0)
        return {(1.0 - t) * xa + t * mXs[static_cast<std::size_t>(i + 1)], ya};
    return {xa, (1.0 - t) * ya + t * mYs[static_cast<std::size_t>(j + 1)]};
}

void ContourTracer::link(std::int32_t from, std::int32_t to)
{
    // Each edge is cut in one direction by each of its two cells, so it has
    // at most one successor and one predecessor.
    auto &next = mNext[static_cast<std::size_t>(from)];
    if (next >= 0)
        return;
    next = to;
    mHasPrevious[static_cast<std::size_t>(to)] = 1;
    mStarts.push_back(from);
}

void ContourTracer::emitLine(std::int32_t start, bool closed, double level,
                             std::vector<ContourLine> &out)
{
    ContourLine line;
    line.level = level;
    line.closed = closed;
    auto append = [&line](const ContourPoint &p) {
        if (line.points.empty() || !(line.points.back() == p))
            line.points.push_back(p);
    };
    std::int32_t edge = start;
    while (true) {
        mVisited[static_cast<std::size_t>(edge)] = 1;
        append(crossing(edge, level));
        const std::int32_t next = mNext[static_cast<std::size_t>(edge)];
        if (next < 0 || next == start || mVisited[static_cast<std::size_t>(next)])
            break;
        edge = next;
    }
    if (closed && !line.points.empty() && !(line.points.back() == line.points.front()))
        line.points.push_back(line.points.front());
    // A line that collapsed onto one node (a single node equal to the level
    // among lower ones) is no line.
    if (line.points.size() >= 2)
        out.push_back(std::move(line));
}

void ContourTracer::trace(double level, std::vector<ContourLine> &out)
{
    const int nx = mGrid.nx;
    const int ny = mGrid.ny;
    const std::size_t nodes = mGrid.values.size();
    for (std::size_t n = 0; n < nodes; ++n)
        mAbove[n] = mGrid.values[n] >= level ? 1 : 0;

    mStarts.clear();
    const std::int32_t h = mHorizontalEdges;
    for (int j = 0; j + 1 < ny; ++j) {
        const std::size_t rowCells = static_cast<std::size_t>(j) * (nx - 1);
        const std::size_t rowNodes = static_cast<std::size_t>(j) * nx;
        for (int i = 0; i + 1 < nx; ++i) {
            if (!mCellUsable[rowCells + i])
                continue;
            const std::size_t n0 = rowNodes + i;
            // Corners counter-clockwise from the bottom left.
            const std::uint8_t a[4] = {mAbove[n0], mAbove[n0 + 1], mAbove[n0 + nx + 1], mAbove[n0 + nx]};
            const int code = a[0] | (a[1] << 1) | (a[2] << 2) | (a[3] << 3);
            if (code == 0 || code == 15)
                continue;
            // Edge k runs from corner k to corner k + 1: bottom, right, top, left.
            const std::int32_t e[4] = {
                static_cast<std::int32_t>(j * (nx - 1) + i),
                h + static_cast<std::int32_t>(j * nx + i + 1),
                static_cast<std::int32_t>((j + 1) * (nx - 1) + i),
                h + static_cast<std::int32_t>(j * nx + i),
            };
            // Edge k is left going down (corner k above, k + 1 below) or going
            // up.  A segment runs from a down edge to an up edge, which keeps
            // the higher side on its left.
            if (code == 5 || code == 10) {
                const double centre = (mGrid.values[n0] + mGrid.values[n0 + 1]
                                       + mGrid.values[n0 + nx + 1] + mGrid.values[n0 + nx])
                                      / 4.0;
                const bool centreAbove = centre >= level;
                for (int k = 0; k < 4; ++k) {
                    if (!a[k])
                        continue;
                    // Centre above: the high corners join, each low corner is
                    // cut off (down k to up k + 1).  Centre below: each high
                    // corner is cut off (down k to up k - 1).
                    link(e[k], centreAbove ? e[(k + 1) % 4] : e[(k + 3) % 4]);
                }
                continue;
            }
            int down = -1;
            int up = -1;
            for (int k = 0; k < 4; ++k) {
                const std::uint8_t b = a[(k + 1) % 4];
                if (a[k] && !b)
                    down = k;
                else if (!a[k] && b)
                    up = k;
            }
            link(e[down], e[up]);
        }
    }

    for (const std::int32_t s : mStarts) {
        if (!mHasPrevious[static_cast<std::size_t>(s)])
            emitLine(s, false, level, out);
    }
    for (const std::int32_t s : mStarts) {
        if (!mVisited[static_cast<std::size_t>(s)])
            emitLine(s, true, level, out);
    }

    // Clear only what this level touched.
    for (const std::int32_t s : mStarts) {
        const std::int32_t t = mNext[static_cast<std::size_t>(s)];
        mHasPrevious[static_cast<std::size_t>(t)] = 0;
        mVisited[static_cast<std::size_t>(t)] = 0;
        mVisited[static_cast<std::size_t>(s)] = 0;
        mNext[static_cast<std::size_t>(s)] = -1;
    }
}

std::vector<ContourLine> ContourTracer::traceAll(const std::vector<double> &levels)
{
    std::vector<ContourLine> lines;
    for (const double level : levels)
        trace(level, lines);
    return lines;
}

} // namespace quarn::engine
