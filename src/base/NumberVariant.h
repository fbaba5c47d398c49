#pragma once

// Whether a value holds a number of one of the number types (double, float,
// the signed and unsigned integers of 16 to 64 bits), not a Boolean or a
// text: the values that the shapefile's table and the result grid write in
// number form.

#include <QVariant>

namespace quarn {

bool holdsNumber(const QVariant &value);

} // namespace quarn
