// Zones and walls as users draw them (few vertices, round coordinates)
// against closed forms and settled solutions: the engine chooses its own
// pieces and order per edge, so a model as drawn must be within 5e-3 m of
// the settled answer outside 1 % of an edge's length from it; points on an
// edge or a vertex take the limit from their own zone; a symmetric model is
// symmetric; a path through a vertex goes on through it.
#include "solver/CommandParser.h"
#include "solver/DoubletString.h"
#include "solver/Model.h"
#include "solver/NumberText.h"
#include "solver/PlaneGeometry.h"
#include "solver/PointFlow.h"
#include "solver/PolygonBuilder.h"
#include "solver/ReferencePoint.h"
#include "solver/Solver.h"
#include "solver/SolverGrid.h"
#include "solver/Tracer.h"
#include "solver/UniformFlow.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace quarn::engine;

namespace {

constexpr double kPi = std::numbers::pi;

std::string num(double v)
{
    return sciText(v, 9);
}

// A command file's model as lines, and the edges drawn in it.
struct Drawing {
    std::vector<std::string> lines;
    std::vector<std::pair<Complex, Complex>> edges;

    Drawing(double k, double base, double thickness, Complex uniform, Complex reference, double head)
    {
        lines = {" aquifer", " base " + num(base), " permeability " + num(k), " thickness " + num(thickness),
                 " porosity " + num(0.25)};
        if (uniform != 0.0)
            lines.push_back(" uniflow " + num(uniform.real()) + " " + num(uniform.imag()));
        lines.push_back(" reference " + num(reference.real()) + " " + num(reference.imag()) + " " + num(head));
        lines.push_back(" quit ");
        lines.push_back(" inhomogeneity ");
    }
    void zone(int pid, const std::vector<Complex>& ring, double k)
    {
        const std::string id = "IN_" + std::to_string(100000 + pid).substr(1);
        lines.push_back(" transmissivity " + num(k) + " -9999 -9999 0 -9999 " + id + "_0000");
        for (std::size_t i = 0; i < ring.size(); ++i) {
            lines.push_back("  " + num(ring[i].real()) + " " + num(ring[i].imag()) + " " + id + "_" + std::to_string(i + 1));
            edges.emplace_back(ring[i], ring[(i + 1) % ring.size()]);
        }
    }
    void wall(int pid, const std::vector<Complex>& points, double k)
    {
        const std::string id = "HB_" + std::to_string(100000 + pid).substr(1);
        lines.push_back(" slurry open " + num(k) + " " + num(1.0) + " 0.2 -1000 " + id + "_0000");
        for (std::size_t i = 0; i < points.size(); ++i) {
            lines.push_back("  " + num(points[i].real()) + " " + num(points[i].imag()) + " " + id + "_" + std::to_string(i + 1));
            if (i + 1 < points.size())
                edges.emplace_back(points[i], points[i + 1]);
        }
    }
    // Outside 1 % of every edge's length from it.
    bool clear(Complex z) const
    {
        for (const auto& [a, b] : edges)
            if (distanceToSegment(z, a, b) < 0.01 * std::abs(b - a))
                return false;
        return true;
    }
};

// The model of the drawing, with a discharge-specified well where given,
// solved with the layout.
std::unique_ptr<Model> solved(const Drawing& drawing, const DoubletLayout& layout = {},
                              std::optional<std::pair<Complex, double>> well = std::nullopt)
{
    std::vector<std::string> lines = drawing.lines;
    lines.push_back(" quit ");
    lines.push_back(" stop");
    const Script script = CommandParser::parse(lines, "model.dat");
    const ModelSetup& setup = script.setup;
    auto model = std::make_unique<Model>();
    model->aquiferData() = setup.aquifer;
    const Complex reference(setup.reference->x, setup.reference->y);
    if (setup.uniformFlow)
        model->addElement(std::make_unique<UniformFlow>(setup.uniformFlow->first, setup.uniformFlow->second, reference));
    model->addElement(std::make_unique<ReferencePoint>(reference, setup.reference->head));
    if (well)
        model->addElement(std::make_unique<Well>(Well::Kind::Discharge, well->first, 0.3, well->second, "WL_000001"));
    std::vector<std::string> warnings;
    addPolygonElements(*model, script, warnings, layout);
    Solver::solve(*model, {});
    return model;
}

// The layout of a settled answer: order 6, finer grading and pieces.
DoubletLayout settled()
{
    DoubletLayout layout;
    layout.order = 6;
    layout.bentCornerLevels = 2;
    layout.reach = 0.25;
    layout.mostPieces = 200;
    layout.budgeted = false;
    return layout;
}

std::vector<Complex> square(Complex corner, double side)
{
    return {corner, corner + side, corner + Complex(side, side), corner + Complex(0.0, side)};
}

} // namespace

