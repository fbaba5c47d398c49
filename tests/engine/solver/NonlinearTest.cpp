// The conditions settled by iteration: resistance with unconfined flow,
// drains that only take water, and percolation below a perched river.
#include "ControlPotentials.h"
#include "solver/Gallery.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ReferencePoint.h"
#include "solver/Solver.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace quarn::engine;

namespace {

std::unique_ptr<Model> unconfined()
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 100.0, 20.0, 0.25};
    model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, -3000.0), 10.0));
    return model;
}

LineSink* addSegment(Model& model, LineSink::Kind kind, Complex a, Complex b, double head, LineSink::Bed bed)
{
    auto sink = std::make_unique<LineSink>(kind, a, b, head, bed, "LS_000001_0001");
    LineSink* raw = sink.get();
    model.addElement(std::move(sink));
    return raw;
}

} // namespace

// Unconfined flow makes the resistance condition nonlinear; after the
// iterations sigma = w (h - hs) / c holds at every centre to 1e-6 relative.
TEST(NonlinearConditions, ResistanceWithUnconfinedFlowConverges)
{
    auto model = unconfined();
    std::vector<LineSink*> river;
    for (int i = 0; i < 10; ++i)
        river.push_back(addSegment(*model, LineSink::Kind::Head, Complex(-1000 + 200 * i, 0),
                                   Complex(-800 + 200 * i, 0), 12.0, LineSink::Bed{5.0, 8.0, 0.0, 1}));
    model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(0, 300), 0.3, 1500.0, "WL"));
    SolveOptions options;
    options.iterations = 30;
    const SolveReport report = Solver::solve(*model, options);
    EXPECT_TRUE(report.converged);
    EXPECT_GT(report.iterations.size(), 1u); // one solve cannot settle it
    for (const LineSink* s : river) {
        const double h = model->head(s->centre());
        EXPECT_NEAR(s->strength(), 8.0 * (h - 12.0) / 5.0, 1e-6 * std::fabs(s->strength()));
    }
}

TEST(NonlinearConditions, OneIterationIsReportedAsNotConverged)
{
    auto model = unconfined();
    addSegment(*model, LineSink::Kind::Head, Complex(-100, 0), Complex(100, 0), 12.0, LineSink::Bed{5.0, 8.0, 0.0, 1});
    SolveOptions options;
    options.iterations = 1;
    EXPECT_FALSE(Solver::solve(*model, options).converged);
}

// A drain above the water table would lose water: it goes dry and takes
// nothing, and the water table stays below it.  A drain below the water
// table takes water.
TEST(NonlinearConditions, DrainsOnlyTakeWater)
{
    auto model = unconfined();
    LineSink* high = addSegment(*model, LineSink::Kind::Drain, Complex(-100, 0), Complex(100, 0), 20.0, {});
    LineSink* low = addSegment(*model, LineSink::Kind::Drain, Complex(-100, -2000), Complex(100, -2000), 8.0, {});
    SolveOptions options;
    options.iterations = 10;
    EXPECT_TRUE(Solver::solve(*model, options).converged);
    EXPECT_TRUE(high->state().dry);
    EXPECT_EQ(high->strength(), 0.0);
    EXPECT_LT(model->head(high->centre()), 20.0);
    EXPECT_FALSE(low->state().dry);
    EXPECT_GT(low->strength(), 0.0);
    EXPECT_NEAR(model->head(low->centre()), 8.0, 1e-8);
}

// A river perched above the water table: once the aquifer head falls below
// the river bottom (hs - depth) the loss is capped at w depth / c.
TEST(NonlinearConditions, PerchedRiverPercolatesAtTheCappedRate)
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 50.0, 100.0, 0.25};
    model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, -500.0), 5.0));
    LineSink* river = addSegment(*model, LineSink::Kind::Head, Complex(-50, 0), Complex(50, 0), 15.0,
                                 LineSink::Bed{10.0, 5.0, 1.0, 1});
    SolveOptions options;
    options.iterations = 10;
    EXPECT_TRUE(Solver::solve(*model, options).converged);
    EXPECT_TRUE(river->state().percolating);
    EXPECT_DOUBLE_EQ(river->strength(), -5.0 * 1.0 / 10.0);
    EXPECT_LT(model->head(river->centre()), 14.0);
}

