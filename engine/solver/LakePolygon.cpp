/*
 * Solves a lake's stage together with its exchange with the aquifer, as two strengths of one
 * element: slot 0 is the area sink's rate, slot 1 the potential of the stage. conditions() states
 * one equation for the bed and one for the water balance, with the outflow taken along its tangent
 * at mLinearised and mBalanceInflow as a known amount. After a solve updateState() moves those two
 * to the new solution and reports whether they changed enough for another round. Outlet tables and
 * network have to be set before conditions() for their water to count.
 */
#include "solver/LakePolygon.h"

#include "solver/PlaneGeometry.h"
#include "solver/Stream.h"
#include "solver/StreamNetwork.h"

#include <algorithm>
#include <cmath>

namespace quarn::engine {

namespace {

// Stages agree once their potentials move by less than this share between
// iterations (as a line-sink lake's).
constexpr double kTolerance = 1e-7;
// The absolute part keeps rounding noise from counting as a move when the scale is 0; with a scale
// of 50 the limit is 5e-6 + 1e-6 = 6e-6.
constexpr double kFloor = 1e-6;

bool moved(double now, double before, double scale)
{
    return std::fabs(now - before) > kTolerance * scale + kFloor;
}

// A point well inside the polygon: its centroid when that lies inside,
// otherwise the middle of the widest stretch of the horizontal line through
// the centroid that the polygon holds.
Complex innerPoint(const std::vector<Complex>& ring, Complex centroid)
{
    if (polygonContains(ring, centroid))
        return centroid;
    const double y = centroid.imag();
    std::vector<double> crossings;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Complex a = ring[k];
        const Complex b = ring[(k + 1) % ring.size()];
        // An end exactly at y counts as not above it, so a ring passing through the line at a
        // vertex gives one crossing, and a level edge, which would divide by zero, is skipped.
        if ((a.imag() > y) != (b.imag() > y))
            crossings.push_back(a.real() + (y - a.imag()) * (b.real() - a.real()) / (b.imag() - a.imag()));
    }
    std::sort(crossings.begin(), crossings.end());
    Complex best = ring.front();
    double widest = -1.0;
    // The sorted crossings pair up as entry and exit, hence the step of 2: at 0, 2, 5 and 9 the
    // stretches are 2 and 4 wide and the point lands at x = 7.
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
        if (crossings[k + 1] - crossings[k] > widest) {
            widest = crossings[k + 1] - crossings[k];
            best = Complex(0.5 * (crossings[k] + crossings[k + 1]), y);
        }
    }
    return best;
}

} // namespace

// The sink starts at -recharge, the rate that balances a lake without streams: gamma A = -(R - E)
// A. A negative lambda is taken as 0, direct contact.
LakePolygon::LakePolygon(std::vector<Complex> polygon, std::string label, const Aquifer& aquifer, double recharge,
                         double lambda, double startHead)
    : AreaSink(std::move(polygon), -recharge, std::move(label)), mAquifer(aquifer), mRecharge(recharge),
      mLambda(std::max(0.0, lambda))
{
    // The parameter has been moved from by now, so the ring is read back through this->polygon().
    mControl = innerPoint(this->polygon(), centroid());
    mStrengths.resize(2);
    mStrengths[1] = mAquifer.potentialAtHead(startHead);
    mLinearised = mStrengths[1];
}

// The stage causes no flow by itself; it acts only through the conditions. Its influence is
// written out as 0 so that slot 1 holds no leftover value.
void LakePolygon::omegaInfluence(Complex point, Complex* out) const
{
    AreaSink::omegaInfluence(point, out);
    out[1] = 0.0;
}

void LakePolygon::dischargeInfluence(Complex point, Complex* out) const
{
    AreaSink::dischargeInfluence(point, out);
    out[1] = 0.0;
}

void LakePolygon::potentialInfluence(Complex point, double* out) const
{
    AreaSink::potentialInfluence(point, out);
    out[1] = 0.0;
}

void LakePolygon::fluxInfluence(Complex a, Complex b, double* out) const
{
    AreaSink::fluxInfluence(a, b, out);
    out[1] = 0.0;
}

void LakePolygon::setOutlets(std::vector<const RatingTable*> tables, int withoutTable)
{
    // The tables are borrowed by pointer, so they must outlive their use in outflow() and
    // outflowSlope().
    mOutletTables = std::move(tables);
    mTablelessOutlets = withoutTable;
}

double LakePolygon::outflow(double stage) const
{
    double q = mRating.empty() ? 0.0 : mRating.discharge(stage);
    for (const RatingTable* t : mOutletTables)
        q += t->discharge(stage);
    return q;
}

double LakePolygon::outflowSlope(double stage) const
{
    double s = mRating.empty() ? 0.0 : mRating.slope(stage);
    for (const RatingTable* t : mOutletTables)
        s += t->slope(stage);
    return s;
}

double LakePolygon::sharedOutflow(double stage) const
{
    if (mRating.empty() || mTablelessOutlets == 0)
        return 0.0;
    return mRating.discharge(stage) / mTablelessOutlets;
}

double LakePolygon::sharedSlope(double stage) const
{
    if (mRating.empty() || mTablelessOutlets == 0)
        return 0.0;
    return mRating.slope(stage) / mTablelessOutlets;
}

