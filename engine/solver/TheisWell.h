#pragma once
// A transient (Theis) well of given discharge Q (> 0 pumps) that starts at
// time t0 in an aquifer of transmissivity T and storage coefficient S.  Its
// drawdown at the model time t is s = Q / (4 pi T) W(u), u = r^2 S / (4 T (t - t0)),
// W the exponential integral E1; before t0 it does nothing.  In the steady
// Dupuit framework it adds the potential
//   Phi = -Q / (4 pi) W(u)
// to the field at the model time (for a confined aquifer exactly the Theis
// drawdown, Phi = T h), and the discharge Q e^-u / (2 pi r) toward the well.
// Water released from storage has no stream function: omega carries the
// potential only.  A cyclic well is several of these at one place, the
// pauses being wells of opposite discharge that start later.

#include "solver/Element.h"

namespace quarn::engine {

class TheisWell : public Element {
public:
    TheisWell(Complex centre, double radius, double discharge, double startTime, double storage,
              double transmissivity, std::string label);

    int parameterCount() const override { return 1; }
    bool unknown() const override { return false; }
    std::string kindName() const override { return "transient well"; }
    std::string label() const override { return mLabel; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;

    // The model time the field is evaluated at.
    void setTime(double time) { mTime = time; }
    double time() const { return mTime; }

    Complex centre() const { return mCentre; }
    double radius() const { return mRadius; }
    double startTime() const { return mStartTime; }
    double storage() const { return mStorage; }
    double transmissivity() const { return mTransmissivity; }
    Complex controlPoint() const { return mCentre + Complex(mRadius, 0.0); }
    bool started() const { return mTime > mStartTime; }
    // The discharge pumped at the model time (0 before the start).
    double discharge() const { return started() ? mStrengths[0] : 0.0; }

private:
    Complex mCentre;
    double mRadius;
    double mStartTime;
    double mStorage;
    double mTransmissivity;
    double mTime = 0.0;
    std::string mLabel;
};

} // namespace quarn::engine
