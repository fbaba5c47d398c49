// The shape classes: extents as children are added and removed, the type
// checks, the rectangle's corners, and a point's distances to points,
// polylines and polygons.

#include "export/shapefile/CMultiPoint.h"
#include "export/shapefile/CPolyLine.h"
#include "export/shapefile/CPolygon.h"
#include "export/shapefile/ShapeError.h"

#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace quarn;
using quarn::test::ScriptedPrompter;

namespace {

// Builds small shapes from coordinate lists and checks their extents, list handling, error texts
// and distances. The helpers assemble points into shared parts, compare four edges at once, and
// turn a thrown ShapeError into a value whose number, source and description can be compared.
// Extents are stored in each shape, so several tests change a child after adding it, or remove it,
// to pin down when the stored edges follow and when they stay.
std::shared_ptr<CPoint> pt(double x, double y) { return std::make_shared<CPoint>(x, y); }

std::shared_ptr<CPart> part(std::initializer_list<std::pair<double, double>> points)
{
    auto p = std::make_shared<CPart>();
    for (const auto &[x, y] : points)
        p->Add(pt(x, y));
    return p;
}

struct Edges
{
    // The order here is left, right, bottom, top, which is not the order CRect::MakeXY takes its
    // arguments in.
    double left, right, bottom, top;
};

template <typename Shape>
void expectEdges(const Shape &shape, Edges e, const char *what)
{
    // Exact comparison is enough, since edges are coordinates passed through unchanged, with no
    // arithmetic to round them.
    EXPECT_EQ(shape.Left(), e.left) << what;
    EXPECT_EQ(shape.Right(), e.right) << what;
    EXPECT_EQ(shape.Bottom(), e.bottom) << what;
    EXPECT_EQ(shape.Top(), e.top) << what;
}

// The failure `work` raises.
ShapeError failureOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const ShapeError &e) {
        return e;
    }
    // ADD_FAILURE does not leave the function, so a value must still be returned; its number 0
    // matches none of the expected ones, and the caller's checks fail as well.
    ADD_FAILURE() << "no failure";
    return ShapeError(0, QString(), QString());
}

} // namespace

TEST(ShapeGeometry, NewShapesAreEmptyAndNotNull)
{
    expectEdges(CMultiPoint(), {0, 0, 0, 0}, "multipoint");
    expectEdges(CPolyLine(), {0, 0, 0, 0}, "polyline");
    expectEdges(CPolygon(), {0, 0, 0, 0}, "polygon");
    expectEdges(CPart(), {0, 0, 0, 0}, "part");
    expectEdges(CRect(), {0, 0, 0, 0}, "rect");
    EXPECT_FALSE(CPoint().IsNull());
    EXPECT_FALSE(CRect().IsNull());
    EXPECT_FALSE(CMultiPoint().IsNull());
    EXPECT_FALSE(CPolyLine().IsNull());
    EXPECT_FALSE(CPolygon().IsNull());
    CPolygon polygon;
    polygon.MakeNull(true);
    EXPECT_TRUE(polygon.IsNull());
    polygon.MakeNull(false);
    EXPECT_FALSE(polygon.IsNull());
}

TEST(ShapeGeometry, PartExtentGrowsWithItsPoints)
{
    CPart p;
    p.Add(pt(3, -2));
    // The first point sets all four edges instead of widening the initial zeros; otherwise left
    // would be 0 here, and top 0 instead of -2.
    expectEdges(p, {3, 3, -2, -2}, "first point");
    p.Add(pt(1, 5));
    expectEdges(p, {1, 3, -2, 5}, "second point");
    p.Add(pt(3, 5)); // on the edges
    p.Add(pt(2, 0)); // inside
    expectEdges(p, {1, 3, -2, 5}, "points on and inside");
    EXPECT_EQ(p.Count(), 4);

    // The same point object may be added twice and is shared, not copied.
    auto shared = pt(9, 9);
    p.Add(shared);
    p.Add(shared);
    EXPECT_EQ(p.Item(5).get(), shared.get());
    EXPECT_EQ(p.Item(6).get(), shared.get());
    shared->setX(-100); // shows through, but the extent keeps its values
    EXPECT_EQ(p.Item(5)->X(), -100);
    expectEdges(p, {1, 9, -2, 9}, "extent not recomputed");
}

TEST(ShapeGeometry, RemovingFromAPartRecomputesItsExtent)
{
    auto p = part({{0, 0}, {10, 4}, {5, 8}});
    // Positions count from 1, so this takes out (10, 4) and leaves (0, 0) and (5, 8).
    p->Remove(2);
    expectEdges(*p, {0, 5, 0, 8}, "two left");
    auto single = part({{7, 3}});
    single->Remove(1);
    EXPECT_EQ(single->Count(), 0);
    // With no points left there is nothing to recompute from, and the edges of the last point
    // remain instead of going back to 0.
    expectEdges(*single, {7, 7, 3, 3}, "none left");

    const ShapeError e = failureOf([&] { p->Remove(3); });
    EXPECT_EQ(e.number(), 9);
    EXPECT_EQ(e.source(), QStringLiteral("CPart::Remove"));
    // The refused removal leaves both points in place.
    EXPECT_EQ(p->Count(), 2);
}

