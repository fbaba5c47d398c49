/*
 * Models a polyline across which the potential jumps, either a thin wall or the boundary between
 * two aquifers, with polynomial strengths on its pieces, and turns what must hold along it into
 * equations for a solver. layout() cuts the edges into pieces and numbers the strengths and the
 * control points; the rest of the code relies on that numbering. The influence methods give the
 * effect of a unit of each strength at a point, and conditions() gives as many equations as there
 * are strengths, linearised about the heads kept in mHeads. After a solve, updateState() takes new
 * heads from the field and reports whether the equations have changed with them.
 */
#include "solver/DoubletString.h"

#include "solver/DoubletKernel.h"
#include "solver/Model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace quarn::engine {

namespace {

// Multiplying a direction by i turns it a quarter turn to the left, which is how the normals below
// are made.
constexpr Complex kI(0.0, 1.0);
// A point this close to a joint (relative to the shorter piece there) sits
// on it.
constexpr double kJointTolerance = 1e-9;
// The two points either side of a joint whose mean it takes.
constexpr double kJointStep = 1e-7;

} // namespace

// The order is held between 2 and the kernel's largest, so every piece has at least one bubble and
// the fixed-size basis arrays are large enough.
DoubletString::DoubletString(Kind kind, std::vector<Complex> nodes, bool closed, int order,
                             std::vector<std::string> edgeLabels, std::string label,
                             std::vector<std::vector<double>> breaks)
    : mKind(kind), mNodes(std::move(nodes)), mClosed(closed), mOrder(std::clamp(order, 2, DoubletKernel::kMaxOrder)),
      mEdgeLabels(std::move(edgeLabels)), mLabel(std::move(label)), mBreaks(std::move(breaks))
{
    // For an empty open string the subtraction wraps round, but the check that follows throws
    // before the count is used.
    const std::size_t edges = mClosed ? mNodes.size() : mNodes.size() - 1;
    if (mNodes.size() < 2 || (mClosed && mNodes.size() < 3))
        throw std::invalid_argument("A doublet string needs at least one edge.");
    mEdgeLabels.resize(edges);
    mBreaks.resize(edges);
    for (auto& b : mBreaks) {
        std::sort(b.begin(), b.end());
        // Only breaks strictly inside the edge are kept, and duplicates go next: a break at an end
        // or a repeated one would make a piece of zero length, whose toLocal divides by zero. The
        // sort must come first, since unique() drops only neighbouring equals.
        b.erase(std::remove_if(b.begin(), b.end(), [](double t) { return !(t > -1.0 && t < 1.0); }), b.end());
        b.erase(std::unique(b.begin(), b.end()), b.end());
    }
    // The two arrays after this take their sizes from the parameter and control point counts that
    // layout() sets.
    layout();
    mStrengths.assign(static_cast<std::size_t>(mParameters), 0.0);
    mHeads.assign(mControl.size(), 0.0);
}

