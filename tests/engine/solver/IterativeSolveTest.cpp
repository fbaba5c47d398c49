// The iterative path (GMRES with far-field products) against the dense LU:
// the same heads on regional rivers, on a model with every kind of row
// (inhomogeneities, barriers, a gallery, a partially penetrating well), and
// the same nonlinear iterations on a percolating river.
#include "solver/Gallery.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/PPWell.h"
#include "solver/PolygonBuilder.h"
#include "solver/ReferencePoint.h"
#include "solver/Script.h"
#include "solver/Solver.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace quarn::engine;

namespace {

// `rivers` meandering head-specified rivers with bed resistance over 20 km
// and `wells` wells (every tenth head-specified) in an unconfined aquifer.
std::unique_ptr<Model> rivers(int rivers, int perRiver, int wells)
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 60.0, 15.0, 0.25};
    model->addElement(std::make_unique<ReferencePoint>(Complex(60000.0, 60000.0), 45.0));
    const double step = 20000.0 / perRiver;
    for (int r = 0; r < rivers; ++r) {
        const double y0 = 20000.0 * r / rivers;
        for (int s = 0; s < perRiver; ++s) {
            auto at = [&](int k) {
                const double x = step * k;
                return Complex(x, y0 + 150.0 * std::sin(x / 900.0 + r));
            };
            model->addElement(std::make_unique<LineSink>(LineSink::Kind::Head, at(s), at(s + 1),
                                                         40.0 - 0.0004 * step * s - 0.1 * r,
                                                         LineSink::Bed{2.0, 8.0, 1.0, 1}, "LS"));
        }
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(500.0, 19500.0);
    for (int w = 0; w < wells; ++w) {
        const Complex at(place(random), place(random) + 400.0);
        model->addElement(w % 10 == 0 ? std::make_unique<Well>(Well::Kind::Head, at, 0.3, 30.0, "WH")
                                      : std::make_unique<Well>(Well::Kind::Discharge, at, 0.3, 300.0, "WQ"));
    }
    return model;
}

SolveReport solveBy(Model& model, SolveMethod method, int iterations, ThreadPool* pool)
{
    SolveOptions options;
    options.iterations = iterations;
    options.method = method;
    options.pool = pool;
    return Solver::solve(model, options);
}

// Heads of two models built alike, at every control point and at points
// spread over the window, agree to `tolerance` relative.
void expectSameHeads(Model& dense, Model& iterative, double tolerance)
{
    std::vector<Complex> points;
    for (const auto& [point, value] : dense.controlPotentials())
        points.push_back(point);
    std::mt19937 random(2);
    std::uniform_real_distribution<double> place(-2000.0, 22000.0);
    for (int i = 0; i < 200; ++i)
        points.emplace_back(place(random), place(random));
    for (const Complex z : points) {
        const double expected = dense.head(z);
        EXPECT_NEAR(iterative.head(z), expected, tolerance * std::fabs(expected)) << z;
    }
}

} // namespace

// 2,000 segments and 200 wells, three nonlinear iterations: the iterative
// path gives the dense path's heads to 1e-9 relative, and the automatic
// choice keeps this size dense.
TEST(IterativeSolve, AgreesWithTheDenseSolveOnRegionalRivers)
{
    ThreadPool pool(4);
    auto dense = rivers(20, 100, 200);
    auto iterative = rivers(20, 100, 200);
    const SolveReport denseReport = solveBy(*dense, SolveMethod::Automatic, 3, &pool);
    const SolveReport iterativeReport = solveBy(*iterative, SolveMethod::Iterative, 3, &pool);
    EXPECT_FALSE(denseReport.iterative);
    EXPECT_TRUE(iterativeReport.iterative);
    EXPECT_EQ(iterativeReport.unknowns, 2021);
    EXPECT_GT(iterativeReport.products, 0);
    EXPECT_EQ(iterativeReport.iterations.size(), denseReport.iterations.size());
    expectSameHeads(*dense, *iterative, 1e-9);
}

