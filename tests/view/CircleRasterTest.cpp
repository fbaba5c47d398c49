/*
 * Checks the circle and wide line rasterizers against distances computed in floating point, not
 * against stored pictures. The callbacks collect the pixels in a set, which also shows a pixel
 * delivered twice; the set is then compared with the geometry. Pixels that lie on a boundary to
 * within 1e-9 may go either way, so the tests do not fix how such ties are rounded. The dash test
 * instead takes the plain outline as its reference and compares the order as well.
 */
#include "view/CircleRaster.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace quarn {
namespace {

size_t qHash(const QPoint &p, size_t seed = 0) { return ::qHash(qint64(p.x()) << 32 | quint32(p.y()), seed); }

TEST(CircleRaster, OutlineGoesOnceRoundThroughNeighbouringPixelsNearTheCircle)
{
    std::vector<QPoint> pixels;
    for (const int r : {1, 2, 3, 4, 7, 10, 50, 333}) {
        SCOPED_TRACE(r);
        // The vector is reused from radius to radius, so outline() has to replace its contents: a
        // pixel left from radius 1 would be a whole pixel off the circle of radius 2.
        circleraster::outline(r, pixels);
        QSet<QPoint> seen;
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const QPoint p = pixels[i];
            EXPECT_FALSE(seen.contains(p)) << "twice: " << p.x() << "," << p.y();
            seen.insert(p);
            // Half a pixel is the limit in either direction. For r = 1 the corner (1,1) is
            // allowed, as its distance 1.414 is off by 0.414.
            EXPECT_LE(std::abs(std::hypot(p.x(), p.y()) - r), 0.5) << p.x() << "," << p.y();
            // The walk steps to an eight-neighbour, the last back to the first.
            const QPoint next = pixels[(i + 1) % pixels.size()];
            // The larger of the two differences is 1 for a straight or a diagonal step. A step of
            // 0 also passes here, but the duplicate check above catches it.
            EXPECT_LE(std::max(std::abs(next.x() - p.x()), std::abs(next.y() - p.y())), 1);
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        // Starting the extremes at 0 is harmless, since the centre lies inside the box. The
        // outline must reach exactly r on all four sides, neither short of it nor beyond.
        EXPECT_EQ(QRect(QPoint(minX, minY), QPoint(maxX, maxY)), QRect(QPoint(-r, -r), QPoint(r, r)));
        // The same pixels in every octant.
        for (const QPoint &p : pixels) {
            // These two mirrorings are enough: applied one after the other they reach all eight
            // octants. From (3,1) come (-3,1) and (1,3), and from those the rest.
            EXPECT_TRUE(seen.contains(QPoint(-p.x(), p.y())));
            EXPECT_TRUE(seen.contains(QPoint(p.y(), p.x())));
        }
    }
    // Radius 0 still gives one pixel, the centre, not an empty outline.
    circleraster::outline(0, pixels);
    EXPECT_EQ(pixels, std::vector<QPoint>{QPoint(0, 0)});
}

TEST(CircleRaster, DashPatternRunsOnRoundTheCircle)
{
    // Three pixels on and three off give a period of 6: indices 0 to 2 are plotted, 3 to 5 left
    // out, 6 plotted again. The count must run on through the whole outline without restarting at
    // an octant.
    constexpr int dots[] = {3, 3};
    std::vector<QPoint> all, scratch;
    circleraster::outline(20, all);
    std::vector<QPoint> plotted;
    // Reaches from -100 to 99 both ways, so a circle of radius 20 is not cut and the clip cannot
    // disturb the count.
    const QRect clip(-100, -100, 200, 200);
    rasterCircleOutline(QPoint(0, 0), 20, 1, DashPattern{dots, 6}, clip, scratch,
                        [&](int x, int y) { plotted.emplace_back(x, y); });
    std::vector<QPoint> expected;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i % 6 < 3)
            expected.push_back(all[i]);
    }
    // Comparing vectors also fixes the order and the start: the dashes begin at the first pixel of
    // outline().
    EXPECT_EQ(plotted, expected);
}

