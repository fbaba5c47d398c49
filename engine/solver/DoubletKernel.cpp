#include "solver/DoubletKernel.h"

#include <cmath>
#include <numbers>

namespace quarn::engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kFarSquared = 16.0;
// A point this close to the segment (in local units) lies on it.
constexpr double kOnLine = 1e-13;
// A point this close to an end is moved off it: the potential of a strength
// that does not vanish there is bounded but has no single value.
constexpr double kEndGap = 1e-11;

int farTerms(double r2)
{
    // After M terms the remainder is about |Z|^-M of the first term: below
    // 2E-17 in each band.  Most edges of a model lie far from most points.
    return r2 >= 1e4 ? 8 : r2 >= 2500.0 ? 10 : r2 >= 400.0 ? 13 : r2 >= 64.0 ? 19 : 28;
}

// 1 / (2 pi i) = -i / (2 pi)
const Complex kScale(0.0, -1.0 / kTwoPi);

Complex logRatio(Complex Z)
{
    if (std::fabs(Z.imag()) <= kOnLine && std::fabs(Z.real()) < 1.0)
        return Complex(std::log((1.0 - Z.real()) / (1.0 + Z.real())), 0.0);
    return std::log((Z - 1.0) / (Z + 1.0));
}

Complex awayFromEnds(Complex Z)
{
    if (std::abs(Z - 1.0) < kEndGap || std::abs(Z + 1.0) < kEndGap)
        Z += Complex(0.0, 1e-9);
    return Z;
}

void far(Complex Z, int order, Complex* omega, Complex* derivative)
{
    const Complex u = 1.0 / Z;
    for (int n = 0; n <= order; ++n) {
        omega[n] = 0.0;
        if (derivative)
            derivative[n] = 0.0;
    }
    Complex power = u; // Z^-(m+1)
    const int terms = farTerms(std::norm(Z));
    for (int m = 0; m < terms; ++m) {
        for (int n = (m & 1); n <= order; n += 2) {
            const double c = 2.0 / (n + m + 1);
            omega[n] += c * power;
            if (derivative)
                derivative[n] -= c * (m + 1) * power * u;
        }
        power *= u;
    }
    for (int n = 0; n <= order; ++n) {
        omega[n] *= -kScale;
        if (derivative)
            derivative[n] *= -kScale;
    }
}

void near(Complex Z, int order, Complex* omega, Complex* derivative)
{
    Z = awayFromEnds(Z);
    const Complex L = logRatio(Z);
    const Complex dL = 2.0 / (Z * Z - 1.0);
    Complex powers[DoubletKernel::kMaxOrder + 2];
    powers[0] = 1.0;
    for (int n = 1; n <= order; ++n)
        powers[n] = powers[n - 1] * Z;
    for (int n = 0; n <= order; ++n) {
        Complex p = 0.0;
        Complex dp = 0.0;
        for (int k = 0; k <= n - 1; k += 2) {
            const int power = n - 1 - k;
            p += 2.0 / (k + 1) * powers[power];
            if (derivative && power > 0)
                dp += 2.0 / (k + 1) * static_cast<double>(power) * powers[power - 1];
        }
        omega[n] = kScale * (powers[n] * L + p);
        if (derivative)
            derivative[n] = kScale * ((n > 0 ? static_cast<double>(n) * powers[n - 1] : Complex(0.0)) * L + powers[n] * dL + dp);
    }
}

} // namespace

void DoubletKernel::evaluate(Complex Z, int order, Complex* omega, Complex* derivative)
{
    if (std::norm(Z) >= kFarSquared)
        far(Z, order, omega, derivative);
    else
        near(Z, order, omega, derivative);
}

void DoubletKernel::omega(Complex Z, int order, Complex* out)
{
    evaluate(Z, order, out, nullptr);
}

} // namespace quarn::engine
