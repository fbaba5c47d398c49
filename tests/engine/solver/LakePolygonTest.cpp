// Lake polygons: the stage from the lake's water balance, against hand
// calculations, and the streams that flow into and out of it.
#include "solver/LakePolygon.h"
#include "solver/Model.h"
#include "solver/RatingTable.h"
#include "solver/ReferencePoint.h"
#include "solver/Solver.h"
#include "solver/Stream.h"
#include "solver/StreamNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace quarn::engine;

namespace {

constexpr double kPi = std::numbers::pi;

// A confined aquifer: base 0, 20 m thick, k 10 (T 200); the reference head
// 30 m at 10 km from the lake's centre, the origin.
const Aquifer kAquifer{0.0, 20.0, 10.0, 0.25};
const Complex kReference(10000.0, 0.0);
constexpr double kReferenceHead = 30.0;

std::vector<Complex> circle(double radius, int sides, Complex centre = 0.0)
{
    std::vector<Complex> ring;
    for (int k = 0; k < sides; ++k)
        ring.push_back(centre + std::polar(radius, 2.0 * kPi * k / sides));
    return ring;
}

struct LakeModel {
    std::unique_ptr<Model> model = std::make_unique<Model>();
    LakePolygon* lake = nullptr;
    std::vector<LakePolygon*> lakes;
    std::vector<Stream*> streams;
    std::shared_ptr<StreamNetwork> network;

    LakeModel(double recharge, double lambda, RatingTable table = {})
    {
        model->aquiferData() = kAquifer;
        model->addElement(std::make_unique<ReferencePoint>(kReference, kReferenceHead));
        auto made = std::make_unique<LakePolygon>(circle(100.0, 128), "LK_000001_0000", kAquifer, recharge, lambda,
                                                  kReferenceHead);
        made->setRating(std::move(table));
        lake = made.get();
        lakes.push_back(lake);
        model->addElement(std::move(made));
    }

    LakePolygon* addLake(Complex centre, double recharge, double lambda, RatingTable table = {})
    {
        const std::string label = "LK_00000" + std::to_string(lakes.size() + 1) + "_0000";
        auto made = std::make_unique<LakePolygon>(circle(100.0, 64, centre), label, kAquifer, recharge, lambda,
                                                  kReferenceHead);
        made->setRating(std::move(table));
        lakes.push_back(made.get());
        model->addElement(std::move(made));
        return lakes.back();
    }

    Stream* addStream(Complex from, Complex to, int segments, double stage, Stream::Routing routing,
                      LineSink::Bed bed, RatingTable table = {})
    {
        std::vector<Complex> vertices;
        std::vector<double> heads;
        std::vector<std::string> labels;
        for (int k = 0; k <= segments; ++k)
            vertices.push_back(from + (to - from) * (static_cast<double>(k) / segments));
        for (int k = 0; k < segments; ++k) {
            heads.push_back(stage);
            labels.push_back("LS_" + std::to_string(streams.size() + 1) + "_" + std::to_string(k + 1));
        }
        auto stream = std::make_unique<Stream>(routing, bed, vertices, heads, labels);
        stream->setRating(std::move(table));
        streams.push_back(stream.get());
        model->addElement(std::move(stream));
        return streams.back();
    }

    SolveReport solve(SolveMethod method = SolveMethod::Automatic, bool conjunctive = true)
    {
        network = std::make_shared<StreamNetwork>(streams, lakes);
        for (Stream* s : streams)
            s->setNetwork(network);
        for (LakePolygon* l : lakes)
            l->setNetwork(network);
        SolveOptions options;
        options.iterations = 40;
        options.method = method;
        options.conjunctive = conjunctive;
        return Solver::solve(*model, options);
    }
};

// A rating table rising `slope` per metre of stage from its sill.
RatingTable linearTable(double sill, double slope)
{
    return RatingTable({{sill, 0.0}, {sill + 10.0, 10.0 * slope}});
}

} // namespace

