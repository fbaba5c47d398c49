#pragma once

// Solver (model) coordinates back to map (base-map) coordinates, as every
// reader of solver output converts them: origin + model / unit factor,
// rounded to four decimals with ties to the even digit.  The caller passes the
// origin under which the solution was computed and the current unit factor.

namespace quarn {

struct ModelToWorld
{
    double x0 = 0.0;
    double y0 = 0.0;
    // Base-map distance times this factor gives the computation distance: 1,
    // 0.3048 (feet map, metre computations) or 1 / 0.3048 (metre map, feet
    // computations).
    double basemapConvert = 1.0;

    double x(double modelX) const;
    double y(double modelY) const;

    // The factor from the two unit flags of the model.
    static double unitFactor(bool computeMeters, bool basemapMeters);
};

} // namespace quarn