void LakePolygon::conditions(const Aquifer& /*aquifer*/, std::vector<Condition>& out) const
{
    // The bed: Phi(c) - lambda^2 gamma - Phi_l = 0 (N = -gamma).
    Condition bed;
    bed.point = mControl;
    bed.target = 0.0;
    // At lambda 0 the rate drops out and the equation becomes Phi(c) = Phi_l.
    if (mLambda > 0.0)
        bed.terms.emplace_back(0, -mLambda * mLambda);
    bed.terms.emplace_back(1, -1.0);
    out.push_back(bed);

    // The balance: gamma A + Q_inlets - Q_out(hl) = -(R - E) A, with
    // Q_out(hl) ~ Q_out(h0) + Q_out'(h0) (Phi_l - Phi_0) / T0.
    const double phi0 = mLinearised;
    const double h0 = mAquifer.headAtPotential(phi0);
    // Equal heads give the transmissivity at the stage itself, dPhi/dh, which turns the tables'
    // slope per unit head into one per unit potential.
    const double t0 = mAquifer.secantTransmissivity(h0, h0);
    const double q0 = outflow(h0);
    const double slope = t0 > 0.0 ? outflowSlope(h0) / t0 : 0.0;
    Condition balance;
    balance.kind = Condition::Kind::Linear;
    balance.terms.emplace_back(0, area());
    if (slope != 0.0)
        balance.terms.emplace_back(1, -slope);
    double given = 0.0; // what the inlets bring besides their gains
    const int self = mNetwork ? mNetwork->indexOf(this) : -1;
    if (self >= 0) {
        for (const int f : mNetwork->polygonFeeders(self)) {
            const Stream& feeder = *mNetwork->streams()[static_cast<std::size_t>(f)];
            double feederLength = 0.0;
            for (int k = 0; k < feeder.segmentCount(); ++k) {
                const double l = feeder.segments()[static_cast<std::size_t>(k)].length();
                // A segment's gain is its strength times its length, so the length is the
                // coefficient and the gain stays an unknown of the same solve.
                balance.others.push_back(Condition::OtherTerm{&feeder, k, l});
                feederLength += l;
            }
            given += feeder.routing().inflow + feeder.routing().overland * feederLength;
            // Released by a lake polygon upstream: its outlet's discharge
            // linearised about that lake's last stage, as it does its own.
            const int upstream = mNetwork->polygonSource(f);
            if (upstream < 0)
                continue;
            // Expanding about the upstream lake's own mLinearised makes the water that arrives
            // here match what that lake's balance gives off.
            const LakePolygon& up = *mNetwork->lakePolygons()[static_cast<std::size_t>(upstream)];
            const double upPhi0 = up.linearisedPotential();
            const double upH0 = up.mAquifer.headAtPotential(upPhi0);
            const double upT0 = up.mAquifer.secantTransmissivity(upH0, upH0);
            const bool own = !feeder.rating().empty();
            const double upQ0 = own ? feeder.rating().discharge(upH0) : up.sharedOutflow(upH0);
            const double upSlope =
                upT0 > 0.0 ? (own ? feeder.rating().slope(upH0) : up.sharedSlope(upH0)) / upT0 : 0.0;
            if (upSlope != 0.0)
                balance.others.push_back(Condition::OtherTerm{&up, 1, upSlope});
            // The constant part of the tangent: with upQ0 30, slope 0.2 and upPhi0 100 it is 10,
            // and the term above adds 0.2 Phi, back to 30 at Phi 100.
            given += upQ0 - upSlope * upPhi0;
        }
    }
    balance.target = q0 - slope * phi0 - given - mBalanceInflow - mRecharge * area();
    out.push_back(balance);
}

Element::StateChange LakePolygon::updateState(const FieldView& field)
{
    (void)field;
    bool adjusted = false;
    const double before = mLinearised;
    // A new stage moves the outflow's linearisation; a closed lake's
    // conditions are linear.
    if ((!mRating.empty() || !mOutletTables.empty()) && moved(stagePotential(), before, std::fabs(before)))
        adjusted = true;
    mLinearised = stagePotential();
    const int self = mNetwork ? mNetwork->indexOf(this) : -1;
    if (self >= 0 && !mNetwork->streams().empty()) {
        const Aquifer& networkAquifer = field.aquifer();
        const StreamNetwork::Flows flows = mNetwork->route(networkAquifer);
        const double target = flows.polygonFromLakes[static_cast<std::size_t>(self)];
        // Only a share of the gap is taken: from 10 toward 20 with relaxation 0.5 gives 15.
        const double fromLakes = mBalanceInflow + mNetwork->relaxation() * (target - mBalanceInflow);
        if (moved(fromLakes, mBalanceInflow, std::fabs(fromLakes) + std::fabs(mBalanceInflow)))
            adjusted = true;
        mBalanceInflow = fromLakes;
    }
    return adjusted ? StateChange::Adjusted : StateChange::None;
}

LakePolygon::Balance LakePolygon::balance(const Aquifer& networkAquifer) const
{
    Balance b;
    b.stage = stage();
    const double seep = seepage();
    (seep > 0.0 ? b.groundwaterOut : b.groundwaterIn) += std::fabs(seep);
    b.net = mRecharge * area();
    // The tables are read at the stage itself, not along the tangent, so the error also shows how
    // far the linearisation still is from the solution.
    b.streamOut = outflow(b.stage);
    const int self = mNetwork ? mNetwork->indexOf(this) : -1;
    if (self >= 0)
        b.streamIn = mNetwork->route(networkAquifer).polygonInflow[static_cast<std::size_t>(self)];
    b.error = b.groundwaterIn + b.streamIn + b.net - b.groundwaterOut - b.streamOut;
    const double in = b.groundwaterIn + b.streamIn + std::max(0.0, b.net);
    const double out = b.groundwaterOut + b.streamOut + std::max(0.0, -b.net);
    const double scale = std::max(in, out);
    // Measured against the larger side: 100 in and 98 out is an error of 2 percent.
    b.percent = scale > 0.0 ? 100.0 * b.error / scale : 0.0;
    return b;
}

} // namespace quarn::engine