// Keeps the number of conditions equal to the number of parameters. An open barrier of two
// unbroken edges at order 3 has joints 0 to 2, with no parameter at either tip: bubbles 0 and 1,
// joint value 2, bubbles 3 and 4, so 5 parameters. Its control points are two tips and two points
// on each piece, 6 in all, with 5 stretches between them.
void DoubletString::layout()
{
    const int edges = edgeCount();
    mPieces.clear();
    // One entry more than there are edges, so the pieces of edge e run from entry e up to, but not
    // including, entry e + 1.
    mEdgeFirstPiece.assign(static_cast<std::size_t>(edges) + 1, 0);
    for (int e = 0; e < edges; ++e) {
        mEdgeFirstPiece[static_cast<std::size_t>(e)] = static_cast<int>(mPieces.size());
        std::vector<double> cuts = {-1.0};
        cuts.insert(cuts.end(), mBreaks[static_cast<std::size_t>(e)].begin(), mBreaks[static_cast<std::size_t>(e)].end());
        cuts.push_back(1.0);
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            Piece p;
            p.edge = e;
            p.t0 = cuts[k];
            p.t1 = cuts[k + 1];
            // Exact vertices at the edge's ends: neighbouring pieces share them.
            p.z1 = k == 0 ? edgeStart(e) : pointOn(e, p.t0);
            p.z2 = k + 2 == cuts.size() ? edgeEnd(e) : pointOn(e, p.t1);
            p.toLocal = 2.0 / (p.z2 - p.z1);
            mPieces.push_back(p);
        }
    }
    mEdgeFirstPiece.back() = static_cast<int>(mPieces.size());
    const int pieces = pieceCount();
    // A closed string has no separate last joint: the modulo below sends the last piece's end back
    // to joint 0. In an open string the same modulo never wraps.
    const int joints = mClosed ? pieces : pieces + 1;
    mJoints.clear();
    for (int k = 0; k < pieces; ++k)
        mJoints.push_back(mPieces[static_cast<std::size_t>(k)].z1);
    if (!mClosed)
        mJoints.push_back(mPieces.back().z2);
    for (int k = 0; k < pieces; ++k) {
        mPieces[static_cast<std::size_t>(k)].start = k;
        mPieces[static_cast<std::size_t>(k)].end = (k + 1) % joints;
    }
    // Parameters in the order of the string, a joint's value then the
    // bubbles of the piece after it, so that neighbouring parameters and
    // neighbouring conditions belong to the same stretch of the string.
    mJointParameter.assign(static_cast<std::size_t>(joints), -1);
    mBubbleFirst.assign(static_cast<std::size_t>(pieces), 0);
    int next = 0;
    // The strength of an open barrier is zero at its tips, so those joints keep the index -1, and
    // code that reads mJointParameter has to test for it.
    const auto jointAllowed = [&](int i) { return !(mKind == Kind::Barrier && !mClosed && (i == 0 || i == joints - 1)); };
    for (int k = 0; k < pieces; ++k) {
        if (jointAllowed(k))
            mJointParameter[static_cast<std::size_t>(k)] = next++;
        mBubbleFirst[static_cast<std::size_t>(k)] = next;
        // One bubble for each degree from 2 to mOrder.
        next += mOrder - 1;
    }
    if (!mClosed && jointAllowed(joints - 1))
        mJointParameter[static_cast<std::size_t>(joints) - 1] = next++;
    mParameters = next;
    // First the length of the shortest piece meeting at each joint, then a tolerance made from it.
    // The floor follows the size of the coordinates, because rounding does: for a piece of length
    // 1 at coordinates near 1e6, 1e-9 is raised to 1e-8.
    mJointTolerance.assign(static_cast<std::size_t>(joints), HUGE_VAL);
    for (const Piece& p : mPieces) {
        const double length = std::abs(p.z2 - p.z1);
        for (const int j : {p.start, p.end})
            mJointTolerance[static_cast<std::size_t>(j)] = std::min(mJointTolerance[static_cast<std::size_t>(j)], length);
    }
    double biggest = 0.0;
    for (const Complex z : mJoints)
        biggest = std::max({biggest, std::fabs(z.real()), std::fabs(z.imag())});
    for (double& t : mJointTolerance)
        t = std::max(kJointTolerance * t, 1e-14 * biggest);
    // The box around the joints lets jointAt() turn away most distant points without a search.
    mBox[0] = mBox[1] = mJoints.front().real();
    mBox[2] = mBox[3] = mJoints.front().imag();
    for (const Complex z : mJoints) {
        mBox[0] = std::min(mBox[0], z.real());
        mBox[1] = std::max(mBox[1], z.real());
        mBox[2] = std::min(mBox[2], z.imag());
        mBox[3] = std::max(mBox[3], z.imag());
    }

    mControl.clear();
    if (mKind == Kind::Barrier) {
        // The ends of the pieces of flow: `order` points on every piece
        // (open: each tip, one fewer on the first and last pieces).
        if (!mClosed)
            mControl.push_back(ControlPoint{0, -1.0});
        for (int k = 0; k < pieces; ++k) {
            int count = mOrder;
            if (!mClosed)
                count -= (k == 0 ? 1 : 0) + (k == pieces - 1 ? 1 : 0);
            // The points are the middles of `count` equal parts, -2/3, 0 and 2/3 for a count of 3.
            // None falls on an inner joint, so the stretch from the last point of one piece to the
            // first of the next spans the joint.
            for (int j = 0; j < count; ++j)
                mControl.push_back(ControlPoint{k, -1.0 + (2.0 * j + 1.0) / count});
        }
        if (!mClosed)
            mControl.push_back(ControlPoint{pieces - 1, 1.0});
        return;
    }
    // order + 1 Chebyshev points a piece, symmetric about its middle.
    std::vector<double> s(static_cast<std::size_t>(mOrder) + 1);
    // The minus sign puts the points in ascending order: about -0.866, 0 and 0.866 at order 2.
    // They lie strictly inside the piece, away from the joints, where the potential is hard to
    // evaluate.
    for (int j = 0; j <= mOrder; ++j)
        s[static_cast<std::size_t>(j)] = -std::cos(std::numbers::pi * (j + 0.5) / (mOrder + 1));
    const double first = s.front();
    const double last = s.back();
    if (!mClosed)
        mControl.push_back(ControlPoint{0, first});
    for (int k = 0; k < pieces; ++k) {
        for (int j = 1; j < mOrder; ++j)
            mControl.push_back(ControlPoint{k, s[static_cast<std::size_t>(j)]});
        // The last point of a piece and the first of the next form one paired point, giving one
        // condition for the joint they share. With the mOrder - 1 inner points of each piece, this
        // matches the count of joint values and bubbles.
        if (k + 1 < pieces)
            mControl.push_back(ControlPoint{k, last, k + 1, first});
        else if (mClosed)
            mControl.push_back(ControlPoint{k, last, 0, first});
    }
    if (!mClosed)
        mControl.push_back(ControlPoint{pieces - 1, last});
}

