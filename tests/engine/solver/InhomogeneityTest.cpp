// Inhomogeneities, barriers and recharge against closed-form solutions.
// Models are built from command-file lines as the program's writer prints
// them, so the parser, the builder and the solve are tested together.
#include "ControlPotentials.h"
#include "solver/AreaRecharge.h"
#include "solver/AreaSink.h"
#include "solver/CommandParser.h"
#include "solver/DoubletKernel.h"
#include "solver/DoubletString.h"
#include "solver/GaussRule.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/NumberText.h"
#include "solver/PolygonBuilder.h"
#include "solver/ReferencePoint.h"
#include "solver/Solver.h"
#include "solver/UniformFlow.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

using namespace quarn::engine;

namespace {

constexpr double kPi = std::numbers::pi;

std::string num(double v)
{
    return sciText(v, 7);
}

std::string vertexLine(Complex p, const std::string& label)
{
    return "  " + num(p.real()) + " " + num(p.imag()) + " " + label;
}

std::vector<Complex> circle(Complex centre, double radius, int sides, double turn = 0.0)
{
    std::vector<Complex> ring;
    for (int i = 0; i < sides; ++i)
        ring.push_back(centre + std::polar(radius, turn + 2.0 * kPi * i / sides));
    return ring;
}

std::vector<Complex> box(double x1, double y1, double x2, double y2)
{
    return {Complex(x1, y1), Complex(x2, y1), Complex(x2, y2), Complex(x1, y2)};
}

// " transmissivity" with its vertex lines; nullopt values are written -9999.
void addPolygon(std::vector<std::string>& lines, int pid, const std::vector<Complex>& ring, std::optional<double> k,
                double recharge = 0.0, std::optional<double> base = {}, std::optional<double> averageHead = {})
{
    const std::string id = std::to_string(100000 + pid).substr(1);
    lines.push_back(" transmissivity " + num(k.value_or(-9999)) + " " + num(base.value_or(-9999)) + " "
                    + num(averageHead.value_or(-9999)) + " " + num(-recharge) + " " + num(-9999) + " IN_0" + id
                    + "_0000");
    for (std::size_t i = 0; i < ring.size(); ++i)
        lines.push_back(vertexLine(ring[i], "IN_0" + id + "_" + std::to_string(1000 + i + 1).substr(0)));
}

void addBarrier(std::vector<std::string>& lines, int pid, const std::string& kind, const std::vector<Complex>& points,
                double k, double thickness, double bottom = -1000.0)
{
    const std::string id = std::to_string(100000 + pid).substr(1);
    std::string keyword = "slurry " + kind;
    keyword.resize(16, ' ');
    lines.push_back(keyword + num(k) + " " + num(thickness) + " " + num(0.2) + " " + num(bottom) + " HB_0" + id
                    + "_0000");
    for (std::size_t i = 0; i < points.size(); ++i)
        lines.push_back(vertexLine(points[i], "HB_0" + id + "_" + std::to_string(1000 + i + 1)));
}

struct Site {
    double base = 0.0;
    double thickness = 20.0;
    double k = 10.0;
    Complex reference{2000.0, 0.0};
    double referenceHead = 50.0;
    std::optional<Complex> uniform;
};

std::vector<std::string> aquiferLines(const Site& s)
{
    std::vector<std::string> lines = {" aquifer", " base " + num(s.base), " permeability " + num(s.k),
                                      " thickness " + num(s.thickness), " porosity " + num(0.25)};
    if (s.uniform)
        lines.push_back(" uniflow      " + num(s.uniform->real()) + " " + num(s.uniform->imag()));
    lines.push_back(" reference    " + num(s.reference.real()) + " " + num(s.reference.imag()) + " "
                    + num(s.referenceHead));
    lines.push_back(" quit ");
    return lines;
}

// The model of the lines as quarn1 builds it (wells and plain line sinks).
std::unique_ptr<Model> build(std::vector<std::string> lines, std::vector<std::string>* warnings = nullptr)
{
    lines.push_back(" stop");
    const Script script = CommandParser::parse(lines, "model.dat");
    const ModelSetup& setup = script.setup;
    auto model = std::make_unique<Model>();
    model->aquiferData() = setup.aquifer;
    if (setup.window)
        model->window = *setup.window;
    const Complex ref = setup.reference ? Complex(setup.reference->x, setup.reference->y) : Complex(0, 0);
    if (setup.uniformFlow)
        model->addElement(std::make_unique<UniformFlow>(setup.uniformFlow->first, setup.uniformFlow->second, ref));
    if (setup.reference)
        model->addElement(std::make_unique<ReferencePoint>(ref, setup.reference->head));
    for (const WellSpec& w : setup.wells)
        model->addElement(std::make_unique<Well>(w.kind, Complex(w.x, w.y), w.radius, w.value, w.label));
    for (const LineSinkSpec& s : setup.lineSinks)
        model->addElement(std::make_unique<LineSink>(s.kind, Complex(s.x1, s.y1), Complex(s.x2, s.y2), s.value,
                                                     s.bed, s.label));
    std::vector<std::string> ignored;
    addPolygonElements(*model, script, warnings ? *warnings : ignored);
    return model;
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int countOf(const Model& model, DoubletString::Kind kind, int* edges = nullptr)
{
    int count = 0;
    for (const auto& e : model.elements())
        if (const auto* d = dynamic_cast<const DoubletString*>(e.get()); d && d->kind() == kind) {
            ++count;
            if (edges)
                *edges += d->edgeCount();
        }
    return count;
}

// Heads and normal discharge agree just left and right of every `step`th
// edge of every doublet string, at the positions t of the edge.
void expectContinuous(const Model& model, double headTolerance, double fluxTolerance,
                      const std::vector<double>& positions, int step)
{
    for (const auto& e : model.elements()) {
        const auto* d = dynamic_cast<const DoubletString*>(e.get());
        if (!d)
            continue;
        for (int edge = 0; edge < d->edgeCount(); edge += step) {
            const Complex n = d->leftNormal(edge);
            const auto normalPart = [n](Complex q) { return q.real() * n.real() + q.imag() * n.imag(); };
            for (const double t : positions) {
                const auto [hl, hr] = d->sideHeads(model, edge, t);
                EXPECT_NEAR(hl, hr, headTolerance) << d->edgeLabel(edge) << " t " << t;
                const Complex p = d->pointOn(edge, t);
                EXPECT_NEAR(normalPart(model.discharge(p + 1e-6 * n)), normalPart(model.discharge(p - 1e-6 * n)),
                            fluxTolerance)
                    << d->edgeLabel(edge) << " t " << t;
            }
        }
    }
}

} // namespace

// The doublet kernel against the integral of t^n / (t - Z) by quadrature
// (tolerance 1e-12, where the integrand is smooth), its jump of t^n across
// the segment and its derivative against a central difference (1e-7).
TEST(LineDoublets, KernelMatchesItsIntegralJumpAndDerivative)
{
    const auto rule = gaussLegendre(60);
    const int order = 4;
    for (const Complex Z : {Complex(0.3, 1.5), Complex(3.0, 1.0), Complex(3.9, 0.5), Complex(4.1, -0.2),
                            Complex(-10.0, 7.0), Complex(0.0, -2.5), Complex(40.0, 3.0), Complex(-60.0, 20.0),
                            Complex(150.0, -90.0)}) {
        Complex omega[order + 1];
        Complex slope[order + 1];
        DoubletKernel::evaluate(Z, order, omega, slope);
        for (int n = 0; n <= order; ++n) {
            Complex integral = 0.0;
            for (const auto& [t, w] : rule)
                integral += w * std::pow(t, n) / (t - Z);
            integral /= Complex(0.0, 2.0 * kPi);
            EXPECT_NEAR(std::abs(omega[n] - integral), 0.0, 1e-12 * std::max(1.0, std::abs(integral))) << Z << n;
            const double h = 1e-5;
            Complex o1[order + 1], o2[order + 1];
            DoubletKernel::omega(Z + h, order, o1);
            DoubletKernel::omega(Z - h, order, o2);
            EXPECT_NEAR(std::abs(slope[n] - (o1[n] - o2[n]) / (2.0 * h)), 0.0, 1e-7) << Z << n;
        }
    }
    for (const double x : {-0.7, 0.0, 0.45}) {
        Complex above[order + 1], below[order + 1], on[order + 1];
        DoubletKernel::omega(Complex(x, 1e-9), order, above);
        DoubletKernel::omega(Complex(x, -1e-9), order, below);
        DoubletKernel::omega(Complex(x, 0.0), order, on);
        for (int n = 0; n <= order; ++n) {
            EXPECT_NEAR((above[n] - below[n]).real(), std::pow(x, n), 1e-8);
            EXPECT_NEAR(on[n].real(), 0.5 * (above[n] + below[n]).real(), 1e-8); // the mean on the segment
            EXPECT_NEAR((above[n] - below[n]).imag(), 0.0, 1e-8);                 // continuous normal flow
        }
    }
}

// A polygonal area sink: lap(Phi) = gamma inside and 0 outside, the
// discharge is minus the gradient (central differences, 1e-6 relative), and
// far away it is a well of discharge gamma A (1e-6 relative at 1000 sizes).
TEST(AreaSinks, PolygonSinkHasItsLaplacianGradientAndFarField)
{
    const std::vector<Complex> polygon = {Complex(0, 0), Complex(100, -20), Complex(140, 60), Complex(60, 40),
                                          Complex(20, 90)};
    const AreaSink sink(polygon, 1.0, "A");
    const double h = 0.01;
    auto phi = [&](Complex z) {
        double v = 0.0;
        sink.potentialInfluence(z, &v);
        return v;
    };
    for (const Complex z : {Complex(50, 20), Complex(100, 30), Complex(200, 50), Complex(-30, 40), Complex(60, 60)}) {
        const double laplacian =
            (phi(z + h) + phi(z - h) + phi(z + Complex(0, h)) + phi(z - Complex(0, h)) - 4.0 * phi(z)) / (h * h);
        const bool inside = z == Complex(50, 20) || z == Complex(100, 30);
        EXPECT_NEAR(laplacian, inside ? 1.0 : 0.0, 2e-4) << z;
        Complex q;
        sink.dischargeInfluence(z, &q);
        const Complex gradient((phi(z + h) - phi(z - h)) / (2 * h), (phi(z + Complex(0, h)) - phi(z - Complex(0, h))) / (2 * h));
        EXPECT_NEAR(std::abs(q + gradient), 0.0, 1e-6 * std::abs(q)) << z;
    }
    // The expansion far away and the edge formulas near by meet on the
    // circle where one takes over from the other (1e-12 of the potential,
    // 1e-9 of the discharge).
    for (double angle = 0.3; angle < 6.3; angle += 1.1) {
        const Complex ray = std::polar(4.0 * sink.reach(), angle);
        const Complex out = sink.centroid() + ray * (1.0 + 1e-12), in = sink.centroid() + ray * (1.0 - 1e-12);
        EXPECT_NEAR(phi(out), phi(in), 1e-12 * std::fabs(phi(in))) << angle;
        Complex qOut, qIn;
        sink.dischargeInfluence(out, &qOut);
        sink.dischargeInfluence(in, &qIn);
        EXPECT_NEAR(std::abs(qOut - qIn), 0.0, 1e-9 * std::abs(qIn)) << angle;
    }
    // Far away: a well at the centroid (the dipole term vanishes there).
    const double area = std::fabs(signedArea(polygon));
    Complex centroid = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Complex a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        centroid += (a + b) * (a.real() * b.imag() - b.real() * a.imag());
    }
    centroid /= 6.0 * signedArea(polygon);
    const Complex far1(1e5, 3e4), far2(-2e5, 1e5);
    EXPECT_NEAR(phi(far1) - phi(far2),
                area / (2 * kPi) * std::log(std::abs(far1 - centroid) / std::abs(far2 - centroid)), 1e-6 * area);
}

