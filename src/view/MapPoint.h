#pragma once

namespace quarn {

// A point in base-map (world) units.
struct MapPoint
{
    double X = 0.0;
    double Y = 0.0;

    bool operator==(const MapPoint &) const = default;
};

} // namespace quarn
