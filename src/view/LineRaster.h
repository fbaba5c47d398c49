#pragma once

// One-pixel lines drawn pixel by pixel, as the platform's line drawing did:
// each segment runs from its start pixel up to, not including, its end pixel,
// so the segments of a polyline meet without a gap or a doubled pixel, every
// vertex of a closed outline is drawn, and a dash pattern runs on across the
// vertices.  QPainter's own aliased lines drop or move pixels at some joins,
// which shows in the small marker symbols and would let an erase by redrawing
// differ from the drawing.  Segments are clipped before they are walked, so a
// line with an end far outside the picture costs no more than its visible part.

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>

namespace quarn {

// On and off run lengths in pixels; empty for a solid line.
struct DashPattern
{
    std::span<const int> runs;
    int period = 0;
};

// Whether the pixel at `pos` along a line is on in the dash pattern.
inline bool dashOn(const DashPattern &dash, std::int64_t pos)
{
    if (dash.period <= 0)
        return true;
    std::int64_t p = pos % dash.period;
    bool on = true;
    for (int run : dash.runs) {
        if (p < run)
            break;
        p -= run;
        on = !on;
    }
    return on;
}

namespace lineraster {

inline std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The range of steps i in [0, n) whose pixel may lie inside clip; false when none.
inline bool visibleSteps(QPoint a, QPoint b, const QRect &clip, std::int64_t &first, std::int64_t &last)
{
    const std::int64_t dx = std::int64_t(b.x()) - a.x();
    const std::int64_t dy = std::int64_t(b.y()) - a.y();
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    double lo = 0.0;
    double hi = double(n - 1);
    const auto limit = [&](double start, double delta, double minV, double maxV) {
        // start + delta * i / n must lie within [minV - 0.5, maxV + 0.5].
        if (delta == 0.0) {
            if (start < minV || start > maxV)
                hi = -1.0;
            return;
        }
        double i1 = (minV - 0.5 - start) * double(n) / delta;
        double i2 = (maxV + 0.5 - start) * double(n) / delta;
        if (i1 > i2)
            std::swap(i1, i2);
        lo = std::max(lo, std::floor(i1) - 1.0);
        hi = std::min(hi, std::ceil(i2) + 1.0);
    };
    limit(a.x(), double(dx), clip.left(), clip.right());
    limit(a.y(), double(dy), clip.top(), clip.bottom());
    if (hi < lo)
        return false;
    first = std::int64_t(lo);
    last = std::int64_t(hi);
    return true;
}

} // namespace lineraster

// Walks one segment from a (included) towards b (excluded; included when
// includeEnd), calling plot(x, y) for the pixels inside clip that the dash
// pattern leaves on.  dashPos is the pattern position, advanced by the length.
template<typename Plot>
void rasterSegment(QPoint a, QPoint b, bool includeEnd, const DashPattern &dash, std::int64_t &dashPos,
                   const QRect &clip, Plot &&plot)
{
    const std::int64_t dx = std::int64_t(b.x()) - a.x();
    const std::int64_t dy = std::int64_t(b.y()) - a.y();
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const std::int64_t startPos = dashPos;
    dashPos += n;
    if (n == 0) {
        if (includeEnd && clip.contains(a))
            plot(a.x(), a.y());
        return;
    }
    std::int64_t first = 0, last = 0;
    if (lineraster::visibleSteps(a, b, clip, first, last)) {
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        for (std::int64_t i = first; i <= last; ++i) {
            if (!dashOn(dash, startPos + i))
                continue;
            // The minor coordinate rounds half up: i * d / n + 1/2, floored.
            std::int64_t x, y;
            if (xMajor) {
                x = a.x() + (dx > 0 ? i : -i);
                y = a.y() + lineraster::floorDiv(2 * i * dy + n, 2 * n);
            } else {
                y = a.y() + (dy > 0 ? i : -i);
                x = a.x() + lineraster::floorDiv(2 * i * dx + n, 2 * n);
            }
            if (x >= clip.left() && x <= clip.right() && y >= clip.top() && y <= clip.bottom())
                plot(int(x), int(y));
        }
    }
    if (includeEnd && clip.contains(b))
        plot(b.x(), b.y());
}

// A segment drawn with a round pen `width` pixels wide: every pixel whose
// centre lies within width / 2 of the segment, with the half-open rule of
// polygon filling (a centre on the top or left boundary is in, on the bottom
// or right boundary out), so a pen 2 wide covers exactly 2 rows.  A polyline
// of such segments has round caps and joins, as the platform's wide pens have.
template<typename Plot>
void rasterWideSegment(QPoint a, QPoint b, int width, const QRect &clip, Plot &&plot)
{
    const double r = width * 0.5;
    const double r2 = r * r;
    const double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    const double dx = bx - ax, dy = by - ay;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double nx = len > 0 ? -dy / len * r : 0.0;
    const double ny = len > 0 ? dx / len * r : 0.0;
    // The capsule is convex, so a row meets it in one span whose ends lie on
    // the end disks or on the two long sides of the body (A+n -> B+n and
    // A-n -> B-n); the short sides are diameters of the disks and never
    // reach beyond them.
    struct Side
    {
        double x0, y0, yMin, yMax, slope; // slope: x per unit of y
        bool flat;
        double xMin, xMax;
    };
    const auto side = [&](double sx0, double sy0, double sx1, double sy1) {
        Side e{sx0, sy0, std::min(sy0, sy1), std::max(sy0, sy1), 0.0, sy1 == sy0, std::min(sx0, sx1),
               std::max(sx0, sx1)};
        if (!e.flat)
            e.slope = (sx1 - sx0) / (sy1 - sy0);
        return e;
    };
    const Side sides[2] = {side(ax + nx, ay + ny, bx + nx, by + ny), side(ax - nx, ay - ny, bx - nx, by - ny)};
    const bool body = len > 0;
    const double yTop = std::max<double>(std::min(ay, by) - r, clip.top());
    const double yBottom = std::min<double>(std::max(ay, by) + r, clip.bottom() + 1.0);
    for (double yc = std::ceil(yTop); yc < yBottom; yc += 1.0) {
        double left = std::numeric_limits<double>::infinity();
        double right = -left;
        const double da = yc - ay, db = yc - by;
        const double ha = r2 - da * da, hb = r2 - db * db;
        if (ha >= 0) {
            const double half = std::sqrt(ha);
            left = ax - half;
            right = ax + half;
        }
        if (hb >= 0) {
            const double half = std::sqrt(hb);
            left = std::min(left, bx - half);
            right = std::max(right, bx + half);
        }
        if (body) {
            for (const Side &e : sides) {
                if (yc < e.yMin || yc > e.yMax)
                    continue;
                if (e.flat) {
                    left = std::min(left, e.xMin);
                    right = std::max(right, e.xMax);
                } else {
                    const double x = e.x0 + (yc - e.y0) * e.slope;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        if (!(left < right))
            continue;
        const double xFirst = std::max<double>(std::ceil(left), clip.left());
        const double xEnd = std::min<double>(right, clip.right() + 1.0);
        const int y = int(yc);
        for (double x = xFirst; x < xEnd; x += 1.0)
            plot(int(x), y);
    }
}

// A polyline: the last point is left out, as the platform's polyline does.
template<typename Plot>
void rasterPolyline(std::span<const QPoint> points, const DashPattern &dash, const QRect &clip, Plot &&plot)
{
    std::int64_t dashPos = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        rasterSegment(points[i - 1], points[i], false, dash, dashPos, clip, plot);
}

} // namespace quarn
