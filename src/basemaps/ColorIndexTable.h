#pragma once

// The drawing-file colour index table: colour index numbers (0 to 255, the
// numbering drawing files use) to the 0x00BBGGRR colours the base maps are
// drawn with.  Drawing-file layers and shapefiles with a colour attribute are
// coloured through it.

#include "view/ColorRef.h"

#include <QString>

namespace quarn {

// 0 and 7 to 9 black, 1 to 6 the named colours, 10 to 249 hues in ten
// shades, 250 to 255 a grey ramp.  Outside 0 to 255 the value modulo 2^24
// (truncating, so with the sign of the value) is taken as a colour itself.
ColorRef CADColorConvert(qint32 index);

// An attribute value as a colour index: its leading number (0 when it has
// none) rounded to the nearest whole number, halves to even.  QuarnError 6
// (Overflow) beyond the 32-bit range.
qint32 colorIndexFromText(const QString &text);

} // namespace quarn
