#include "export/shapefile/CMultiPoint.h"

namespace quarn {

CMultiPoint::CMultiPoint() : CListShape(QStringLiteral("CMultiPoint::Remove")) {}

void CMultiPoint::Add(const std::shared_ptr<CPoint> &point)
{
    if (!point || point->className() != QLatin1String("CPoint"))
        throw ShapeError(shape_errors::WrongChildClass, QStringLiteral("CMultiPoint::Add"),
                         QStringLiteral("CMultiPoint Add can only accept objects of type CPoints"));
    append(point, point->X(), point->Y(), point->X(), point->Y());
}

} // namespace quarn
