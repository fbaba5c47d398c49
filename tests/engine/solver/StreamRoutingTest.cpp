// Routed streams and lakes against flow balances and closed forms.
#include "solver/ExtractWriter.h"
#include "solver/Model.h"
#include "solver/RatingTable.h"
#include "solver/ReferencePoint.h"
#include "solver/Solver.h"
#include "solver/Stream.h"
#include "solver/StreamNetwork.h"
#include "solver/UniformFlow.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace quarn::engine;

namespace {

constexpr double kPi = std::numbers::pi;

struct StreamModel {
    std::unique_ptr<Model> model = std::make_unique<Model>();
    std::vector<Stream*> streams;
    std::shared_ptr<StreamNetwork> network;

    explicit StreamModel(Aquifer aquifer) { model->aquiferData() = aquifer; }

    // A straight stream of `segments` equal segments, labels LS_<pid>_<k>.
    Stream* addStream(int pid, Complex from, Complex to, int segments, double stageFrom, double stageTo,
                      Stream::Routing routing, LineSink::Bed bed)
    {
        std::vector<Complex> vertices;
        std::vector<double> heads;
        std::vector<std::string> labels;
        for (int k = 0; k <= segments; ++k)
            vertices.push_back(from + (to - from) * (static_cast<double>(k) / segments));
        for (int k = 0; k < segments; ++k) {
            heads.push_back(stageFrom + (stageTo - stageFrom) * (k + 0.5) / segments);
            labels.push_back("LS_" + std::to_string(pid) + "_" + std::to_string(k + 1));
        }
        return add(routing, bed, vertices, heads, labels);
    }

    // A lake: a regular polygon of `sides` about `centre`, closed.
    Stream* addLake(int pid, Complex centre, double radius, int sides, double estimate, Stream::Routing routing,
                    LineSink::Bed bed)
    {
        routing.lake = true;
        routing.end = true;
        std::vector<Complex> vertices;
        std::vector<double> heads;
        std::vector<std::string> labels;
        for (int k = 0; k <= sides; ++k)
            vertices.push_back(centre + std::polar(radius, 2.0 * kPi * (k % sides) / sides));
        for (int k = 0; k < sides; ++k) {
            heads.push_back(estimate);
            labels.push_back("LS_" + std::to_string(pid) + "_" + std::to_string(k + 1));
        }
        return add(routing, bed, vertices, heads, labels);
    }

    Stream* add(const Stream::Routing& routing, const LineSink::Bed& bed, const std::vector<Complex>& vertices,
                const std::vector<double>& heads, const std::vector<std::string>& labels)
    {
        auto stream = std::make_unique<Stream>(routing, bed, vertices, heads, labels);
        streams.push_back(stream.get());
        model->addElement(std::move(stream));
        return streams.back();
    }

    SolveReport solve(int iterations = 40, bool conjunctive = true)
    {
        network = std::make_shared<StreamNetwork>(streams);
        for (Stream* s : streams)
            s->setNetwork(network);
        SolveOptions options;
        options.iterations = iterations;
        options.conjunctive = conjunctive;
        return Solver::solve(*model, options);
    }

    StreamNetwork::Flows flows() const { return network->route(model->aquifer()); }
};

Stream::Routing inflowOf(double inflow, bool end = true)
{
    Stream::Routing r;
    r.inflow = inflow;
    r.end = end;
    return r;
}

} // namespace

