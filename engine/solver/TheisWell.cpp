#include "solver/TheisWell.h"

#include <cmath>
#include <numbers>

namespace quarn::engine {

TheisWell::TheisWell(Complex centre, double radius, double discharge, double startTime, double storage,
                     double transmissivity, std::string label)
    : mCentre(centre), mRadius(radius), mStartTime(startTime), mStorage(storage),
      mTransmissivity(transmissivity), mLabel(std::move(label))
{
    mStrengths.assign(1, discharge);
}

void TheisWell::potentialInfluence(Complex point, double* out) const
{
    out[0] = 0.0;
    if (!started())
        return;
    // Inside the well screen the head is the head at the well face.
    const double r2 = std::max(std::norm(point - mCentre), mRadius * mRadius);
    const double u = r2 * mStorage / (4.0 * mTransmissivity * (mTime - mStartTime));
    if (u <= 0.0 || u > 700.0) // at the centre of a well without radius; beyond: W(u) < 1e-300
        return;
    // E1(u) = -Ei(-u).
    out[0] = std::expint(-u) / (4.0 * std::numbers::pi);
}

void TheisWell::omegaInfluence(Complex point, Complex* out) const
{
    double phi = 0.0;
    potentialInfluence(point, &phi);
    out[0] = Complex(phi, 0.0);
}

void TheisWell::dischargeInfluence(Complex point, Complex* out) const
{
    out[0] = 0.0;
    const Complex d = point - mCentre;
    const double r2 = std::norm(d);
    if (!started() || r2 == 0.0 || r2 < mRadius * mRadius)
        return;
    const double u = r2 * mStorage / (4.0 * mTransmissivity * (mTime - mStartTime));
    out[0] = -std::exp(-u) / (2.0 * std::numbers::pi) * d / r2;
}

} // namespace quarn::engine