// Converge.tab: iterations stop once the errors are below the tolerances,
// but never before the minimum; a minimum equal to the iteration count
// leaves the table without effect.
TEST(NonlinearConditions, ConvergeTableSetsTheStop)
{
    auto build = [] {
        auto model = unconfined();
        for (int i = 0; i < 4; ++i)
            addSegment(*model, LineSink::Kind::Head, Complex(-400 + 200 * i, 0), Complex(-200 + 200 * i, 0), 12.0,
                       LineSink::Bed{5.0, 8.0, 0.0, 1});
        model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(0, 300), 0.3, 1500.0, "WL"));
        return model;
    };
    ConvergeTable table;
    table.minimumIterations = 6;
    table.lineSinksWithResistance = 1e-3;
    SolveOptions options;
    options.iterations = 20;
    options.converge = table;
    auto model = build();
    const SolveReport report = Solver::solve(*model, options);
    EXPECT_TRUE(report.converged);
    EXPECT_EQ(report.iterations.size(), 6u);

    table.minimumIterations = 1;
    table.lineSinksWithResistance = 1e-12;
    options.converge = table;
    auto strict = build();
    const SolveReport strictReport = Solver::solve(*strict, options);
    EXPECT_LE(strictReport.iterations.back().lineSinksWithResistance, 1e-12);
}

// A gallery pumps its total discharge at one common head; with a bed
// resistance each segment's inflow follows its own head difference.
// Tolerances: 1e-9 relative on the discharge, 1e-7 on heads.
TEST(NonlinearConditions, GalleryPumpsItsRateAtOneHead)
{
    for (const double resistance : {0.0, 3.0}) {
        auto model = unconfined();
        auto gallery = std::make_unique<Gallery>(900.0, LineSink::Bed{resistance, 2.0, 0.0, 0});
        for (int j = 0; j < 5; ++j)
            gallery->addSegment(Complex(100.0 * j, 0.0), Complex(100.0 * (j + 1), 40.0 * (j % 2)),
                                "LS_000020_" + std::to_string(j + 2));
        Gallery* g = gallery.get();
        model->addElement(std::move(gallery));
        SolveOptions options;
        options.iterations = 20;
        EXPECT_TRUE(Solver::solve(*model, options).converged);
        double total = 0.0;
        for (std::size_t j = 0; j < g->segments().size(); ++j)
            total += g->segmentStrength(j) * g->segments()[j].length();
        EXPECT_NEAR(total, 900.0, 1e-9 * 900.0);
        const double hg = model->aquifer().headAtPotential(g->galleryPotential());
        EXPECT_LT(hg, 10.0); // drawn down below the reference head
        for (std::size_t j = 0; j < g->segments().size(); ++j) {
            const double expected = hg + g->segmentStrength(j) * resistance / 2.0;
            EXPECT_NEAR(model->head(g->segments()[j].centre()), expected, 1e-7) << resistance;
        }
    }
}

// A perched river string beside drains and a pumping well: part of the river
// percolates and some drains go dry, so rows switch kind between iterations
// (refined with the factors of the first matrix, refactored when that does
// not settle).  Same iterations, states and heads as the plain dense solve.
TEST(NonlinearConditions, PercolatingRiverConvergesInTheSameIterations)
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 50.0, 100.0, 0.25};
    model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, -3000.0), 13.0));
    for (int s = 0; s < 40; ++s)
        addSegment(*model, LineSink::Kind::Head, Complex(-1000.0 + 50.0 * s, 0.0), Complex(-950.0 + 50.0 * s, 0.0),
                   15.0 - 0.05 * s, LineSink::Bed{10.0, 5.0, 1.0, 1});
    for (int s = 0; s < 10; ++s)
        addSegment(*model, LineSink::Kind::Drain, Complex(-500.0 + 100.0 * s, 400.0),
                   Complex(-400.0 + 100.0 * s, 400.0), 11.5 + 0.3 * s, LineSink::Bed{10.0, 5.0, 1.0, 1});
    model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(600.0, 150.0), 0.3, 1500.0, "W1"));
    SolveOptions options;
    options.iterations = 30;
    const SolveReport report = Solver::solve(*model, options);
    EXPECT_TRUE(report.converged);
    EXPECT_EQ(report.iterations.size(), 5u);
    int percolating = 0;
    int dry = 0;
    for (const auto& e : model->elements())
        if (const auto* s = dynamic_cast<const LineSink*>(e.get())) {
            percolating += s->state().percolating ? 1 : 0;
            dry += s->state().dry ? 1 : 0;
        }
    EXPECT_EQ(percolating, 24);
    EXPECT_EQ(dry, 5);
    EXPECT_NEAR(model->head(Complex(0.0, 0.0)), 12.894743454065, 1e-9);
    EXPECT_NEAR(model->head(Complex(-200.0, 300.0)), 12.869516076158, 1e-9);
    checks::expectControlPotentialsMatchElements(*model);
}
