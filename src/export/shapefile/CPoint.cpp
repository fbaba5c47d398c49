/*
 * Measures how far a point lies from another point, a polyline or a polygon. Distance refuses null
 * shapes and then picks a method by class name. The polyline and polygon methods share
 * distanceToParts, which compares vertices first and then tries the segments beside them to lower
 * the result. The arithmetic runs through small helpers that turn an infinite or undefined value
 * into a ShapeError.
 */
#include "export/shapefile/CPoint.h"

#include "export/shapefile/CPolyLine.h"
#include "export/shapefile/CPolygon.h"
#include "export/shapefile/ShapeError.h"

#include <cmath>
#include <vector>

namespace quarn {

namespace {

const QString kDistanceSource = QStringLiteral("CPoint::IShape_Distance");

// Every step is checked: an infinite or undefined value is a failure, never
// a distance.
double checked(double value)
{
    if (std::isnan(value))
        throw ShapeError(shape_errors::DivisionByZero, kDistanceSource, QStringLiteral("Division by zero"));
    if (std::isinf(value))
        throw ShapeError(shape_errors::Overflow, kDistanceSource, QStringLiteral("Overflow"));
    return value;
}

double divide(double a, double b)
{
    // Zero is caught first because a non-zero a over 0 gives infinity, which checked would report
    // as Overflow.
    if (b == 0)
        throw ShapeError(shape_errors::DivisionByZero, kDistanceSource, QStringLiteral("Division by zero"));
    return checked(a / b);
}

double length(double dx, double dy) { return checked(std::sqrt(checked(dx * dx) + checked(dy * dy))); }

// The nearest vertices and the segments beside them, as both the polyline and
// the polygon measure: pass 1 finds the smallest vertex distance m and, per
// part, the last vertex that lowered it while that part was scanned (1 when
// none did); pass 2 measures the perpendicular distance to the segments next
// to each part's vertex, where its foot lies strictly inside the segment.
double distanceToParts(double x, double y, const CPartShape &shape, bool rings)
{
    if (shape.Count() == 0)
        throwInvalidIndex(kDistanceSource);
    std::vector<qint32> nearest(std::size_t(shape.Count()) + 1, 0);
    double m = 0;
    bool measured = false;
    for (qint32 k = 1; k <= shape.Count(); ++k) {
        const CPart &part = *shape.Item(k);
        for (qint32 i = 1; i <= part.Count(); ++i) {
            const CPoint &p = *part.Item(i);
            const double d = length(x - p.X(), y - p.Y());
            // m carries on from part to part, but a part's first vertex is recorded even when it
            // is farther away than m, so that pass 2 has a starting vertex there. A tie keeps the
            // earlier vertex.
            if (i == 1 && !measured) {
                m = d;
                nearest[std::size_t(k)] = 1;
                measured = true;
            } else if (i == 1) {
                nearest[std::size_t(k)] = 1;
                if (d < m)
                    m = d;
            } else if (d < m) {
                m = d;
                nearest[std::size_t(k)] = i;
            }
        }
    }

    // Projects the point on the line from a to b; t is the distance of the foot from a. For (3, 4)
    // and a segment from (0, 0) to (10, 0), l is 10, t is 30 / 10 = 3 and the foot is (3, 0), so m
    // drops from the vertex distance 5 to 4.
    const auto segment = [&](const CPart &part, qint32 ia, qint32 ib) {
        const CPoint &a = *part.Item(ia);
        const CPoint &b = *part.Item(ib);
        const double dx = checked(b.X() - a.X());
        const double dy = checked(b.Y() - a.Y());
        const double px = checked(x - a.X());
        const double py = checked(y - a.Y());
        const double l = length(dx, dy);
        const double t = divide(checked(px * dx + dy * py), l);
        if (t > 0) {
            const double qx = checked(dx * divide(t, l));
            const double qy = checked(dy * divide(t, l));
            if (length(qx, qy) < l) {
                const double d = length(px - qx, py - qy);
                if (d < m)
                    m = d;
            }
        }
    };
    for (qint32 k = 1; k <= shape.Count(); ++k) {
        const CPart &part = *shape.Item(k);
        const qint32 count = part.Count();
        const qint32 c = nearest[std::size_t(k)];
        // A ring is taken to repeat its first vertex at the end, so the neighbours of vertex 1 in
        // a ring of 5 are 2 and 4, not 5, which would give a segment of length 0.
        if (c == 1) {
            segment(part, 1, 2);
            if (rings)
                segment(part, 1, count - 1);
        } else if (c == count) {
            segment(part, count, count - 1);
            if (rings)
                segment(part, count, 2);
        } else {
            segment(part, c, c - 1);
            segment(part, c, c + 1);
        }
    }
    return m;
}

} // namespace

double CPoint::Distance(const IShape *shape, Prompter &) const
{
    if (!shape)
        throw ShapeError(shape_errors::InvalidShapeType, kDistanceSource, QStringLiteral("Invalid shape type"));
    if (shape->IsNull() || mNull)
        throw ShapeError(shape_errors::NullShape, kDistanceSource, QStringLiteral("Cannot compute distance to a null shape"));
    // The casts below rely on className naming the exact type. A rectangle or multipoint matches
    // none of them and gives 0 without a message.
    const QString kind = shape->className();
    if (kind == QLatin1String("CPoint"))
        return DistanceToPoint(static_cast<const CPoint &>(*shape));
    if (kind == QLatin1String("CPolyLine"))
        return DistanceToPolyLine(static_cast<const CPolyLine &>(*shape));
    if (kind == QLatin1String("CPolygon"))
        return DistanceToPolygon(static_cast<const CPolygon &>(*shape));
    return 0;
}

double CPoint::DistanceToPoint(const CPoint &point) const
{
    // Equal infinite coordinates also end here; their difference would be undefined and fail.
    if (mX == point.X() && mY == point.Y())
        return 0;
    try {
        return length(mX - point.X(), mY - point.Y());
    } catch (const ShapeError &e) {
        throw ShapeError(e.number(), QStringLiteral("CPoint::DistanceToPoint"), e.description());
    }
}

double CPoint::DistanceToPolyLine(const CPolyLine &polyline) const { return distanceToParts(mX, mY, polyline, false); }

double CPoint::DistanceToPolygon(const CPolygon &polygon) const { return distanceToParts(mX, mY, polygon, true); }

} // namespace quarn
