#include "export/shapefile/CPart.h"

#include "export/shapefile/ShapeError.h"

namespace quarn {

CPart::CPart() : mExtent(std::make_unique<CRect>()) {}

const std::shared_ptr<CPoint> &CPart::Item(qint32 index) const
{
    if (index < 1 || index > Count())
        throwInvalidIndex(QStringLiteral("CPart::Item"));
    return mPoints[std::size_t(index - 1)];
}

// A point left of the extent cannot lie right of it, nor one below it above
// it: those tests are only made when the first fails.
void CPart::widen(double x, double y)
{
    if (x < Left())
        setLeft(x);
    else if (x > Right())
        setRight(x);
    if (y < Bottom())
        setBottom(y);
    else if (y > Top())
        setTop(y);
}

void CPart::Add(const std::shared_ptr<CPoint> &point)
{
    if (!point || point->className() != QLatin1String("CPoint"))
        throw ShapeError(shape_errors::WrongChildClass, QStringLiteral("CPart::Add"),
                         QStringLiteral("CPart can only accept objects of type CPoint"));
    if (mPoints.empty())
        mExtent->Make(*point, *point);
    else
        widen(point->X(), point->Y());
    mPoints.push_back(point);
}

void CPart::Remove(qint32 index)
{
    if (index < 1 || index > Count())
        throwInvalidIndex(QStringLiteral("CPart::Remove"));
    mPoints.erase(mPoints.begin() + (index - 1));
    for (std::size_t i = 0; i < mPoints.size(); ++i) {
        if (i == 0)
            mExtent->Make(*mPoints[0], *mPoints[0]);
        else
            widen(mPoints[i]->X(), mPoints[i]->Y());
    }
}

} // namespace quarn
