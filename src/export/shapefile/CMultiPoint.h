#pragma once

// An ordered list of points as one shape.  Its extent grows with every point
// added and never shrinks.

#include "export/shapefile/CListShape.h"

namespace quarn {

class CMultiPoint : public CListShape<CPoint>
{
public:
    CMultiPoint();

    QString className() const override { return QStringLiteral("CMultiPoint"); }

    const std::vector<std::shared_ptr<CPoint>> &points() const { return members(); }
    // Appends point, widening the extent; a null pointer fails with
    // 0x8004020F and changes nothing.
    void Add(const std::shared_ptr<CPoint> &point);
};

} // namespace quarn