// Circular inhomogeneity in uniform flow (a 64-sided polygon): the discharge
// inside is uniform at 2 k_in / (k_in + k_out) of the outside one, and the
// head gradient 2 k_out / (k_in + k_out) of it.  Tolerance 0.5% inside half
// the radius (the polygon is not quite a circle); heads across the boundary
// agree to 1e-4 of the head drop across the inhomogeneity between control
// points, and the normal discharge to 1e-6.
TEST(Inhomogeneities, CircleInUniformFlowMatchesTheClosedForm)
{
    for (const double kIn : {50.0, 2.0}) {
        Site s;
        s.base = 0.0;
        s.thickness = 20.0;
        s.k = 10.0;
        s.uniform = Complex(1.0, 0.0);
        auto lines = with(aquiferLines(s), {" inhomogeneity "});
        const double R = 100.0;
        addPolygon(lines, 5, circle(0.0, R, 64), kIn);
        lines.push_back(" quit ");
        auto model = build(lines);
        Solver::solve(*model, {});
        const double ratio = 2.0 * kIn / (kIn + s.k);
        for (const Complex z : {Complex(0, 0), Complex(30, 20), Complex(-40, -10), Complex(0, 45)}) {
            const Complex q = model->discharge(z);
            EXPECT_NEAR(q.real(), ratio, 0.005 * ratio) << kIn << z;
            EXPECT_NEAR(q.imag(), 0.0, 0.005 * ratio) << kIn << z;
        }
        const double gOut = 1.0 / (s.k * s.thickness);
        const double gIn = (model->head(Complex(-20, 0)) - model->head(Complex(20, 0))) / 40.0;
        EXPECT_NEAR(gIn, 2.0 * s.k / (kIn + s.k) * gOut, 0.005 * gOut);
        const double drop = 2.0 * R * gOut;
        // Across the edges, between their control points.
        expectContinuous(*model, 1e-4 * drop, 1e-6, {-0.6, 0.1, 0.75}, 5);
    }
}

