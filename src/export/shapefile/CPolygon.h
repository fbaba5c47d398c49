#pragma once

// A polygon shape: one part per ring, written in the order and direction
// given (nothing closes or turns a ring).  The export writes capture zones as
// polygons of one closed ring each.

#include "export/shapefile/CPartShape.h"

namespace quarn {

class CPolygon : public CPartShape
{
public:
    CPolygon()
        : CPartShape(QStringLiteral("CPolygon::Add"), QStringLiteral("CPolygon Add can only accept objects of type CPart"),
                     QStringLiteral("C_Polygon::Remove"))
    {
    }
    QString className() const override { return QStringLiteral("CPolygon"); }
};

} // namespace quarn
