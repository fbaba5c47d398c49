#pragma once
// A string of line doublets: the boundary of an inhomogeneity between two
// aquifer zones, or a horizontal barrier (slurry wall).  The strength mu
// (the potential on the left minus that on the right) is continuous along
// the string.  Each edge as drawn is cut into pieces (their breaks chosen
// from the geometry by the builder, graded towards the vertices where the
// field bends sharpest); on each piece mu is a polynomial of `order`: linear
// between the values at the piece's ends, which neighbouring pieces share,
// plus bubbles t^j - 1 or t^j - t (j = 2..order) that vanish there.  The
// open ends of a barrier have mu = 0 (the wall ends there); an open string
// of an inhomogeneity (a part of a boundary between junctions with other
// zones) keeps its end values free.  Doublets leave the normal discharge
// continuous, so each control point needs only its own condition:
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
//
// Control points lie symmetrically on every piece, so a model that is
// symmetric gets a symmetric answer.  An inhomogeneity's piece carries
// order + 1 Chebyshev points; the two next to each joint of two pieces make
// one condition together (their mean), the others one each: as many
// conditions as unknowns.  (Symmetric points with one condition each would
// leave a strength unseen that vanishes at every point: alternating from
// piece to piece, or the same on every piece, the kind decided by the
// order.  The shared condition at each joint ties neighbouring pieces and
// sees it.)  A barrier's pieces of flow end at `order` points to a piece
// (its tips instead of one point on each end piece of an open barrier).
//
// A point at a joint of two pieces (a vertex, or a break inside an edge)
// takes the mean of the values just either side of it: each piece alone has
// no single value at its end.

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

    // `breaks`: per drawn edge, the positions t in (-1, 1) at which it is
    // cut into pieces, rising (none or an empty list: one piece).
    DoubletString(Kind kind, std::vector<Complex> nodes, bool closed, int order,
                  std::vector<std::string> edgeLabels, std::string label,
                  std::vector<std::vector<double>> breaks = {});

    void setSides(const Sides& sides, double startHead);
    // At a junction of zones the strings that meet there tie their end
    // values: the jumps crossed going round the point add up to nothing,
    // sum (strings that start there) - sum (strings that end there) = 0,
    // else a whirl of flow would circle the vertex.  The string given the
    // junction states it in place of the condition at its end's last point.
    struct JunctionEnd {
        const DoubletString* string = nullptr;
        bool atStart = false;
    };
    void setJunction(bool atStart, std::vector<JunctionEnd> others);
    // The parameter of the strength at the string's first or last joint.
    int endParameter(bool atStart) const;
    void setWall(const Wall& wall, double startHead);

    int parameterCount() const override { return mParameters; }
    bool unknown() const override { return true; }
    std::string kindName() const override;
    std::string label() const override { return mLabel; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;
    void potentialAndDischargeInfluence(Complex point, double* potential, Complex* discharge) const override;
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
    const std::vector<std::vector<double>>& breaks() const { return mBreaks; }
    int pieceCount() const { return static_cast<int>(mPieces.size()); }
    // The box around the string, for a quick test that a point is near it.
    double xmin() const { return mBox[0]; }
    double xmax() const { return mBox[1]; }
    double ymin() const { return mBox[2]; }
    double ymax() const { return mBox[3]; }

    // The strength (left minus right potential) at t of an edge.
    double jump(int edge, double t) const;
    const Sides& sides() const { return mSides; }
    const Wall& wall() const { return mWall; }
    // Exact ratio of the sides (same base and top): no linearisation.
    bool exact() const { return mExact; }
    // Strengths in the order of the first solution files: every joint's
    // value, then each piece's bubbles.
    void setStrengthsNodesFirst(const std::vector<double>& strengths);
    // The heads about which the conditions are linearised, one per condition.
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
    struct Piece {
        int edge = 0;
        double t0 = -1.0; // on the drawn edge
        double t1 = 1.0;
        Complex z1;
        Complex z2;
        Complex toLocal; // 2 / (z2 - z1)
        int start = 0;   // joint indices
        int end = 0;
    };
    // A control point: s on a piece; an inhomogeneity's condition at a
    // joint holds the mean of two points, one on each side.
    struct ControlPoint {
        int piece = 0;
        double s = 0.0;
        int otherPiece = -1;
        double otherS = 0.0;
        bool paired() const { return otherPiece >= 0; }
    };
    struct Basis {
        int index = -1;
        double value = 0.0;
    };

    void layout();
    Complex pointOnPiece(int piece, double s) const;
    // The parameters that shape mu on a piece and their values at s.
    int basisAt(int piece, double s, Basis* out) const;
    // The basis of a control point (the mean over a pair).
    int controlBasis(const ControlPoint& cp, Basis* out) const;
    double controlJump(const ControlPoint& cp) const;
    double controlPotential(const FieldView& field, const ControlPoint& cp) const;
    template <typename F>
    void forEachPieceInfluence(Complex point, bool potential, bool discharge, F&& add) const;
    // The joint a point sits on (within rounding), or -1.
    int jointAt(Complex point) const;
    template <typename F>
    void atPoint(Complex point, F&& evaluate) const;
    void barrierConditions(std::vector<Condition>& out) const;
    void integrateBasis(int piece, double u, double v, std::vector<double>& sums) const;
    std::vector<double> pieceIntegrals(std::size_t from, std::size_t to) const;
    void linearisation(double head, double& tLeft, double& cLeft, double& tRight, double& cRight) const;

    Kind mKind;
    std::vector<Complex> mNodes;
    bool mClosed;
    int mOrder;
    std::vector<std::string> mEdgeLabels;
    std::string mLabel;
    std::vector<std::vector<double>> mBreaks;
    std::vector<Piece> mPieces;
    std::vector<int> mEdgeFirstPiece;
    std::vector<Complex> mJoints;
    std::vector<int> mJointParameter; // -1: held at zero (a barrier's open end)
    std::vector<int> mBubbleFirst;    // per piece
    std::vector<double> mJointTolerance;
    double mBox[4] = {0.0, 0.0, 0.0, 0.0};
    int mParameters = 0;
    std::vector<ControlPoint> mControl;
    Sides mSides;
    Wall mWall;
    bool mExact = true;
    std::vector<double> mHeads;
    std::vector<JunctionEnd> mJunction[2]; // at the start, at the end
};

} // namespace quarn::engine
