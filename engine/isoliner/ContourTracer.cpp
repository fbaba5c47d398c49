#include "ContourTracer.h"

#include <algorithm>
#include <limits>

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
    mTilesX = (nx - 1 + kTile - 1) / kTile;
    mTilesY = (ny - 1 + kTile - 1) / kTile;
    const std::size_t tiles = static_cast<std::size_t>(mTilesX) * static_cast<std::size_t>(mTilesY);
    mTileMin.assign(tiles, std::numeric_limits<double>::infinity());
    mTileMax.assign(tiles, -std::numeric_limits<double>::infinity());
    for (int ty = 0; ty < mTilesY; ++ty) {
        for (int tx = 0; tx < mTilesX; ++tx) {
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            // The tile's cells and so its nodes, border nodes included.
            const int jEnd = std::min(ny - 1, (ty + 1) * kTile);
            const int iEnd = std::min(nx - 1, (tx + 1) * kTile);
            for (int j = ty * kTile; j <= jEnd; ++j) {
                for (int i = tx * kTile; i <= iEnd; ++i) {
                    const double z = grid.value(i, j);
                    if (SurferGrid::isBlank(z))
                        continue;
                    low = std::min(low, z);
                    high = std::max(high, z);
                }
            }
            mTileMin[static_cast<std::size_t>(ty) * mTilesX + tx] = low;
            mTileMax[static_cast<std::size_t>(ty) * mTilesX + tx] = high;
        }
    }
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

void ContourTracer::link(std::int32_t cell, std::int32_t from, std::int32_t to)
{
    // Each edge is cut in one direction by each of its two cells, so it has
    // at most one successor and one predecessor.
    auto &next = mNext[static_cast<std::size_t>(from)];
    if (next >= 0)
        return;
    next = to;
    mHasPrevious[static_cast<std::size_t>(to)] = 1;
    mStarts.push_back({cell, from});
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

void ContourTracer::traceCell(int i, int j, double level)
{
    const int nx = mGrid.nx;
    const std::size_t n0 = static_cast<std::size_t>(j) * nx + i;
    const double *v = mGrid.values.data();
    // Corners counter-clockwise from the bottom left; a corner is above the
    // level when its value is at or above it.
    const double z[4] = {v[n0], v[n0 + 1], v[n0 + nx + 1], v[n0 + nx]};
    const bool a[4] = {z[0] >= level, z[1] >= level, z[2] >= level, z[3] >= level};
    const int code = a[0] | (a[1] << 1) | (a[2] << 2) | (a[3] << 3);
    if (code == 0 || code == 15)
        return;
    const std::int32_t h = mHorizontalEdges;
    const auto cell = static_cast<std::int32_t>(j * (nx - 1) + i);
    // Edge k runs from corner k to corner k + 1: bottom, right, top, left.
    const std::int32_t e[4] = {
        static_cast<std::int32_t>(j * (nx - 1) + i),
        h + static_cast<std::int32_t>(j * nx + i + 1),
        static_cast<std::int32_t>((j + 1) * (nx - 1) + i),
        h + static_cast<std::int32_t>(j * nx + i),
    };
    // Edge k is left going down (corner k above, k + 1 below) or going up.
    // A segment runs from a down edge to an up edge, which keeps the higher
    // side on its left.
    if (code == 5 || code == 10) {
        const bool centreAbove = (z[0] + z[1] + z[2] + z[3]) / 4.0 >= level;
        for (int k = 0; k < 4; ++k) {
            if (!a[k])
                continue;
            // Centre above: the high corners join, each low corner is cut off
            // (down k to up k + 1).  Centre below: each high corner is cut
            // off (down k to up k - 1).
            link(cell, e[k], centreAbove ? e[(k + 1) % 4] : e[(k + 3) % 4]);
        }
        return;
    }
    int down = 0;
    int up = 0;
    for (int k = 0; k < 4; ++k) {
        const bool b = a[(k + 1) % 4];
        if (a[k] && !b)
            down = k;
        else if (!a[k] && b)
            up = k;
    }
    link(cell, e[down], e[up]);
}

void ContourTracer::trace(double level, std::vector<ContourLine> &out)
{
    const int nx = mGrid.nx;
    const int ny = mGrid.ny;
    mStarts.clear();
    int tilesUsed = 0;
    for (int ty = 0; ty < mTilesY; ++ty) {
        for (int tx = 0; tx < mTilesX; ++tx) {
            const std::size_t tile = static_cast<std::size_t>(ty) * mTilesX + tx;
            // A level cuts a tile only between its lowest and highest value.
            if (!(mTileMin[tile] < level && mTileMax[tile] >= level))
                continue;
            ++tilesUsed;
            const int jEnd = std::min(ny - 1, (ty + 1) * kTile);
            const int iEnd = std::min(nx - 1, (tx + 1) * kTile);
            for (int j = ty * kTile; j < jEnd; ++j) {
                const std::size_t rowCells = static_cast<std::size_t>(j) * (nx - 1);
                for (int i = tx * kTile; i < iEnd; ++i) {
                    if (mCellUsable[rowCells + i])
                        traceCell(i, j, level);
                }
            }
        }
    }
    // Starts in cell order (rows from the bottom, cells from the left), as a
    // plain scan of the grid would give them.
    if (tilesUsed > 1) {
        std::stable_sort(mStarts.begin(), mStarts.end(),
                         [](const Start &l, const Start &r) { return l.cell < r.cell; });
    }

    for (const Start &s : mStarts) {
        if (!mHasPrevious[static_cast<std::size_t>(s.edge)])
            emitLine(s.edge, false, level, out);
    }
    for (const Start &s : mStarts) {
        if (!mVisited[static_cast<std::size_t>(s.edge)])
            emitLine(s.edge, true, level, out);
    }

    // Clear only what this level touched.
    for (const Start &s : mStarts) {
        const std::int32_t t = mNext[static_cast<std::size_t>(s.edge)];
        mHasPrevious[static_cast<std::size_t>(t)] = 0;
        mVisited[static_cast<std::size_t>(t)] = 0;
        mVisited[static_cast<std::size_t>(s.edge)] = 0;
        mNext[static_cast<std::size_t>(s.edge)] = -1;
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
