/*
 * Computes the potential and discharge that a polygon causes at a point per unit of extraction.
 * The constructor prepares area, orientation, centroid, reach and moments once; evaluate() then
 * takes the moment series for far points and the exact sum over the edges for near ones. The
 * influence methods only choose which result they want, and the rate itself stays apart in
 * mStrengths.
 */
#include "solver/AreaSink.h"

#include "solver/GaussRule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarn::engine {

namespace {

double dot(Complex a, Complex b)
{
    return a.real() * b.real() + a.imag() * b.imag();
}

// Integral of ln sqrt(s^2 + h^2) ds, up to s.
double lineLog(double s, double h)
{
    const double r2 = s * s + h * h;
    double value = -s;
    // At s = h = 0 the logarithm is infinite, but s ln r tends to 0, so the term is left out. The
    // arctangent term vanishes with h in the same way.
    if (r2 > 0.0)
        value += 0.5 * s * std::log(r2);
    if (h != 0.0)
        value += h * std::atan(s / h);
    return value;
}

// Raising this needs more Gauss points: the highest moment integrates conj(w) w^24, of degree 25,
// the most that 13 points do exactly.
constexpr int kMoments = 24;

// Gauss-Legendre points and weights on [0, 1], 13 of them: exact for the
// polynomials of degree up to 25 that the moments integrate along an edge.
const std::vector<std::pair<double, double>>& gauss13()
{
    static const std::vector<std::pair<double, double>> rule = [] {
        std::vector<std::pair<double, double>> r = gaussLegendre(13);
        for (auto& [x, w] : r) {
            x = 0.5 * (x + 1.0);
            w *= 0.5;
        }
        return r;
    }();
    return rule;
}

} // namespace

AreaSink::AreaSink(std::vector<Complex> polygon, double extraction, std::string label)
    : mPolygon(std::move(polygon)), mLabel(std::move(label))
{
    const double area = signedArea(mPolygon);
    mArea = std::fabs(area);
    mOrientation = area >= 0.0 ? 1.0 : -1.0;
    mStrengths.assign(1, extraction);
    // Without an area the centroid below would divide by zero. Such a polygon has no moments, so
    // evaluate() must use the edge sum for it.
    if (mArea == 0.0)
        return;
    // Centroid, then the moments about it: M_k = 1 / (2i) * loop integral of
    // conj(w) w^k dw, w = zeta - c, counter-clockwise.
    Complex centre = 0.0;
    const std::size_t n = mPolygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Complex a = mPolygon[i];
        const Complex b = mPolygon[(i + 1) % n];
        centre += (a + b) * (a.real() * b.imag() - b.real() * a.imag());
    }
    // The signed area belongs here: it cancels the sign of the sum, so both orientations give the
    // same centroid.
    mCentre = centre / (6.0 * area);
    mMoments.assign(kMoments, Complex(0.0, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        const Complex u = mPolygon[i] - mCentre;
        const Complex d = mPolygon[(i + 1) % n] - mPolygon[i];
        mReach = std::max(mReach, std::abs(u));
        for (const auto& [s, weight] : gauss13()) {
            const Complex w = u + s * d;
            // Starting at w, not 1, makes index k hold M_(k+1); M_0 is the area itself.
            Complex power = w;
            for (int k = 0; k < kMoments; ++k) {
                mMoments[static_cast<std::size_t>(k)] += weight * std::conj(w) * power * d;
                power *= w;
            }
        }
    }
    for (Complex& m : mMoments)
        m *= mOrientation / Complex(0.0, 2.0);
}

void AreaSink::evaluate(Complex point, double* potential, Complex* discharge) const
{
    const Complex r = point - mCentre;
    // The factor 16 is four reaches squared. No vertex is then further from the centroid than a
    // quarter of r, so the bound on the terms shrinks at least fourfold each time.
    if (mArea > 0.0 && std::norm(r) > 16.0 * mReach * mReach) {
        const Complex u = 1.0 / r;
        Complex omega = 0.0;
        Complex slope = 0.0;
        Complex power = u; // (z - c)^-k
        for (int k = 1; k <= kMoments; ++k) {
            const Complex m = mMoments[static_cast<std::size_t>(k - 1)];
            omega -= m * power / static_cast<double>(k);
            slope += m * power * u;
            power *= u;
        }
        if (potential)
            *potential = (mArea * std::log(std::abs(r)) + omega.real()) / (2.0 * std::numbers::pi);
        // The discharge is minus the potential's gradient: the conjugate of minus the derivative
        // of Omega.
        if (discharge)
            *discharge = std::conj(-(mArea * u + slope)) / (2.0 * std::numbers::pi);
        return;
    }
    double phi = 0.0;
    Complex q = 0.0;
    const std::size_t n = mPolygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Complex a = mPolygon[i];
        const Complex b = mPolygon[(i + 1) % n];
        const double length = std::abs(b - a);
        // A repeated vertex gives an edge without a direction; dividing by its length would yield
        // NaN.
        if (length == 0.0)
            continue;
        const Complex d = (b - a) / length;
        // Outward: right of travel for a counter-clockwise polygon.
        const Complex normal = mOrientation > 0.0 ? Complex(d.imag(), -d.real()) : Complex(-d.imag(), d.real());
        const double h = dot(a - point, normal);
        const double integral = lineLog(dot(b - point, d), h) - lineLog(dot(a - point, d), h);
        phi += h * (2.0 * integral - length);
        q += normal * integral;
    }
    if (potential)
        *potential = phi / (8.0 * std::numbers::pi);
    if (discharge)
        *discharge = q / (2.0 * std::numbers::pi);
}

void AreaSink::omegaInfluence(Complex point, Complex* out) const
{
    double phi = 0.0;
    evaluate(point, &phi, nullptr);
    out[0] = Complex(phi, 0.0);
}

void AreaSink::potentialInfluence(Complex point, double* out) const
{
    evaluate(point, out, nullptr);
}

void AreaSink::dischargeInfluence(Complex point, Complex* out) const
{
    evaluate(point, nullptr, out);
}

} // namespace quarn::engine