// A stream perched far above a deep water table loses w depth / c per unit
// length wherever it carries water.  With an inflow of 3.5 segments' worth
// it percolates along three segments, runs dry inside the fourth (which
// loses only the half segment's worth that reaches it) and passes nothing
// on.  Exact: the losses are fixed, only the routing decides them
// (tolerance 1e-9 of the flow).
TEST(StreamRouting, LosingStreamGoesDryWhereItsFlowRunsOut)
{
    StreamModel m(Aquifer{0.0, 20.0, 50.0, 0.25});
    m.model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, 50000.0), 5.0));
    const LineSink::Bed bed{10.0, 5.0, 1.0, 1};
    const double loss = bed.width * bed.depth / bed.resistance; // per unit length
    const double length = 100.0;
    const double inflow = 3.5 * loss * length;
    Stream* s = m.addStream(7, {0.0, 0.0}, {1000.0, 0.0}, 10, 60.0, 50.0, inflowOf(inflow), bed);
    const SolveReport report = m.solve();
    EXPECT_TRUE(report.converged);
    const StreamNetwork::Flows f = m.flows();
    const std::vector<double> strengths = {-loss, -loss, -loss, -0.5 * loss, 0, 0, 0, 0, 0, 0};
    for (int j = 0; j < 10; ++j) {
        EXPECT_NEAR(s->segmentStrength(j), strengths[static_cast<std::size_t>(j)], 1e-9) << j;
        const double out = std::max(0.0, inflow - (j + 1) * loss * length);
        EXPECT_NEAR(f.out[0][static_cast<std::size_t>(j)], out, 1e-9 * inflow) << j;
        EXPECT_EQ(s->states()[static_cast<std::size_t>(j)].dry, j >= 3) << j;
    }
    // A gage beside the second segment reports the flow leaving it.
    EXPECT_NEAR(ExtractWriter::gageFlow(*m.model, 150.0, 20.0), inflow - 2 * loss * length, 1e-9 * inflow);
    EXPECT_NEAR(ExtractWriter::gageFlow(*m.model, 950.0, -20.0), 0.0, 1e-9 * inflow);
    // The iteration report counts the dry segments.
    EXPECT_EQ(report.iterations.back().dryReaches, 7);
}

// More inflow carries the stream further; with enough, nothing goes dry
// and the water that leaves is the inflow less the whole loss.
TEST(StreamRouting, DryPointMovesWithTheInflow)
{
    const LineSink::Bed bed{10.0, 5.0, 1.0, 1};
    const double loss = 0.5;
    for (const double segmentsOfWater : {0.25, 2.3, 7.6, 12.0}) {
        StreamModel m(Aquifer{0.0, 20.0, 50.0, 0.25});
        m.model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, 50000.0), 5.0));
        const double inflow = segmentsOfWater * loss * 100.0;
        Stream* s = m.addStream(1, {0.0, 0.0}, {1000.0, 0.0}, 10, 50.0, 50.0, inflowOf(inflow), bed);
        EXPECT_TRUE(m.solve().converged) << segmentsOfWater;
        double lost = 0.0;
        int dry = 0;
        for (int j = 0; j < 10; ++j) {
            lost -= s->segmentStrength(j) * 100.0;
            dry += s->states()[static_cast<std::size_t>(j)].dry ? 1 : 0;
        }
        EXPECT_NEAR(lost, std::min(inflow, 10 * loss * 100.0), 1e-9 * inflow) << segmentsOfWater;
        // Dry: every segment past the one the water runs out in.
        const int wet = static_cast<int>(std::floor(segmentsOfWater));
        EXPECT_EQ(dry, segmentsOfWater >= 10 ? 0 : 10 - wet) << segmentsOfWater;
        EXPECT_NEAR(m.flows().out[0].back(), std::max(0.0, inflow - 10 * loss * 100.0), 1e-9 * inflow);
    }
}