// Many given wells draw the rivers down until reaches lose at their limit
// (rows that fix a strength and look at no field) while the rest still hold
// heads: the tree-accelerated path keeps converging through every nonlinear
// iteration and gives the dense path's heads to 1e-9 relative.
TEST(IterativeSolve, AgreesWithTheDenseSolveWhenReachesLoseAtTheirLimit)
{
    ThreadPool pool(4);
    auto dense = rivers(10, 60, 4000);
    auto iterative = rivers(10, 60, 4000);
    const SolveReport denseReport = solveBy(*dense, SolveMethod::Dense, 10, &pool);
    const SolveReport iterativeReport = solveBy(*iterative, SolveMethod::Iterative, 10, &pool);
    EXPECT_TRUE(iterativeReport.iterative);
    EXPECT_EQ(iterativeReport.unknowns, 1001);
    int limited = 0;
    for (const auto& element : iterative->elements())
        if (const auto* reach = dynamic_cast<const LineSink*>(element.get()); reach && reach->state().percolating)
            ++limited;
    EXPECT_GT(limited, 10);
    EXPECT_EQ(iterativeReport.converged, denseReport.converged);
    EXPECT_EQ(iterativeReport.iterations.size(), denseReport.iterations.size());
    // The limited reaches stay out of the coarse level: with them in it the
    // same solve takes more than twice the products (about 330 for 140).
    EXPECT_LT(iterativeReport.products, 200);
    expectSameHeads(*dense, *iterative, 1e-9);
}

// The percolating river of the nonlinear cases: part of the river
// percolates, some drains go dry, rows switch kind; the iterative path takes
// the same five iterations to the same states and heads.
TEST(IterativeSolve, PercolatingRiverConvergesInTheSameIterations)
{
    auto build = [] {
        auto model = std::make_unique<Model>();
        model->aquiferData() = Aquifer{0.0, 50.0, 100.0, 0.25};
        model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, -3000.0), 13.0));
        for (int s = 0; s < 40; ++s)
            model->addElement(std::make_unique<LineSink>(LineSink::Kind::Head, Complex(-1000.0 + 50.0 * s, 0.0),
                                                         Complex(-950.0 + 50.0 * s, 0.0), 15.0 - 0.05 * s,
                                                         LineSink::Bed{10.0, 5.0, 1.0, 1}, "LS"));
        for (int s = 0; s < 10; ++s)
            model->addElement(std::make_unique<LineSink>(LineSink::Kind::Drain, Complex(-500.0 + 100.0 * s, 400.0),
                                                         Complex(-400.0 + 100.0 * s, 400.0), 11.5 + 0.3 * s,
                                                         LineSink::Bed{10.0, 5.0, 1.0, 1}, "DR"));
        model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(600.0, 150.0), 0.3, 1500.0, "W1"));
        return model;
    };
    auto dense = build();
    auto iterative = build();
    const SolveReport denseReport = solveBy(*dense, SolveMethod::Dense, 30, nullptr);
    const SolveReport report = solveBy(*iterative, SolveMethod::Iterative, 30, nullptr);
    EXPECT_TRUE(report.converged);
    EXPECT_EQ(report.iterations.size(), denseReport.iterations.size());
    EXPECT_EQ(report.iterations.size(), 5u);
    for (std::size_t k = 0; k < dense->elements().size(); ++k) {
        const auto* a = dynamic_cast<const LineSink*>(dense->elements()[k].get());
        const auto* b = dynamic_cast<const LineSink*>(iterative->elements()[k].get());
        if (!a)
            continue;
        EXPECT_EQ(a->state().percolating, b->state().percolating) << k;
        EXPECT_EQ(a->state().dry, b->state().dry) << k;
    }
    EXPECT_NEAR(iterative->head(Complex(0.0, 0.0)), 12.894743454065, 1e-9);
    EXPECT_NEAR(iterative->head(Complex(-200.0, 300.0)), 12.869516076158, 1e-9);
}

