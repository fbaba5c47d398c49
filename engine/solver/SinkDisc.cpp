/*
 * Works out what a disc-shaped area sink adds to the flow field for a unit extraction rate. The
 * influence methods leave the strength out, and discharge() multiplies it by the disc's area. A
 * head disc also hands the solver one condition.
 */
#include "solver/SinkDisc.h"

#include "solver/Aquifer.h"

#include <cmath>
#include <numbers>

namespace quarn::engine {

SinkDisc::SinkDisc(Kind kind, Complex centre, double radius, double value, std::string label)
    : mKind(kind), mCentre(centre), mRadius(radius), mValue(value), mLabel(std::move(label))
{
    // A pond given 0.002 starts at -0.002; a head disc starts at 0.
    mStrengths.assign(1, kind == Kind::Discharge ? -value : 0.0);
}

double SinkDisc::discharge() const
{
    return mStrengths[0] * std::numbers::pi * mRadius * mRadius;
}

void SinkDisc::potentialInfluence(Complex point, double* out) const
{
    // std::norm is the squared distance, so 0.25 * R2 * log(r2) equals R2 / 2 ln r.
    const double r2 = std::norm(point - mCentre);
    const double R2 = mRadius * mRadius;
    if (r2 <= R2)
        out[0] = 0.25 * (r2 - R2) + 0.5 * R2 * std::log(mRadius);
    else
        out[0] = 0.25 * R2 * std::log(r2);
}

void SinkDisc::omegaInfluence(Complex point, Complex* out) const
{
    const Complex d = point - mCentre;
    if (std::norm(d) <= mRadius * mRadius) {
        double phi = 0.0;
        potentialInfluence(point, &phi);
        out[0] = Complex(phi, 0.0);
    } else {
        out[0] = 0.5 * mRadius * mRadius * std::log(d);
    }
}

void SinkDisc::dischargeInfluence(Complex point, Complex* out) const
{
    // Q = -grad Phi, written as Qx + i Qy.
    const Complex d = point - mCentre;
    const double r2 = std::norm(d);
    const double R2 = mRadius * mRadius;
    if (r2 <= R2)
        out[0] = -0.5 * d;
    else
        out[0] = -0.5 * R2 * d / r2;
}

void SinkDisc::conditions(const Aquifer& aquifer, std::vector<Condition>& out) const
{
    // Must agree with unknown(): a given rate needs no condition.
    if (mKind != Kind::Head)
        return;
    Condition c;
    c.point = mCentre;
    c.target = aquifer.potentialAtHead(mValue);
    out.push_back(c);
}

} // namespace quarn::engine