// Two tributaries and a main stem gaining from a pumping-free aquifer fed by
// a far reference: the flow that leaves the main stem is every inflow plus
// every segment's gain and the overland flow; a tributary's water joins at
// the vertex it ends on (tolerance 1e-9 of the flow).
TEST(StreamRouting, TributariesAddUpDownstream)
{
    StreamModel m(Aquifer{0.0, 30.0, 20.0, 0.25});
    m.model->addElement(std::make_unique<UniformFlow>(0.0, -2.0, Complex(0.0, 2000.0)));
    m.model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, 2000.0), 40.0));
    const LineSink::Bed bed{2.0, 4.0, 1.0, 1};
    Stream::Routing main = inflowOf(100.0);
    main.overland = 0.05;
    Stream* stem = m.addStream(1, {0.0, 0.0}, {2000.0, 0.0}, 8, 32.0, 30.0, main, bed);
    Stream* left = m.addStream(2, {500.0, 800.0}, {500.0, 0.0}, 4, 35.0, 32.0, inflowOf(20.0, false), bed);
    Stream* right = m.addStream(3, {1500.0, -800.0}, {1500.0, 0.0}, 4, 33.0, 31.0, inflowOf(0.0, false), bed);
    EXPECT_TRUE(m.solve().converged);
    EXPECT_EQ(m.network->link(1).stream, 0);
    EXPECT_EQ(m.network->link(1).segment, 2); // joins at vertex 2 of the stem
    EXPECT_EQ(m.network->link(2).segment, 6);
    EXPECT_EQ(m.network->link(0).stream, -1);
    const auto f = m.flows();
    auto gain = [](const Stream* s) {
        double q = s->routing().inflow;
        for (int j = 0; j < s->segmentCount(); ++j)
            q += (s->segmentStrength(j) + s->routing().overland) * s->segments()[static_cast<std::size_t>(j)].length();
        return q;
    };
    EXPECT_NEAR(f.out[1].back(), gain(left), 1e-9 * std::fabs(gain(left)));
    EXPECT_NEAR(f.out[0].back(), gain(stem) + gain(left) + gain(right), 1e-9 * f.out[0].back());
    // Above the left tributary's mouth the stem carries its own water only.
    EXPECT_NEAR(f.in[0][2] - f.out[0][1], gain(left), 1e-9 * std::fabs(gain(left)));
    EXPECT_GT(f.out[0].back(), 0.0);
    EXPECT_EQ(m.network->linkageRecords().find(" LS_2_4,LS_1_3\r\n") != std::string::npos, true)
        << m.network->linkageRecords();
}

// A lake without streams in uniform flow: its stage lies between the heads
// up- and down-gradient of it, close to the undisturbed head at its centre
// (symmetry), and what it takes in on one side it gives back on the other
// (balance closed to 1e-9 of the flow through it).  With net evaporation
// the aquifer supplies exactly (E - P) A.
TEST(StreamRouting, LakeStageFromItsWaterBalance)
{
    for (const double evaporation : {0.0, 0.002}) {
        StreamModel m(Aquifer{0.0, 40.0, 10.0, 0.25});
        const double qx = 1.0; // m^2/day toward +x
        m.model->addElement(std::make_unique<UniformFlow>(qx, 0.0, Complex(0.0, 0.0)));
        m.model->addElement(std::make_unique<ReferencePoint>(Complex(-5000.0, 0.0), 60.0));
        Stream::Routing r;
        r.inflow = evaporation; // evaporation - precipitation
        const double radius = 200.0;
        Stream* lake = m.addLake(9, {0.0, 0.0}, radius, 32, 55.0, r, LineSink::Bed{});
        const SolveReport report = m.solve();
        EXPECT_TRUE(report.converged);
        const Aquifer& a = m.model->aquifer();
        const double stage = a.headAtPotential(lake->stagePotential());
        const double up = m.model->head(Complex(-radius - 50.0, 0.0));
        const double down = m.model->head(Complex(radius + 50.0, 0.0));
        EXPECT_GT(stage, down);
        EXPECT_LT(stage, up);
        double taken = 0.0;
        for (int j = 0; j < lake->segmentCount(); ++j)
            taken += lake->segmentStrength(j) * lake->segments()[static_cast<std::size_t>(j)].length();
        const double area = lake->lakeArea();
        EXPECT_NEAR(area, 0.5 * 32 * radius * radius * std::sin(2 * kPi / 32), 1e-6 * area);
        EXPECT_NEAR(taken, evaporation * area, 1e-9 * qx * 2 * radius);
        if (evaporation == 0.0) {
            // A lake of no bed resistance is a perfectly conducting circle:
            // Phi = -qx (x - R^2 x / r^2) + C, the stage's potential C.  The
            // reference 5000 m up-gradient fixes C = Phi_ref - qx 5000 +
            // qx R^2 / 5000 (confined: T = 400), R^2 = A / pi for the
            // polygon.  Tolerance 1e-4: the 32 segments' share of R.
            const double t = 10.0 * 40.0;
            const double centre = 60.0 - qx * 5000.0 / t + qx * (area / kPi) / 5000.0 / t;
            EXPECT_NEAR(stage, centre, 1e-4);
        }
        const auto b = m.network->lakeBalance(0, m.flows());
        EXPECT_NEAR(b.error, 0.0, 1e-9 * qx * 2 * radius);
        // Lakes.out: the header, the last label, then stage, area, flows
        // and errors, a line each.
        const std::string text = m.network->lakesText(a);
        EXPECT_EQ(text.substr(0, 8), "LS_9_1\r\n");
        EXPECT_NE(text.find("\r\nLS_9_32\r\n"), std::string::npos);
        int lines = 0;
        for (const char c : text)
            lines += c == '\n' ? 1 : 0;
        EXPECT_EQ(lines, 11);
    }
}

