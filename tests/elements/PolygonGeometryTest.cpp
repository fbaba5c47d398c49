/*
 * Checks the plane geometry helpers: bearings, signed turns, point-in-polygon, polygon area and
 * the choice of a local aquifer base. Hand-made cases with known answers come first, then random
 * polygons are compared with Boost.Geometry as an independent reference. Failures are reported
 * through the prompter and answered with zero, so a test has to queue the expected message before
 * it makes the failing call.
 */
#include "elements/PolygonGeometry.h"

#include "ScriptedPrompter.h"

// Boost.Geometry's robustness policy trips a maybe-uninitialized warning inside
// its own headers when instantiated here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace quarn {
namespace {

using test::ScriptedPrompter;

// The bearing tests compare with EXPECT_EQ, so this has to be the same double as the constant
// behind ATAN2; M_PI differs in the last digits and would fail.
constexpr double kPi = 3.14159265358979;

// Builds the expected failure text in its fixed order: operation, optional extra line, advice,
// description. With an empty description, as for ATAN2 at the origin, the text ends in a carriage
// return.
QString failureText(const QString &operation, const QString &description, const QString &extra = QString())
{
    QString text = QStringLiteral("Unhandled error in ") + operation + QLatin1Char('\r');
    if (!extra.isEmpty())
        text += extra + QLatin1Char('\r');
    return text + QStringLiteral("QUARN may have become unstable.  For best results, exit QUARN and restart\r"
                                 "If the problem persists, contact the authors\r") +
           description;
}

TEST(Atan2, QuadrantsAndTheUndefinedCase)
{
    ScriptedPrompter prompter;
    struct Case
    {
        double y, x, expected;
    } cases[] = {
        {0, -1, kPi},                          // the constant, not the full-precision pi
        {-0.5, -1, std::atan(0.5) - kPi},
        {0.5, -1, std::atan(-0.5) + kPi},
        {1, 1, std::atan(1.0)},
        {2, 0, kPi / 2},
        {-2, 0, -kPi / 2},
    };
    // Exact equality works because the expected values are built the same way: for y = -0.5, x =
    // -1 the quotient is 0.5, and atan(0.5) - kPi is about 0.4636 - 3.1416 = -2.6779.
    for (const Case &c : cases)
        EXPECT_EQ(ATAN2(c.y, c.x, prompter), c.expected) << c.y << ", " << c.x;

    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           failureText(QStringLiteral("ATAN2"), QString(),
                                       QStringLiteral("x=y=0 arctangent is undefined, zero returned")),
                           MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    EXPECT_EQ(ATAN2(0, 0, prompter), 0.0);

    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           failureText(QStringLiteral("ATAN2"), QStringLiteral("Overflow")), MsgButtons::Ok,
                           MsgIcon::None, MsgAnswer::Ok);
    // The quotient would be 1e600, far above the largest double of about 1.8e308. The answer is
    // then 0 after the message, not the pi / 2 that the direction suggests.
    EXPECT_EQ(ATAN2(1e300, 1e-300, prompter), 0.0);
}

// The turn is the first point's bearing minus the second's, brought back by a full circle when it
// leaves the range from -pi to pi. In the last case the bearings are about pi - 0.01 and -pi +
// 0.01; their difference 2 pi - 0.02 becomes -0.02. Exactly pi and -pi are both kept as they are.
TEST(GetTheta, SignedTurnKeepsPlusAndMinusPi)
{
    ScriptedPrompter prompter;
    const MapPoint centre{0, 0};
    const MapPoint west{-1, 0}; // bearing pi
    const MapPoint east{1, 0};  // bearing 0
    EXPECT_EQ(GetTheta(centre, west, east, prompter), kPi);
    EXPECT_EQ(GetTheta(centre, east, west, prompter), -kPi);
    EXPECT_DOUBLE_EQ(GetTheta(centre, MapPoint{0, 1}, east, prompter), kPi / 2);
    // Across the cut at pi: from just below west to just above it is a small turn.
    EXPECT_NEAR(GetTheta(centre, MapPoint{-1, 0.01}, MapPoint{-1, -0.01}, prompter), -0.02, 1e-4);
}

// Counter-clockwise and without a repeated closing vertex: the functions under test supply the
// edge from the last vertex back to the first.
const Ring kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

Ring reversed(Ring ring)
{
    std::reverse(ring.begin(), ring.end());
    return ring;
}

