#include "solver/AreaRecharge.h"

namespace quarn::engine {

AreaRecharge::AreaRecharge(double recharge, Complex centre) : mCentre(centre)
{
    mStrengths.assign(1, recharge);
}

void AreaRecharge::omegaInfluence(Complex point, Complex* out) const
{
    out[0] = Complex(-0.25 * std::norm(point - mCentre), 0.0);
}

void AreaRecharge::potentialInfluence(Complex point, double* out) const
{
    out[0] = -0.25 * std::norm(point - mCentre);
}

void AreaRecharge::dischargeInfluence(Complex point, Complex* out) const
{
    out[0] = 0.5 * (point - mCentre);
}

void AreaRecharge::fluxInfluence(Complex a, Complex b, double* out) const
{
    // The discharge is linear along the line: its midpoint value is exact.
    // Flow to the right of a -> b: Qx dy - Qy dx.
    const Complex q = 0.25 * (a + b) - 0.5 * mCentre;
    const Complex d = b - a;
    out[0] = q.real() * d.imag() - q.imag() * d.real();
}

} // namespace quarn::engine
