#include "results/import/ModelToWorld.h"

#include <cfenv>
#include <cmath>

namespace quarn {

namespace {

double roundTo4(double value)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; make sure of it for this one call.
    const int saved = std::fegetround();
    if (saved != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value * 10000.0) / 10000.0;
    if (saved != FE_TONEAREST)
        std::fesetround(saved);
    return rounded;
}

} // namespace

double ModelToWorld::x(double modelX) const
{
    return roundTo4(x0 + modelX / basemapConvert);
}

double ModelToWorld::y(double modelY) const
{
    return roundTo4(y0 + modelY / basemapConvert);
}

double ModelToWorld::unitFactor(bool computeMeters, bool basemapMeters)
{
    if (computeMeters == basemapMeters)
        return 1.0;
    return computeMeters ? 0.3048 : 1.0 / 0.3048;
}

} // namespace quarn
