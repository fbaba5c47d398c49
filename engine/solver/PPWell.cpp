/*
 * Computes once, at construction, the factor by which a partial screen lowers the potential at the
 * well face, and applies it in two places. The face correction multiplies it by the discharge; the
 * condition of a head-specified well carries it as a coefficient.
 */
#include "solver/PPWell.h"

#include "solver/Aquifer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarn::engine {

PPWell::PPWell(Kind kind, Complex centre, double radius, double value, double top, double bottom,
               double aquiferBase, double aquiferThickness, std::string label)
    : Well(kind, centre, radius, value, std::move(label)), mTop(top), mBottom(bottom)
{
    mFactor = penetrationFactor(bottom - aquiferBase, top - aquiferBase, aquiferThickness, radius);
}

double PPWell::penetrationFactor(double z1, double z2, double thickness, double radius)
{
    const double H = thickness;
    // Screen parts outside the aquifer are cut off, and ends given in reverse are swapped.
    z1 = std::clamp(z1, 0.0, H);
    z2 = std::clamp(z2, 0.0, H);
    if (z1 > z2)
        std::swap(z1, z2);
    const double L = z2 - z1;
    // An empty screen or one through the full thickness needs no correction; the test also keeps
    // zero out of the divisions below.
    if (!(H > 0.0) || !(L > 0.0) || !(radius > 0.0) || L >= H)
        return 0.0;
    const double pi = std::numbers::pi;
    double sum = 0.0;
    // K0(x) < 1e-17 beyond x = 40: the terms after that do not count.
    const int terms = static_cast<int>(std::min(1e6, std::ceil(40.0 * H / (pi * radius)))) + 1;
    for (int n = 1; n <= terms; ++n) {
        const double a = n * pi / H;
        const double d = std::sin(a * z2) - std::sin(a * z1);
        sum += 2.0 * d * d / (a * a * L * L) * std::cyl_bessel_k(0.0, a * radius);
    }
    return sum;
}

double PPWell::faceCorrection() const
{
    return -discharge() * mFactor / (2.0 * std::numbers::pi);
}

void PPWell::conditions(const Aquifer& aquifer, std::vector<Condition>& out) const
{
    if (kind() != Kind::Head)
        return;
    Condition c;
    c.point = controlPoint();
    c.target = aquifer.potentialAtHead(value());
    // This is faceCorrection for a discharge of one.
    c.terms.emplace_back(0, -mFactor / (2.0 * std::numbers::pi));
    out.push_back(c);
}

} // namespace quarn::engine