// Rings and disks: every pixel whose centre lies clearly within the band is
// set, none outside it, none twice, nothing outside the clip.
TEST(CircleRaster, SpansCoverTheBandOnce)
{
    struct Case
    {
        QPoint centre;
        double inner, outer;
        QRect clip;
    };
    // A negative inner radius lets the centre in, as its distance 0 is above -1. In the fourth
    // case the clip covers rows 10 to 34 and catches only the upper part of the ring; in the last
    // the centre lies left of the clip and only the ring's right side, up to x = 11, enters it.
    const Case cases[] = {
        {{50, 50}, 8.5, 11.5, {0, 0, 100, 100}},  // width 3 about 10
        {{50, 50}, 4.0, 6.0, {0, 0, 100, 100}},   // width 2: boundaries on pixel centres
        {{50, 50}, -1.0, 7.0, {0, 0, 100, 100}},  // a disk
        {{50, 50}, 28.5, 31.5, {40, 10, 30, 25}}, // cut by the clip
        {{-20, 50}, 28.5, 31.5, {0, 0, 100, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.inner << ".." << c.outer);
        QSet<QPoint> set;
        // A span is half open: x1 is the first pixel after it.
        circleraster::annulusSpans(c.centre, c.inner, c.outer, c.clip, [&](int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x) {
                EXPECT_FALSE(set.contains(QPoint(x, y)));
                set.insert(QPoint(x, y));
            }
        });
        for (int y = c.clip.top(); y <= c.clip.bottom(); ++y) {
            for (int x = c.clip.left(); x <= c.clip.right(); ++x) {
                const double d = std::hypot(x - c.centre.x(), y - c.centre.y());
                // In the case 4 to 6 the pixel (54,50) lies at distance exactly 4 and is tested by
                // neither condition.
                if (d > c.inner + 1e-9 && d < c.outer - 1e-9)
                    EXPECT_TRUE(set.contains(QPoint(x, y))) << x << "," << y;
                if (d < c.inner - 1e-9 || d > c.outer + 1e-9)
                    EXPECT_FALSE(set.contains(QPoint(x, y))) << x << "," << y;
            }
        }
        for (const QPoint &p : set)
            EXPECT_TRUE(c.clip.contains(p));
    }
}

// A wide line covers the pixels whose centres lie within width / 2 of the
// segment, each once, whatever its direction and length.
TEST(WideSegment, CoversThePixelsNearTheSegmentOnce)
{
    // A fixed seed repeats the same segments in each run. Ends from 5 to 45 and a half width of at
    // most 3 keep the lines inside the clip, so clipping plays no part here.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coord(5, 45);
    const QRect clip(0, 0, 50, 50);
    for (int n = 0; n < 300; ++n) {
        const QPoint a(coord(random), coord(random));
        // Each tenth segment is a single point, which must give a disk. For these n the remainder
        // n % 5 is 0, so their width is 2.
        const QPoint b = n % 10 == 0 ? a : QPoint(coord(random), coord(random));
        const int width = 2 + n % 5;
        SCOPED_TRACE(testing::Message() << a.x() << "," << a.y() << " -> " << b.x() << "," << b.y() << " width "
                                        << width);
        QSet<QPoint> set;
        rasterWideSegment(a, b, width, clip, [&](int x, int y) {
            EXPECT_FALSE(set.contains(QPoint(x, y)));
            set.insert(QPoint(x, y));
        });
        const double r = width * 0.5;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) {
                // Distance from the pixel centre to the segment.
                const double dx = b.x() - a.x(), dy = b.y() - a.y();
                const double len2 = dx * dx + dy * dy;
                // The nearest point of the segment, as a fraction of its length. Clamping makes
                // the ends round, and a segment without length uses its first end instead of
                // dividing by zero.
                const double t = len2 > 0 ? std::clamp(((x - a.x()) * dx + (y - a.y()) * dy) / len2, 0.0, 1.0) : 0.0;
                const double d = std::hypot(x - (a.x() + t * dx), y - (a.y() + t * dy));
                // The assertions stop at the first wrong pixel, which keeps one bad segment from
                // printing up to 2500 messages.
                if (d < r - 1e-9)
                    ASSERT_TRUE(set.contains(QPoint(x, y))) << x << "," << y;
                if (d > r + 1e-9)
                    ASSERT_FALSE(set.contains(QPoint(x, y))) << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace quarn