// Recharge N over a circle of radius R (a 96-sided polygon) in a confined
// aquifer: h(0) - h(r) = N r^2 / (4 T) inside and, outside, the field of a
// well of discharge -N pi R^2: h(r1) - h(r2) = N R^2 / (2 T) ln(r2 / r1).
// Tolerance 0.5% (polygon against circle).  Recharge over the whole model
// gives the same parabola exactly (1e-9).
TEST(Inhomogeneities, CircularRechargeRaisesTheHeadAsTheClosedForm)
{
    Site s;
    s.base = 0.0;
    s.thickness = 20.0;
    s.k = 10.0;
    s.reference = Complex(20000.0, 0.0);
    s.referenceHead = 100.0;
    const double N = 0.001;
    const double R = 500.0;
    const double T = s.k * s.thickness;
    auto lines = with(aquiferLines(s), {" inhomogeneity "});
    addPolygon(lines, 3, circle(0.0, R, 96), std::nullopt, N);
    lines.push_back(" quit ");
    auto model = build(lines);
    Solver::solve(*model, {});
    EXPECT_EQ(countOf(*model, DoubletString::Kind::Inhomogeneity), 0); // recharge only: no doublets
    for (const double r : {100.0, 200.0, 300.0}) {
        const double rise = model->head(0.0) - model->head(Complex(0.0, r));
        EXPECT_NEAR(rise, N * r * r / (4 * T), 0.005 * N * r * r / (4 * T)) << r;
    }
    const double outside = model->head(Complex(2 * R, 0)) - model->head(Complex(0, 4 * R));
    EXPECT_NEAR(outside, N * R * R / (2 * T) * std::log(2.0), 0.005 * outside);
    // The point record reports the recharge where it falls.
    EXPECT_DOUBLE_EQ(model->extractionAt(Complex(10, 10)), -N);
    EXPECT_DOUBLE_EQ(model->extractionAt(Complex(2 * R, 0)), 0.0);

    auto whole = build(with(
        with(aquiferLines(s), {" inhomogeneity ", " quit "}),
        {}));
    whole->addElement(std::make_unique<AreaRecharge>(N, Complex(0.0, 0.0)));
    Solver::solve(*whole, {});
    for (const double r : {100.0, 1000.0})
        EXPECT_NEAR(whole->head(0.0) - whole->head(Complex(r, 0.0)), N * r * r / (4 * T), 1e-9);
}

