#include "solver/DoubletString.h"

#include "solver/DoubletKernel.h"
#include "solver/Model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace quarn::engine {

DoubletString::DoubletString(Kind kind, std::vector<Complex> nodes, bool closed, int order,
                             std::vector<std::string> edgeLabels, std::string label)
    : mKind(kind), mNodes(std::move(nodes)), mClosed(closed), mOrder(std::clamp(order, 2, DoubletKernel::kMaxOrder)),
      mEdgeLabels(std::move(edgeLabels)), mLabel(std::move(label))
{
    const std::size_t edges = mClosed ? mNodes.size() : mNodes.size() - 1;
    if (mNodes.size() < 2 || (mClosed && mNodes.size() < 3))
        throw std::invalid_argument("A doublet string needs at least one edge.");
    mEdgeLabels.resize(edges);
    layout();
    mStrengths.assign(static_cast<std::size_t>(mParameters), 0.0);
    mHeads.assign(mControl.size(), 0.0);
}

void DoubletString::layout()
{
    const int n = static_cast<int>(mNodes.size());
    const int edges = edgeCount();
    mNodeParameter.assign(static_cast<std::size_t>(n), -1);
    int next = 0;
    for (int i = 0; i < n; ++i) {
        const bool end = !mClosed && (i == 0 || i == n - 1);
        if (!(end && mKind == Kind::Barrier))
            mNodeParameter[static_cast<std::size_t>(i)] = next++;
    }
    mParameters = next + edges * (mOrder - 1);
    mControl.clear();
    if (mKind == Kind::Barrier) {
        // The ends of the pieces whose flow is set: p points on every edge
        // (open: each tip, p - 1 points on the first and last edges).
        if (!mClosed)
            mControl.push_back(ControlPoint{0, -1.0});
        for (int e = 0; e < edges; ++e) {
            int count = mOrder;
            if (!mClosed)
                count -= (e == 0 ? 1 : 0) + (e == edges - 1 ? 1 : 0);
            for (int k = 0; k < count; ++k)
                mControl.push_back(ControlPoint{e, -1.0 + (2.0 * k + 1.0) / count});
        }
        if (!mClosed)
            mControl.push_back(ControlPoint{edges - 1, 1.0});
        return;
    }
    for (int e = 0; e < edges; ++e) {
        int count = mOrder;
        if (e == 0 && !mClosed)
            count += mKind == Kind::Barrier ? -1 : 1;
        // Spread evenly but not symmetric about the edge's middle: with
        // symmetric points a strength that alternates from edge to edge and
        // vanishes at every point would go unseen around a closed string.
        for (int k = 0; k < count; ++k)
            mControl.push_back(ControlPoint{e, -1.0 + 2.0 * (k + 0.6) / count});
    }
}

void DoubletString::setSides(const Sides& sides, double startHead)
{
    mSides = sides;
    mExact = sides.left.base == sides.right.base && sides.left.thickness == sides.right.thickness;
    mHeads.assign(mControl.size(), startHead);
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
    return mNodes[static_cast<std::size_t>((edge + 1) % static_cast<int>(mNodes.size()))];
}

Complex DoubletString::pointOn(int edge, double t) const
{
    const Complex a = edgeStart(edge);
    const Complex b = edgeEnd(edge);
    return 0.5 * (a + b) + 0.5 * t * (b - a);
}

Complex DoubletString::leftNormal(int edge) const
{
    const Complex d = edgeEnd(edge) - edgeStart(edge);
    return Complex(0.0, 1.0) * d / std::abs(d);
}

