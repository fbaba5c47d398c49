/*
 * Manages the parts of a polyline or polygon and the box around them, with each derived class
 * supplying the texts its failures carry. Add reads the part's edges as they stand and then keeps
 * a pointer to it, so a part has to be filled before it is added.
 */
#include "export/shapefile/CPartShape.h"

#include "export/shapefile/ShapeError.h"

namespace quarn {

CPartShape::CPartShape(QString addSource, QString addDescription, QString removeSource)
    : mExtent(std::make_unique<CRect>()), mAddSource(std::move(addSource)),
      mAddDescription(std::move(addDescription)), mRemoveSource(std::move(removeSource))
{
    mExtent->MakeEmpty();
}

const std::shared_ptr<CPart> &CPartShape::Item(qint32 index) const
{
    // className() puts the derived class in the failure, for instance CPolygon::Item.
    if (index < 1 || index > Count())
        throwInvalidIndex(className() + QStringLiteral("::Item"));
    return mParts[std::size_t(index - 1)];
}

void CPartShape::Add(const std::shared_ptr<CPart> &part)
{
    if (!part || part->className() != QLatin1String("CPart"))
        throw ShapeError(shape_errors::WrongChildClass, mAddSource, mAddDescription);
    // The list decides, not the box: once Remove has emptied it, the next part starts a new
    // extent.
    if (mParts.empty()) {
        mExtent->MakeXY(part->Left(), part->Top(), part->Right(), part->Bottom());
    } else {
        if (part->Left() < Left())
            SetLeft(part->Left());
        if (part->Right() > Right())
            SetRight(part->Right());
        if (part->Bottom() < Bottom())
            SetBottom(part->Bottom());
        if (part->Top() > Top())
            SetTop(part->Top());
    }
    mParts.push_back(part);
}

void CPartShape::Remove(qint32 index)
{
    if (index < 1 || index > Count())
        throwInvalidIndex(mRemoveSource);
    mParts.erase(mParts.begin() + (index - 1));
}

double CPartShape::Distance(const IShape *, Prompter &prompter) const
{
    showDistanceNotImplemented(prompter);
    return 0;
}

} // namespace quarn