// Zones as drawn against their settled solutions (each edge refined until
// the heads stop changing): a 1 km square of k 50 in k 10, two squares
// sharing an edge, a zone nested in another; the heads on a grid of points
// outside 1 % of an edge's length agree within 5e-3 m.  (Measured: 1e-4 m
// or less; with one piece of order 3 an edge they were 1e-2 to 7e-2 m.)
TEST(AsDrawn, ZonesAgreeWithTheirSettledSolution)
{
    Drawing one(10.0, 0.0, 100.0, 1.0, Complex(10000.0, 0.0), 40.0);
    one.zone(1, square(0.0, 1000.0), 50.0);
    Drawing shared(10.0, 0.0, 100.0, Complex(0.7, 0.3), Complex(10000.0, 0.0), 40.0);
    shared.zone(1, square(0.0, 1000.0), 50.0);
    shared.zone(2, square(1000.0, 1000.0), 3.0);
    Drawing nested(10.0, 0.0, 100.0, 1.0, Complex(10000.0, 0.0), 40.0);
    nested.zone(1, square(0.0, 1000.0), 50.0);
    nested.zone(2, square(Complex(300.0, 300.0), 400.0), 2.0);
    for (const Drawing* d : {&one, &shared, &nested}) {
        const auto asDrawn = solved(*d);
        const auto reference = solved(*d, settled());
        double worst = 0.0;
        for (double x = -480.0; x < 2500.0; x += 73.0)
            for (double y = -480.0; y < 1500.0; y += 61.0)
                if (d->clear(Complex(x, y)))
                    worst = std::max(worst, std::fabs(asDrawn->head(Complex(x, y)) - reference->head(Complex(x, y))));
        EXPECT_LT(worst, 5e-3) << d->edges.size() << " edges";
    }
}