void DoubletString::setSides(const Sides& sides, double startHead)
{
    mSides = sides;
    // With equal base and thickness the head condition depends on the two conductivities alone,
    // not on the head, so no linearisation is needed and updateState() has nothing to adjust.
    mExact = sides.left.base == sides.right.base && sides.left.thickness == sides.right.thickness;
    mHeads.assign(mControl.size(), startHead);
}

void DoubletString::setJunction(bool atStart, std::vector<JunctionEnd> others)
{
    // An empty list removes the tie, and the end gets its ordinary control point condition back.
    // conditions() reads the ties only for an open inhomogeneity.
    mJunction[atStart ? 0 : 1] = std::move(others);
}

int DoubletString::endParameter(bool atStart) const
{
    // Gives -1 at the tip of an open barrier, which has no parameter there.
    return mJointParameter[atStart ? 0 : mJointParameter.size() - 1];
}

void DoubletString::setWall(const Wall& wall, double startHead)
{
    mWall = wall;
    mHeads.assign(mControl.size(), startHead);
}

std::string DoubletString::kindName() const
{
    return mKind == Kind::Barrier ? "barrier" : "inhomogeneity boundary";
}

Complex DoubletString::edgeEnd(int edge) const
{
    // The modulo joins the last edge of a closed string to node 0.
    return mNodes[static_cast<std::size_t>((edge + 1) % static_cast<int>(mNodes.size()))];
}

Complex DoubletString::pointOn(int edge, double t) const
{
    const Complex a = edgeStart(edge);
    const Complex b = edgeEnd(edge);
    // Here t runs from -1 to 1 over the whole edge, so 0.5 is three quarters of the way along.
    return 0.5 * (a + b) + 0.5 * t * (b - a);
}

// Unlike pointOn(), this takes a coordinate that runs from -1 to 1 over one piece. On an edge with
// breaks the two differ.
Complex DoubletString::pointOnPiece(int piece, double s) const
{
    const Piece& p = mPieces[static_cast<std::size_t>(piece)];
    return 0.5 * (p.z1 + p.z2) + 0.5 * s * (p.z2 - p.z1);
}

Complex DoubletString::leftNormal(int edge) const
{
    const Complex d = edgeEnd(edge) - edgeStart(edge);
    return kI * d / std::abs(d);
}

// Lists the parameters that act at s on a piece, with their values. The two hat functions carry
// the joint values; the bubbles, s^j - 1 for even j and s^j - s for odd j, vanish at both ends,
// which keeps the strength continuous across joints. At order 3 and s = 0.5 the hats are 0.25 and
// 0.75 and the bubbles -0.75 and -0.375. `out` needs room for mOrder + 1 entries.
int DoubletString::basisAt(int piece, double s, Basis* out) const
{
    int count = 0;
    const Piece& p = mPieces[static_cast<std::size_t>(piece)];
    if (const int i = mJointParameter[static_cast<std::size_t>(p.start)]; i >= 0)
        out[count++] = Basis{i, 0.5 * (1.0 - s)};
    if (const int i = mJointParameter[static_cast<std::size_t>(p.end)]; i >= 0)
        out[count++] = Basis{i, 0.5 * (1.0 + s)};
    const int first = mBubbleFirst[static_cast<std::size_t>(piece)];
    double power = s;
    for (int j = 2; j <= mOrder; ++j) {
        power *= s;
        out[count++] = Basis{first + (j - 2), power - ((j % 2) == 0 ? 1.0 : s)};
    }
    return count;
}

// For a paired point, gives the mean of the basis at its two places, so `out` must hold the
// entries of two pieces.
int DoubletString::controlBasis(const ControlPoint& cp, Basis* out) const
{
    const int count = basisAt(cp.piece, cp.s, out);
    if (!cp.paired())
        return count;
    Basis other[DoubletKernel::kMaxOrder + 2];
    const int more = basisAt(cp.otherPiece, cp.otherS, other);
    int total = count;
    for (int k = 0; k < count; ++k)
        out[k].value *= 0.5;
    for (int m = 0; m < more; ++m) {
        bool merged = false;
        // The joint shared by both pieces is merged into one entry, so no parameter is listed
        // twice. Looking through the first piece's entries is enough, because those of the other
        // piece are distinct among themselves.
        for (int k = 0; k < count; ++k)
            if (out[k].index == other[m].index) {
                out[k].value += 0.5 * other[m].value;
                merged = true;
            }
        if (!merged)
            out[total++] = Basis{other[m].index, 0.5 * other[m].value};
    }
    return total;
}

