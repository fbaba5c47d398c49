#pragma once

namespace quarn {

// A map window in world (base-map) units.  The member order is the stored
// order: left, right, top, bottom.
struct WorldWindow
{
    double X1 = 0.0; // left
    double X2 = 0.0; // right
    double Y2 = 0.0; // top
    double Y1 = 0.0; // bottom

    bool operator==(const WorldWindow &) const = default;
};

} // namespace quarn
