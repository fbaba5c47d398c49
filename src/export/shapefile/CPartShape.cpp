#include "export/shapefile/CPartShape.h"

namespace quarn {

CPartShape::CPartShape(QString addSource, QString addDescription, QString removeSource)
    : CListShape(std::move(removeSource)), mAddSource(std::move(addSource)), mAddDescription(std::move(addDescription))
{
}

void CPartShape::Add(const std::shared_ptr<CPart> &part)
{
    if (!part || part->className() != QLatin1String("CPart"))
        throw ShapeError(shape_errors::WrongChildClass, mAddSource, mAddDescription);
    append(part, part->Left(), part->Top(), part->Right(), part->Bottom());
}

} // namespace quarn
