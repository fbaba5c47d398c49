#include "solver/UniformFlow.h"

namespace quarn::engine {

UniformFlow::UniformFlow(double qx, double qy, Complex origin) : mOrigin(origin)
{
    mStrengths = {qx, qy};
}

void UniformFlow::omegaInfluence(Complex point, Complex* out) const
{
    const Complex d = point - mOrigin;
    out[0] = -d;
    out[1] = Complex(0.0, 1.0) * d;
}

void UniformFlow::dischargeInfluence(Complex, Complex* out) const
{
    out[0] = Complex(1.0, 0.0);
    out[1] = Complex(0.0, 1.0);
}

void UniformFlow::fluxInfluence(Complex a, Complex b, double* out) const
{
    // Flow to the right of a -> b: Q . n L with n L = (dy, -dx).
    const Complex d = b - a;
    out[0] = d.imag();
    out[1] = -d.real();
}

} // namespace quarn::engine
