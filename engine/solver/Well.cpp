#include "solver/Well.h"

#include "solver/Aquifer.h"

#include <cmath>
#include <numbers>

namespace quarn::engine {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

Well::Well(Kind kind, Complex centre, double radius, double value, std::string label)
    : mKind(kind), mCentre(centre), mRadius(radius), mValue(value), mLabel(std::move(label))
{
    mStrengths.assign(1, kind == Kind::Discharge ? value : 0.0);
}

// Inside the well screen the field is that of the well face: the potential
// and the discharge stay finite at and near the centre.
Complex Well::offset(Complex point) const
{
    Complex d = point - mCentre;
    // Squared distances: no square root (hypot) for the many points that
    // lie outside the well, which is nearly all of them.
    const double r2 = std::norm(d);
    const double floor = mRadius > 0.0 ? mRadius : 1e-10 * (1.0 + std::abs(mCentre));
    if (r2 < floor * floor) {
        const double r = std::sqrt(r2);
        d = r > 0.0 ? d * (floor / r) : Complex(floor, 0.0);
    }
    return d;
}

void Well::omegaInfluence(Complex point, Complex* out) const
{
    out[0] = std::log(offset(point)) / kTwoPi;
}

void Well::potentialInfluence(Complex point, double* out) const
{
    out[0] = 0.5 * std::log(std::norm(offset(point))) / kTwoPi;
}

void Well::dischargeInfluence(Complex point, Complex* out) const
{
    // W = Qx - i Qy = -dOmega/dz = -1 / (2 pi (z - zw)); Qx + i Qy = conj(W).
    out[0] = std::conj(-1.0 / (kTwoPi * offset(point)));
}

void Well::fluxInfluence(Complex a, Complex b, double* out) const
{
    // The flow of a unit sink across a -> b is the angle the line subtends at
    // the well, with the sign of flow to the right of travel: exact, also for
    // lines that pass close to the well.
    // An end at the centre itself is taken at the well face.
    double angle = std::arg(offset(b) / offset(a));
    out[0] = -angle / kTwoPi;
}

void Well::conditions(const Aquifer& aquifer, std::vector<Condition>& out) const
{
    if (mKind != Kind::Head)
        return;
    Condition c;
    c.point = controlPoint();
    c.target = aquifer.potentialAtHead(mValue);
    out.push_back(c);
}

} // namespace quarn::engine