// A lake fed by a stream spills over its rating into an outlet stream:
// the outflow is the table's at the solved stage, the outlet carries it,
// and the balance closes (1e-6 percent) once the iterations settle.
TEST(StreamRouting, LakeSpillsOverItsRatingIntoItsOutlet)
{
    StreamModel m(Aquifer{0.0, 40.0, 10.0, 0.25});
    m.model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, 20000.0), 50.0));
    const LineSink::Bed bed{5.0, 2.0, 0.5, 1};
    Stream::Routing r;
    Stream* lake = m.addLake(5, {0.0, 0.0}, 150.0, 24, 52.0, r, LineSink::Bed{1.0, 2.0, 0.0, 1});
    lake->setRating(RatingTable({{50.0, 0.0}, {51.0, 500.0}, {53.0, 3000.0}}));
    // In at the lake's west vertex, out from its east vertex.
    Stream* feeder = m.addStream(6, {-1150.0, 0.0}, {-150.0, 0.0}, 5, 56.0, 52.0, inflowOf(2000.0, false), bed);
    Stream* outlet = m.addStream(7, {150.0, 0.0}, {1150.0, 0.0}, 5, 51.0, 49.0, inflowOf(0.0), bed);
    const SolveReport report = m.solve(60);
    EXPECT_TRUE(report.converged);
    EXPECT_EQ(m.network->link(1).stream, 0);
    EXPECT_EQ(m.network->sourceLake(2), 0);
    const Aquifer& a = m.model->aquifer();
    const double stage = a.headAtPotential(lake->stagePotential());
    const auto f = m.flows();
    EXPECT_NEAR(f.lakeOutflow[0], lake->rating().discharge(stage), 1e-9);
    EXPECT_GT(f.lakeOutflow[0], 0.0);
    EXPECT_NEAR(f.lakeInflow[0], f.out[1].back(), 1e-9 * f.lakeInflow[0]);
    EXPECT_NEAR(f.in[2][0], f.lakeOutflow[0], 1e-9 * f.lakeOutflow[0]);
    const auto b = m.network->lakeBalance(0, f);
    EXPECT_LT(std::fabs(b.percent), 1e-6);
    (void)feeder;
    (void)outlet;
}

// The lake fed by a stream settles in a few solves: what the stream gains
// on its way enters the lake's balance as terms in the stream's own
// strengths, not one iteration late.
TEST(StreamRouting, LakeFedByAStreamSettlesInFewIterations)
{
    for (const bool rated : {true, false}) {
        StreamModel m(Aquifer{0.0, 40.0, 10.0, 0.25});
        m.model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, 20000.0), 50.0));
        const LineSink::Bed bed{5.0, 2.0, 0.5, 1};
        Stream* lake = m.addLake(5, {0.0, 0.0}, 150.0, 24, 52.0, Stream::Routing{}, LineSink::Bed{1.0, 2.0, 0.0, 1});
        if (rated)
            lake->setRating(RatingTable({{50.0, 0.0}, {51.0, 500.0}, {53.0, 3000.0}}));
        m.addStream(6, {-1150.0, 0.0}, {-150.0, 0.0}, 5, 56.0, 52.0, inflowOf(800.0, false), bed);
        const SolveReport report = m.solve(60);
        EXPECT_TRUE(report.converged) << rated;
        EXPECT_LE(report.iterations.size(), 6u) << rated;
        EXPECT_LT(std::fabs(m.network->lakeBalance(0, m.flows()).percent), 1e-6) << rated;
    }
}