double DoubletString::controlJump(const ControlPoint& cp) const
{
    Basis basis[2 * (DoubletKernel::kMaxOrder + 2)];
    const int count = controlBasis(cp, basis);
    double mu = 0.0;
    for (int k = 0; k < count; ++k)
        mu += basis[k].value * mStrengths[static_cast<std::size_t>(basis[k].index)];
    return mu;
}

// Takes the same mean over a pair as controlBasis() does, so the potential and the jump used in
// updateState() belong together.
double DoubletString::controlPotential(const FieldView& field, const ControlPoint& cp) const
{
    const double first = field.potential(pointOnPiece(cp.piece, cp.s));
    if (!cp.paired())
        return first;
    return 0.5 * (first + field.potential(pointOnPiece(cp.otherPiece, cp.otherS)));
}

double DoubletString::jump(int edge, double t) const
{
    const int begin = mEdgeFirstPiece[static_cast<std::size_t>(edge)];
    const int end = mEdgeFirstPiece[static_cast<std::size_t>(edge) + 1];
    int piece = begin;
    // A t exactly on a break stays with the earlier piece; the strength is continuous there, so
    // the later one would give the same value.
    while (piece + 1 < end && t > mPieces[static_cast<std::size_t>(piece)].t1)
        ++piece;
    const Piece& p = mPieces[static_cast<std::size_t>(piece)];
    // Converts from the edge's coordinate to the piece's: on a piece from -1 to 0, t = -0.25 gives
    // s = 0.5. The clamp keeps rounding, or a t beyond the edge, from extrapolating the
    // polynomial.
    const double s = std::clamp((2.0 * t - p.t0 - p.t1) / (p.t1 - p.t0), -1.0, 1.0);
    Basis basis[DoubletKernel::kMaxOrder + 2];
    const int count = basisAt(piece, s, basis);
    double mu = 0.0;
    for (int k = 0; k < count; ++k)
        mu += basis[k].value * mStrengths[static_cast<std::size_t>(basis[k].index)];
    return mu;
}

// Calls add(parameter, omega, discharge) for every basis function of every
// piece: the omega influence when `potential`, the discharge Qx + i Qy when
// `discharge`.
template <typename F>
void DoubletString::forEachPieceInfluence(Complex point, bool potential, bool discharge, F&& add) const
{
    Complex omega[DoubletKernel::kMaxOrder + 1];
    Complex slope[DoubletKernel::kMaxOrder + 1];
    for (int k = 0; k < pieceCount(); ++k) {
        const Piece& p = mPieces[static_cast<std::size_t>(k)];
        const Complex Z = (point - 0.5 * (p.z1 + p.z2)) * p.toLocal;
        DoubletKernel::evaluate(Z, mOrder, omega, discharge ? slope : nullptr);
        if (discharge) {
            // Qx + i Qy = conj(-dOmega/dz), dZ/dz = 2 / (z2 - z1)
            const Complex scale = -p.toLocal;
            for (int n = 0; n <= mOrder; ++n)
                slope[n] = std::conj(scale * slope[n]);
        }
        // The kernel fills omega whether or not it is wanted; zeros are passed on so that `add`
        // sees no value that was not asked for.
        if (!potential)
            for (int n = 0; n <= mOrder; ++n)
                omega[n] = 0.0;
        if (!discharge)
            for (int n = 0; n <= mOrder; ++n)
                slope[n] = 0.0;
        // The kernel works with monomials, and the potential is linear in the strength, so the
        // hats and bubbles of basisAt() become the same combinations of kernel values. A joint's
        // parameter is reported once by each piece that meets there, so `add` must accumulate.
        if (const int i = mJointParameter[static_cast<std::size_t>(p.start)]; i >= 0)
            add(i, 0.5 * (omega[0] - omega[1]), 0.5 * (slope[0] - slope[1]));
        if (const int i = mJointParameter[static_cast<std::size_t>(p.end)]; i >= 0)
            add(i, 0.5 * (omega[0] + omega[1]), 0.5 * (slope[0] + slope[1]));
        for (int j = 2; j <= mOrder; ++j) {
            const int other = (j % 2) == 0 ? 0 : 1;
            add(mBubbleFirst[static_cast<std::size_t>(k)] + (j - 2), omega[j] - omega[other], slope[j] - slope[other]);
        }
    }
}

int DoubletString::jointAt(Complex point) const
{
    // The box is widened by the largest tolerance, so that a point within reach of an outlying
    // joint is not rejected.
    const double margin = mJointTolerance.empty() ? 0.0 : *std::max_element(mJointTolerance.begin(), mJointTolerance.end());
    if (point.real() < mBox[0] - margin || point.real() > mBox[1] + margin || point.imag() < mBox[2] - margin
        || point.imag() > mBox[3] + margin)
        return -1;
    for (std::size_t j = 0; j < mJoints.size(); ++j)
        if (std::abs(point - mJoints[j]) <= mJointTolerance[j])
            return static_cast<int>(j);
    return -1;
}

