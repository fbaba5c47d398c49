#pragma once

// One point of a shapefile: a shape of its own (a well, a tick mark) and the
// member of parts and multipoints.  It measures its distance to another
// point, to a polyline and to a polygon (the other shapes do not measure).

#include "export/shapefile/IShape.h"

namespace quarn {

class CPolyLine;
class CPolygon;

class CPoint : public IShape
{
public:
    CPoint() = default;
    CPoint(double x, double y) : mX(x), mY(y) {}

    QString className() const override { return QStringLiteral("CPoint"); }

    double X() const { return mX; }
    double Y() const { return mY; }
    void setX(double x) { mX = x; }
    void setY(double y) { mY = y; }

    double Top() const override { return mY; }
    double Bottom() const override { return mY; }
    double Left() const override { return mX; }
    double Right() const override { return mX; }
    bool IsNull() const override { return mNull; }
    void MakeNull(bool value) override { mNull = value; }

    // The distance to a point, a polyline or a polygon; 0 for any other shape.
    // A null shape on either side fails with 0x80040212.  A polyline or
    // polygon is measured to its nearest vertex and to the segments next to
    // each part's nearest vertex only (a point inside a polygon is measured
    // to its boundary); see CPoint.cpp.
    double Distance(const IShape *shape, Prompter &prompter) const override;

private:
    friend class CShapeFile;
    void SetNull(bool value) { mNull = value; }

    double DistanceToPoint(const CPoint &point) const;
    double DistanceToPolyLine(const CPolyLine &polyline) const;
    double DistanceToPolygon(const CPolygon &polygon) const;

    double mX = 0;
    double mY = 0;
    bool mNull = false;
};

} // namespace quarn
