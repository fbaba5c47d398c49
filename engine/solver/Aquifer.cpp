/*
 * Turns heads into discharge potentials and back for one aquifer, and gives the water's thickness
 * and the slope between two heads. The conversions first ask hasInterface(): with an interface
 * they go through InterfaceShape, which works in phi, the head above the sea level; otherwise they
 * work in the head above the base. Both directions must stay inverses of each other wherever there
 * is water.
 */
#include "solver/Aquifer.h"

#include <algorithm>
#include <cmath>

namespace quarn::engine {

namespace {

// Strack's potential of an aquifer with an interface, piece by piece in phi.
struct InterfaceShape {
    // toe is the phi at which alpha * phi reaches d: d = 20 and alpha = 40 give 0.5. Building this
    // divides by alpha, so it needs the hasInterface() test first.
    double k, alpha, u, d, toe, thickness;

    explicit InterfaceShape(const Aquifer& a)
        : k(a.conductivity), alpha(a.interfaceAlpha), u(std::max(0.0, a.top() - a.seaLevel)),
          d(a.seaLevel - a.base), toe(d / alpha), thickness(u + d)
    {
    }

    double potential(double phi) const
    {
        if (phi <= 0.0)
            return 0.0;
        const double above = phi <= u ? 0.5 * phi * phi : 0.5 * u * u + u * (phi - u);
        const double below = phi <= toe ? 0.5 * alpha * phi * phi : 0.5 * d * d / alpha + d * (phi - toe);
        return k * (above + below);
    }

    double phiAt(double potential) const
    {
        if (potential <= 0.0)
            return 0.0;
        // The formula changes at u and at toe, in either order. Below both, the thickness is (1 +
        // alpha) phi, so the potential is a plain square to invert.
        const double first = std::min(u, toe);
        const double second = std::max(u, toe);
        const double p = potential / k;
        if (potential <= this->potential(first))
            return std::sqrt(2.0 * p / (1.0 + alpha));
        if (potential <= this->potential(second)) {
            if (u < toe) // full above the sea level, the interface still inside
                return (-u + std::sqrt(u * u + 2.0 * alpha * (0.5 * u * u + p))) / alpha;
            return -d + std::sqrt(d * d + 2.0 * (p + 0.5 * d * d / alpha));
        }
        return second + (potential - this->potential(second)) / (k * thickness);
    }

    double freshThickness(double phi) const
    {
        return phi <= 0.0 ? 0.0 : std::min(phi, u) + std::min(alpha * phi, d);
    }
};

} // namespace

double Aquifer::interfaceElevation(double head) const
{
    if (!hasInterface())
        return base;
    return std::max(base, seaLevel - interfaceAlpha * std::max(0.0, head - seaLevel));
}

double Aquifer::potentialAtHead(double head) const
{
    if (hasInterface())
        return InterfaceShape(*this).potential(head - seaLevel);
    const double s = head - base;
    if (s >= thickness)
        return conductivity * thickness * s - 0.5 * conductivity * thickness * thickness;
    if (s <= 0.0)
        return 0.0;
    return 0.5 * conductivity * s * s;
}

double Aquifer::headAtPotential(double potential) const
{
    if (hasInterface())
        return seaLevel + InterfaceShape(*this).phiAt(potential);
    // With k = 2 and H = 10 the aquifer is full at 100; a potential of 300 then gives (300 + 100)
    // / 20 = 20 above the base.
    const double confinedStart = 0.5 * conductivity * thickness * thickness;
    if (potential >= confinedStart)
        return base + (potential + confinedStart) / (conductivity * thickness);
    if (potential <= 0.0)
        return base;
    return base + std::sqrt(2.0 * potential / conductivity);
}

double Aquifer::saturatedThickness(double head) const
{
    if (hasInterface())
        return InterfaceShape(*this).freshThickness(head - seaLevel);
    return std::clamp(head - base, 0.0, thickness);
}

double Aquifer::secantTransmissivity(double h1, double h2) const
{
    // For nearly equal heads the quotient would be mostly rounding, so the slope is taken at h1.
    const double dh = h1 - h2;
    if (std::fabs(dh) > 1e-9 * std::max(1.0, std::fabs(h1)))
        return (potentialAtHead(h1) - potentialAtHead(h2)) / dh;
    // dPhi/dh = k * saturated thickness; keep a floor so a dry control point
    // still couples to its own strength.
    const double s = saturatedThickness(h1);
    return conductivity * std::max(s, 1e-3 * thickness);
}

} // namespace quarn::engine