int DoubletString::basisAt(int edge, double t, Basis* out) const
{
    int count = 0;
    const int a = edge;
    const int b = (edge + 1) % static_cast<int>(mNodes.size());
    if (const int i = mNodeParameter[static_cast<std::size_t>(a)]; i >= 0)
        out[count++] = Basis{i, 0.5 * (1.0 - t)};
    if (const int i = mNodeParameter[static_cast<std::size_t>(b)]; i >= 0)
        out[count++] = Basis{i, 0.5 * (1.0 + t)};
    const int nodeParameters = mParameters - edgeCount() * (mOrder - 1);
    double power = t;
    for (int j = 2; j <= mOrder; ++j) {
        power *= t;
        out[count++] = Basis{nodeParameters + edge * (mOrder - 1) + (j - 2), power - ((j % 2) == 0 ? 1.0 : t)};
    }
    return count;
}

double DoubletString::jump(int edge, double t) const
{
    Basis basis[DoubletKernel::kMaxOrder + 2];
    const int count = basisAt(edge, t, basis);
    double mu = 0.0;
    for (int k = 0; k < count; ++k)
        mu += basis[k].value * mStrengths[static_cast<std::size_t>(basis[k].index)];
    return mu;
}

// Calls add(parameter, influence) for every basis function of every edge:
// the omega influence, or with `derivative` the discharge Qx + i Qy.
template <typename F>
void DoubletString::forEachEdgeInfluence(Complex point, bool derivative, F&& add) const
{
    Complex omega[DoubletKernel::kMaxOrder + 1];
    Complex slope[DoubletKernel::kMaxOrder + 1];
    const int nodeParameters = mParameters - edgeCount() * (mOrder - 1);
    const int n = static_cast<int>(mNodes.size());
    for (int e = 0; e < edgeCount(); ++e) {
        const Complex z1 = edgeStart(e);
        const Complex z2 = edgeEnd(e);
        const Complex Z = (2.0 * point - (z1 + z2)) / (z2 - z1);
        DoubletKernel::evaluate(Z, mOrder, omega, derivative ? slope : nullptr);
        const Complex* w = omega;
        if (derivative) {
            // Qx + i Qy = conj(-dOmega/dz), dZ/dz = 2 / (z2 - z1)
            const Complex scale = -2.0 / (z2 - z1);
            for (int k = 0; k <= mOrder; ++k)
                slope[k] = std::conj(scale * slope[k]);
            w = slope;
        }
        if (const int i = mNodeParameter[static_cast<std::size_t>(e)]; i >= 0)
            add(i, 0.5 * (w[0] - w[1]));
        if (const int i = mNodeParameter[static_cast<std::size_t>((e + 1) % n)]; i >= 0)
            add(i, 0.5 * (w[0] + w[1]));
        for (int j = 2; j <= mOrder; ++j)
            add(nodeParameters + e * (mOrder - 1) + (j - 2), w[j] - w[(j % 2) == 0 ? 0 : 1]);
    }
}

void DoubletString::omegaInfluence(Complex point, Complex* out) const
{
    std::fill(out, out + mParameters, Complex(0.0, 0.0));
    forEachEdgeInfluence(point, false, [out](int i, Complex v) { out[i] += v; });
}

void DoubletString::dischargeInfluence(Complex point, Complex* out) const
{
    std::fill(out, out + mParameters, Complex(0.0, 0.0));
    forEachEdgeInfluence(point, true, [out](int i, Complex v) { out[i] += v; });
}

void DoubletString::potentialInfluence(Complex point, double* out) const
{
    std::fill(out, out + mParameters, 0.0);
    forEachEdgeInfluence(point, false, [out](int i, Complex v) { out[i] += v.real(); });
}