// A lake without a rating table, fed by a stream, with an outlet: its
// stage rises to the outlet's first stage (its sill) and it passes on all
// it gains there; the outlet carries it and the balance closes.  Without
// the outlet it is closed: its stage rises until the aquifer takes what
// the stream brings (no outflow, balance closed).
TEST(StreamRouting, LakeWithoutATableBalancesOnItsOwn)
{
    for (const bool outlet : {true, false}) {
        StreamModel m(Aquifer{0.0, 40.0, 10.0, 0.25});
        m.model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, 20000.0), 50.0));
        const LineSink::Bed bed{5.0, 2.0, 0.5, 1};
        Stream* lake = m.addLake(5, {0.0, 0.0}, 150.0, 24, 50.5, Stream::Routing{}, LineSink::Bed{1.0, 2.0, 0.0, 1});
        m.addStream(6, {-1150.0, 0.0}, {-150.0, 0.0}, 5, 56.0, 52.0, inflowOf(3000.0, false), bed);
        if (outlet)
            m.addStream(7, {150.0, 0.0}, {1150.0, 0.0}, 5, 51.0, 49.0, inflowOf(0.0), bed);
        const SolveReport report = m.solve(60);
        EXPECT_TRUE(report.converged) << outlet;
        const double stage = m.model->aquifer().headAtPotential(lake->stagePotential());
        const auto f = m.flows();
        if (outlet) {
            EXPECT_TRUE(lake->spilling());
            EXPECT_NEAR(stage, 50.8, 1e-9); // the outlet's first segment
            EXPECT_GT(f.lakeOutflow[0], 0.0);
            EXPECT_NEAR(f.in[2][0], f.lakeOutflow[0], 1e-9 * f.lakeOutflow[0]);
        } else {
            EXPECT_FALSE(lake->spilling());
            EXPECT_EQ(f.lakeOutflow[0], 0.0);
            EXPECT_GT(stage, 50.8);
        }
        EXPECT_LT(std::fabs(m.network->lakeBalance(0, f).percent), 1e-6) << outlet;
    }
}

// Without the surface-water solution a routed string is a head-specified
// line sink: the perched stream loses w depth / c along its whole length,
// whatever reaches it; its routed flow is reported as 0 where it would go
// negative, and those segments are counted; a lake stays at its first
// estimated level.
TEST(StreamRouting, WithoutTheSurfaceWaterSolutionStreamsAreLineSinks)
{
    StreamModel m(Aquifer{0.0, 20.0, 50.0, 0.25});
    m.model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, 50000.0), 5.0));
    const LineSink::Bed bed{10.0, 5.0, 1.0, 1};
    const double loss = bed.width * bed.depth / bed.resistance;
    const double inflow = 3.5 * loss * 100.0;
    Stream* s = m.addStream(7, {0.0, 0.0}, {1000.0, 0.0}, 10, 60.0, 50.0, inflowOf(inflow), bed);
    Stream* lake = m.addLake(8, {0.0, 3000.0}, 150.0, 12, 7.5, Stream::Routing{}, LineSink::Bed{1.0, 2.0, 0.0, 1});
    const SolveReport report = m.solve(40, false);
    EXPECT_TRUE(report.converged);
    for (int j = 0; j < 10; ++j) {
        EXPECT_NEAR(s->segmentStrength(j), -loss, 1e-9) << j;
        EXPECT_FALSE(s->states()[static_cast<std::size_t>(j)].dry);
        EXPECT_NEAR(m.flows().out[0][static_cast<std::size_t>(j)], std::max(0.0, inflow - (j + 1) * loss * 100.0),
                    1e-9 * inflow);
    }
    EXPECT_EQ(report.iterations.back().losingReaches, 7); // from the one the water runs out in
    EXPECT_EQ(report.iterations.back().lakeBalance, 0.0);
    EXPECT_NEAR(m.model->aquifer().headAtPotential(lake->stagePotential()), 7.5, 1e-9);
}

TEST(StreamRouting, RatingTableInterpolates)
{
    const RatingTable t({{10.0, 0.0}, {11.0, 100.0}, {13.0, 500.0}});
    EXPECT_EQ(t.discharge(9.0), 0.0);
    EXPECT_EQ(t.discharge(10.0), 0.0);
    EXPECT_DOUBLE_EQ(t.discharge(10.5), 50.0);
    EXPECT_DOUBLE_EQ(t.discharge(12.0), 300.0);
    EXPECT_DOUBLE_EQ(t.discharge(14.0), 700.0); // the last slope goes on
    EXPECT_EQ(t.slope(9.0), 0.0);
    EXPECT_DOUBLE_EQ(t.slope(12.5), 200.0);
}
