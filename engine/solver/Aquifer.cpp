#include "solver/Aquifer.h"

#include <algorithm>
#include <cmath>

namespace quarn::engine {

double Aquifer::potentialAtHead(double head) const
{
    const double s = head - base;
    if (s >= thickness)
        return conductivity * thickness * s - 0.5 * conductivity * thickness * thickness;
    if (s <= 0.0)
        return 0.0;
    return 0.5 * conductivity * s * s;
}

double Aquifer::headAtPotential(double potential) const
{
    const double confinedStart = 0.5 * conductivity * thickness * thickness;
    if (potential >= confinedStart)
        return base + (potential + confinedStart) / (conductivity * thickness);
    if (potential <= 0.0)
        return base;
    return base + std::sqrt(2.0 * potential / conductivity);
}

double Aquifer::saturatedThickness(double head) const
{
    return std::clamp(head - base, 0.0, thickness);
}

double Aquifer::secantTransmissivity(double h1, double h2) const
{
    const double dh = h1 - h2;
    if (std::fabs(dh) > 1e-9 * std::max(1.0, std::fabs(h1)))
        return (potentialAtHead(h1) - potentialAtHead(h2)) / dh;
    // dPhi/dh = k * saturated thickness; keep a floor so a dry control point
    // still couples to its own strength.
    const double s = saturatedThickness(h1);
    return conductivity * std::max(s, 1e-3 * thickness);
}

} // namespace quarn::engine
