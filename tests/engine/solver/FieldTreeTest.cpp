// The fast multipole tree against the exact sum of every source: potential
// and discharge anywhere (on the sources, in empty corners, outside the
// tree), new strengths on the same tree, a fixed plan of points, area sinks
// and the segments of streams, and values that depend on nothing but the
// point.
#include "solver/AreaSink.h"
#include "solver/FieldTree.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ReferencePoint.h"
#include "solver/Stream.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace quarn::engine;

namespace {

// Rivers of short segments, a cluster of very short ones, wells (some of no
// radius), square area sinks and a stream, strengths of both signs.
std::unique_ptr<Model> scattered(int segments, unsigned seed)
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 50.0, 10.0, 0.2};
    model->addElement(std::make_unique<ReferencePoint>(Complex(30000.0, 0.0), 40.0));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int rivers = 8;
    for (int r = 0; r < rivers; ++r) {
        const int count = segments / rivers;
        for (int s = 0; s < count; ++s) {
            auto at = [&](int k) {
                const double x = 10000.0 * k / count;
                return Complex(x, 1200.0 * r + 200.0 * std::sin(x / 700.0 + r));
            };
            model->addElement(std::make_unique<LineSink>(LineSink::Kind::Discharge, at(s), at(s + 1),
                                                         -0.5 + unit(random), LineSink::Bed{}, "LS"));
        }
    }
    // A drain field of 1 m segments in one corner.
    for (int k = 0; k < 200; ++k) {
        const Complex a(9000.0 + (k % 20) * 2.0, 8000.0 + (k / 20) * 3.0);
        model->addElement(std::make_unique<LineSink>(LineSink::Kind::Discharge, a, a + Complex(1.0, 0.5),
                                                     unit(random), LineSink::Bed{}, "LD"));
    }
    for (int w = 0; w < 60; ++w)
        model->addElement(std::make_unique<Well>(Well::Kind::Discharge,
                                                 Complex(10000.0 * unit(random), 9000.0 * unit(random)),
                                                 w % 3 == 0 ? 0.0 : 0.2, 500.0 * (unit(random) - 0.3), "W"));
    for (int a = 0; a < 12; ++a) {
        const Complex c(800.0 * a, 500.0 + 700.0 * (a % 3));
        const std::vector<Complex> square = {c, c + Complex(300.0, 0.0), c + Complex(300.0, 200.0),
                                             c + Complex(0.0, 200.0)};
        model->addElement(std::make_unique<AreaSink>(square, 0.001 * (unit(random) - 0.5), "A"));
    }
    std::vector<Complex> vertices;
    std::vector<double> heads;
    for (int k = 0; k <= 30; ++k) {
        vertices.emplace_back(2000.0 + 150.0 * k, 6100.0 + 40.0 * std::cos(k));
        heads.push_back(30.0);
    }
    auto stream = std::make_unique<Stream>(Stream::Routing{}, LineSink::Bed{}, vertices, heads,
                                           std::vector<std::string>(30, "ST"));
    for (double& s : stream->strengths())
        s = unit(random) - 0.5;
    model->addElement(std::move(stream));
    return model;
}

std::vector<FieldTree::Unit> unitsOf(const Model& model)
{
    std::vector<FieldTree::Unit> units;
    for (const auto& e : model.elements())
        for (const FieldTree::Unit& u : FieldTree::unitsOf(*e))
            units.push_back(u);
    return units;
}

double strengthOf(const FieldTree::Unit& u)
{
    return u.owner->strengths()[static_cast<std::size_t>(u.parameter)];
}

// |strength| x length (or area, or 1) summed: what the error scales with.
double totalMass(const std::vector<FieldTree::Unit>& units)
{
    double total = 0.0;
    for (const FieldTree::Unit& u : units) {
        double mass = 1.0;
        if (const auto* s = dynamic_cast<const LineSink*>(u.unit))
            mass = s->length();
        else if (const auto* a = dynamic_cast<const AreaSink*>(u.unit))
            mass = a->area();
        total += std::fabs(strengthOf(u)) * mass;
    }
    return total;
}

} // namespace

