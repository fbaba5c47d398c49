#pragma once
// A straight line-sink segment of uniform strength sigma (discharge per unit
// length, > 0 takes water out of the aquifer).  For a unit strength, with
// Z = (2z - (z1 + z2)) / (z2 - z1) and L its length,
//   Omega = L / (4 pi) [(Z+1) log(Z+1) - (Z-1) log(Z-1) + 2 log((z2-z1)/2) - 2].
// Discharge-specified segments carry a given sigma.  Head-specified segments
// (rivers, drains) solve for sigma from the head at their centre, through a
// bed resistance c over the width w when both are positive:
//   sigma = w (h - hs) / c,
// with two nonlinear rules settled by iteration: a drain only takes water
// (sigma >= 0), and a line sink whose aquifer head falls below its bottom
// (hs - depth) percolates at the capped rate sigma = -w depth / c.

#include "solver/Element.h"

namespace quarn::engine {

class LineSink : public Element {
public:
    enum class Kind { Discharge, Head, Drain };

    struct Bed {
        double resistance = 0.0;
        double width = 0.0;
        double depth = 0.0;
        int locationCode = 0;
    };

    LineSink(Kind kind, Complex z1, Complex z2, double value, Bed bed, std::string label);

    int parameterCount() const override { return 1; }
    bool unknown() const override { return mKind != Kind::Discharge; }
    std::string kindName() const override;
    std::string label() const override { return mLabel; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;
    // The potential influence at many points at once (a column of the
    // system), each exactly what potentialInfluence gives.
    void potentialInfluences(const Complex* points, std::size_t stride, std::size_t count, double* out) const;
    void potentialAndDischargeInfluence(Complex point, double* potential, Complex* discharge) const override;
    void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const override;
    StateChange updateState(const FieldView& field) override;

    Kind kind() const { return mKind; }
    Complex start() const { return mZ1; }
    Complex end() const { return mZ2; }
    double length() const { return mLength; }
    Complex centre() const { return 0.5 * (mZ1 + mZ2); }
    // The given strength (Discharge) or the specified head.
    double value() const { return mValue; }
    const Bed& bed() const { return mBed; }
    bool hasResistance() const { return mBed.resistance > 0.0 && mBed.width > 0.0; }
    double strength() const { return mStrengths[0]; }
    double discharge() const { return mStrengths[0] * mLength; }

    // Nonlinear state, saved with the solution so a continued solve resumes it.
    struct State {
        double transmissivity = 0.0; // 0: not yet set from a solution
        bool dry = false;            // a drain that would lose water
        bool percolating = false;
    };
    const State& state() const { return mState; }
    void setState(const State& state) { mState = state; }

private:
    double potentialAt(Complex point) const;
    Complex local(Complex point) const;
    double transmissivity(const Aquifer& aquifer) const;

    Kind mKind;
    Complex mZ1;
    Complex mZ2;
    double mLength;
    // Per-segment constants of the influence functions, computed once: the
    // matrix and the grid call them for every point.
    Complex mMidpoint;
    Complex mToLocal;         // 2 / (z2 - z1)
    double mLogHalfLength2;   // 2 log(L / 2)
    double mValue;
    Bed mBed;
    std::string mLabel;
    State mState;
};

} // namespace quarn::engine
