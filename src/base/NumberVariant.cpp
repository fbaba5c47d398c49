/*
 * Decides by the variant's stored type id alone, without converting, so a text such as "12" gives
 * false.
 */
#include "base/NumberVariant.h"

namespace quarn {

bool holdsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace quarn