// A well beside a long no-flow barrier (40 km of 200 m segments) against
// its image, a second well of the same discharge mirrored in the barrier:
// head differences on the well's side agree to 1% of the drawdown between
// the points; across the wall the far side hardly feels the well.
TEST(Barriers, WellBesideClosedBarrierMatchesItsImage)
{
    Site s;
    s.base = -50.0;
    s.thickness = 20.0;
    s.k = 10.0;
    s.reference = Complex(5000.0, 0.0);
    const double Q = 500.0;
    const double d = 100.0;
    std::vector<Complex> wall;
    for (int i = 0; i <= 200; ++i)
        wall.emplace_back(0.0, -20000.0 + 200.0 * i);
    auto lines = with(aquiferLines(s), {" inhomogeneity "});
    addBarrier(lines, 12, "open", wall, 0.0, 1.0);
    lines.push_back(" quit ");
    lines.push_back(" well ");
    lines.push_back(" discharge ");
    lines.push_back("  " + num(d) + " " + num(0.0) + " " + num(Q) + " " + num(0.3) + " WL_000001");
    lines.push_back(" quit ");
    auto model = build(lines);
    Solver::solve(*model, {});
    const double T = s.k * s.thickness;
    auto image = [&](Complex z) {
        return Q / (4 * kPi * T) * (std::log(std::norm(z - d)) + std::log(std::norm(z + d)));
    };
    const Complex far(1000.0, 0.0);
    for (const Complex z : {Complex(50.0, 0.0), Complex(300.0, 200.0), Complex(10.0, -150.0), Complex(200.0, 0.0)}) {
        const double expected = image(z) - image(far);
        EXPECT_NEAR(model->head(z) - model->head(far), expected, 0.01 * std::fabs(expected)) << z;
    }
    const double wellSide = model->head(Complex(5.0, 0.0)) - model->head(Complex(1000.0, 0.0));
    const double farSide = model->head(Complex(-5.0, 0.0)) - model->head(Complex(-1000.0, 0.0));
    EXPECT_LT(std::fabs(farSide), 0.01 * std::fabs(wellSide));
}

