#pragma once

// Circles drawn pixel by pixel on the map picture, by the same rules as the
// lines of LineRaster.h: a one-pixel outline walks the circle in order, so a
// dash pattern runs round it and every pixel is set once; a wider pen covers
// the pixels whose centres lie within width / 2 of the circle, and a fill the
// pixels whose centres lie inside it, both with the half-open rule of polygon
// filling.  Markers are drawn thousands of times a redraw, and stroking each
// through the painter's curve flattening and dashing cost several times the
// drawing itself.

#include "view/LineRaster.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quarn {

namespace circleraster {

// The pixels of a one-pixel circle of radius r about the origin, in order
// round it, each once (midpoint circle: the pixel nearest the circle in each
// row of the flat octants and each column of the steep ones).
inline void outline(std::int32_t r, std::vector<QPoint> &out)
{
    out.clear();
    if (r <= 0) {
        out.emplace_back(0, 0);
        return;
    }
    std::vector<QPoint> octant; // from the top, (0, r), to the diagonal
    std::int32_t x = 0, y = r;
    std::int64_t d = 1 - std::int64_t(r);
    while (x <= y) {
        octant.emplace_back(x, y);
        ++x;
        if (d < 0) {
            d += 2 * std::int64_t(x) + 1;
        } else {
            --y;
            d += 2 * (std::int64_t(x) - y) + 1;
        }
    }
    out.reserve(octant.size() * 8);
    const auto push = [&out](int px, int py) {
        const QPoint p(px, py);
        if (out.empty() || out.back() != p)
            out.push_back(p);
    };
    const auto n = std::ptrdiff_t(octant.size());
    // Eight reflections, every other one walked backwards, so the walk
    // goes once round: top, right, bottom, left.
    for (std::ptrdiff_t i = 0; i < n; ++i)
        push(octant[i].x(), -octant[i].y());
    for (std::ptrdiff_t i = n - 1; i >= 0; --i)
        push(octant[i].y(), -octant[i].x());
    for (std::ptrdiff_t i = 0; i < n; ++i)
        push(octant[i].y(), octant[i].x());
    for (std::ptrdiff_t i = n - 1; i >= 0; --i)
        push(octant[i].x(), octant[i].y());
    for (std::ptrdiff_t i = 0; i < n; ++i)
        push(-octant[i].x(), octant[i].y());
    for (std::ptrdiff_t i = n - 1; i >= 0; --i)
        push(-octant[i].y(), octant[i].x());
    for (std::ptrdiff_t i = 0; i < n; ++i)
        push(-octant[i].y(), -octant[i].x());
    for (std::ptrdiff_t i = n - 1; i >= 0; --i)
        push(-octant[i].x(), -octant[i].y());
    while (out.size() > 1 && out.back() == out.front())
        out.pop_back();
}

// Calls span(y, xFirst, xEnd) for the pixels of each row inside clip whose
// centres lie in the annulus inner <= distance < outer about centre (inner
// below 0 for a disk), xEnd excluded.
template<typename Span>
void annulusSpans(QPoint centre, double inner, double outer, const QRect &clip, Span &&span)
{
    const double cx = centre.x(), cy = centre.y();
    const double yTop = std::max<double>(cy - outer, clip.top());
    const double yBottom = std::min<double>(cy + outer, clip.bottom() + 1.0);
    for (double yc = std::ceil(yTop); yc < yBottom; yc += 1.0) {
        const double dy2 = (yc - cy) * (yc - cy);
        const double half = std::sqrt(std::max(0.0, outer * outer - dy2));
        const auto addSpan = [&](double left, double right) {
            const double first = std::max<double>(std::ceil(left), clip.left());
            const double end = std::min<double>(std::ceil(right), clip.right() + 1.0);
            if (first < end)
                span(int(yc), int(first), int(end));
        };
        if (inner <= 0.0 || dy2 >= inner * inner) {
            addSpan(cx - half, cx + half);
            continue;
        }
        // The row crosses the hole: a span each side of it.
        const double hole = std::sqrt(inner * inner - dy2);
        addSpan(cx - half, cx - hole);
        addSpan(cx + hole, cx + half);
    }
}

} // namespace circleraster

// Plots a circle's outline of radius r about centre: one pixel wide with a
// dash pattern, or width pixels wide (always solid, as wide pens are).
template<typename Plot>
void rasterCircleOutline(QPoint centre, std::int32_t r, int width, const DashPattern &dash, const QRect &clip,
                         std::vector<QPoint> &scratch, Plot &&plot)
{
    if (width > 1) {
        const double half = width * 0.5;
        circleraster::annulusSpans(centre, r - half, r + half, clip, [&plot](int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x)
                plot(x, y);
        });
        return;
    }
    circleraster::outline(r, scratch);
    std::int64_t pos = 0;
    for (const QPoint &p : scratch) {
        if (!dashOn(dash, pos++))
            continue;
        const std::int64_t x = std::int64_t(centre.x()) + p.x(), y = std::int64_t(centre.y()) + p.y();
        if (x >= clip.left() && x <= clip.right() && y >= clip.top() && y <= clip.bottom())
            plot(int(x), int(y));
    }
}

} // namespace quarn