// A point on an edge or at a vertex gets the head of its own zone's limit,
// continuous with its neighbour 1 cm inside that zone, never the mean of two
// zones' potentials turned into a head with one zone's conductivity; the
// discharge there is finite and continuous with the neighbour on an edge
// (between the joints of its pieces: at a joint the slope of the strength
// changes, and the discharge has a weak logarithmic bump there).  Where
// three zones meet, the strings that end there tie their strengths, so no
// whirl of flow circles the vertex.
// A 41 x 31 grid whose nodes fall on the square's edges shows no ridges:
// each node on an edge equals its zone's limit.
TEST(AsDrawn, PointsOnEdgesAndVerticesTakeTheLimitFromTheirZone)
{
    Drawing d(10.0, 0.0, 100.0, 1.0, Complex(10000.0, 0.0), 40.0);
    d.zone(1, square(0.0, 1000.0), 50.0);
    d.zone(2, square(1000.0, 1000.0), 3.0);
    d.zone(3, square(Complex(300.0, 300.0), 400.0), 20.0);
    const auto model = solved(d);
    struct Case {
        Complex point;
        bool vertex;
    };
    for (const Case& c : {Case{{0.0, 437.0}, false}, Case{{613.0, 0.0}, false}, Case{{1000.0, 437.0}, false},
                          Case{{1437.0, 1000.0}, false}, Case{{300.0, 437.0}, false}, Case{{0.0, 0.0}, true},
                          Case{{0.0, 1000.0}, true}, Case{{2000.0, 0.0}, true}, Case{{300.0, 300.0}, true},
                          Case{{1000.0, 1000.0}, true}, Case{{1000.0, 0.0}, true},
                          Case{{700.0, 700.0}, true}}) {
        const Model::Sample s = model->sample(c.point);
        ASSERT_NE(s.at, c.point) << c.point; // on a boundary: taken just inside its zone
        const Complex inward = (s.at - c.point) / std::abs(s.at - c.point);
        const Complex near = c.point + 0.01 * inward;
        EXPECT_EQ(model->zones.zoneAt(near), s.zone) << c.point;
        EXPECT_NEAR(model->head(c.point), model->head(near), c.vertex ? 5e-4 : 1e-4) << c.point;
        const Complex q = pointFlow(*model, c.point).discharge;
        const Complex qNear = pointFlow(*model, near).discharge;
        EXPECT_TRUE(std::isfinite(q.real()) && std::isfinite(q.imag())) << c.point;
        if (c.vertex)
            EXPECT_LT(std::abs(q), 10.0 * std::abs(qNear) + 1.0) << c.point;
        else
            EXPECT_LT(std::abs(q - qNear), 0.01 * std::abs(qNear)) << c.point;
    }
    // The grid of the map: nodes 50 m apart, 40 of them on the squares' edges.
    const SolverGrid grid =
        SolverGrid::compute(*model, Window{-500.0, -500.0, 1500.0, 1000.0}, 41, GridQuantity::Heads, nullptr);
    ASSERT_EQ(grid.ny, 31);
    int onEdges = 0;
    for (int row = 0; row < grid.ny; ++row)
        for (int column = 0; column < grid.nx; ++column) {
            const Complex node(-500.0 + 50.0 * column, -500.0 + 50.0 * row);
            const Model::Sample s = model->sample(node);
            if (s.at == node)
                continue;
            ++onEdges;
            const Complex inside = node + 1e-3 * (s.at - node) / std::abs(s.at - node);
            EXPECT_NEAR(grid.at(column, row), model->head(inside), 1e-4) << node;
        }
    EXPECT_GT(onEdges, 40);
}

// A particle running along the symmetry axis through a vertex of a zone
// (a diamond of k 50 in k 10, uniform flow towards a well on the axis)
// passes through the vertex and reaches the well at every step length, in
// the same time (1e-4 relative); the velocity at the vertex points along
// the flow.
TEST(AsDrawn, PathlineThroughAVertexReachesTheWellAtEveryStep)
{
    Drawing d(10.0, 0.0, 30.0, Complex(0.5, 0.0), Complex(-3000.0, 0.0), 30.0);
    d.zone(1, {Complex(0.0, 0.0), Complex(500.0, -500.0), Complex(1000.0, 0.0), Complex(500.0, 500.0)}, 50.0);
    const auto model = solved(d, {}, std::make_pair(Complex(2000.0, 0.0), 300.0));
    for (const Complex vertex : {Complex(0.0, 0.0), Complex(1000.0, 0.0)}) {
        const Complex v = pointFlow(*model, vertex).velocity;
        EXPECT_GT(v.real(), 0.0) << vertex;
        EXPECT_NEAR(v.imag(), 0.0, 1e-9) << vertex;
    }
    std::optional<double> time;
    for (const double step : {1.0, 2.0, 3.0, 4.0, 10.0}) {
        TraceSettings settings;
        settings.step = step;
        settings.window = Window{-3000.0, -3000.0, 3000.0, 3000.0};
        TraceStart start;
        start.point = Complex(-1000.0, 0.0);
        start.z = 10.0;
        start.label = "PT_000001";
        const Pathline path = Tracer(*model, settings).trace(start);
        EXPECT_EQ(path.end, PathEnd::Well) << step;
        EXPECT_EQ(path.endElement, "WL_000001") << step;
        if (!time)
            time = path.points.back().time;
        EXPECT_NEAR(path.points.back().time, *time, 1e-4 * *time) << step;
    }
}

