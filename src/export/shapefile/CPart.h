#pragma once

// An ordered list of points: one path of a polyline or one ring of a
// polygon.  Its extent grows with every point added and is recomputed when a
// point is removed; its edges may also be written directly.

#include "export/shapefile/CRect.h"

#include <vector>

namespace quarn {

class CPart
{
public:
    CPart();

    QString className() const { return QStringLiteral("CPart"); }

    double Left() const { return mExtent->Left(); }
    double Right() const { return mExtent->Right(); }
    double Top() const { return mExtent->Top(); }
    double Bottom() const { return mExtent->Bottom(); }
    void setLeft(double value) { mExtent->setLeft(value); }
    void setRight(double value) { mExtent->setRight(value); }
    void setTop(double value) { mExtent->setTop(value); }
    void setBottom(double value) { mExtent->setBottom(value); }

    qint32 Count() const { return qint32(mPoints.size()); }
    // The point at position index (1 to Count), the stored object itself.
    const std::shared_ptr<CPoint> &Item(qint32 index) const;
    // In order, for range-for walks (the enumeration).
    const std::vector<std::shared_ptr<CPoint>> &points() const { return mPoints; }
    // Appends point, widening the extent; a null pointer fails with
    // 0x8004020F and changes nothing.
    void Add(const std::shared_ptr<CPoint> &point);
    // Removes the point at index and recomputes the extent from the points
    // left (with none left, the extent stays).
    void Remove(qint32 index);

private:
    void widen(double x, double y);

    std::vector<std::shared_ptr<CPoint>> mPoints;
    std::unique_ptr<CRect> mExtent;
};

} // namespace quarn
