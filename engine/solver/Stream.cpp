/*
 * Gives the linear system the rows and influence columns of a stream or lake, and settles between
 * solves what is not linear. The influence functions and mStrengths share one order: the segments,
 * then for a lake its stage potential. conditions() builds its rows from the state the previous
 * updateState() left, such as dry or spilling. updateState() then compares the new solution, and
 * the flows the network routes from it, with that state; it reports Switched when a row changes
 * its form and Adjusted when only coefficients or targets move. Outside a conjunctive network no
 * segment is newly marked dry.
 */
#include "solver/Stream.h"

#include "solver/Aquifer.h"
#include "solver/PlaneGeometry.h"
#include "solver/StreamNetwork.h"

#include <cmath>
#include <limits>

namespace quarn::engine {

namespace {

// Flows agree once they move by less than this share between iterations:
// the extract prints them with seven digits.
constexpr double kFlowTolerance = 1e-7;

// Flows below this (volume per day) are rounding of the solve, not flow.
constexpr double kFlowFloor = 1e-6;

// The share is taken of the scale the caller passes, and the floor makes two flows near zero
// agree. At a scale of 1000 the limit is 1e-4 + 1e-6. updateLake() uses it for stage potentials
// too.
bool moved(double now, double before, double scale)
{
    return std::fabs(now - before) > kFlowTolerance * scale + kFlowFloor;
}

} // namespace

// One segment joins each pair of neighbouring vertices; a missing head becomes 0 and a missing
// label stays empty. The NaN in mLinearised says that no solve has set a stage yet.
Stream::Stream(const Routing& routing, const LineSink::Bed& bed, const std::vector<Complex>& vertices,
               const std::vector<double>& heads, const std::vector<std::string>& labels)
    : mRouting(routing), mBed(bed), mVertices(vertices), mLinearised(std::nan(""))
{
    for (std::size_t j = 0; j + 1 < vertices.size(); ++j)
        mSegments.emplace_back(LineSink::Kind::Head, vertices[j], vertices[j + 1], j < heads.size() ? heads[j] : 0.0,
                               bed, j < labels.size() ? labels[j] : std::string());
    mStates.assign(mSegments.size(), SegmentState{});
    // Sized only after the segments exist, because parameterCount() counts them. A lake of four
    // segments gets five entries, and stagePotential() reads the last.
    mStrengths.assign(static_cast<std::size_t>(parameterCount()), 0.0);
    // The lake's area: the polygon of its string, closed back to its start.
    mArea = std::fabs(signedArea(vertices));
}

void Stream::omegaInfluence(Complex point, Complex* out) const
{
    for (std::size_t j = 0; j < mSegments.size(); ++j)
        mSegments[j].omegaInfluence(point, out + j);
    // The stage potential acts only through the condition rows. Its entry is still written, so
    // that the column holds zero and not what the caller's array held before; out needs
    // parameterCount() places.
    if (mRouting.lake)
        out[mSegments.size()] = 0.0;
}

void Stream::dischargeInfluence(Complex point, Complex* out) const
{
    for (std::size_t j = 0; j < mSegments.size(); ++j)
        mSegments[j].dischargeInfluence(point, out + j);
    if (mRouting.lake)
        out[mSegments.size()] = 0.0;
}

void Stream::potentialInfluence(Complex point, double* out) const
{
    for (std::size_t j = 0; j < mSegments.size(); ++j)
        mSegments[j].potentialInfluence(point, out + j);
    if (mRouting.lake)
        out[mSegments.size()] = 0.0;
}

void Stream::fluxInfluence(Complex a, Complex b, double* out) const
{
    for (std::size_t j = 0; j < mSegments.size(); ++j)
        mSegments[j].fluxInfluence(a, b, out + j);
    if (mRouting.lake)
        out[mSegments.size()] = 0.0;
}

double Stream::segmentStage(const Aquifer& aquifer, int j) const
{
    return mRouting.lake ? aquifer.headAtPotential(stagePotential())
                         : mSegments[static_cast<std::size_t>(j)].value();
}

// This is the value the last rows were built with, so updateState() can measure against it how far
// the transmissivity has moved.
double Stream::segmentTransmissivity(const Aquifer& aquifer, int j) const
{
    const double t = mStates[static_cast<std::size_t>(j)].transmissivity;
    if (t > 0.0)
        return t;
    // Before the first solve: at the stage written for the segment.
    const double stage = mSegments[static_cast<std::size_t>(j)].value();
    return aquifer.secantTransmissivity(stage, stage);
}

// Each segment adds exactly one row and a lake adds one more for its stage, so the rows match
// parameterCount() in every case. A new branch has to keep that count.
void Stream::conditions(const Aquifer& aquifer, std::vector<Condition>& out) const
{
    const int n = segmentCount();
    for (int j = 0; j < n; ++j) {
        const auto& state = mStates[static_cast<std::size_t>(j)];
        const LineSink& s = mSegments[static_cast<std::size_t>(j)];
        // Dry comes before percolating because a segment can be both, and the water that reaches
        // it is then the tighter limit on its loss.
        if (!mRouting.lake && state.dry) {
            // Q_j = supply + sum_{k <= j} (sigma_k + overland) L_k = 0.
            Condition c;
            c.kind = Condition::Kind::Linear;
            double length = 0.0;
            for (int k = 0; k <= j; ++k) {
                const double l = mSegments[static_cast<std::size_t>(k)].length();
                c.terms.emplace_back(k, l);
                length += l;
            }
            // With a supply of 30, lengths 10 and 20 and overland flow 0.5, the row for segment 1
            // reads 10 sigma_0 + 20 sigma_1 = -(30 + 15) = -45.
            c.target = -(state.supply + mRouting.overland * length);
            out.push_back(c);
            continue;
        }
        if (!mRouting.lake && state.percolating) {
            // The aquifer head has no part in this row: width 4, depth 0.5 and resistance 10 fix
            // sigma at -0.2. updateState() sets the flag only where the bed has resistance, so the
            // division holds.
            out.push_back(Condition::linear(j, 1.0, -mBed.width * mBed.depth / mBed.resistance));
            continue;
        }
        // Phi(h) - Phi(hs) = T c sigma / w, hs the segment's stage or the lake's.
        Condition c;
        c.point = s.centre();
        // Without a resisting bed this term is left out, and the aquifer at the centre stands at
        // the stage itself.
        if (hasResistance())
            c.terms.emplace_back(j, -segmentTransmissivity(aquifer, j) * mBed.resistance / mBed.width);
        if (mRouting.lake) {
            c.target = 0.0;
            // Index n is one past the last segment, the place of the lake's stage potential. It is
            // unknown, so it stands on the left with a target of zero.
            c.terms.emplace_back(n, -1.0);
        } else {
            c.target = aquifer.potentialAtHead(s.value());
        }
        out.push_back(c);
    }
    if (!mRouting.lake)
        return;
    // A lake without a network counts as conjunctive: it closes its own balance, with no feeders.
    const bool conjunctive = !mNetwork || mNetwork->conjunctive();
    const int self = mNetwork ? mNetwork->indexOf(this) : -1;
    if (!conjunctive) {
        // Held at its first estimated level.
        out.push_back(Condition::linear(n, 1.0, aquifer.potentialAtHead(mSegments.front().value())));
        return;
    }
    if (mSpilling && self >= 0) {
        // At the sill the stage is known and the gain is what the solve finds, so this row
        // replaces the balance. route() passes the surplus on to the outlets.
        out.push_back(Condition::linear(n, 1.0, aquifer.potentialAtHead(mNetwork->sill(self))));
        return;
    }
    // sum sigma_j L_j + sum over feeders of sigma_k L_k = Q_out(hl) - the
    // feeders' end inflows and overland flow - the water of lakes upstream
    // - overland L + (E - P) A, with
    // Q_out(hl) ~ Q_out(h0) + Q_out'(h0) (Phi_l - Phi_0) / T0.
    const double phi0 = std::isnan(mLinearised) ? aquifer.potentialAtHead(mSegments.front().value()) : mLinearised;
    const double h0 = aquifer.headAtPotential(phi0);
    const double t0 = aquifer.secantTransmissivity(h0, h0);
    const double q0 = mRating.discharge(h0);
    // A change of potential is T times the change of head, so the slope by head is divided by T0.
    // A slope of 200 per unit of head at T0 = 50 becomes 4 per unit of potential.
    const double slope = mRating.slope(h0) / t0;
    double length = 0.0;
    Condition balance;
    balance.kind = Condition::Kind::Linear;
    for (int j = 0; j < n; ++j) {
        length += mSegments[static_cast<std::size_t>(j)].length();
        balance.terms.emplace_back(j, mSegments[static_cast<std::size_t>(j)].length());
    }
    if (slope != 0.0)
        balance.terms.emplace_back(n, -slope);
    double given = 0.0; // what the feeders bring besides their gains
    if (self >= 0) {
        // The feeders include streams that reach the lake through other streams, so each one's
        // gain enters here once. Their strengths belong to other elements and are named by pointer
        // and segment.
        for (const int f : mNetwork->feeders(self)) {
            const Stream& feeder = *mNetwork->streams()[static_cast<std::size_t>(f)];
            double feederLength = 0.0;
            for (int k = 0; k < feeder.segmentCount(); ++k) {
                const double l = feeder.segments()[static_cast<std::size_t>(k)].length();
                balance.others.push_back(Condition::OtherTerm{&feeder, k, l});
                feederLength += l;
            }
            given += feeder.routing().inflow + feeder.routing().overland * feederLength;
        }
    }
    // For a lake, inflow is evaporation less precipitation, so it adds to what the gains must
    // cover: 0.002 over an area of 50000 asks for 100 more.
    balance.target =
        q0 - slope * phi0 - given - mBalanceInflow - mRouting.overland * length + mRouting.inflow * mArea;
    out.push_back(balance);
}

Element::StateChange Stream::updateState(const FieldView& field)
{
    if (mRouting.lake)
        return updateLake(field);
    const Aquifer& aquifer = field.aquifer();
    const int self = mNetwork ? mNetwork->indexOf(this) : -1;
    StreamNetwork::Flows flows;
    // Routed once before the loop, so that all segments are judged by the flows of the same
    // solution.
    if (self >= 0)
        flows = mNetwork->route(aquifer);
    bool adjusted = false;
    bool switched = false;
    double ownUpstream = 0.0; // what the stream's own segments above j gained
    for (int j = 0; j < segmentCount(); ++j) {
        auto& state = mStates[static_cast<std::size_t>(j)];
        const LineSink& s = mSegments[static_cast<std::size_t>(j)];
        const double head = aquifer.headAtPotential(field.potential(s.centre()));
        const double stage = s.value();
        // free is the strength the segment would take if the water reaching it set no limit. A wet
        // segment without a resisting bed already has it from the solve.
        double free = mStrengths[static_cast<std::size_t>(j)];
        if (hasResistance()) {
            const double t = aquifer.secantTransmissivity(head, stage);
            // Compared before the new value is stored, since segmentTransmissivity() reads the
            // stored one.
            if (std::fabs(t - segmentTransmissivity(aquifer, j)) > 1e-9 * std::fabs(t))
                adjusted = true;
            state.transmissivity = t;
            free = mBed.width * (head - stage) / mBed.resistance;
            if (mBed.depth > 0.0) {
                const double bottom = stage - mBed.depth;
                // A segment starts to percolate below the bed's bottom but stops only once the
                // head is more than 1e-12 above it, so rounding at the bottom does not flip it
                // back and forth.
                const bool percolating = state.percolating ? head <= bottom + 1e-12 : head < bottom;
                if (percolating != state.percolating) {
                    state.percolating = percolating;
                    // A dry segment's row holds its flow and not its bed, so this change leaves
                    // the row as it was.
                    if (!state.dry)
                        switched = true;
                }
                if (percolating)
                    free = -mBed.width * mBed.depth / mBed.resistance;
            }
        } else if (state.dry) {
            // Without a bed the segment holds the aquifer at its stage; it
            // takes water again once the aquifer stands above the stream.
            free = head > stage ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
        }
        if (self < 0 || !mNetwork->conjunctive())
            continue;
        const double length = s.length();
        const double in = flows.in[static_cast<std::size_t>(self)][static_cast<std::size_t>(j)];
        // What reaches the segment less what the stream's own segments gave is the water from
        // outside. With in = 120, ownUpstream = -30, an old supply of 100 and a relaxation of 0.5,
        // it goes from 100 to 125.
        const double supply = state.supply + mNetwork->relaxation() * (in - ownUpstream - state.supply);
        // Added only after supply is taken, because ownUpstream must stop short of segment j
        // there.
        ownUpstream += (mStrengths[static_cast<std::size_t>(j)] + mRouting.overland) * length;
        // The lowest strength the water allows: 50 arriving plus overland flow 1 over a length of
        // 100 gives -1.5. When less than nothing arrives the cap is zero, and the segment may lose
        // nothing.
        const double cap = -std::max(0.0, in + mRouting.overland * length) / length;
        const double sigma = mStrengths[static_cast<std::size_t>(j)];
        if (!state.dry && free < cap) {
            // It would lose more than reaches it: it runs dry within the
            // segment and passes nothing on.
            state.dry = true;
            switched = true;
        } else if (state.dry && free > sigma + 1e-12 * (std::fabs(sigma) + std::fabs(free))) {
            // Held dry it loses more than it would on its own: wet again.
            state.dry = false;
            switched = true;
        } else if (state.dry && moved(supply, state.supply, std::fabs(supply) + std::fabs(in))) {
            // Only a dry row has the supply in its target, so a moved supply asks for another
            // solve only there. It is stored for wet segments too, ready for when they run dry.
            adjusted = true;
        }
        state.supply = supply;
    }
    return switched ? StateChange::Switched : adjusted ? StateChange::Adjusted : StateChange::None;
}

// Renews the transmissivities, the stage for the linearisation, the inflow from lakes upstream and
// the spilling flag, in that order. A change of spilling returns at once, as Switched outranks
// Adjusted.
Element::StateChange Stream::updateLake(const FieldView& field)
{
    const Aquifer& aquifer = field.aquifer();
    bool adjusted = false;
    const double stage = aquifer.headAtPotential(stagePotential());
    if (hasResistance()) {
        for (int j = 0; j < segmentCount(); ++j) {
            const LineSink& s = mSegments[static_cast<std::size_t>(j)];
            const double head = aquifer.headAtPotential(field.potential(s.centre()));
            const double t = aquifer.secantTransmissivity(head, stage);
            auto& state = mStates[static_cast<std::size_t>(j)];
            if (std::fabs(t - segmentTransmissivity(aquifer, j)) > 1e-9 * std::fabs(t))
                adjusted = true;
            state.transmissivity = t;
        }
    }
    // A new stage moves the rating's linearisation, new stream inflows the
    // balance itself.
    const double before = std::isnan(mLinearised) ? aquifer.potentialAtHead(mSegments.front().value()) : mLinearised;
    // Only a rating table makes the outflow depend on the stage, so without one a moved stage does
    // not call for another solve.
    if (!mRating.empty()) {
        if (moved(stagePotential(), before, std::fabs(before)))
            adjusted = true;
    }
    mLinearised = stagePotential();
    const int self = mNetwork ? mNetwork->indexOf(this) : -1;
    if (self < 0 || !mNetwork->conjunctive())
        return adjusted ? StateChange::Adjusted : StateChange::None;
    const StreamNetwork::Flows flows = mNetwork->route(aquifer);
    // Only water from lakes is relaxed here, since the gains of the feeders are terms of the
    // balance row. From 200 towards a routed 300 at a relaxation of 0.5 it becomes 250.
    const double fromLakes = mBalanceInflow + mNetwork->relaxation() * (flows.fromLakes[static_cast<std::size_t>(self)] - mBalanceInflow);
    if (moved(fromLakes, mBalanceInflow, std::fabs(fromLakes) + std::fabs(mBalanceInflow)))
        adjusted = true;
    mBalanceInflow = fromLakes;
    // Without a rating table the lake spills over its sill.
    const double sill = mNetwork->sill(self);
    // A lake with no outlet stream has a NaN sill and never starts to spill here.
    if (mRating.empty() && !std::isnan(sill)) {
        if (!mSpilling && stage > sill + 1e-9 * std::max(1.0, std::fabs(sill))) {
            mSpilling = true;
            return StateChange::Switched;
        }
        if (mSpilling) {
            // Spilling it must gain water; else it falls below its sill.
            double length = 0.0;
            double gained = 0.0;
            for (int j = 0; j < segmentCount(); ++j) {
                length += mSegments[static_cast<std::size_t>(j)].length();
                gained += segmentStrength(j) * mSegments[static_cast<std::size_t>(j)].length();
            }
            // With a gain of -20, a stream inflow of 50, no overland flow and 40 lost to
            // evaporation the surplus is -10, so the lake goes back to its balance row.
            const double surplus = gained + flows.lakeInflow[static_cast<std::size_t>(self)]
                                   + mRouting.overland * length - mRouting.inflow * mArea;
            if (surplus < 0.0) {
                mSpilling = false;
                return StateChange::Switched;
            }
        }
    }
    return adjusted ? StateChange::Adjusted : StateChange::None;
}

} // namespace quarn::engine
