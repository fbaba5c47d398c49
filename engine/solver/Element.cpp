/*
 * Default behaviour for analytic elements: an element that supplies its complex potential and
 * discharge influences gets the rest from here. The potential is the real part of omega, and the
 * flux across a line is integrated numerically from the discharge, with one result per parameter
 * of the element. The probe functions at the end reduce a condition to the points where it is
 * evaluated, compare such sets, and fill one row of influences through the same virtual calls, so
 * overrides take effect there too.
 */
#include "solver/Element.h"

#include <array>
#include <cmath>

namespace quarn::engine {

void Element::potentialInfluence(Complex point, double* out) const
{
    std::vector<Complex> omega(static_cast<std::size_t>(parameterCount()));
    omegaInfluence(point, omega.data());
    for (std::size_t i = 0; i < omega.size(); ++i)
        out[i] = omega[i].real();
}

void Element::potentialAndDischargeInfluence(Complex point, double* potential, Complex* discharge) const
{
    potentialInfluence(point, potential);
    dischargeInfluence(point, discharge);
}

void Element::fluxInfluence(Complex a, Complex b, double* out) const
{
    numericalFlux(*this, a, b, out);
}

void Element::conditions(const Aquifer&, std::vector<Condition>&) const {}

Element::StateChange Element::updateState(const FieldView&)
{
    return StateChange::None;
}

namespace {

// 8-point Gauss-Legendre on [-1, 1].
constexpr std::array<double, 8> kNodes = {
    -0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
    0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
constexpr std::array<double, 8> kWeights = {
    0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
    0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

struct FluxIntegrand {
    const Element& element;
    Complex normal; // right-hand unit normal
    std::vector<Complex> buffer;
    // Where the line crosses a singularity the error shrinks only with the
    // interval; a budget of evaluations keeps such a line from costing more
    // than a few milliseconds (the error there is then about 1e-9 relative).
    long evaluations = 0;

    // Adds one weighted sample for all parameters at once; buffer must already hold one entry per
    // parameter.
    void add(Complex point, double weight, std::vector<double>& sum)
    {
        ++evaluations;
        element.dischargeInfluence(point, buffer.data());
        for (std::size_t i = 0; i < sum.size(); ++i)
            sum[i] += weight * (buffer[i].real() * normal.real() + buffer[i].imag() * normal.imag());
    }

    // The weights sum to 2 and are scaled by half the interval's length, so a constant normal
    // discharge of 3 over a length of 10 gives 3 * 2 * 5 = 30.
    std::vector<double> gauss(Complex a, Complex b)
    {
        std::vector<double> sum(buffer.size(), 0.0);
        const Complex mid = 0.5 * (a + b);
        const Complex half = 0.5 * (b - a);
        const double length = std::abs(half);
        for (std::size_t k = 0; k < kNodes.size(); ++k)
            add(mid + kNodes[k] * half, kWeights[k] * length, sum);
        return sum;
    }

    // Compares the estimate over the interval with the sum over its halves and splits until they
    // agree. All parameters share one subdivision, so the worst one decides. The halves' sums are
    // passed down as the next `whole`, which saves evaluating them again. Results are added to
    // `result`, which must start at zero.
    void adaptive(Complex a, Complex b, const std::vector<double>& whole, int depth, double tolerance,
                  std::vector<double>& result)
    {
        const Complex m = 0.5 * (a + b);
        std::vector<double> left = gauss(a, m);
        std::vector<double> right = gauss(m, b);
        double change = 0.0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            change = std::max(change, std::fabs(left[i] + right[i] - whole[i]));
        // Once the budget is spent, pending intervals still take their 16 samples and then stop,
        // so no part of the line is dropped.
        if (change <= tolerance || depth >= 40 || evaluations > 200000) {
            for (std::size_t i = 0; i < whole.size(); ++i)
                result[i] += left[i] + right[i];
            return;
        }
        // Halving the tolerance keeps the sum over all leaves within the first one: four quarters
        // get a quarter each.
        adaptive(a, m, left, depth + 1, 0.5 * tolerance, result);
        adaptive(m, b, right, depth + 1, 0.5 * tolerance, result);
    }
};

} // namespace

void numericalFlux(const Element& element, Complex a, Complex b, double* out)
{
    const std::size_t n = static_cast<std::size_t>(element.parameterCount());
    const double length = std::abs(b - a);
    // Without this exit the direction below would be divided by zero.
    if (length == 0.0) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = 0.0;
        return;
    }
    const Complex direction = (b - a) / length;
    // Travelling along (1, 0) gives the normal (0, -1), so flow from left to right counts as
    // positive.
    FluxIntegrand integrand{element, Complex(direction.imag(), -direction.real()),
                            std::vector<Complex>(n)};
    std::vector<double> whole = integrand.gauss(a, b);
    double scale = 1e-300;
    for (double v : whole)
        scale = std::max(scale, std::fabs(v));
    std::vector<double> result(n, 0.0);
    // The term with the length keeps the tolerance above zero when every first estimate vanishes.
    integrand.adaptive(a, b, whole, 0, std::max(1e-11 * scale, 1e-13 * length), result);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = result[i];
}

Probe Probe::of(const Condition& c)
{
    Probe p;
    if (c.kind == Condition::Kind::Linear)
        return p;
    p.point = c.point;
    if (c.kind == Condition::Kind::Flux)
        p.end = c.end;
    else if (c.paired())
        p.second = c.second;
    return p;
}

namespace {
bool samePoint(Complex a, Complex b)
{
    // NaN never equals itself, so without the second test a probe with a NaN point would not match
    // its own copy.
    return a == b || (std::isnan(a.real()) && std::isnan(b.real()));
}
} // namespace

bool Probe::same(const Probe& other) const
{
    return samePoint(point, other.point) && samePoint(end, other.end) && samePoint(second, other.second);
}

// `scratch` needs room for every parameter when the probe is paired; influences of 3 and 5 then
// give 4.
void probeInfluence(const Element& element, const Probe& probe, double* out, double* scratch)
{
    if (probe.flux()) {
        element.fluxInfluence(probe.point, probe.end, out);
        return;
    }
    element.potentialInfluence(probe.point, out);
    if (!probe.paired())
        return;
    element.potentialInfluence(probe.second, scratch);
    for (int i = 0; i < element.parameterCount(); ++i)
        out[i] = 0.5 * (out[i] + scratch[i]);
}

} // namespace quarn::engine