// evaluate(at, weight) at the point, or at a joint at the two points either
// side of it with weight one half each.
template <typename F>
void DoubletString::atPoint(Complex point, F&& evaluate) const
{
    const int j = jointAt(point);
    if (j < 0) {
        evaluate(point, 1.0);
        return;
    }
    // Across the string: the left normals of the pieces that meet there.
    Complex normal = 0.0;
    // The step is scaled by the shortest piece at the joint, so that it stays small beside every
    // piece meeting there.
    double shortest = HUGE_VAL;
    for (const Piece& p : mPieces)
        if (p.start == j || p.end == j) {
            normal += kI * (p.z2 - p.z1) / std::abs(p.z2 - p.z1);
            shortest = std::min(shortest, std::abs(p.z2 - p.z1));
        }
    // Where the string folds back on itself the two normals cancel and give no direction, so one
    // piece's normal serves. The last joint of an open string has an index one past the last
    // piece, hence the min().
    if (std::abs(normal) < 1e-6) {
        const Piece& p = mPieces[static_cast<std::size_t>(std::min(j, pieceCount() - 1))];
        normal = kI * (p.z2 - p.z1) / std::abs(p.z2 - p.z1);
    }
    normal /= std::abs(normal);
    const Complex step = kJointStep * shortest * normal;
    evaluate(mJoints[static_cast<std::size_t>(j)] + step, 0.5);
    evaluate(mJoints[static_cast<std::size_t>(j)] - step, 0.5);
}

void DoubletString::omegaInfluence(Complex point, Complex* out) const
{
    std::fill(out, out + mParameters, Complex(0.0, 0.0));
    atPoint(point, [&](Complex at, double weight) {
        forEachPieceInfluence(at, true, false, [&](int i, Complex v, Complex) { out[i] += weight * v; });
    });
}

void DoubletString::dischargeInfluence(Complex point, Complex* out) const
{
    std::fill(out, out + mParameters, Complex(0.0, 0.0));
    atPoint(point, [&](Complex at, double weight) {
        forEachPieceInfluence(at, false, true, [&](int i, Complex, Complex q) { out[i] += weight * q; });
    });
}

// The potential is the real part of omega. potentialAndDischargeInfluence() gives it together with
// the discharge from a single pass over the kernel.
void DoubletString::potentialInfluence(Complex point, double* out) const
{
    std::fill(out, out + mParameters, 0.0);
    atPoint(point, [&](Complex at, double weight) {
        forEachPieceInfluence(at, true, false, [&](int i, Complex v, Complex) { out[i] += weight * v.real(); });
    });
}

void DoubletString::potentialAndDischargeInfluence(Complex point, double* potential, Complex* discharge) const
{
    std::fill(potential, potential + mParameters, 0.0);
    std::fill(discharge, discharge + mParameters, Complex(0.0, 0.0));
    atPoint(point, [&](Complex at, double weight) {
        forEachPieceInfluence(at, true, true, [&](int i, Complex v, Complex q) {
            potential[i] += weight * v.real();
            discharge[i] += weight * q;
        });
    });
}

// Writes each side's potential as T h + c, with c chosen so that the line meets the true potential
// at the given head.
void DoubletString::linearisation(double head, double& tLeft, double& cLeft, double& tRight, double& cRight) const
{
    if (mExact) {
        // Only the ratio of the two sides matters, because conditions() divides by their sum, so
        // conductivities can stand for transmissivities and the constants are zero.
        tLeft = mSides.left.conductivity;
        tRight = mSides.right.conductivity;
        cLeft = cRight = 0.0;
        return;
    }
    tLeft = mSides.left.secantTransmissivity(head, head);
    tRight = mSides.right.secantTransmissivity(head, head);
    cLeft = mSides.left.potentialAtHead(head) - tLeft * head;
    cRight = mSides.right.potentialAtHead(head) - tRight * head;
}

double DoubletString::leakage(double head) const
{
    if (mWall.thickness <= 0.0)
        return 0.0; // a sheet without thickness has no resistance to speak of: no flow
    const Aquifer& a = mWall.aquifer;
    const double wetTop = std::min(head, a.top());
    const double saturated = wetTop - a.base;
    double blocked = 1.0;
    if (saturated > 0.0)
        blocked = std::clamp((wetTop - std::max(mWall.bottom, a.base)) / saturated, 0.0, 1.0);
    return (mWall.conductivity * blocked + a.conductivity * (1.0 - blocked)) / (a.conductivity * mWall.thickness);
}