// A leaky wall across uniform flow Q0: the head drops by Q0 t / (k_wall H)
// through it (1% near its middle, 100 km from its ends); a closed ring of
// no flow keeps the water inside still (1e-3 of Q0).
TEST(Barriers, LeakyWallDropsTheHeadAndClosedRingHoldsNoFlow)
{
    Site s;
    s.base = 0.0;
    s.thickness = 30.0;
    s.k = 5.0;
    s.uniform = Complex(0.5, 0.0);
    s.reference = Complex(3000.0, 0.0);
    std::vector<Complex> wall;
    for (int i = 0; i <= 200; ++i)
        wall.emplace_back(0.0, -100000.0 + 1000.0 * i);
    auto lines = with(aquiferLines(s), {" inhomogeneity "});
    const double kWall = 0.01, t = 2.0;
    addBarrier(lines, 1, "open", wall, kWall, t);
    addBarrier(lines, 2, "closed", circle(Complex(2000.0, 3000.0), 200.0, 24), 0.0, 1.0);
    lines.push_back(" quit ");
    auto model = build(lines);
    Solver::solve(*model, {});
    const double expected = 0.5 * t / (kWall * s.thickness);
    const double drop = model->head(Complex(-1.0, 0.0)) - model->head(Complex(1.0, 0.0));
    EXPECT_NEAR(drop, expected, 0.01 * expected);
    EXPECT_LT(std::abs(model->discharge(Complex(2000.0, 3000.0))), 1e-3 * 0.5);
    EXPECT_EQ(countOf(*model, DoubletString::Kind::Barrier), 2);
}

// Two squares sharing an edge, of conductivity 5 and 20 in an aquifer of 10
// (one drawn clockwise):
// the shared edge carries one string of doublets (7 edges in all), heads
// agree across every edge between control points to 1e-3 of the head drop
// across the squares, and the normal discharge to 1e-6 of the flow.
TEST(Inhomogeneities, SharedEdgeIsModelledOnceWithContinuousHeadAndFlux)
{
    Site s;
    s.uniform = Complex(0.7, 0.7);
    auto lines = with(aquiferLines(s), {" inhomogeneity "});
    // The first clockwise, the second counter-clockwise, as users draw them.
    addPolygon(lines, 1, {Complex(0, 0), Complex(0, 100), Complex(100, 100), Complex(100, 0)}, 5.0);
    addPolygon(lines, 2, {Complex(200, 100), Complex(100, 100), Complex(100, 0), Complex(200, 0)}, 20.0);
    lines.push_back(" quit ");
    auto model = build(lines);
    Solver::solve(*model, {});
    int edges = 0;
    countOf(*model, DoubletString::Kind::Inhomogeneity, &edges);
    EXPECT_EQ(edges, 7);
    const double drop = std::fabs(model->head(Complex(0, 0)) - model->head(Complex(200, 100)));
    expectContinuous(*model, 1e-3 * drop, 1e-6, {-0.5, 0.2, 0.6}, 1);
}

