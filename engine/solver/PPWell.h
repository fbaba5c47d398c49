#pragma once
// A partially penetrating well: screened from `bottom` to `top` (elevations)
// in an aquifer of base b and thickness H.  Away from the well the
// depth-averaged (Dupuit) field is that of a fully penetrating well; the
// partial penetration adds, near the well (within about 1.5 H, where the
// modified Bessel functions below have not yet died out), a head that
// varies with depth and averages to zero over it.  At the well itself the
// screen-averaged head of a uniform-flux screen (Hantush, steady) is lower
// than the Dupuit head by
//   Q / (2 pi T) F,  F = sum_n 2 H^2 / (n pi L)^2
//                        (sin(n pi z2 / H) - sin(n pi z1 / H))^2 K0(n pi rw / H),
// z1, z2 the screen's ends above the base, L = z2 - z1; in potential terms
// Phi_well = Phi_Dupuit - Q F / (2 pi).  That is the head the well face
// reports and, for a head-specified well, the head it is held at.

#include "solver/Well.h"

namespace quarn::engine {

class PPWell : public Well {
public:
    PPWell(Kind kind, Complex centre, double radius, double value, double top, double bottom,
           double aquiferBase, double aquiferThickness, std::string label);

    std::string kindName() const override { return "partially penetrating well"; }
    void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const override;

    double top() const { return mTop; }
    double bottom() const { return mBottom; }
    // F of the formula above (0 for a screen through the whole aquifer).
    double penetrationFactor() const { return mFactor; }
    // The potential at the well face less the Dupuit potential there.
    double faceCorrection() const;

    // F for a screen z1 .. z2 above the base of an aquifer of thickness H.
    static double penetrationFactor(double z1, double z2, double thickness, double radius);

private:
    double mTop;
    double mBottom;
    double mFactor;
};

} // namespace quarn::engine
