// The grouped far-field series against the exact sum of every element: the
// potential, the discharge, a fixed set of points evaluated with new
// strengths, and a head grid of a model large enough to take the series.
#include "solver/FarField.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ReferencePoint.h"
#include "solver/SolverGrid.h"
#include "solver/ThreadPool.h"
#include "solver/UniformFlow.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace quarn::engine;

namespace {

// Rivers of short segments, wells (some with a zero radius) and a reference
// point over 10 km, strengths of both signs.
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
            auto sink = std::make_unique<LineSink>(LineSink::Kind::Discharge, at(s), at(s + 1),
                                                   -0.5 + unit(random), LineSink::Bed{}, "LS");
            model->addElement(std::move(sink));
        }
    }
    for (int w = 0; w < 60; ++w)
        model->addElement(std::make_unique<Well>(Well::Kind::Discharge,
                                                 Complex(10000.0 * unit(random), 9000.0 * unit(random)),
                                                 w % 3 == 0 ? 0.0 : 0.2, 500.0 * (unit(random) - 0.3), "W"));
    model->elements().front()->strengths()[0] = 1234.5;
    return model;
}

// The sum over every line sink and well of strength x its own influence.
template <typename Value, typename Influence>
Value exactSum(const Model& model, Complex z, Influence influence)
{
    Value sum = 0.0;
    for (const auto& e : model.elements())
        if (FarField::isSource(*e)) {
            Value unit = 0.0;
            influence(*e, z, &unit);
            sum += e->strengths()[0] * unit;
        }
    return sum;
}

double exactSources(const Model& model, Complex z)
{
    return exactSum<double>(model, z, [](const Element& e, Complex p, double* out) { e.potentialInfluence(p, out); });
}

Complex exactDischarge(const Model& model, Complex z)
{
    return exactSum<Complex>(model, z,
                             [](const Element& e, Complex p, Complex* out) { e.dischargeInfluence(p, out); });
}

// The sum of |strength| x length over the sources: what the error bound
// scales with.
double totalMass(const Model& model)
{
    double total = 0.0;
    for (const auto& e : model.elements()) {
        if (const auto* s = dynamic_cast<const LineSink*>(e.get()))
            total += std::fabs(s->strength()) * s->length();
        else if (FarField::isSource(*e))
            total += std::fabs(e->strengths()[0]);
    }
    return total;
}

} // namespace

// At points near and far from the sources (on segments, at well centres,
// far outside) the series agree with the exact sum to 1e-13 of the total
// pumping.
TEST(FarField, PotentialAndDischargeMatchTheExactSum)
{
    ThreadPool pool(4);
    auto model = scattered(1600, 3);
    const FarField field = FarField::ofModel(*model, &pool);
    EXPECT_EQ(field.sourceCount(), 1660u);
    const double scale = totalMass(*model);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(-3000.0, 13000.0);
    std::vector<Complex> points;
    for (int i = 0; i < 400; ++i)
        points.emplace_back(x(random), x(random));
    // On the elements themselves: a segment's centre and end, a well's centre.
    for (const auto& e : model->elements()) {
        if (const auto* s = dynamic_cast<const LineSink*>(e.get()); s && points.size() < 500) {
            points.push_back(s->centre());
            points.push_back(s->end());
        }
        if (const auto* w = dynamic_cast<const Well*>(e.get()))
            points.push_back(w->centre());
    }
    points.emplace_back(1e6, -2e6);
    for (const Complex z : points) {
        EXPECT_NEAR(field.potential(z), exactSources(*model, z), 1e-13 * scale) << z;
        const Complex q = field.discharge(z);
        const Complex exact = exactDischarge(*model, z);
        // Beside a well of no radius the discharge is huge: there only the
        // rounding of the exact sum itself is left.
        const double tolerance = 1e-12 * scale + 1e-14 * std::abs(exact);
        EXPECT_NEAR(q.real(), exact.real(), tolerance) << z;
        EXPECT_NEAR(q.imag(), exact.imag(), tolerance) << z;
    }
}

// A plan of fixed points gives what the point-by-point evaluation gives, for
// one set of strengths and after new ones are set on the same tree.
TEST(FarField, PlannedPointsFollowNewStrengths)
{
    ThreadPool pool(4);
    auto model = scattered(800, 9);
    std::vector<const Element*> sources;
    for (const auto& e : model->elements())
        if (FarField::isSource(*e))
            sources.push_back(e.get());
    FarField field(sources, &pool);
    std::vector<Complex> points;
    for (const Element* e : sources)
        if (const auto* s = dynamic_cast<const LineSink*>(e))
            points.push_back(s->centre());
    const FarField::Plan plan = field.plan(points, &pool);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int round = 0; round < 2; ++round) {
        std::vector<double> strengths(sources.size());
        for (double& s : strengths)
            s = unit(random);
        field.setStrengths(strengths, &pool);
        std::vector<double> planned(points.size());
        field.evaluate(plan, planned.data(), &pool);
        double scale = 0.0;
        for (std::size_t k = 0; k < sources.size(); ++k)
            scale += std::fabs(strengths[k]) * (dynamic_cast<const LineSink*>(sources[k]) ? 10000.0 / 100 : 1.0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            double exact = 0.0;
            for (std::size_t k = 0; k < sources.size(); ++k) {
                double v = 0.0;
                sources[k]->potentialInfluence(points[i], &v);
                exact += strengths[k] * v;
            }
            EXPECT_NEAR(planned[i], exact, 1e-13 * scale);
            EXPECT_DOUBLE_EQ(planned[i], field.potential(points[i]));
        }
    }
    std::size_t clustered = 0;
    for (const auto& c : field.clusters()) {
        EXPECT_LE(c.size(), static_cast<std::size_t>(FarField::kLeafSize));
        clustered += c.size();
    }
    EXPECT_EQ(clustered, sources.size());
}

// A grid of a model with enough sources to take the series: heads and
// discharge agree with the exact sum far below the printed seven digits,
// and every other element (uniform flow, the constant) still counts.
TEST(FarField, LargeModelGridMatchesTheExactSum)
{
    ThreadPool pool(4);
    auto model = scattered(1600, 4);
    model->addElement(std::make_unique<UniformFlow>(0.3, 0.2, Complex(100.0, 50.0)));
    
    const Window window{-500.0, -500.0, 10500.0, 9500.0};
    for (const GridQuantity quantity : {GridQuantity::Heads, GridQuantity::Discharge}) {
        const SolverGrid grid = SolverGrid::compute(*model, window, 23, quantity, &pool);
        for (int row = 0; row < grid.ny; ++row)
            for (int column = 0; column < grid.nx; ++column) {
                const double x = window.x1 + column * (window.x2 - window.x1) / (grid.nx - 1);
                const double y = window.y1 + row * (window.y2 - window.y1) / (grid.ny - 1);
                const Complex z(x, y);
                const double exact = quantity == GridQuantity::Heads ? model->head(z) : std::abs(model->discharge(z));
                EXPECT_NEAR(grid.at(column, row), exact, 1e-10 * std::max(1.0, std::fabs(exact)));
            }
    }
}
