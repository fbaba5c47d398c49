#pragma once

// A polyline shape: one part per path.  The export writes contours, path
// lines, line-sink and no-flow strings and inhomogeneity outlines as
// polylines of one part each.

#include "export/shapefile/CPartShape.h"

namespace quarn {

class CPolyLine : public CPartShape
{
public:
    CPolyLine()
        : CPartShape(QStringLiteral("CPolyLine::Add"), QStringLiteral("CPolyLine Add can only accept objects of type CPart"),
                     QStringLiteral("CPolyLine::Remove"))
    {
    }
    QString className() const override { return QStringLiteral("CPolyLine"); }
};

} // namespace quarn