// The flow out of a loop around everything equals what the wells and line
// sinks take less the recharge of the zones (1e-6 relative); a loop around
// one zone alone carries its recharge (1e-6 relative).
TEST(Inhomogeneities, WaterBalanceClosesWithZonesAndRecharge)
{
    Site s;
    s.reference = Complex(20000.0, 0.0);
    auto lines = with(aquiferLines(s), {" inhomogeneity "});
    addPolygon(lines, 1, box(0, 0, 300, 300), 4.0, 0.002);
    addPolygon(lines, 2, box(300, 0, 600, 300), 25.0, 0.0005);
    addPolygon(lines, 3, circle(Complex(-400, 100), 150, 20), std::nullopt, 0.003);
    lines.push_back(" quit ");
    lines.push_back(" well ");
    lines.push_back(" discharge ");
    lines.push_back("  " + num(150.0) + " " + num(150.0) + " " + num(300.0) + " " + num(0.3) + " WL_000001");
    lines.push_back(" quit ");
    lines.push_back(" linesink ");
    lines.push_back(" head ");
    lines.push_back("  " + num(700.0) + " " + num(-100.0) + " " + num(700.0) + " " + num(400.0) + " " + num(45.0)
                    + " LS_000009_0002");
    lines.push_back(" quit ");
    auto model = build(lines);
    Solver::solve(*model, {});
    double taken = 0.0;
    for (const auto& e : model->elements()) {
        if (const auto* w = dynamic_cast<const Well*>(e.get()))
            taken += w->discharge();
        else if (const auto* l = dynamic_cast<const LineSink*>(e.get()))
            taken += l->discharge();
        else if (const auto* a = dynamic_cast<const AreaSink*>(e.get()))
            taken += a->discharge();
    }
    double rivers = 0.0;
    for (const auto& e : model->elements())
        if (const auto* l = dynamic_cast<const LineSink*>(e.get()))
            rivers += l->discharge();
    const double recharged = 0.002 * 90000 + 0.0005 * 90000
                             + 0.003 * std::fabs(signedArea(circle(Complex(-400, 100), 150, 20)));
    EXPECT_NEAR(taken, 300.0 + rivers - recharged, 1e-6 * recharged); // the vertices are written to 8 digits
    const std::vector<Complex> around = {Complex(-1000, -1000), Complex(1500, -1000), Complex(1500, 1500),
                                         Complex(-1000, 1500), Complex(-1000, -1000)};
    EXPECT_NEAR(model->flux(around), -taken, 1e-6 * 500.0);
    const std::vector<Complex> aroundZone3 = {Complex(-600, -100), Complex(-200, -100), Complex(-200, 300),
                                              Complex(-600, 300), Complex(-600, -100)};
    const double recharge3 = 0.003 * std::fabs(signedArea(circle(Complex(-400, 100), 150, 20)));
    EXPECT_NEAR(model->flux(aroundZone3), recharge3, 1e-6 * recharge3);
}