void DoubletString::conditions(const Aquifer&, std::vector<Condition>& out) const
{
    if (mKind == Kind::Barrier) {
        barrierConditions(out);
        return;
    }
    Basis basis[2 * (DoubletKernel::kMaxOrder + 2)];
    for (std::size_t k = 0; k < mControl.size(); ++k) {
        const ControlPoint& cp = mControl[k];
        const bool first = !mClosed && k == 0;
        const bool last = !mClosed && k + 1 == mControl.size();
        if ((first && !mJunction[0].empty()) || (last && !mJunction[1].empty())) {
            // The junction's tie in place of this end's point.
            const bool atStart = first;
            // Strings that start at the junction count +1 and those that end there -1, and the sum
            // of their end strengths is 0. For one string ending where another starts, this makes
            // the strength carry on unchanged.
            Condition c = Condition::linear(endParameter(atStart), atStart ? 1.0 : -1.0, 0.0);
            for (const JunctionEnd& e : mJunction[atStart ? 0 : 1])
                c.others.push_back(Condition::OtherTerm{e.string, e.string->endParameter(e.atStart),
                                                        e.atStart ? 1.0 : -1.0});
            out.push_back(std::move(c));
            continue;
        }
        const int count = controlBasis(cp, basis);
        Condition c;
        c.point = pointOnPiece(cp.piece, cp.s);
        if (cp.paired())
            c.second = pointOnPiece(cp.otherPiece, cp.otherS);
        // (T_R - T_L) Phi_mean + (T_R + T_L) mu / 2 = T_R c_L - T_L c_R,
        // scaled by 2 / (T_R + T_L).
        double tl = 0.0, cl = 0.0, tr = 0.0, cr = 0.0;
        linearisation(mHeads[k], tl, cl, tr, cr);
        const double sum = tr + tl;
        // This factor multiplies the mean potential, and the terms add mu. For T of 10 on the left
        // and 30 on the right it is 1, so mu = -Phi_mean when both constants are zero: the sides
        // then hold 0.5 and 1.5 times the mean, in the ratio 10 to 30, which is the same head.
        c.factor = 2.0 * (tr - tl) / sum;
        c.target = 2.0 * (tr * cl - tl * cr) / sum;
        for (int b = 0; b < count; ++b)
            c.terms.emplace_back(basis[b].index, basis[b].value);
        out.push_back(std::move(c));
    }
}

// Adds the exact integrals from u to v, in the piece's own coordinate, using antiderivatives of
// the functions in basisAt(); the two must change together. Over a whole piece of length 10 each
// hat gives 5 and the quadratic bubble 5 times -4/3, about -6.67.
void DoubletString::integrateBasis(int piece, double u, double v, std::vector<double>& sums) const
{
    const Piece& p = mPieces[static_cast<std::size_t>(piece)];
    const double half = 0.5 * std::abs(p.z2 - p.z1);
    const auto hatA = [](double t) { return 0.5 * (t - 0.5 * t * t); };
    const auto hatB = [](double t) { return 0.5 * (t + 0.5 * t * t); };
    if (const int i = mJointParameter[static_cast<std::size_t>(p.start)]; i >= 0)
        sums[static_cast<std::size_t>(i)] += half * (hatA(v) - hatA(u));
    if (const int i = mJointParameter[static_cast<std::size_t>(p.end)]; i >= 0)
        sums[static_cast<std::size_t>(i)] += half * (hatB(v) - hatB(u));
    const int first = mBubbleFirst[static_cast<std::size_t>(piece)];
    for (int j = 2; j <= mOrder; ++j) {
        const auto bubble = [j](double t) {
            return std::pow(t, j + 1) / (j + 1) - ((j % 2) == 0 ? t : 0.5 * t * t);
        };
        sums[static_cast<std::size_t>(first + (j - 2))] += half * (bubble(v) - bubble(u));
    }
}

// The integral of each parameter's strength along the string between two
// of its points (the later one on the same piece or further on).
std::vector<double> DoubletString::pieceIntegrals(std::size_t from, std::size_t to) const
{
    std::vector<double> sums(static_cast<std::size_t>(mParameters), 0.0);
    const ControlPoint& a = mControl[from];
    const ControlPoint& b = mControl[to];
    if (a.piece == b.piece && b.s >= a.s) {
        integrateBasis(a.piece, a.s, b.s, sums);
    } else {
        // The rest of the first piece, any whole pieces between, then the start of the last. The
        // modulo carries a closed string past its last piece: from piece 2 of 3 to piece 0 there
        // is no whole piece between.
        integrateBasis(a.piece, a.s, 1.0, sums);
        for (int k = (a.piece + 1) % pieceCount(); k != b.piece; k = (k + 1) % pieceCount())
            integrateBasis(k, -1.0, 1.0, sums);
        integrateBasis(b.piece, -1.0, b.s, sums);
    }
    return sums;
}

