#pragma once
// Recharge N over the whole model (N > 0 adds water): Phi = -N |z - z0|^2 / 4,
// lap(Phi) = -N everywhere, the discharge grows from the centre z0 as
// N (z - z0) / 2.  The centre is where the recharge divides; the reference
// point fixes the constant.  There is no stream function where water is
// added, so omega carries the potential only.

#include "solver/Element.h"

namespace quarn::engine {

class AreaRecharge : public Element {
public:
    AreaRecharge(double recharge, Complex centre);

    int parameterCount() const override { return 1; }
    bool unknown() const override { return false; }
    std::string kindName() const override { return "area recharge"; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;
    void fluxInfluence(Complex a, Complex b, double* out) const override;

    double recharge() const { return mStrengths[0]; }
    Complex centre() const { return mCentre; }

private:
    Complex mCentre;
};

} // namespace quarn::engine
