#pragma once
// The model's constant: one unknown added to the potential everywhere, fixed
// by the head given at the reference point.

#include "solver/Element.h"

namespace quarn::engine {

class ReferencePoint : public Element {
public:
    ReferencePoint(Complex point, double head);

    int parameterCount() const override { return 1; }
    bool unknown() const override { return true; }
    std::string kindName() const override { return "reference point"; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void fluxInfluence(Complex a, Complex b, double* out) const override;
    void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const override;

    Complex point() const { return mPoint; }
    double head() const { return mHead; }

private:
    Complex mPoint;
    double mHead;
};

} // namespace quarn::engine
