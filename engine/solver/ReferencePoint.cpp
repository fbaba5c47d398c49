/*
 * Gives its one strength an influence of 1 on omega at every point and 0 on discharge and flux,
 * with one condition to match.
 */
#include "solver/ReferencePoint.h"

#include "solver/Aquifer.h"

namespace quarn::engine {

ReferencePoint::ReferencePoint(Complex point, double head) : mPoint(point), mHead(head)
{
    mStrengths.assign(1, 0.0);
}

void ReferencePoint::omegaInfluence(Complex, Complex* out) const
{
    out[0] = Complex(1.0, 0.0);
}

void ReferencePoint::dischargeInfluence(Complex, Complex* out) const
{
    out[0] = Complex(0.0, 0.0);
}

void ReferencePoint::fluxInfluence(Complex, Complex, double* out) const
{
    out[0] = 0.0;
}

void ReferencePoint::conditions(const Aquifer& aquifer, std::vector<Condition>& out) const
{
    Condition c;
    c.point = mPoint;
    // The strength adds to the potential, not to the head, so the target must be converted.
    c.target = aquifer.potentialAtHead(mHead);
    out.push_back(c);
}

} // namespace quarn::engine