TEST(ShapeGeometry, ShapesTakeTheirPartsExtentsWhenAdded)
{
    CPolyLine line;
    auto first = part({{0, 1}, {10, 2}});
    line.Add(first);
    line.Add(part({{-5, 3}, {4, -1}}));
    expectEdges(line, {-5, 10, -1, 3}, "two parts");
    // The line took the part's edges at Add, so a point put into the shared part afterwards widens
    // the part but not the line.
    first->Add(pt(50, 50)); // after it was added: not seen
    expectEdges(line, {-5, 10, -1, 3}, "later point");
    // This drops the part that gave the right edge 10. The remaining one reaches only from -5 to
    // 4, yet the line keeps 10, unlike CPart, which recomputes on removal.
    line.Remove(1);
    expectEdges(line, {-5, 10, -1, 3}, "removal never shrinks");
    EXPECT_EQ(line.Count(), 1);

    CMultiPoint points;
    points.Add(pt(2, 2));
    points.Add(pt(-1, 6));
    expectEdges(points, {-1, 2, 2, 6}, "multipoint");
    points.Remove(2);
    expectEdges(points, {-1, 2, 2, 6}, "multipoint after removal");
}

TEST(ShapeGeometry, AddRefusesNoObjectWithItsOwnText)
{
    struct Row
    {
        // The closures hold references to the four shapes above, so the shapes can be examined for
        // changes once all rows have run.
        std::function<void()> add;
        const char *source;
        const char *description;
    };
    CPolyLine line;
    line.Add(part({{1, 1}, {2, 2}}));
    CPolygon polygon;
    CPart p;
    CMultiPoint points;
    const Row rows[] = {
        {[&] { line.Add(nullptr); }, "CPolyLine::Add", "CPolyLine Add can only accept objects of type CPart"},
        {[&] { polygon.Add(nullptr); }, "CPolygon::Add", "CPolygon Add can only accept objects of type CPart"},
        {[&] { p.Add(nullptr); }, "CPart::Add", "CPart can only accept objects of type CPoint"},
        {[&] { points.Add(nullptr); }, "CMultiPoint::Add", "CMultiPoint Add can only accept objects of type CPoints"},
    };
    for (const Row &row : rows) {
        const ShapeError e = failureOf(row.add);
        // The constant is larger than the greatest int, so it is converted to the negative int
        // with the same bits before comparing.
        EXPECT_EQ(e.number(), int(0x8004020Fu)) << row.source;
        EXPECT_EQ(e.source(), QLatin1String(row.source));
        EXPECT_EQ(e.description(), QLatin1String(row.description));
    }
    // The line held one part before the refusal, which shows that neither the count nor the extent
    // is touched by it.
    EXPECT_EQ(line.Count(), 1);
    expectEdges(line, {1, 2, 1, 2}, "unchanged");
    EXPECT_EQ(polygon.Count(), 0);
    EXPECT_EQ(p.Count(), 0);
}

TEST(ShapeGeometry, RemoveOutsideTheListNamesItsClass)
{
    CPolygon polygon;
    CPolyLine line;
    CMultiPoint points;
    // All three lists are empty, so 0 and 1 both lie outside. The source text is compared exactly,
    // and the polygon's has an underscore here that its Add text lacks.
    EXPECT_EQ(failureOf([&] { polygon.Remove(0); }).source(), QStringLiteral("C_Polygon::Remove"));
    EXPECT_EQ(failureOf([&] { line.Remove(1); }).source(), QStringLiteral("CPolyLine::Remove"));
    EXPECT_EQ(failureOf([&] { points.Remove(1); }).source(), QStringLiteral("CMultiPoint::Remove"));
    EXPECT_EQ(failureOf([&] { points.Item(1); }).number(), 9);
}

TEST(ShapeGeometry, RectangleStoresItsEdgesAsGiven)
{
    CRect r;
    // The arguments are left, top, right, bottom: 1, 2, 3, 4 gives left 1, right 3, bottom 4 and
    // top 2.
    r.MakeXY(1, 2, 3, 4);
    expectEdges(r, {1, 3, 4, 2}, "MakeXY");
    // The first point gives left and top, the second right and bottom. Nothing is sorted, so left
    // 5 may exceed right 1.
    r.Make(CPoint(5, 6), CPoint(1, 2));
    expectEdges(r, {5, 1, 2, 6}, "Make");
    r.MakeEmpty();
    expectEdges(r, {0, 0, 0, 0}, "MakeEmpty");
    CPoint p(7, 8);
    expectEdges(p, {7, 7, 8, 8}, "point");
}