// Outside the lake its net seepage acts as a well of discharge -N A, inside
// as uniform recharge, so at the centre (a circle of the polygon's area,
// radius a):  Phi(0) - Phi_ref = gamma G,  G = a^2 (ln(a / r_ref) / 2 - 1/4),
// gamma = -N.  With the stage hl = h(0) + lambda^2 N / T and the balance
//   R A - s (hl - hs) + gamma A = 0
// the stage solves a linear equation by hand.  Closed lakes (no table) take
// s = 0: their seepage is R A whatever the stage.  Tolerances: 1e-3 m on
// stages (the polygon against its circle), 1e-6 of the flows on the balance,
// which the solve closes to rounding.
TEST(LakePolygon, StageFromTheWaterBalanceByHand)
{
    struct Case {
        const char* name;
        double recharge; // R - E
        double lambda;
        double slope; // of the table, 0: none
    };
    const double sill = 30.5;
    for (const Case& c : {Case{"closed, no recharge", 0.0, 0.0, 0.0}, Case{"closed, recharge", 0.01, 0.0, 0.0},
                          Case{"closed, evaporation, bed", -0.002, 40.0, 0.0},
                          Case{"outlet table", 0.01, 0.0, 100.0}, Case{"outlet table, bed", 0.01, 40.0, 100.0}}) {
        LakeModel m(c.recharge, c.lambda, c.slope > 0.0 ? linearTable(sill, c.slope) : RatingTable{});
        const SolveReport report = m.solve();
        ASSERT_TRUE(report.converged) << c.name;
        const double area = m.lake->area();
        const double a = std::sqrt(area / kPi);
        const double g = a * a * (0.5 * std::log(a / std::abs(kReference)) - 0.25);
        const double t = kAquifer.conductivity * kAquifer.thickness;
        // T (h0 - href) = gamma G, hl = h0 - lambda^2 gamma / T, gamma A = s (hl - hs) - R A.
        // Eliminate: hl = href + gamma (G - lambda^2) / T.
        const double k = (g - c.lambda * c.lambda) / t;
        const double stage = (kReferenceHead + k * (-c.slope * sill - c.recharge * area) / area)
                             / (1.0 - k * c.slope / area);
        const double gamma = (c.slope * (stage - sill) - c.recharge * area) / area;
        EXPECT_NEAR(m.lake->stage(), stage, 1e-3) << c.name;
        EXPECT_NEAR(m.lake->extraction(), gamma, 1e-6 * (std::fabs(gamma) + c.recharge + 1e-3)) << c.name;
        const LakePolygon::Balance b = m.lake->balance(m.model->aquifer());
        EXPECT_NEAR(b.streamOut, c.slope * std::max(0.0, m.lake->stage() - sill), 1e-9) << c.name;
        const double scale = std::fabs(c.recharge) * area + b.streamOut + 1.0;
        EXPECT_NEAR(b.error, 0.0, 1e-6 * scale) << c.name;
        // The aquifer's head at the lake's centre stands below the stage by
        // the bed's resistance to the seepage.
        EXPECT_NEAR(m.lake->stage() - m.model->head(m.lake->controlPoint()),
                    -c.lambda * c.lambda * m.lake->extraction() / t, 1e-6)
            << c.name;
        // The outflow's linearisation is a Newton step: a table converges
        // in a few solves, a closed lake in one.
        EXPECT_LE(report.iterations.size(), c.slope > 0.0 ? 4u : 1u) << c.name;
    }
}