// Everywhere, the tree's potential and discharge agree with the exact sum
// to 1e-13 of the sources' total (and the discharge to its own rounding
// beside a well of no radius).
TEST(FieldTree, PotentialAndDischargeMatchTheExactSum)
{
    ThreadPool pool(4);
    auto model = scattered(1600, 3);
    const std::vector<FieldTree::Unit> units = unitsOf(*model);
    FieldTree tree(units, &pool);
    tree.takeStrengths(&pool);
    EXPECT_EQ(tree.size(), 1600u + 200u + 60u + 12u + 30u);
    const double scale = totalMass(units);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(-3000.0, 13000.0);
    std::vector<Complex> points;
    for (int i = 0; i < 400; ++i)
        points.emplace_back(x(random), x(random));
    for (int i = 0; i < 100; ++i)
        points.emplace_back(9000.0 + 40.0 * x(random) / 13000.0, 8000.0 + 40.0 * x(random) / 13000.0);
    for (const auto& e : model->elements()) {
        if (const auto* s = dynamic_cast<const LineSink*>(e.get()); s && points.size() < 700) {
            points.push_back(s->centre());
            points.push_back(s->end());
        }
        if (const auto* w = dynamic_cast<const Well*>(e.get()))
            points.push_back(w->centre());
        if (const auto* a = dynamic_cast<const AreaSink*>(e.get())) {
            points.push_back(a->centroid());
            points.push_back(a->polygon()[1]);
        }
    }
    points.emplace_back(1e6, -2e6);
    points.emplace_back(-40000.0, 5000.0);
    for (const Complex z : points) {
        double exact = 0.0;
        Complex exactQ = 0.0;
        for (const FieldTree::Unit& u : units) {
            double v = 0.0;
            Complex q = 0.0;
            u.unit->potentialInfluence(z, &v);
            u.unit->dischargeInfluence(z, &q);
            exact += strengthOf(u) * v;
            exactQ += strengthOf(u) * q;
        }
        EXPECT_NEAR(tree.potential(z), exact, 1e-13 * scale) << z;
        double phi = 0.0;
        Complex q = 0.0;
        tree.potentialAndDischarge(z, phi, q);
        EXPECT_NEAR(phi, tree.potential(z), 1e-13 * scale) << z;
        const double tolerance = 1e-12 * scale + 1e-14 * std::abs(exactQ);
        EXPECT_NEAR(q.real(), exactQ.real(), tolerance) << z;
        EXPECT_NEAR(q.imag(), exactQ.imag(), tolerance) << z;
    }
    const FieldTree::Counts counts = tree.counts();
    EXPECT_GT(counts.translations, 0u);
    EXPECT_GT(counts.leaves, 1u);
}

// A plan of fixed points follows new strengths set on the same tree, as the
// products of an iterative solve need; the tree built on one thread or on
// four gives the same bits at every point.
TEST(FieldTree, PlansFollowNewStrengthsAndThreadsChangeNothing)
{
    ThreadPool pool(4);
    auto model = scattered(800, 9);
    const std::vector<FieldTree::Unit> units = unitsOf(*model);
    FieldTree tree(units, &pool);
    FieldTree serial(units, nullptr);
    std::vector<Complex> points;
    for (const FieldTree::Unit& u : units)
        if (const auto* s = dynamic_cast<const LineSink*>(u.unit))
            points.push_back(s->centre());
    const FieldTree::Plan plan = tree.plan(points, &pool);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int round = 0; round < 2; ++round) {
        std::vector<double> strengths(units.size());
        for (double& s : strengths)
            s = unit(random);
        tree.setStrengths(strengths, &pool);
        serial.setStrengths(strengths, nullptr);
        std::vector<double> planned(points.size());
        tree.evaluate(plan, planned.data(), &pool);
        double scale = 0.0;
        for (std::size_t k = 0; k < units.size(); ++k) {
            const auto* s = dynamic_cast<const LineSink*>(units[k].unit);
            scale += std::fabs(strengths[k]) * (s ? s->length() : 1.0);
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            double exact = 0.0;
            for (std::size_t k = 0; k < units.size(); ++k) {
                double v = 0.0;
                units[k].unit->potentialInfluence(points[i], &v);
                exact += strengths[k] * v;
            }
            EXPECT_NEAR(planned[i], exact, 1e-13 * scale);
            EXPECT_NEAR(tree.potential(points[i]), exact, 1e-13 * scale);
            EXPECT_EQ(tree.potential(points[i]), serial.potential(points[i]));
        }
    }
}

// The same strengths set again leave the series as they are, and a change of
// one strength alone reaches every point: after each set the tree gives the
// bits of a tree that only ever held those strengths, on the pool and on
// one thread; setting the first strengths again gives the first bits back.
TEST(FieldTree, StrengthsSetAgainOrChangedInOneUnitGiveTheBitsOfAFreshTree)
{
    ThreadPool pool(4);
    auto model = scattered(600, 5);
    const std::vector<FieldTree::Unit> units = unitsOf(*model);
    std::vector<double> first(units.size());
    for (std::size_t k = 0; k < units.size(); ++k)
        first[k] = strengthOf(units[k]);
    std::vector<double> second = first;
    second[units.size() / 2] += 0.25; // one segment of a river
    std::vector<double> third = second;
    third.back() = -third.back();     // a stream segment, the last unit
    std::vector<Complex> points;
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 25; ++j)
            points.emplace_back(-2000.0 + 600.0 * i, -1500.0 + 500.0 * j);
    for (const FieldTree::Unit& u : units)
        if (const auto* s = dynamic_cast<const LineSink*>(u.unit))
            points.push_back(s->centre());

    struct Step {
        const char* what;
        const std::vector<double>* strengths;
    };
    const Step steps[] = {{"first", &first},  {"first again", &first}, {"one changed", &second},
                          {"another", &third}, {"first once more", &first}};
    for (ThreadPool* threads : {&pool, static_cast<ThreadPool*>(nullptr)}) {
        FieldTree tree(units, threads);
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.what) + (threads ? " on the pool" : " on one thread"));
            tree.setStrengths(*step.strengths, threads);
            FieldTree fresh(units, nullptr);
            fresh.setStrengths(*step.strengths, nullptr);
            for (const Complex z : points) {
                ASSERT_EQ(tree.potential(z), fresh.potential(z)) << z;
                double potential = 0.0;
                double freshPotential = 0.0;
                Complex discharge;
                Complex freshDischarge;
                tree.potentialAndDischarge(z, potential, discharge);
                fresh.potentialAndDischarge(z, freshPotential, freshDischarge);
                ASSERT_EQ(potential, freshPotential) << z;
                ASSERT_EQ(discharge, freshDischarge) << z;
            }
        }
    }
}
