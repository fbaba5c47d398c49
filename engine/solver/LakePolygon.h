#pragma once
// A lake polygon: a zone of high interior conductivity (the zone itself is
// an inhomogeneity like any other) holding a lake whose water stands at one
// stage hl and reaches the aquifer through its bed.  The lake gives the
// aquifer N per unit area, spread evenly over the polygon as an area sink of
// unknown rate gamma = -N (so the lake is an AreaSink whose rate is solved):
//   N = (Phi_l - Phi(c)) / lambda^2,
// Phi_l the potential of the stage and Phi(c) the aquifer's potential at a
// point c inside the lake, both with the zone's conductivity; lambda (a
// length) is the leakage factor of the bed, lambda^2 = T c_bed, so that
// N = (hl - h) / c_bed for a confined zone; lambda 0 puts the lake in
// direct contact with the aquifer (hl = h(c)).  The high conductivity keeps
// the aquifer's head nearly level inside, so one point stands for all of it.
//
// The stage follows the lake's water balance:
//   (R - E) A + Q_inlets - Q_out(hl) - N A = 0,
// R the added recharge and E the evapotranspiration per unit area, Q_inlets
// what the routed streams flagged inlet that end in the lake bring (their
// gains counted as terms in their own strengths, so a lake fed by a stream
// settles in the same solve; what another lake polygon releases into them is
// a term in that lake's stage, linearised as its own outflow; only water
// from line-sink lakes further up follows the iterations), and Q_out the
// outflow at the stage: each outlet stream (flagged outlet, starting in the
// lake) with a stage table of its own carries that table's discharge; the
// lake's own stage table gives the
// outflow of the outlet streams without a table, shared evenly, or, when
// it has none, water that leaves the model.  Q_out is linearised about the
// last stage (a Newton step on the balance each iteration).  Without any
// table the lake is closed: its seepage balances its recharge and inflow.

#include "solver/Aquifer.h"
#include "solver/AreaSink.h"
#include "solver/RatingTable.h"

#include <memory>
#include <string>
#include <vector>

namespace quarn::engine {

class StreamNetwork;

class LakePolygon : public AreaSink {
public:
    // `aquifer` is the zone's; `recharge` is R - E per unit area.
    LakePolygon(std::vector<Complex> polygon, std::string label, const Aquifer& aquifer, double recharge,
                double lambda, double startHead);

    int parameterCount() const override { return 2; }
    bool unknown() const override { return true; }
    std::string kindName() const override { return "lake polygon"; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;
    void fluxInfluence(Complex a, Complex b, double* out) const override;
    void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const override;
    StateChange updateState(const FieldView& field) override;

    const Aquifer& zoneAquifer() const { return mAquifer; }
    Complex controlPoint() const { return mControl; }
    double lambda() const { return mLambda; }
    double recharge() const { return mRecharge; }
    double stagePotential() const { return mStrengths[1]; }
    double stage() const { return mAquifer.headAtPotential(mStrengths[1]); }
    // What the lake gives the aquifer (negative: takes from it).
    double seepage() const { return -discharge(); }

    const RatingTable& rating() const { return mRating; }
    void setRating(RatingTable table) { mRating = std::move(table); }
    // The tables of its outlet streams that have their own (the network
    // sets them), and how many outlets have none.
    void setOutlets(std::vector<const RatingTable*> tables, int withoutTable);
    // The outflow at a stage, all outlets and the lake's own table, and
    // what one outlet without a table of its own carries.
    double outflow(double stage) const;
    double outflowSlope(double stage) const;
    double sharedOutflow(double stage) const;
    double sharedSlope(double stage) const;

    void setNetwork(std::shared_ptr<StreamNetwork> network) { mNetwork = std::move(network); }
    const StreamNetwork* network() const { return mNetwork.get(); }

    // The state between iterations, kept in a solution file.
    double linearisedPotential() const { return mLinearised; }
    void setLinearisedPotential(double potential) { mLinearised = potential; }
    double balanceInflow() const { return mBalanceInflow; }
    void setBalanceInflow(double inflow) { mBalanceInflow = inflow; }

    struct Balance {
        double stage = 0.0;
        double groundwaterIn = 0.0;  // seepage from the aquifer into the lake
        double groundwaterOut = 0.0; // seepage from the lake into the aquifer
        double streamIn = 0.0;
        double streamOut = 0.0;
        double net = 0.0; // recharge less evapotranspiration over the area
        double error = 0.0;
        double percent = 0.0;
    };
    // The balance of the current strengths; streams through the network.
    Balance balance(const Aquifer& networkAquifer) const;

private:
    Aquifer mAquifer;
    double mRecharge = 0.0;
    double mLambda = 0.0;
    Complex mControl;
    RatingTable mRating;
    std::vector<const RatingTable*> mOutletTables;
    int mTablelessOutlets = 0;
    double mLinearised = 0.0;    // the stage potential the outflow was linearised about
    double mBalanceInflow = 0.0; // water from lakes upstream, as the last balance used it
    std::shared_ptr<StreamNetwork> mNetwork;
};

} // namespace quarn::engine