// A model symmetric about the x axis (a square zone and a well on the axis
// in uniform flow along it, a wall across it) has heads symmetric to 1e-9.
TEST(AsDrawn, SymmetricModelHasSymmetricHeads)
{
    Drawing d(10.0, 0.0, 100.0, Complex(0.8, 0.0), Complex(-5000.0, 0.0), 60.0);
    d.zone(1, square(Complex(0.0, -500.0), 1000.0), 40.0);
    d.wall(2, {Complex(1500.0, -400.0), Complex(1500.0, 0.0), Complex(1500.0, 400.0)}, 0.0);
    const auto model = solved(d, {}, std::make_pair(Complex(2000.0, 0.0), 400.0));
    for (const Complex z : {Complex(-200.0, 300.0), Complex(10.0, 499.0), Complex(500.0, 250.0), Complex(999.0, 20.0),
                            Complex(1490.0, 390.0), Complex(1510.0, 100.0), Complex(2100.0, 5.0)})
        EXPECT_NEAR(model->head(z), model->head(std::conj(z)), 1e-9) << z;
}

// A straight impermeable wall drawn as three segments (20 km, 600 m, 20 km)
// with a well 100 m from its middle against the image solution (a second
// well mirrored in the wall): head differences within 5e-3 m outside 1 % of
// the edge lengths; the flow through the wall 5 cm from it is a small part
// of the flow the well draws there.
TEST(AsDrawn, WallOfThreeSegmentsBesideAWellMatchesItsImage)
{
    const double Q = 500.0, T = 10.0 * 20.0, d = 100.0;
    Drawing drawing(10.0, -50.0, 20.0, 0.0, Complex(5000.0, 0.0), 50.0);
    drawing.wall(1, {Complex(0.0, -20000.0), Complex(0.0, -300.0), Complex(0.0, 300.0), Complex(0.0, 20000.0)}, 0.0);
    const auto model = solved(drawing, {}, std::make_pair(Complex(d, 0.0), Q));
    auto image = [&](Complex z) { return Q / (4 * kPi * T) * (std::log(std::norm(z - d)) + std::log(std::norm(z + d))); };
    const Complex far(1000.0, 0.0);
    for (const Complex z : {Complex(10.0, 0.0), Complex(50.0, 100.0), Complex(100.0, -50.0), Complex(300.0, 300.0),
                            Complex(10.0, 100.0), Complex(50.0, -90.0), Complex(400.0, 800.0), Complex(250.0, -1500.0)}) {
        ASSERT_TRUE(drawing.clear(z)) << z;
        EXPECT_NEAR(model->head(z) - model->head(far), image(z) - image(far), 5e-3) << z;
    }
    double through = 0.0;
    for (double y = -295.0; y <= 295.0; y += 5.0)
        through = std::max(through, std::fabs(model->discharge(Complex(0.05, y)).real()));
    EXPECT_LT(through, 0.01 * Q / (2 * kPi * d));
}

// A circular zone drawn as a 12-gon (k 50 in k 10, uniform flow) against
// the exact circle of the same area: uniform flow inside, the dipole
// outside, within 5e-3 m (measured 1.2e-3 m, the polygon's own corners).
TEST(AsDrawn, TwelveSidedZoneMatchesTheCircle)
{
    const double kIn = 50.0, kOut = 10.0, H = 20.0, Q0 = 0.5, corner = 500.0;
    Drawing d(kOut, -100.0, H, Q0, Complex(0.0, 20000.0), 50.0);
    std::vector<Complex> ring;
    for (int i = 0; i < 12; ++i)
        ring.push_back(std::polar(corner, 2 * kPi * i / 12));
    d.zone(1, ring, kIn);
    const auto model = solved(d);
    const double R = corner * std::sqrt(3.0 / kPi); // the circle of the 12-gon's area
    const double G = Q0 / (kOut * H), g = (kOut - kIn) / (kOut + kIn);
    auto exact = [&](Complex z) {
        const double r = std::abs(z);
        return r <= R ? -G * (1 + g) * z.real() : -G * z.real() * (1 + g * R * R / (r * r));
    };
    for (const double r : {0.0, 100.0, 200.0, 300.0, 650.0, 800.0, 1200.0, 2000.0})
        for (int k = 0; k < 16; ++k) {
            const Complex z = std::polar(r, 2 * kPi * k / 16 + 0.1);
            EXPECT_NEAR(model->head(z) - model->head(0.0), exact(z), 5e-3) << z;
        }
}