TEST(IsInDomain, UnitSquareEitherWinding)
{
    ScriptedPrompter prompter;
    struct Case
    {
        MapPoint point;
        bool inside;
    } cases[] = {
        {{0.5, 0.5}, true},
        {{2, 0.5}, false},
        {{1, 1}, true},   // a vertex
        {{0, 0}, true},   // the first vertex
        {{-0.5, -0.5}, false},
        {{0.999, 0.001}, true},
    };
    // Reversing a ring flips the sign of any signed turn or area, so the same points are asked for
    // both windings.
    for (const Ring &ring : {kSquare, reversed(kSquare)})
        for (const Case &c : cases)
            EXPECT_EQ(IsInDomain(ring, c.point, prompter), c.inside) << c.point.X << ", " << c.point.Y;
    // An empty ring is simply outside, with no message expected, unlike DomainArea below.
    EXPECT_FALSE(IsInDomain(Ring{}, {0, 0}, prompter));
    // A two-vertex ring encloses nothing.
    EXPECT_FALSE(IsInDomain(Ring{{0, 0}, {1, 1}}, {0.5, 0.2}, prompter));
}

TEST(IsInDomain, AnyPointOfAListInTheDomain)
{
    ScriptedPrompter prompter;
    // One vertex inside is enough: (5, 5) is outside and (0.5, 0.5) inside. An empty list has
    // none, so it gives false.
    EXPECT_TRUE(areVerticesInDomain({{5, 5}, {0.5, 0.5}}, kSquare, prompter));
    EXPECT_FALSE(areVerticesInDomain({{5, 5}, {-1, 0.5}}, kSquare, prompter));
    EXPECT_FALSE(areVerticesInDomain({}, kSquare, prompter));
}

