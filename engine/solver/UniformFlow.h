#pragma once
// Uniform flow (Qx0, Qy0): Omega = -(Qx0 - i Qy0)(z - zr), measured from the
// reference point zr so that the constant of the model stays well scaled.

#include "solver/Element.h"

namespace quarn::engine {

class UniformFlow : public Element {
public:
    UniformFlow(double qx, double qy, Complex origin);

    int parameterCount() const override { return 2; }
    bool unknown() const override { return false; }
    std::string kindName() const override { return "uniform flow"; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void fluxInfluence(Complex a, Complex b, double* out) const override;

    Complex origin() const { return mOrigin; }

private:
    Complex mOrigin;
};

} // namespace quarn::engine
