/*
 * Raises the invalid-index failure as a ShapeError numbered 9, keeping the caller's source.
 */
#include "export/shapefile/ShapeError.h"

namespace quarn {

void throwInvalidIndex(const QString &source)
{
    throw ShapeError(shape_errors::SubscriptOutOfRange, source, QStringLiteral("Subscript out of range"));
}

} // namespace quarn
