#pragma once
// A string of line doublets: the boundary of an inhomogeneity between two
// aquifer zones, or a horizontal barrier (slurry wall).  The strength mu
// (the potential on the left minus that on the right) varies along each edge
// as a polynomial of `order`: linear between the values at the nodes, which
// neighbouring edges share, plus bubbles t^j - 1 or t^j - t (j = 2..order)
// that vanish at the nodes.  The open ends of a barrier have mu = 0 (the
// wall ends there); an open string of an inhomogeneity (a part of a boundary
// between junctions with other zones) keeps its end values free.  Doublets
// leave the normal discharge continuous, so each control point needs only
// its own condition:
//   inhomogeneity: equal heads on both sides.  With the same base and top on
//     both sides Phi_left / k_left = Phi_right / k_right holds exactly;
//     otherwise each side's potential is linearised about the head of the
//     last solve (the first from the start head) and the iterations settle it:
//       (Phi_left - c_left) / T_left = (Phi_right - c_right) / T_right;
//   barrier: the flow from left to right through each piece of the wall
//     between two of its points equals the leakage through it, the integral
//     of a mu over the piece, with a = (k_wall f + k (1 - f)) / (k t)
//     for a wall of conductivity k_wall and thickness t that blocks the part
//     f of the saturated thickness (a wall whose bottom lies above the base
//     lets water pass below it); a = 0 is a no-flow wall.
// An inhomogeneity's control points lie `order` to an edge (one more on the
// first edge of an open string); a barrier's pieces end at `order` points
// to an edge (its tips instead of one point on each end edge of an open
// barrier): as many conditions as unknowns.

#include "solver/Aquifer.h"
#include "solver/Element.h"

#include <string>
#include <utility>
#include <vector>

namespace quarn::engine {

class DoubletString : public Element {
public:
    enum class Kind { Inhomogeneity, Barrier };

    // The aquifers left and right of the direction of travel.
    struct Sides {
        Aquifer left;
        Aquifer right;
    };
    struct Wall {
        double conductivity = 0.0;
        double thickness = 0.0;
        double porosity = 0.0;
        double bottom = 0.0;
        Aquifer aquifer; // the aquifer the wall stands in
    };

    DoubletString(Kind kind, std::vector<Complex> nodes, bool closed, int order,
                  std::vector<std::string> edgeLabels, std::string label);

    void setSides(const Sides& sides, double startHead);
    void setWall(const Wall& wall, double startHead);

    int parameterCount() const override { return mParameters; }
    bool unknown() const override { return true; }
    std::string kindName() const override;
    std::string label() const override { return mLabel; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;
    void fluxInfluence(Complex a, Complex b, double* out) const override;
    void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const override;
    StateChange updateState(const FieldView& field) override;

    Kind kind() const { return mKind; }
    bool closed() const { return mClosed; }
    int order() const { return mOrder; }
    const std::vector<Complex>& nodes() const { return mNodes; }
    int edgeCount() const { return static_cast<int>(mEdgeLabels.size()); }
    Complex edgeStart(int edge) const { return mNodes[static_cast<std::size_t>(edge)]; }
    Complex edgeEnd(int edge) const;
    const std::string& edgeLabel(int edge) const { return mEdgeLabels[static_cast<std::size_t>(edge)]; }
    Complex pointOn(int edge, double t) const;
    // Left-hand unit normal of an edge.
    Complex leftNormal(int edge) const;

    // The strength (left minus right potential) at t of an edge.
    double jump(int edge, double t) const;
    const Sides& sides() const { return mSides; }
    const Wall& wall() const { return mWall; }
    // Exact ratio of the sides (same base and top): no linearisation.
    bool exact() const { return mExact; }
    // The heads about which the conditions are linearised, one per control point.
    const std::vector<double>& heads() const { return mHeads; }
    void setHeads(std::vector<double> heads) { mHeads = std::move(heads); }

    // Heads just left and right of the point at t of an edge.
    std::pair<double, double> sideHeads(const FieldView& field, int edge, double t) const;
    // Normal discharge left to right and the wall's leakage a mu at that point.
    std::pair<double, double> wallFlows(const FieldView& field, int edge, double t) const;
    // The wall's leakage coefficient a at a head (0: no flow).
    double leakage(double head) const;
    // Largest error of the conditions at the control points: the head
    // difference across an inhomogeneity's boundary, or the flow error of a
    // barrier.
    double conditionError(const FieldView& field) const;

private:
    struct ControlPoint {
        int edge = 0;
        double t = 0.0;
    };
    struct Basis {
        int index = -1;
        double value = 0.0;
    };

    void layout();
    // The parameters that shape mu on an edge and their values at t.
    int basisAt(int edge, double t, Basis* out) const;
    template <typename F>
    void forEachEdgeInfluence(Complex point, bool derivative, F&& add) const;
    void barrierConditions(std::vector<Condition>& out) const;
    void integrateBasis(int edge, double u, double v, std::vector<double>& sums) const;
    std::vector<double> pieceIntegrals(std::size_t from, std::size_t to) const;
    void linearisation(double head, double& tLeft, double& cLeft, double& tRight, double& cRight) const;

    Kind mKind;
    std::vector<Complex> mNodes;
    bool mClosed;
    int mOrder;
    std::vector<std::string> mEdgeLabels;
    std::string mLabel;
    std::vector<int> mNodeParameter; // -1: held at zero (a barrier's open end)
    int mParameters = 0;
    std::vector<ControlPoint> mControl;
    Sides mSides;
    Wall mWall;
    bool mExact = true;
    std::vector<double> mHeads;
};

} // namespace quarn::engine