// Flow from left to right through each piece between two successive points
// equals the leakage a times the integral of mu over it.  Whole pieces,
// not points: the flow through a doublet's line varies sharply at its
// nodes and tips, and a point there would be missed by the strengths.
void DoubletString::barrierConditions(std::vector<Condition>& out) const
{
    const std::size_t points = mControl.size();
    // In a closed string the last point also opens a stretch, which leads back to the first point.
    const std::size_t pieces = mClosed ? points : points - 1;
    std::size_t first = 0;
    if (mClosed && leakage(mHeads[0]) == 0.0) {
        // Inside a closed ring without leakage the potential is any
        // constant (and the flows of its pieces sum to 0): the mean jump is
        // set to 0 in place of one piece.
        Condition c = Condition::linear(mJointParameter[0], 1.0, 0.0);
        // Only joint values are summed, without the bubbles. In a closed string every joint has a
        // parameter, so no index here is -1.
        for (std::size_t i = 1; i < mJoints.size(); ++i)
            c.terms.emplace_back(mJointParameter[i], 1.0);
        out.push_back(std::move(c));
        // Skipping the first stretch keeps the number of conditions equal to the number of
        // parameters.
        first = 1;
    }
    for (std::size_t k = first; k < pieces; ++k) {
        const std::size_t next = (k + 1) % points;
        Condition c;
        c.kind = Condition::Kind::Flux;
        c.point = pointOnPiece(mControl[k].piece, mControl[k].s);
        c.end = pointOnPiece(mControl[next].piece, mControl[next].s);
        // The head at the stretch's first point sets the leakage for the whole of it;
        // conditionError() does the same.
        const double a = leakage(mHeads[k]);
        if (a != 0.0) {
            const std::vector<double> integrals = pieceIntegrals(k, next);
            // The leakage moves to the side of the unknowns, hence the minus sign. Parameters with
            // no strength on this stretch are left out.
            for (int p = 0; p < mParameters; ++p)
                if (integrals[static_cast<std::size_t>(p)] != 0.0)
                    c.terms.emplace_back(p, -a * integrals[static_cast<std::size_t>(p)]);
        }
        out.push_back(std::move(c));
    }
}

void DoubletString::fluxInfluence(Complex a, Complex b, double* out) const
{
    // The stream function of doublets is single valued: the flow across
    // a -> b is Psi(a) - Psi(b) along any path.
    std::vector<Complex> atA(static_cast<std::size_t>(mParameters));
    std::vector<Complex> atB(static_cast<std::size_t>(mParameters));
    // The sign counts flow from left to right of a -> b as positive. For a uniform flow of 1 along
    // x, Psi is -y, so going from y = 0 to y = 1 gives 0 - (-1) = 1.
    omegaInfluence(a, atA.data());
    omegaInfluence(b, atB.data());
    for (int p = 0; p < mParameters; ++p)
        out[p] = atA[static_cast<std::size_t>(p)].imag() - atB[static_cast<std::size_t>(p)].imag();
}

Element::StateChange DoubletString::updateState(const FieldView& field)
{
    bool adjusted = false;
    if (mKind == Kind::Inhomogeneity) {
        if (mExact)
            return StateChange::None;
        for (std::size_t k = 0; k < mControl.size(); ++k) {
            const ControlPoint& cp = mControl[k];
            const double mean = controlPotential(field, cp);
            const double mu = controlJump(cp);
            // The left side lies half a jump above the mean potential and the right side half a
            // jump below. Until the conditions are met the two heads differ, and their mean is the
            // next point to linearise about.
            const double h = 0.5 * (mSides.left.headAtPotential(mean + 0.5 * mu)
                                    + mSides.right.headAtPotential(mean - 0.5 * mu));
            const double scale = std::max({1.0, mSides.left.thickness, mSides.right.thickness});
            if (std::fabs(h - mHeads[k]) > 1e-7 * scale)
                adjusted = true;
            mHeads[k] = h;
        }
    } else {
        // A wall that reaches the base blocks the whole wet thickness at any head, and one without
        // thickness has zero leakage, so in both cases the head does not enter the conditions.
        if (mWall.bottom <= mWall.aquifer.base || mWall.thickness <= 0.0)
            return StateChange::None;
        for (std::size_t k = 0; k < mControl.size(); ++k) {
            const ControlPoint& cp = mControl[k];
            const double h = mWall.aquifer.headAtPotential(field.potential(pointOnPiece(cp.piece, cp.s)));
            const double before = leakage(mHeads[k]);
            const double after = leakage(h);
            // The leakage is compared, not the head, since the head affects the conditions only
            // through it: a head moving above the aquifer's top changes nothing. The tiny floor
            // makes any change from zero count.
            if (std::fabs(after - before) > 1e-9 * std::max(std::fabs(before), 1e-300))
                adjusted = true;
            mHeads[k] = h;
        }
    }
    return adjusted ? StateChange::Adjusted : StateChange::None;
}

