/*
 * Keeps an ordered list of shared points and a box around them, where Add checks the point, fits
 * the box and then stores the pointer, while Item and Remove count from 1 and leave the box alone.
 */
#include "export/shapefile/CMultiPoint.h"

#include "export/shapefile/ShapeError.h"

namespace quarn {

CMultiPoint::CMultiPoint() : mExtent(std::make_unique<CRect>()) { mExtent->MakeEmpty(); }

const std::shared_ptr<CPoint> &CMultiPoint::Item(qint32 index) const
{
    if (index < 1 || index > Count())
        throwInvalidIndex(QStringLiteral("CMultiPoint::Item"));
    return mPoints[std::size_t(index - 1)];
}

void CMultiPoint::Add(const std::shared_ptr<CPoint> &point)
{
    if (!point || point->className() != QLatin1String("CPoint"))
        throw ShapeError(shape_errors::WrongChildClass, QStringLiteral("CMultiPoint::Add"),
                         QStringLiteral("CMultiPoint Add can only accept objects of type CPoints"));
    // The first point replaces the box, because the all-zero one from the constructor would
    // otherwise hold Left at 0 for a point at (5, 5). This also restarts the box once Remove has
    // emptied the list.
    if (mPoints.empty()) {
        mExtent->MakeXY(point->X(), point->Y(), point->X(), point->Y());
    } else {
        if (point->X() < Left())
            SetLeft(point->X());
        if (point->X() > Right())
            SetRight(point->X());
        if (point->Y() < Bottom())
            SetBottom(point->Y());
        if (point->Y() > Top())
            SetTop(point->Y());
    }
    mPoints.push_back(point);
}

void CMultiPoint::Remove(qint32 index)
{
    if (index < 1 || index > Count())
        throwInvalidIndex(QStringLiteral("CMultiPoint::Remove"));
    mPoints.erase(mPoints.begin() + (index - 1));
}

double CMultiPoint::Distance(const IShape *, Prompter &prompter) const
{
    showDistanceNotImplemented(prompter);
    return 0;
}

} // namespace quarn
