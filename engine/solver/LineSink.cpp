#include "solver/LineSink.h"

#include "solver/Aquifer.h"

#include <array>
#include <cmath>
#include <numbers>

namespace quarn::engine {

namespace {
constexpr double kFourPi = 4.0 * std::numbers::pi;
// Points closer than this (in local units) to an end point are moved off it:
// the potential is finite there, the discharge has a log singularity.
constexpr double kEndGap = 1e-12;

Complex zlogz(Complex z)
{
    return std::abs(z) < kEndGap ? Complex(0.0, 0.0) : z * std::log(z);
}

// Beyond |Z| = 4 the series
//   (Z+1) log(Z+1) - (Z-1) log(Z-1) = 2 log Z + 2 - sum u^2n / (n (2n+1)),
//   log((Z+1)/(Z-1)) = 2 sum u^(2n+1) / (2n+1),        u = 1/Z,
// replaces the two logarithms; the terms kept leave an error below 1e-15
// of the potential.  Most points of a large model lie this far from most
// segments, so this is where grids and the system matrix spend their time.
constexpr double kFarSquared = 16.0;

// The series' coefficients 1 / (n (2n+1)) and 1 / (2n+1), divided once.
constexpr int kMostTerms = 12;
constexpr auto kSinkCoefficients = [] {
    std::array<double, kMostTerms + 1> c{};
    for (int n = 1; n <= kMostTerms; ++n)
        c[static_cast<std::size_t>(n)] = 1.0 / (n * (2.0 * n + 1.0));
    return c;
}();
constexpr auto kLogCoefficients = [] {
    std::array<double, kMostTerms + 1> c{};
    for (int n = 0; n <= kMostTerms; ++n)
        c[static_cast<std::size_t>(n)] = 1.0 / (2.0 * n + 1.0);
    return c;
}();

int termsFor(double r2)
{
    return r2 >= 400.0 ? 4 : r2 >= 64.0 ? 7 : kMostTerms;
}

Complex farSeries(Complex Z) // sum u^2n / (n (2n+1))
{
    const Complex z2 = Z * Z;
    const Complex u2 = std::conj(z2) / std::norm(z2); // not the library's careful complex division
    Complex sum = 0.0;
    for (int n = termsFor(std::norm(Z)); n >= 1; --n)
        sum = (sum + kSinkCoefficients[static_cast<std::size_t>(n)]) * u2;
    return sum;
}

Complex farLogRatio(Complex Z) // log((Z+1)/(Z-1))
{
    const Complex u = std::conj(Z) / std::norm(Z);
    const Complex u2 = u * u;
    Complex sum = 0.0;
    for (int n = termsFor(std::norm(Z)); n >= 0; --n)
        sum = sum * u2 + kLogCoefficients[static_cast<std::size_t>(n)];
    return 2.0 * u * sum;
}
} // namespace

LineSink::LineSink(Kind kind, Complex z1, Complex z2, double value, Bed bed, std::string label)
    : mKind(kind), mZ1(z1), mZ2(z2), mLength(std::abs(z2 - z1)), mMidpoint(0.5 * (z1 + z2)),
      mToLocal(mLength > 0.0 ? 2.0 / (z2 - z1) : Complex(0.0, 0.0)),
      mLogHalfLength2(mLength > 0.0 ? 2.0 * std::log(0.5 * mLength) : 0.0), mValue(value), mBed(bed),
      mLabel(std::move(label))
{
    mStrengths.assign(1, kind == Kind::Discharge ? value : 0.0);
}

std::string LineSink::kindName() const
{
    switch (mKind) {
    case Kind::Discharge: return "discharge line sink";
    case Kind::Head: return "head-specified line sink";
    case Kind::Drain: return "drain";
    }
    return "line sink";
}

Complex LineSink::local(Complex point) const
{
    return (point - mMidpoint) * mToLocal;
}

void LineSink::omegaInfluence(Complex point, Complex* out) const
{
    if (mLength == 0.0) {
        out[0] = 0.0;
        return;
    }
    const Complex Z = local(point);
    if (std::norm(Z) >= kFarSquared) {
        out[0] = mLength / kFourPi * (2.0 * std::log(Z) - farSeries(Z) + 2.0 * std::log(0.5 * (mZ2 - mZ1)));
        return;
    }
    out[0] = mLength / kFourPi
             * (zlogz(Z + 1.0) - zlogz(Z - 1.0) + 2.0 * std::log(0.5 * (mZ2 - mZ1)) - 2.0);
}

inline double LineSink::potentialAt(Complex point) const
{
    if (mLength == 0.0)
        return 0.0;
    const Complex Z = local(point);
    const double r2 = std::norm(Z);
    if (r2 >= kFarSquared)
        return mLength / kFourPi * (std::log(r2) - farSeries(Z).real() + mLogHalfLength2);
    auto realPart = [](Complex z) {
        const double r = std::abs(z);
        return r < kEndGap ? 0.0 : z.real() * std::log(r) - z.imag() * std::arg(z);
    };
    // Re[z log z] = x ln|z| - y arg z; the two arg terms of Z+1 and Z-1 share
    // the imaginary part y, so branch choices cancel as in the complex form.
    return mLength / kFourPi * (realPart(Z + 1.0) - realPart(Z - 1.0) + mLogHalfLength2 - 2.0);
}

void LineSink::potentialInfluence(Complex point, double* out) const
{
    out[0] = potentialAt(point);
}

void LineSink::potentialInfluences(const Complex* points, std::size_t stride, std::size_t count, double* out) const
{
    for (std::size_t k = 0; k < count; ++k)
        out[k] = potentialAt(points[k * stride]);
}

void LineSink::potentialAndDischargeInfluence(Complex point, double* potential, Complex* discharge) const
{
    if (mLength == 0.0) {
        potential[0] = 0.0;
        discharge[0] = 0.0;
        return;
    }
    const Complex Z = local(point);
    const double r2 = std::norm(Z);
    if (r2 >= kFarSquared) {
        // The two series of the potential and the discharge, on one u = 1/Z.
        const Complex u = 1.0 / Z;
        const Complex u2 = u * u;
        Complex series = 0.0;
        Complex ratio = 0.0;
        const int terms = termsFor(r2);
        for (int n = terms; n >= 1; --n) {
            series = (series + 1.0 / (n * (2.0 * n + 1.0))) * u2;
            ratio = ratio * u2 + 1.0 / (2.0 * n + 1.0);
        }
        ratio = ratio * u2 + 1.0;
        potential[0] = mLength / kFourPi * (std::log(r2) - series.real() + 2.0 * std::log(0.5 * mLength));
        discharge[0] = std::conj(-mLength / kFourPi * 2.0 / (mZ2 - mZ1) * (2.0 * u * ratio));
        return;
    }
    if (std::abs(Z - 1.0) < kEndGap || std::abs(Z + 1.0) < kEndGap) {
        potentialInfluence(point, potential);
        dischargeInfluence(point, discharge);
        return;
    }
    // One logarithm each of Z + 1 and Z - 1 serves both: Re[z log z] =
    // x ln|z| - y arg z, and dOmega/dz takes their difference.
    const Complex lp = std::log(Z + 1.0);
    const Complex lm = std::log(Z - 1.0);
    auto realPart = [](Complex z, Complex logz) { return z.real() * logz.real() - z.imag() * logz.imag(); };
    potential[0] = mLength / kFourPi
                   * (realPart(Z + 1.0, lp) - realPart(Z - 1.0, lm) + 2.0 * std::log(0.5 * mLength) - 2.0);
    discharge[0] = std::conj(-(mLength / kFourPi * 2.0 / (mZ2 - mZ1) * (lp - lm)));
}

void LineSink::dischargeInfluence(Complex point, Complex* out) const
{
    if (mLength == 0.0) {
        out[0] = 0.0;
        return;
    }
    Complex Z = local(point);
    if (std::norm(Z) >= kFarSquared) {
        out[0] = std::conj(-mLength / kFourPi * mToLocal * farLogRatio(Z));
        return;
    }
    if (std::abs(Z - 1.0) < kEndGap || std::abs(Z + 1.0) < kEndGap)
        Z += Complex(0.0, 1e-9);
    // dOmega/dz = L / (4 pi) * 2 / (z2 - z1) * (log(Z+1) - log(Z-1)); the
    // principal branches leave the jump of the normal discharge on the segment.
    const Complex dOmega = mLength / kFourPi * mToLocal * (std::log(Z + 1.0) - std::log(Z - 1.0));
    out[0] = std::conj(-dOmega);
}

double LineSink::transmissivity(const Aquifer& aquifer) const
{
    if (mState.transmissivity > 0.0)
        return mState.transmissivity;
    return aquifer.secantTransmissivity(mValue, mValue);
}

void LineSink::conditions(const Aquifer& aquifer, std::vector<Condition>& out) const
{
    if (mKind == Kind::Discharge)
        return;
    if (mState.dry) {
        out.push_back(Condition::linear(0, 1.0, 0.0));
        return;
    }
    if (mState.percolating) {
        out.push_back(Condition::linear(0, 1.0, -mBed.width * mBed.depth / mBed.resistance));
        return;
    }
    // Phi(h) - Phi(hs) = T (h - hs) = T c sigma / w
    Condition c;
    c.point = centre();
    c.target = aquifer.potentialAtHead(mValue);
    if (hasResistance())
        c.terms.emplace_back(0, -transmissivity(aquifer) * mBed.resistance / mBed.width);
    out.push_back(c);
}

Element::StateChange LineSink::updateState(const FieldView& field)
{
    if (mKind == Kind::Discharge)
        return StateChange::None;
    const Aquifer& aquifer = field.aquifer();
    const double head = aquifer.headAtPotential(field.potential(centre()));
    bool adjusted = false;
    bool changed = false;
    if (hasResistance()) {
        const double t = aquifer.secantTransmissivity(head, mValue);
        const double old = transmissivity(aquifer);
        if (std::fabs(t - old) > 1e-9 * std::fabs(old))
            adjusted = true;
        mState.transmissivity = t;
        if (mBed.depth > 0.0) {
            const double bottom = mValue - mBed.depth;
            const bool percolating = mState.percolating ? head <= bottom + 1e-12 : head < bottom;
            if (percolating != mState.percolating && !mState.dry) {
                mState.percolating = percolating;
                changed = true;
            }
        }
    }
    if (mKind == Kind::Drain) {
        // A drain that would lose water goes dry; it takes water again once
        // the aquifer stands above its level.
        if (!mState.dry && mStrengths[0] < 0.0) {
            mState.dry = true;
            mState.percolating = false;
            changed = true;
        } else if (mState.dry && head > mValue) {
            mState.dry = false;
            changed = true;
        }
    }
    return changed ? StateChange::Switched : adjusted ? StateChange::Adjusted : StateChange::None;
}

} // namespace quarn::engine
