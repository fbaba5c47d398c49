#pragma once
// A fully penetrating well: Omega = Q / (2 pi) log(z - zw), Q > 0 pumps water
// out of the aquifer.  Discharge-specified wells carry a given Q; a
// head-specified well solves for the Q that gives its head at the well face
// (one radius east of the centre).

#include "solver/Element.h"

namespace quarn::engine {

class Well : public Element {
public:
    enum class Kind { Discharge, Head };

    Well(Kind kind, Complex centre, double radius, double value, std::string label);

    int parameterCount() const override { return 1; }
    bool unknown() const override { return mKind == Kind::Head; }
    std::string kindName() const override { return "well"; }
    std::string label() const override { return mLabel; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;
    void fluxInfluence(Complex a, Complex b, double* out) const override;
    void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const override;

    Kind kind() const { return mKind; }
    Complex centre() const { return mCentre; }
    double radius() const { return mRadius; }
    // The given discharge (Discharge) or head (Head).
    double value() const { return mValue; }
    Complex controlPoint() const { return mCentre + Complex(mRadius, 0.0); }
    double discharge() const { return mStrengths[0]; }

private:
    Complex offset(Complex point) const;

    Kind mKind;
    Complex mCentre;
    double mRadius;
    double mValue;
    std::string mLabel;
};

} // namespace quarn::engine