TEST(ShapeGeometry, PointDistances)
{
    ScriptedPrompter prompter;
    auto polyline = [](std::initializer_list<std::pair<double, double>> points) {
        auto shape = std::make_shared<CPolyLine>();
        shape->Add(part(points));
        return shape;
    };
    auto square = std::make_shared<CPolygon>();
    // The ring repeats its first vertex, so the fourth side is an explicit segment like the
    // others.
    square->Add(part({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    auto farThenNear = std::make_shared<CPolyLine>();
    farThenNear->Add(part({{100, 100}, {200, 100}}));
    farThenNear->Add(part({{0, 5}, {10, 5}, {20, 5}}));

    struct Row
    {
        CPoint from;
        std::shared_ptr<IShape> to;
        double distance;
        const char *what;
    };
    // The distance is measured to the nearest vertex and the segments that meet there. From (0, 1)
    // the nearest vertex is (0, 10), 9 away; the segment from (-100, 0) to (100, 0) passes at 1
    // but does not touch that vertex, so the answer is 9. From (12, 6) the nearest is (10, 5) in
    // the second part, and the segment on to (20, 5) brings 2.24 down to 1.
    const Row rows[] = {
        {CPoint(1, 1), pt(1, 1), 0, "same place"},
        {CPoint(0, 0), pt(3, 4), 5, "3-4-5"},
        {CPoint(5, 3), polyline({{0, 0}, {10, 0}}), 3, "perpendicular"},
        {CPoint(0, 1), polyline({{0, 10}, {0, 20}, {-100, 0}, {100, 0}}), 9, "only beside the nearest vertex"},
        {CPoint(0, 5), polyline({{0, 0}, {10, 0}}), 5, "foot on an end adds nothing"},
        {CPoint(10, 0), polyline({{0, 0}, {10, 0}}), 0, "on a vertex"},
        {CPoint(5, 5), square, 5, "inside a polygon: to its boundary"},
        {CPoint(2, 1), square, 1, "near the first edge"},
        {CPoint(12, 5), square, 2, "outside"},
        {CPoint(12, 6), farThenNear, 1, "second part holds the nearest vertex"},
        {CPoint(1, 1), std::make_shared<CMultiPoint>(), 0, "multipoint"},
        {CPoint(1, 1), std::make_shared<CRect>(), 0, "rectangle"},
    };
    for (const Row &row : rows)
        EXPECT_DOUBLE_EQ(row.from.Distance(row.to.get(), prompter), row.distance) << row.what;
    EXPECT_TRUE(prompter.records().isEmpty()); // the point says nothing
}

TEST(ShapeGeometry, DistanceFailures)
{
    ScriptedPrompter prompter;
    CPoint nullPoint(1, 1);
    // The flag alone makes the point null; it still has the coordinates (1, 1).
    nullPoint.MakeNull(true);
    auto other = pt(2, 2);
    // The null point is tried as the start and as the target, and both must raise the same error.
    for (const auto &[from, to] : {std::pair<const CPoint *, const IShape *>{&nullPoint, other.get()},
                                   {other.get(), &nullPoint}}) {
        const ShapeError e = failureOf([&] { from->Distance(to, prompter); });
        EXPECT_EQ(e.number(), int(0x80040212u));
        EXPECT_EQ(e.source(), QStringLiteral("CPoint::IShape_Distance"));
        EXPECT_EQ(e.description(), QStringLiteral("Cannot compute distance to a null shape"));
    }
    // Shapes the segments next to the nearest vertex cannot be measured on.
    auto noParts = std::make_shared<CPolyLine>();
    auto onePoint = std::make_shared<CPolyLine>();
    onePoint->Add(part({{1, 1}}));
    auto twoPointRing = std::make_shared<CPolygon>();
    twoPointRing->Add(part({{1, 1}, {4, 4}}));
    auto repeated = std::make_shared<CPolyLine>();
    repeated->Add(part({{0, 0}, {0, 0}}));
    // A line with no parts, or with a single point and hence no segment, raises 9, the number also
    // raised for a position outside a list. The two-point ring and the segment of zero length
    // raise 11.
    EXPECT_EQ(failureOf([&] { CPoint(0, 0).Distance(noParts.get(), prompter); }).number(), 9);
    EXPECT_EQ(failureOf([&] { CPoint(0, 0).Distance(onePoint.get(), prompter); }).number(), 9);
    EXPECT_EQ(failureOf([&] { CPoint(0, 0).Distance(twoPointRing.get(), prompter); }).number(), 11);
    EXPECT_EQ(failureOf([&] { CPoint(5, 5).Distance(repeated.get(), prompter); }).number(), 11);
}

TEST(ShapeGeometry, OnlyThePointMeasures)
{
    ScriptedPrompter prompter;
    const CPoint p(1, 1);
    CRect rect;
    CMultiPoint points;
    CPolyLine line;
    CPolygon polygon;
    // The list type is spelled out because four different pointer types give the compiler no
    // common type to deduce.
    for (const IShape *shape : std::initializer_list<const IShape *>{&rect, &points, &line, &polygon}) {
        // One message is queued per shape, and the call must show it and return 0 without
        // throwing. A point measuring to a rectangle or multipoint also returns 0, but silently.
        prompter.expectMessage(QString(), QStringLiteral("NOT IMPLEMENTED"), MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
        EXPECT_EQ(shape->Distance(&p, prompter), 0) << shape->className().toStdString();
        EXPECT_TRUE(prompter.allPlayed());
    }
}