TEST(DomainArea, AnyReferencePointAndShortRings)
{
    ScriptedPrompter prompter;
    // The reference point must not influence the area. Seen from (-300, 1e4) the partial terms are
    // much larger than the result 1 and have to cancel, hence a tolerance instead of equality.
    for (const MapPoint ref : {MapPoint{0, 0}, MapPoint{0.5, 0.5}, MapPoint{-300, 1e4}}) {
        EXPECT_NEAR(DomainArea(kSquare, ref, prompter), 1.0, 1e-9);
        EXPECT_NEAR(DomainArea(reversed(kSquare), ref, prompter), 1.0, 1e-9);
    }
    // One or two vertices give a quiet zero; the message belongs to the empty ring.
    EXPECT_EQ(DomainArea(Ring{{0, 0}, {3, 4}}, {7, 1}, prompter), 0.0);
    EXPECT_EQ(DomainArea(Ring{{2, 2}}, {7, 1}, prompter), 0.0);
    prompter.expectMessage(QStringLiteral("Not Enough Points"), QStringLiteral("Not enough points to calculate area."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(DomainArea(Ring{}, {0, 0}, prompter), 0.0);
}

// --- against Boost.Geometry on random polygons ---------------------------------

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false>; // counter-clockwise rings

// A random star-shaped (so simple) polygon around a random centre.
Ring randomRing(std::mt19937 &random)
{
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    std::uniform_real_distribution<double> radius(5, 400);
    std::uniform_int_distribution<int> count(3, 40);
    const double cx = coordinate(random), cy = coordinate(random);
    // Jittered even angles: no gap reaches pi, so the centre sees every edge.
    const int n = count(random);
    std::uniform_real_distribution<double> jitter(0, 0.8);
    Ring ring;
    for (int i = 0; i < n; ++i) {
        // The jitter stays below one step, so the angles rise strictly and no two vertices share a
        // bearing. With n = 4, i = 1 and a jitter of 0.4 the angle is 2 pi * 1.4 / 4, about 2.2.
        const double a = 2 * M_PI * (i + jitter(random)) / n;
        const double r = radius(random);
        ring.append({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return ring;
}

BPolygon toBoost(const Ring &ring)
{
    BPolygon polygon;
    for (const MapPoint &p : ring)
        bg::append(polygon.outer(), BPoint(p.X, p.Y));
    bg::correct(polygon); // closes the ring and makes it counter-clockwise
    return polygon;
}

TEST(PolygonGeometryAgainstBoost, InsideTestAndAreaOnRandomPolygons)
{
    ScriptedPrompter prompter;
    // A fixed seed, so the polygon number in a failure leads to the same polygon on the next run
    // with the same standard library.
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> coordinate(-1500, 1500);
    int inside = 0, outside = 0;
    for (int n = 0; n < 300; ++n) {
        const Ring ccw = randomRing(random);
        const Ring cw = reversed(ccw);
        const BPolygon polygon = toBoost(ccw);
        // Boost's area and inside test are a usable reference only for a valid polygon, so the
        // test stops here otherwise.
        ASSERT_TRUE(bg::is_valid(polygon));
        const double area = std::fabs(bg::area(polygon));
        // The ring as a line: the distance to a ring itself is 0 inside it.
        const bg::model::linestring<BPoint> boundary(polygon.outer().begin(), polygon.outer().end());
        // Braced initialisers are evaluated left to right, so X is drawn before Y and the sequence
        // stays repeatable.
        const MapPoint ref{coordinate(random), coordinate(random)};
        // The tolerance grows with the area: 200000 square units allow an error of 0.0002.
        EXPECT_NEAR(DomainArea(ccw, ref, prompter), area, 1e-9 * std::max(1.0, area));
        EXPECT_NEAR(DomainArea(cw, ref, prompter), area, 1e-9 * std::max(1.0, area));
        // Half the points near the polygon, half anywhere.
        const MapPoint centre = ccw.first();
        std::uniform_real_distribution<double> near(-450, 450);
        for (int k = 0; k < 40; ++k) {
            const MapPoint p = k % 2 ? MapPoint{coordinate(random), coordinate(random)}
                                     : MapPoint{centre.X + near(random), centre.Y + near(random)};
            // Points on or next to an edge may go either way: keep them off.
            if (bg::distance(BPoint(p.X, p.Y), boundary) < 1e-6)
                continue;
            // bg::within counts the boundary as outside, whereas IsInDomain counts a vertex as
            // inside. Skipping points near an edge keeps the two comparable.
            const bool expected = bg::within(BPoint(p.X, p.Y), polygon);
            (expected ? inside : outside)++;
            ASSERT_EQ(IsInDomain(ccw, p, prompter), expected) << "polygon " << n << " point " << p.X << ", " << p.Y;
            ASSERT_EQ(IsInDomain(cw, p, prompter), expected) << "clockwise polygon " << n;
        }
    }
    // Both answers were exercised, not only one of them.
    EXPECT_GT(inside, 300);
    EXPECT_GT(outside, 300);
}

// --- local aquifer base ------------------------------------------------------------

Ring square(double x0, double y0, double side)
{
    // Counter-clockwise from the corner (x0, y0); square(40, 40, 20) spans 40 to 60 both ways.
    return Ring{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

TEST(FindLocal, SmallestContainingInhomogeneityGivesTheBase)
{
    ScriptedPrompter prompter;
    const QList<BaseInhomogeneity> inhos{
        {1, square(0, 0, 100), 50.0},
        {2, square(40, 40, 20), 70.0},  // nested, smaller
        {3, square(200, 0, 10), 10.0},
        {4, square(205, 5, 10), 20.0},  // overlaps 3 with the same area
    };
    // The model base arrives as text, so FindLocal has to convert it when no inhomogeneity
    // contains the point.
    const QString base = QStringLiteral("12.5");
    struct Case
    {
        double x, y;
        double expected;
    } cases[] = {
        {10, 10, 50.0},   // outer only
        {50, 50, 70.0},   // inner wins
        {207, 7, 10.0},   // equal areas: the first listed
        {500, 500, 12.5}, // none: the model base
    };
    // (50, 50) lies in squares of area 10000 and 400, and the smaller gives 70. (207, 7) lies in
    // two squares of area 100, where a later equal area must not replace the first, so 10 stays.
    for (const Case &c : cases)
        EXPECT_EQ(FindLocal(c.x, c.y, QStringLiteral("Base"), inhos, base, prompter), c.expected) << c.x;
    // Only the exact property name is known.
    EXPECT_EQ(FindLocal(50, 50, QStringLiteral("base"), inhos, base, prompter), 0.0);
    // An unknown property answers 0, not the model base of 12.5.
    EXPECT_EQ(FindLocal(50, 50, QStringLiteral("Top"), inhos, base, prompter), 0.0);
}

TEST(FindLocal, ModelBaseThatIsNoNumberIsAFailure)
{
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           failureText(QStringLiteral("FindLocal"), QStringLiteral("Type mismatch")), MsgButtons::Ok,
                           MsgIcon::None, MsgAnswer::Ok);
    // With no inhomogeneities the text is always needed: "abc" fails to convert, while the blanks
    // around -3.25 are accepted.
    EXPECT_EQ(FindLocal(1, 1, QStringLiteral("Base"), {}, QStringLiteral("abc"), prompter), 0.0);
    EXPECT_EQ(FindLocal(1, 1, QStringLiteral("Base"), {}, QStringLiteral(" -3.25 "), prompter), -3.25);
}

} // namespace
} // namespace quarn