// Rivers with inhomogeneities (potential rows weighed by a factor), a leaky
// barrier (flux rows), a gallery (a sum row tied to its segments) and a
// partially penetrating well: every kind of row through the iterative path.
TEST(IterativeSolve, AgreesWithTheDenseSolveOnEveryKindOfRow)
{
    auto build = [] {
        auto model = rivers(4, 60, 20);
        Script script;
        for (int i = 0; i < 3; ++i) {
            InhomogeneitySpec spec;
            const Complex centre(4000.0 + 5000.0 * i, 2500.0 + 5000.0 * i);
            for (int k = 0; k < 24; ++k) {
                const Complex p = centre + std::polar(600.0 + 100.0 * (k % 3), 2.0 * 3.141592653589793 * k / 24);
                spec.vertices.push_back(PolygonVertex{p.real(), p.imag(), "IN"});
            }
            spec.conductivity = 5.0 + 20.0 * i;
            spec.extraction = -0.0002;
            spec.label = "IN_" + std::to_string(i);
            script.setup.inhomogeneities.push_back(spec);
        }
        BarrierSpec wall;
        wall.conductivity = 0.05;
        wall.thickness = 1.0;
        wall.porosity = 0.2;
        wall.bottom = -1000.0;
        wall.label = "HB";
        for (int k = 0; k <= 20; ++k)
            wall.vertices.push_back(PolygonVertex{12000.0, 1000.0 + 150.0 * k, "HB"});
        script.setup.barriers.push_back(wall);
        script.setup.reference = ModelSetup::Reference{60000.0, 60000.0, 45.0};
        std::vector<std::string> warnings;
        addPolygonElements(*model, script, warnings);
        auto gallery = std::make_unique<Gallery>(800.0, LineSink::Bed{1.0, 4.0, 0.0, 1});
        for (int s = 0; s < 8; ++s)
            gallery->addSegment(Complex(15000.0 + 60.0 * s, 16500.0), Complex(15060.0 + 60.0 * s, 16500.0), "GA");
        model->addElement(std::move(gallery));
        model->addElement(std::make_unique<PPWell>(Well::Kind::Head, Complex(9000.0, 12500.0), 0.3, 35.0, 40.0,
                                                   20.0, 0.0, 60.0, "PP"));
        return model;
    };
    ThreadPool pool(4);
    auto dense = build();
    auto iterative = build();
    solveBy(*dense, SolveMethod::Dense, 3, &pool);
    const SolveReport report = solveBy(*iterative, SolveMethod::Iterative, 3, &pool);
    EXPECT_TRUE(report.iterative);
    expectSameHeads(*dense, *iterative, 1e-9);
}

// Two head-specified wells on one spot with different heads: no solution.
// Each path says why it stopped.
TEST(IterativeSolve, ContradictoryConditionsAreReportedByEachPath)
{
    struct Case
    {
        SolveMethod method;
        const char* message;
    };
    const Case cases[] = {
        {SolveMethod::Dense,
         "The system of equations is singular: two head-specified elements share a control point, or the "
         "conditions contradict each other."},
        {SolveMethod::Iterative,
         "The iterative solution of the system of equations did not converge: two head-specified elements may "
         "share a control point, or the conditions contradict each other."},
    };
    for (const Case& c : cases) {
        auto model = rivers(2, 10, 0);
        model->addElement(std::make_unique<Well>(Well::Kind::Head, Complex(5000.0, 3000.0), 0.3, 30.0, "WA"));
        model->addElement(std::make_unique<Well>(Well::Kind::Head, Complex(5000.0, 3000.0), 0.3, 32.0, "WB"));
        try {
            solveBy(*model, c.method, 1, nullptr);
            ADD_FAILURE() << "solved";
        } catch (const SolveError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The same model solved on pools of every size, and without one, gives the
// same strengths and heads to the last bit on each path: the files written
// from them do not depend on the machine's number of cores.  300 segments
// and 20 wells: a dense system factored in blocks, its field's tree built
// beside the first fill.
TEST(IterativeSolve, EachPathGivesTheSameBitsOnAnyNumberOfThreads)
{
    std::vector<Complex> points;
    std::mt19937 random(4);
    std::uniform_real_distribution<double> place(-1000.0, 21000.0);
    for (int i = 0; i < 60; ++i)
        points.emplace_back(place(random), place(random));
    for (const SolveMethod method : {SolveMethod::Dense, SolveMethod::Iterative}) {
        std::vector<double> first;
        for (const unsigned threads : {2u, 1u, 0u, 3u, 8u}) { // 0: no pool
            SCOPED_TRACE(std::string(method == SolveMethod::Dense ? "dense" : "iterative") + " on "
                         + std::to_string(threads) + " threads");
            ThreadPool pool(std::max(threads, 1u));
            auto model = rivers(5, 60, 20);
            const SolveReport report = solveBy(*model, method, 3, threads > 0 ? &pool : nullptr);
            ASSERT_EQ(report.iterative, method == SolveMethod::Iterative);
            ASSERT_GT(report.unknowns, 256);
            std::vector<double> bits;
            for (const auto& element : model->elements())
                bits.insert(bits.end(), element->strengths().begin(), element->strengths().end());
            for (const Complex z : points)
                bits.push_back(model->head(z));
            if (first.empty()) {
                first = bits;
                continue;
            }
            ASSERT_EQ(bits.size(), first.size());
            for (std::size_t k = 0; k < bits.size(); ++k)
                ASSERT_EQ(std::bit_cast<std::uint64_t>(bits[k]), std::bit_cast<std::uint64_t>(first[k])) << k;
        }
    }
}