// An impermeable wall of three 600 m segments across regional flow 0.3
// holds back the flow along its whole length (5 cm from it, 15 m or more
// from its tips, at most 0.02 of it passes), and a vertex
// added by hand in the middle of a segment changes no head (1e-6 m).
TEST(AsDrawn, WallHoldsNoFlowAndRefiningItByHandChangesNothing)
{
    std::optional<double> left, right;
    for (const bool refined : {false, true}) {
        Drawing d(10.0, 0.0, 30.0, Complex(0.3, 0.0), Complex(-3000.0, 0.0), 25.0);
        std::vector<Complex> points = {Complex(0.0, -900.0), Complex(0.0, -300.0), Complex(0.0, 300.0),
                                       Complex(0.0, 900.0)};
        if (refined)
            points.insert(points.begin() + 2, Complex(0.0, 0.0));
        d.wall(1, points, 0.0);
        const auto model = solved(d);
        double through = 0.0;
        for (double y = -885.0; y <= 885.0; y += 2.0)
            through = std::max(through, std::fabs(model->discharge(Complex(0.05, y)).real()));
        EXPECT_LT(through, 0.02 * 0.3) << refined;
        if (!left) {
            left = model->head(Complex(-100.0, 0.0));
            right = model->head(Complex(100.0, 50.0));
        } else {
            EXPECT_NEAR(model->head(Complex(-100.0, 0.0)), *left, 1e-6);
            EXPECT_NEAR(model->head(Complex(100.0, 50.0)), *right, 1e-6);
        }
    }
}

// The layout cuts an edge graded towards its corners, more at sharp ones,
// and halves pieces beside a feature; a wall's tips are graded deepest.
TEST(AsDrawn, EdgesAreCutFromTheirGeometry)
{
    const DoubletLayout layout;
    // A right angle at both ends: two levels each, g = 0.25.
    EXPECT_EQ(edgeBreaks(0.0, 1000.0, 2, 2, 0.25, {}, layout),
              (std::vector<double>{-0.875, -0.5, 0.5, 0.875}));
    // A straight run: one piece.
    EXPECT_TRUE(edgeBreaks(0.0, 1000.0, 0, 0, 0.25, {}, layout).empty());
    // A well 40 m beside the middle: pieces of at most half that there.
    const auto cuts = edgeBreaks(0.0, 1000.0, 0, 0, 0.25, {Complex(500.0, 40.0)}, layout);
    double shortest = 2.0;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
        shortest = std::min(shortest, cuts[k + 1] - cuts[k]);
    EXPECT_LE(shortest * 500.0, 20.0 + 1e-9);
    EXPECT_GE(shortest * 500.0, 10.0); // and no shorter than 1 % of the edge
    EXPECT_EQ(endLevels(Complex(-1.0, 0.0), 0.0, Complex(0.0, 1.0), false, false, layout), 2); // 90 degrees
    EXPECT_EQ(endLevels(Complex(-1.0, 0.0), 0.0, Complex(1.0, 0.3), false, false, layout), 0); // 17 degrees
    EXPECT_EQ(endLevels(Complex(-1.0, 0.0), 0.0, Complex(1.0, 0.0), true, false, layout), 1);  // a wall goes on
    EXPECT_EQ(endLevels(0.0, 0.0, Complex(1.0, 0.0), true, true, layout), layout.tipLevels);
}
