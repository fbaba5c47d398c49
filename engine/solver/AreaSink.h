#pragma once
// A polygon of constant extraction rate gamma per unit area (gamma > 0 takes
// water out; recharge N is gamma = -N): inside it the potential satisfies
// lap(Phi) = gamma, outside it is harmonic, and far away it acts as a well
// of discharge gamma A.  For a unit rate
//   Phi(z) = 1 / (2 pi) * integral over the polygon of ln|z - zeta| dA,
// which the divergence theorem turns into closed forms over the edges, with
// G = r^2 (ln r - 1) / 4 (lap G = ln r) and I_e = integral of ln r along
// edge e (h_e: distance of z to the edge's line, positive inside; n_e: the
// outward unit normal):
//   Phi(z)   = 1 / (8 pi) * sum_e h_e (2 I_e - L_e)
//   Qx + iQy = 1 / (2 pi) * sum_e n_e I_e.
// Both are exact; the discharge is continuous everywhere.  Beyond four
// times the polygon's reach from its centroid c the expansion
//   Omega(z) = 1 / (2 pi) * [A log(z - c) - sum_k M_k / (k (z - c)^k)],
//   M_k = integral of (zeta - c)^k dA,
// gives the same to rounding at a fraction of the cost: most points of a
// model lie far from most polygons.  There is no
// stream function where water is added, so omega carries the potential only.

#include "solver/Element.h"
#include "solver/PlaneGeometry.h"

#include <vector>

namespace quarn::engine {

class AreaSink : public Element {
public:
    AreaSink(std::vector<Complex> polygon, double extraction, std::string label);

    int parameterCount() const override { return 1; }
    bool unknown() const override { return false; }
    std::string kindName() const override { return "area sink"; }
    std::string label() const override { return mLabel; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;

    const std::vector<Complex>& polygon() const { return mPolygon; }
    double area() const { return mArea; }
    Complex centroid() const { return mCentre; }
    // Beyond four times this distance from the centroid the expansion holds.
    double reach() const { return mReach; }
    double extraction() const { return mStrengths[0]; }
    // Water taken out of the aquifer (negative: added).
    double discharge() const { return mStrengths[0] * mArea; }

private:
    void evaluate(Complex point, double* potential, Complex* discharge) const;

    std::vector<Complex> mPolygon;
    Complex mCentre;                // centroid
    double mReach = 0.0;            // largest distance of a vertex from it
    std::vector<Complex> mMoments;  // M_1 .. M_K
    double mArea = 0.0;
    double mOrientation = 1.0; // +1 counter-clockwise
    std::string mLabel;
};

} // namespace quarn::engine
