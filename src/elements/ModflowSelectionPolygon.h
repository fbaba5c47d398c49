#pragma once

// The polygon with which the user outlines cells of the MODFLOW coupling
// grid: drawn in bright red, 1 point, open after each vertex and closed at the
// finish.  It is no model element: its vertices live in the string entry
// (StringEntry) and are handed to the coupling as a ring, never stored.

#include "elements/ElementDraw.h"
#include "view/MapPoint.h"

#include <QList>

namespace quarn {

// Draws the polygon through `ring` (vertex order); nothing for an empty ring.
// Does not refresh the map.
void ElemDrawModflowSelectionPolygon(const ElementDrawContext &ctx, const QList<MapPoint> &ring, bool Closed);

} // namespace quarn
