#pragma once
// A routed stream: a string of head-specified line-sink segments, upstream
// end first, that carries the water it gains from the aquifer (and from
// overland flow and its tributaries) down to its end.  Segment j holds the
// stream at stage hs_j over a bed of resistance c and width w:
//   sigma_j = w (h_j - hs_j) / c        (> 0: the aquifer feeds the stream),
// capped at the percolation rate -w depth / c where the aquifer head falls
// below the bed's bottom, as for other line sinks.  The stream's flow after
// segment j is
//   Q_j = Q_in + sum_{k <= j} (sigma_k + overland) L_k  (+ tributaries),
// and it cannot fall below zero: a segment that would lose more than the
// water reaching it goes dry and loses only that, Q_j = 0, and the segments
// below it get no water from upstream.  Which segments are dry is a
// nonlinear condition settled by the iterations; within a stream Q_j = 0 is
// a row of the system in the stream's own strengths, and what reaches it
// from other streams (StreamNetwork routes it) follows the iterations.
//
// A lake is a closed string of such segments at one unknown stage hl, whose
// potential Phi_l is a parameter without influence (as for a gallery):
//   at each segment centre   Phi(centre) - T c sigma_j / w - Phi_l = 0
// and its water balance closes
//   sum sigma_j L_j + Q_streams + overland L + (P - E) A - Q_out(hl) = 0,
// Q_out the outflow of its rating table, linearised about the last stage and
// settled by the iterations.  Q_streams counts what the streams flowing into
// it gain along their way as terms in their own strengths, so a lake fed by
// a stream settles in the same solve; only water from lakes further up
// follows the iterations.  A lake without a rating table spills into the
// streams that leave it once its stage reaches their lowest first stage
// (its sill): it then stays at the sill and passes on what it gains.
//
// Without the surface-water (conjunctive) solution a routed string is a
// head-specified line sink like any other, whose routed flow is reported,
// and a lake stays at its first estimated level (StreamNetwork).

#include "solver/LineSink.h"
#include "solver/RatingTable.h"

#include <memory>
#include <optional>

namespace quarn::engine {

class StreamNetwork;

class Stream : public Element {
public:
    struct Routing {
        double inflow = 0.0;      // end inflow (L^3/day); for a lake: evaporation - precipitation (L/day)
        bool end = false;         // the stream leaves the network at its end
        bool inlet = false;
        bool outlet = false;
        bool lake = false;
        std::string outletTable;  // "__NONE__" or empty: none
        std::string lakeTable;
        double lakeBottom = 0.0;
        double secondLevel = 0.0; // the second estimate of a lake's stage
        double overland = 0.0;    // overland flow per unit length (L^2/day)
    };

    struct SegmentState {
        double transmissivity = 0.0; // 0: not yet set from a solution
        bool dry = false;            // loses only the water that reaches it
        bool percolating = false;
        // Water a dry segment gets from outside the stream's own segments
        // above it (end inflow, a lake's spill, tributaries): the segments
        // down to it then pass nothing on, sum_{k <= j} (sigma_k + overland) L_k = -supply.
        double supply = 0.0;
    };

    Stream(const Routing& routing, const LineSink::Bed& bed, const std::vector<Complex>& vertices,
           const std::vector<double>& heads, const std::vector<std::string>& labels);

    int parameterCount() const override { return segmentCount() + (mRouting.lake ? 1 : 0); }
    bool unknown() const override { return true; }
    std::string kindName() const override { return mRouting.lake ? "lake" : "stream"; }
    std::string label() const override { return mSegments.empty() ? std::string() : mSegments.front().label(); }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;
    void fluxInfluence(Complex a, Complex b, double* out) const override;
    void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const override;
    StateChange updateState(const FieldView& field) override;

    const Routing& routing() const { return mRouting; }
    const LineSink::Bed& bed() const { return mBed; }
    bool isLake() const { return mRouting.lake; }
    int segmentCount() const { return static_cast<int>(mSegments.size()); }
    const std::vector<LineSink>& segments() const { return mSegments; }
    const std::vector<Complex>& vertices() const { return mVertices; }
    double segmentStrength(int j) const { return mStrengths[static_cast<std::size_t>(j)]; }
    // The stage a segment is held at: its own, or the lake's.
    double segmentStage(const Aquifer& aquifer, int j) const;
    bool hasResistance() const { return mBed.resistance > 0.0 && mBed.width > 0.0; }

    // Lakes: the stage's potential (a parameter), its stage, area and rating.
    double stagePotential() const { return mRouting.lake ? mStrengths.back() : 0.0; }
    double lakeArea() const { return mArea; }
    const RatingTable& rating() const { return mRating; }
    void setRating(RatingTable table) { mRating = std::move(table); }
    // The stage the balance was linearised about (a potential; NaN before
    // the first solve: the first estimate of the stage is used).
    double linearisedPotential() const { return mLinearised; }
    void setLinearisedPotential(double potential) { mLinearised = potential; }
    // The inflow from lakes upstream that the last balance used.
    double balanceInflow() const { return mBalanceInflow; }
    void setBalanceInflow(double inflow) { mBalanceInflow = inflow; }
    // A lake without a rating table at its sill, passing on what it gains.
    bool spilling() const { return mSpilling; }
    void setSpilling(bool on) { mSpilling = on; }

    const std::vector<SegmentState>& states() const { return mStates; }
    void setStates(std::vector<SegmentState> states) { mStates = std::move(states); }

    void setNetwork(std::shared_ptr<StreamNetwork> network) { mNetwork = std::move(network); }
    const StreamNetwork* network() const { return mNetwork.get(); }
    StreamNetwork* network() { return mNetwork.get(); }

private:
    double segmentTransmissivity(const Aquifer& aquifer, int j) const;
    StateChange updateLake(const FieldView& field);

    Routing mRouting;
    LineSink::Bed mBed;
    std::vector<Complex> mVertices;
    std::vector<LineSink> mSegments;
    std::vector<SegmentState> mStates;
    RatingTable mRating;
    double mArea = 0.0;
    double mLinearised;
    double mBalanceInflow = 0.0;
    bool mSpilling = false;
    std::shared_ptr<StreamNetwork> mNetwork;
};

} // namespace quarn::engine
