#pragma once

// The base maps as the map view draws them.  The base-map subsystem
// implements it (BBM maps through the drawing layer, raster, shapefile and CAD
// layers rendered into the base picture); the map view calls it when it
// rebuilds its cached base picture and on the printer path, and asks it for
// the union extent of the shown maps.  Without a painter the base layer is
// empty.

#include "view/WorldWindow.h"

#include <optional>

namespace quarn {

class Database;
class PictureBox;
class VGraphGDI;

class BaseMapPainter
{
public:
    virtual ~BaseMapPainter() = default;

    // Draws the shown base maps in `window`: the vector maps through `gdi` on
    // its current target (the base picture or the printer page), the layers
    // that render themselves into `basePicture`.  Failures are thrown; the
    // caller reports them.
    virtual void draw(VGraphGDI &gdi, PictureBox &basePicture, const WorldWindow &window) = 0;
    // The union extent of the loaded base maps whose row in the project is
    // stored as shown; nullopt when none gives one.  Failures are thrown.
    virtual std::optional<WorldWindow> extents(Database &db) const = 0;
};

} // namespace quarn