// Translates from an order that is not the one layout() uses. For an open barrier of two pieces at
// order 3, the first value goes to parameter 2, the next two to 0 and 1 and the last two to 3 and
// 4. A short list leaves the remaining strengths as they were, and surplus values are ignored.
void DoubletString::setStrengthsNodesFirst(const std::vector<double>& strengths)
{
    // Joint values in the order of the joints, then each piece's bubbles.
    std::size_t at = 0;
    for (const int i : mJointParameter)
        if (i >= 0 && at < strengths.size())
            mStrengths[static_cast<std::size_t>(i)] = strengths[at++];
    for (const int first : mBubbleFirst)
        for (int j = 0; j < mOrder - 1 && at < strengths.size(); ++j)
            mStrengths[static_cast<std::size_t>(first + j)] = strengths[at++];
}

std::pair<double, double> DoubletString::sideHeads(const FieldView& field, int edge, double t) const
{
    const Complex p = pointOn(edge, t);
    // On the line itself the kernel gives the mean of both sides, so each head is read a small
    // step off it, in proportion to the edge but at least 1e-9.
    const double eps = std::max(1e-7 * std::abs(edgeEnd(edge) - edgeStart(edge)), 1e-9);
    const Complex n = leftNormal(edge) * eps;
    const Aquifer& left = mKind == Kind::Inhomogeneity ? mSides.left : mWall.aquifer;
    const Aquifer& right = mKind == Kind::Inhomogeneity ? mSides.right : mWall.aquifer;
    return {left.headAtPotential(field.potential(p + n)), right.headAtPotential(field.potential(p - n))};
}

std::pair<double, double> DoubletString::wallFlows(const FieldView& field, int edge, double t) const
{
    // The discharge is available only from a Model; for any other field both flows are given as
    // zero.
    const auto* model = dynamic_cast<const Model*>(&field);
    if (!model)
        return {0.0, 0.0};
    const Complex p = pointOn(edge, t);
    const Complex q = model->discharge(p);
    // Reversed, so that flow from left to right is positive, as it is for the leakage times the
    // jump.
    const Complex n = -leftNormal(edge);
    const double qn = q.real() * n.real() + q.imag() * n.imag();
    const double h = mWall.aquifer.headAtPotential(field.potential(p));
    return {qn, leakage(h) * jump(edge, t)};
}

// The result is a difference in head for an inhomogeneity, but a flow per unit length for a
// barrier.
double DoubletString::conditionError(const FieldView& field) const
{
    // Linear conditions hold at the control points to rounding; only the
    // linearised ones (a base change, a wall with a gap below it) can be off.
    if (mKind == Kind::Inhomogeneity ? mExact : mWall.bottom <= mWall.aquifer.base || mWall.thickness <= 0.0)
        return 0.0;
    double worst = 0.0;
    if (mKind == Kind::Inhomogeneity) {
        for (const ControlPoint& cp : mControl) {
            const Piece& p = mPieces[static_cast<std::size_t>(cp.piece)];
            // Control points are stored in their piece's coordinate, while sideHeads() wants the
            // edge's: on a piece from 0 to 1, s = 0.5 becomes t = 0.75.
            const double t = 0.5 * (p.t0 + p.t1) + 0.5 * cp.s * (p.t1 - p.t0);
            const auto [hl, hr] = sideHeads(field, p.edge, t);
            worst = std::max(worst, std::fabs(hl - hr));
        }
        return worst;
    }
    // Without a Model the flow cannot be measured, so 0 here does not show that the conditions
    // hold.
    const auto* model = dynamic_cast<const Model*>(&field);
    if (!model)
        return 0.0;
    const std::size_t points = mControl.size();
    for (std::size_t k = 0; k < (mClosed ? points : points - 1); ++k) {
        const std::size_t next = (k + 1) % points;
        const Complex a = pointOnPiece(mControl[k].piece, mControl[k].s);
        const Complex b = pointOnPiece(mControl[next].piece, mControl[next].s);
        const std::vector<double> integrals = pieceIntegrals(k, next);
        double leak = 0.0;
        for (int p = 0; p < mParameters; ++p)
            leak += integrals[static_cast<std::size_t>(p)] * mStrengths[static_cast<std::size_t>(p)];
        // The leakage is taken at the field's present head, not at the one in mHeads, so the error
        // shows how far the linearisation lags behind the solution.
        leak *= leakage(model->head(a));
        // Dividing by the distance between the points makes long and short stretches comparable.
        worst = std::max(worst, std::fabs(model->flux({a, b}) - leak) / std::abs(b - a));
    }
    return worst;
}

} // namespace quarn::engine