// A zone with its own base (10 above the aquifer's) in an unconfined
// aquifer: the heads meet across its boundary once the linearisation has
// settled (1e-4 at the control points, 1e-2 between them), starting from the
// zone's average head.
TEST(Inhomogeneities, BaseChangeSettlesFromTheAverageHead)
{
    Site s;
    s.base = 0.0;
    s.thickness = 100.0;
    s.k = 10.0;
    s.referenceHead = 40.0;
    s.uniform = Complex(2.0, 0.0);
    auto lines = with(aquiferLines(s), {" inhomogeneity "});
    addPolygon(lines, 4, circle(0.0, 300.0, 32), std::nullopt, 0.0, 10.0, 38.0);
    lines.push_back(" quit ");
    auto model = build(lines);
    SolveOptions options;
    options.iterations = 20;
    const SolveReport report = Solver::solve(*model, options);
    EXPECT_TRUE(report.converged);
    EXPECT_LT(report.iterations.back().inhomogeneities, 1e-4);
    EXPECT_GT(report.iterations.size(), 1u);
    for (const auto& e : model->elements()) {
        const auto* d = dynamic_cast<const DoubletString*>(e.get());
        if (!d)
            continue;
        EXPECT_FALSE(d->exact());
        for (int edge = 0; edge < d->edgeCount(); edge += 3) {
            const auto [hl, hr] = d->sideHeads(*model, edge, 0.33);
            EXPECT_NEAR(hl, hr, 1e-2);
        }
    }
    // The saturated thickness inside is the head less the zone's base.
    EXPECT_EQ(model->aquiferAt(0.0).base, 10.0);
    EXPECT_EQ(model->aquiferAt(0.0).thickness, 90.0);
    // Weighted rows: the potentials taken from the system still match.
    checks::expectControlPotentialsMatchElements(*model);
}

// A zone inside another takes the outer zone's properties where it leaves
// them as they are (-9999) and its own recharge replaces the outer one:
// its area sink carries the difference.
TEST(Inhomogeneities, NestedZoneInheritsAndReplaces)
{
    Site s;
    auto lines = with(aquiferLines(s), {" inhomogeneity "});
    addPolygon(lines, 1, box(10, 10, 20, 20), std::nullopt, 0.003);
    addPolygon(lines, 2, box(0, 0, 100, 100), 20.0, 0.001, 5.0);
    lines.push_back(" quit ");
    auto model = build(lines);
    const Aquifer& inner = model->aquiferAt(Complex(15, 15));
    EXPECT_EQ(inner.conductivity, 20.0);
    EXPECT_EQ(inner.base, 5.0);
    EXPECT_EQ(inner.thickness, 15.0); // the aquifer's top stays
    EXPECT_EQ(model->extractionAt(Complex(15, 15)), -0.003);
    EXPECT_EQ(model->extractionAt(Complex(50, 50)), -0.001);
    EXPECT_EQ(model->extractionAt(Complex(150, 50)), 0.0);
    std::map<std::string, double> sinks;
    for (const auto& e : model->elements())
        if (const auto* a = dynamic_cast<const AreaSink*>(e.get()))
            sinks[a->label()] = a->extraction();
    EXPECT_NEAR(sinks.at("IN_000001_0000"), -0.002, 1e-15);
    EXPECT_NEAR(sinks.at("IN_000002_0000"), -0.001, 1e-15);
    // The inner square's edges have the same aquifer on both sides: no doublets.
    int edges = 0;
    countOf(*model, DoubletString::Kind::Inhomogeneity, &edges);
    EXPECT_EQ(edges, 4);
}

// What the builder leaves out or refuses.
TEST(Inhomogeneities, DegeneratePolygonsAreLeftOutAndBadBasesRefused)
{
    Site s;
    auto lines = with(aquiferLines(s), {" inhomogeneity "});
    addPolygon(lines, 1, {Complex(0, 0), Complex(100, 0)}, 5.0);
    addBarrier(lines, 2, "open", {Complex(0, 0), Complex(0, 0)}, 0.0, 1.0);
    lines.push_back(" quit ");
    std::vector<std::string> warnings;
    auto model = build(lines, &warnings);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "The inhomogeneity IN_000001_0000 has fewer than three distinct vertices and no area: it is left out.");
    EXPECT_EQ(warnings[1], "The barrier HB_000002_0000 has fewer than two distinct vertices: it is left out.");

    auto bad = with(aquiferLines(s), {" inhomogeneity "});
    addPolygon(bad, 3, box(0, 0, 10, 10), std::nullopt, 0.0, 25.0);
    bad.push_back(" quit ");
    try {
        build(bad);
        ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "The base of the inhomogeneity IN_000003_0000 lies at or above the aquifer top.");
        EXPECT_EQ(e.line(), 9);
    }
}