void DoubletString::linearisation(double head, double& tLeft, double& cLeft, double& tRight, double& cRight) const
{
    if (mExact) {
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
    Basis basis[DoubletKernel::kMaxOrder + 2];
    if (mKind == Kind::Barrier) {
        barrierConditions(out);
        return;
    }
    for (std::size_t k = 0; k < mControl.size(); ++k) {
        const ControlPoint& cp = mControl[k];
        const int count = basisAt(cp.edge, cp.t, basis);
        Condition c;
        c.point = pointOn(cp.edge, cp.t);
        // (T_R - T_L) Phi_mean + (T_R + T_L) mu / 2 = T_R c_L - T_L c_R,
        // scaled by 2 / (T_R + T_L).
        double tl = 0.0, cl = 0.0, tr = 0.0, cr = 0.0;
        linearisation(mHeads[k], tl, cl, tr, cr);
        const double sum = tr + tl;
        c.factor = 2.0 * (tr - tl) / sum;
        c.target = 2.0 * (tr * cl - tl * cr) / sum;
        for (int b = 0; b < count; ++b)
            c.terms.emplace_back(basis[b].index, basis[b].value);
        out.push_back(std::move(c));
    }
}

void DoubletString::integrateBasis(int edge, double u, double v, std::vector<double>& sums) const
{
    const double half = 0.5 * std::abs(edgeEnd(edge) - edgeStart(edge));
    const int n = static_cast<int>(mNodes.size());
    const auto hatA = [](double t) { return 0.5 * (t - 0.5 * t * t); };
    const auto hatB = [](double t) { return 0.5 * (t + 0.5 * t * t); };
    if (const int i = mNodeParameter[static_cast<std::size_t>(edge)]; i >= 0)
        sums[static_cast<std::size_t>(i)] += half * (hatA(v) - hatA(u));
    if (const int i = mNodeParameter[static_cast<std::size_t>((edge + 1) % n)]; i >= 0)
        sums[static_cast<std::size_t>(i)] += half * (hatB(v) - hatB(u));
    const int nodeParameters = mParameters - edgeCount() * (mOrder - 1);
    for (int j = 2; j <= mOrder; ++j) {
        const auto bubble = [j](double t) {
            return std::pow(t, j + 1) / (j + 1) - ((j % 2) == 0 ? t : 0.5 * t * t);
        };
        sums[static_cast<std::size_t>(nodeParameters + edge * (mOrder - 1) + (j - 2))] += half * (bubble(v) - bubble(u));
    }
}

// The integral of each parameter's strength along the string between two
// of its points (the later one on the same edge or the next).
std::vector<double> DoubletString::pieceIntegrals(std::size_t from, std::size_t to) const
{
    std::vector<double> sums(static_cast<std::size_t>(mParameters), 0.0);
    const ControlPoint& a = mControl[from];
    const ControlPoint& b = mControl[to];
    if (a.edge == b.edge && b.t >= a.t) {
        integrateBasis(a.edge, a.t, b.t, sums);
    } else {
        integrateBasis(a.edge, a.t, 1.0, sums);
        for (int e = (a.edge + 1) % edgeCount(); e != b.edge; e = (e + 1) % edgeCount())
            integrateBasis(e, -1.0, 1.0, sums);
        integrateBasis(b.edge, -1.0, b.t, sums);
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
    const std::size_t pieces = mClosed ? points : points - 1;
    std::size_t first = 0;
    if (mClosed && leakage(mHeads[0]) == 0.0) {
        // Inside a closed ring without leakage the potential is any
        // constant (and the flows of its pieces sum to 0): the mean jump is
        // set to 0 in place of one piece.
        Condition c = Condition::linear(mNodeParameter[0], 1.0, 0.0);
        for (std::size_t i = 1; i < mNodes.size(); ++i)
            c.terms.emplace_back(mNodeParameter[i], 1.0);
        out.push_back(std::move(c));
        first = 1;
    }
    for (std::size_t k = first; k < pieces; ++k) {
        const std::size_t next = (k + 1) % points;
        Condition c;
        c.kind = Condition::Kind::Flux;
        c.point = pointOn(mControl[k].edge, mControl[k].t);
        c.end = pointOn(mControl[next].edge, mControl[next].t);
        const double a = leakage(mHeads[k]);
        if (a != 0.0) {
            const std::vector<double> integrals = pieceIntegrals(k, next);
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
            const double mean = field.potential(pointOn(cp.edge, cp.t));
            const double mu = jump(cp.edge, cp.t);
            const double h = 0.5 * (mSides.left.headAtPotential(mean + 0.5 * mu)
                                    + mSides.right.headAtPotential(mean - 0.5 * mu));
            const double scale = std::max({1.0, mSides.left.thickness, mSides.right.thickness});
            if (std::fabs(h - mHeads[k]) > 1e-7 * scale)
                adjusted = true;
            mHeads[k] = h;
        }
    } else {
        if (mWall.bottom <= mWall.aquifer.base || mWall.thickness <= 0.0)
            return StateChange::None;
        for (std::size_t k = 0; k < mControl.size(); ++k) {
            const ControlPoint& cp = mControl[k];
            const double h = mWall.aquifer.headAtPotential(field.potential(pointOn(cp.edge, cp.t)));
            const double before = leakage(mHeads[k]);
            const double after = leakage(h);
            if (std::fabs(after - before) > 1e-9 * std::max(std::fabs(before), 1e-300))
                adjusted = true;
            mHeads[k] = h;
        }
    }
    return adjusted ? StateChange::Adjusted : StateChange::None;
}

std::pair<double, double> DoubletString::sideHeads(const FieldView& field, int edge, double t) const
{
    const Complex p = pointOn(edge, t);
    const double eps = std::max(1e-7 * std::abs(edgeEnd(edge) - edgeStart(edge)), 1e-9);
    const Complex n = leftNormal(edge) * eps;
    const Aquifer& left = mKind == Kind::Inhomogeneity ? mSides.left : mWall.aquifer;
    const Aquifer& right = mKind == Kind::Inhomogeneity ? mSides.right : mWall.aquifer;
    return {left.headAtPotential(field.potential(p + n)), right.headAtPotential(field.potential(p - n))};
}

std::pair<double, double> DoubletString::wallFlows(const FieldView& field, int edge, double t) const
{
    const auto* model = dynamic_cast<const Model*>(&field);
    if (!model)
        return {0.0, 0.0};
    const Complex p = pointOn(edge, t);
    const Complex q = model->discharge(p);
    const Complex n = -leftNormal(edge);
    const double qn = q.real() * n.real() + q.imag() * n.imag();
    const double h = mWall.aquifer.headAtPotential(field.potential(p));
    return {qn, leakage(h) * jump(edge, t)};
}

double DoubletString::conditionError(const FieldView& field) const
{
    // Linear conditions hold at the control points to rounding; only the
    // linearised ones (a base change, a wall with a gap below it) can be off.
    if (mKind == Kind::Inhomogeneity ? mExact : mWall.bottom <= mWall.aquifer.base || mWall.thickness <= 0.0)
        return 0.0;
    double worst = 0.0;
    if (mKind == Kind::Inhomogeneity) {
        for (const ControlPoint& cp : mControl) {
            const auto [hl, hr] = sideHeads(field, cp.edge, cp.t);
            worst = std::max(worst, std::fabs(hl - hr));
        }
        return worst;
    }
    const auto* model = dynamic_cast<const Model*>(&field);
    if (!model)
        return 0.0;
    const std::size_t points = mControl.size();
    for (std::size_t k = 0; k < (mClosed ? points : points - 1); ++k) {
        const std::size_t next = (k + 1) % points;
        const Complex a = pointOn(mControl[k].edge, mControl[k].t);
        const Complex b = pointOn(mControl[next].edge, mControl[next].t);
        const std::vector<double> integrals = pieceIntegrals(k, next);
        double leak = 0.0;
        for (int p = 0; p < mParameters; ++p)
            leak += integrals[static_cast<std::size_t>(p)] * mStrengths[static_cast<std::size_t>(p)];
        leak *= leakage(model->head(a));
        worst = std::max(worst, std::fabs(model->flux({a, b}) - leak) / std::abs(b - a));
    }
    return worst;
}

} // namespace quarn::engine