// A stream flagged inlet that ends in the lake delivers its routed flow (end
// inflow plus what its bed gains) to the lake's balance; a stream flagged
// outlet that starts in it carries its own table's discharge at the lake's
// stage.  The balance closes, and the stage settles in a handful of solves.
TEST(LakePolygon, InletAndOutletStreams)
{
    // Dense and iterative solves agree; without the conjunctive solution
    // (no reach of the inlet loses more than reaches it) the lake balances
    // the same way.
    struct Variant {
        const char* name;
        SolveMethod method;
        bool conjunctive;
    };
    double denseStage = 0.0;
    for (const Variant& v : {Variant{"dense", SolveMethod::Dense, true},
                             Variant{"iterative", SolveMethod::Iterative, true},
                             Variant{"not conjunctive", SolveMethod::Dense, false}}) {
        SCOPED_TRACE(v.name);
        const SolveMethod method = v.method;
        LakeModel m(0.001, 0.0);
        const LineSink::Bed bed{5.0, 2.0, 0.5, 1};
        Stream::Routing in;
        in.inflow = 2000.0;
        in.inlet = true;
        Stream* inlet = m.addStream({-1500.0, 0.0}, {-50.0, 0.0}, 6, 31.0, in, bed);
        Stream::Routing out;
        out.outlet = true;
        out.end = true;
        m.addStream({50.0, 0.0}, {1500.0, 0.0}, 6, 29.0, out, bed, linearTable(30.0, 500.0));
        const SolveReport report = m.solve(method, v.conjunctive);
        ASSERT_TRUE(report.converged);
        EXPECT_LE(report.iterations.size(), 6u);
        ASSERT_EQ(m.network->polygonTarget(0), 0);
        ASSERT_EQ(m.network->polygonSource(1), 0);
        EXPECT_EQ(m.network->polygonFeeders(0), std::vector<int>{0});

        const StreamNetwork::Flows flows = m.network->route(m.model->aquifer());
        double delivered = in.inflow;
        for (int j = 0; j < inlet->segmentCount(); ++j)
            delivered += inlet->segmentStrength(j) * inlet->segments()[static_cast<std::size_t>(j)].length();
        EXPECT_NEAR(flows.polygonInflow[0], delivered, 1e-9 * delivered);
        const double stage = m.lake->stage();
        const double released = 500.0 * (stage - 30.0);
        ASSERT_GT(released, 0.0);
        EXPECT_NEAR(flows.in[1][0], released, 1e-9 * released);
        const LakePolygon::Balance b = m.lake->balance(m.model->aquifer());
        EXPECT_NEAR(b.streamIn, delivered, 1e-9 * delivered);
        EXPECT_NEAR(b.streamOut, released, 1e-9 * released);
        // R A + Q_in - Q_out = seepage to the aquifer.
        EXPECT_NEAR(0.001 * m.lake->area() + delivered - released, m.lake->seepage(), 1e-6 * delivered);
        EXPECT_LT(std::fabs(b.percent), 1e-6);
        EXPECT_LT(report.iterations.back().lakeBalance, 1e-6);
        if (denseStage == 0.0)
            denseStage = stage;
        else
            EXPECT_NEAR(stage, denseStage, 1e-6);
    }
}


// Two lakes in a chain: the first one's outlet is the second one's inlet,
// and the second lake's own table lets water leave the model.  The second
// counts what the first releases (a term in the first one's stage,
// linearised as that lake's own outflow) and what the stream between them
// gains; both balances close within a few solves (7 while the release
// followed the iterations).
TEST(LakePolygon, ChainOfLakes)
{
    LakeModel m(0.001, 20.0);
    LakePolygon* lower = m.addLake({2000.0, 2000.0}, 0.0, 0.0, linearTable(29.0, 200.0));
    const LineSink::Bed bed{5.0, 2.0, 0.5, 1};
    Stream::Routing in;
    in.inflow = 3000.0;
    in.inlet = true;
    m.addStream({-1500.0, 0.0}, {-50.0, 0.0}, 6, 31.0, in, bed);
    Stream::Routing between;
    between.outlet = true;
    between.inlet = true;
    Stream* link = m.addStream({50.0, 0.0}, {1950.0, 2000.0}, 6, 30.0, between, bed, linearTable(30.0, 500.0));
    const SolveReport report = m.solve();
    ASSERT_TRUE(report.converged);
    EXPECT_LE(report.iterations.size(), 4u);
    EXPECT_EQ(m.network->polygonFeeders(1), std::vector<int>{1});
    const double released = 500.0 * (m.lake->stage() - 30.0);
    ASSERT_GT(released, 0.0);
    double delivered = released;
    for (int j = 0; j < link->segmentCount(); ++j)
        delivered += link->segmentStrength(j) * link->segments()[static_cast<std::size_t>(j)].length();
    for (const LakePolygon* l : m.lakes) {
        const LakePolygon::Balance b = l->balance(m.model->aquifer());
        EXPECT_LT(std::fabs(b.percent), 1e-5) << l->label();
    }
    const LakePolygon::Balance b = lower->balance(m.model->aquifer());
    EXPECT_NEAR(b.streamIn, delivered, 1e-6 * delivered);
    EXPECT_NEAR(b.streamOut, 200.0 * (lower->stage() - 29.0), 1e-9 * b.streamOut);
    EXPECT_NEAR(delivered - b.streamOut, lower->seepage(), 1e-5 * delivered);
}
