#include "solver/AreaSink.h"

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
    if (r2 > 0.0)
        value += 0.5 * s * std::log(r2);
    if (h != 0.0)
        value += h * std::atan(s / h);
    return value;
}

} // namespace

double signedArea(const std::vector<Complex>& polygon)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Complex a = polygon[i];
        const Complex b = polygon[(i + 1) % polygon.size()];
        twice += a.real() * b.imag() - b.real() * a.imag();
    }
    return 0.5 * twice;
}

AreaSink::AreaSink(std::vector<Complex> polygon, double extraction, std::string label)
    : mPolygon(std::move(polygon)), mLabel(std::move(label))
{
    const double area = signedArea(mPolygon);
    mArea = std::fabs(area);
    mOrientation = area >= 0.0 ? 1.0 : -1.0;
    mStrengths.assign(1, extraction);
}

void AreaSink::evaluate(Complex point, double* potential, Complex* discharge) const
{
    double phi = 0.0;
    Complex q = 0.0;
    const std::size_t n = mPolygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Complex a = mPolygon[i];
        const Complex b = mPolygon[(i + 1) % n];
        const double length = std::abs(b - a);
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
