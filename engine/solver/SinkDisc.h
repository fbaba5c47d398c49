#pragma once
// A circular area sink: a disc of radius R about c with a constant extraction
// rate gamma per unit area (gamma > 0 takes water out).  For a unit rate,
// with r = |z - c|,
//   inside  (r <= R): Phi = (r^2 - R^2) / 4 + R^2 / 2 ln R   (lap Phi = 1)
//   outside (r >= R): Phi = R^2 / 2 ln r                       (a well of pi R^2)
// Potential and discharge are continuous at the rim.  Outside, omega is
// R^2 / 2 log(z - c); inside there is no stream function (water is added or
// taken), so omega carries the potential only.  A discharge-specified disc
// (a pond) is given by its recharge rate N per unit area, as the program
// stores and writes it: positive adds water, so its strength is gamma = -N.
// A head-specified disc solves for the rate that gives its head at the
// centre.

#include "solver/Element.h"

namespace quarn::engine {

class SinkDisc : public Element {
public:
    enum class Kind { Discharge, Head };

    SinkDisc(Kind kind, Complex centre, double radius, double value, std::string label);

    int parameterCount() const override { return 1; }
    bool unknown() const override { return mKind == Kind::Head; }
    std::string kindName() const override { return "sink disc"; }
    std::string label() const override { return mLabel; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;
    void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const override;

    Kind kind() const { return mKind; }
    Complex centre() const { return mCentre; }
    double radius() const { return mRadius; }
    // The given recharge rate (Discharge: positive adds water) or head (Head).
    double value() const { return mValue; }
    double extraction() const { return mStrengths[0]; }
    // Water taken out of the aquifer (negative: added).
    double discharge() const;

private:
    Kind mKind;
    Complex mCentre;
    double mRadius;
    double mValue;
    std::string mLabel;
};

} // namespace quarn::engine
