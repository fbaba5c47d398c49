// Pathlines against closed forms: travel times in uniform flow and to a
// well, the capture zone of a well in uniform flow, the height of particles
// by three-dimensional Dupuit continuity, line sinks that take or pass them.
#include "solver/ExtractWriter.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/PathlineFile.h"
#include "solver/PointFlow.h"
#include "solver/ReferencePoint.h"
#include "solver/SinkDisc.h"
#include "solver/TheisWell.h"
#include "solver/Solver.h"
#include "solver/ThreadPool.h"
#include "solver/Tracer.h"
#include "solver/UniformFlow.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

using namespace quarn::engine;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kN = 0.25; // porosity
constexpr double kB = 20.0; // confined thickness

// A confined aquifer (heads far above its top) with uniform flow q0 along x.
std::unique_ptr<Model> confinedModel(double q0)
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, kB, 10.0, kN};
    if (q0 != 0.0)
        model->addElement(std::make_unique<UniformFlow>(q0, 0.0, Complex(0.0, 0.0)));
    model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, 5000.0), 200.0));
    return model;
}

// Unconfined flow (base -10, heads about 10 to 20) along (0.5, 0.2) to a
// well pumping 400 at (500, 100).
std::unique_ptr<Model> unconfinedWellModel()
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{-10.0, 100.0, 10.0, kN};
    model->addElement(std::make_unique<UniformFlow>(0.5, 0.2, Complex(0.0, 0.0)));
    model->addElement(std::make_unique<ReferencePoint>(Complex(-3000.0, 0.0), 20.0));
    model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(500.0, 100.0), 0.3, 400.0, "WL_1"));
    Solver::solve(*model, {});
    return model;
}

TraceStart startAt(Complex p, double z, int direction = 1)
{
    TraceStart s;
    s.point = p;
    s.z = z;
    s.direction = direction;
    s.label = "PT_000001";
    return s;
}

} // namespace

// Uniform flow q0: a particle covers L in n b L / q0 and stays at its height.
// Tolerance 1e-9 relative: the field is constant.
TEST(Tracer, TravelTimeInUniformFlow)
{
    const double q0 = 2.0;
    auto model = confinedModel(q0);
    Solver::solve(*model, {});
    TraceSettings settings;
    settings.step = 10.0;
    settings.window = Window{-500.0, -100.0, 1000.0, 100.0};
    {
        const Pathline path = Tracer(*model, settings).trace(startAt({0.0, 0.0}, 7.0));
        EXPECT_EQ(path.end, PathEnd::WindowEdge);
        ASSERT_EQ(path.points.size(), 101u); // one step length apart
        const PathPoint& last = path.points.back();
        EXPECT_NEAR(last.x, 1000.0, 1e-9);
        EXPECT_NEAR(last.time, kN * kB * 1000.0 / q0, 1e-9 * 2500.0);
        EXPECT_NEAR(last.length, 1000.0, 1e-9);
        EXPECT_NEAR(path.points[37].x, 370.0, 1e-9);
        for (const PathPoint& p : path.points)
            EXPECT_NEAR(p.z, 7.0, 1e-12);
    }
    {
        settings.maxTime = 365.0;
        const Pathline path = Tracer(*model, settings).trace(startAt({0.0, 0.0}, 7.0));
        EXPECT_EQ(path.end, PathEnd::TimeLimit);
        EXPECT_EQ(path.points.back().time, 365.0);
        EXPECT_NEAR(path.points.back().x, q0 * 365.0 / (kN * kB), 1e-9);
        // Backward in time the particle came from upstream.
        const Pathline back = Tracer(*model, settings).trace(startAt({0.0, 0.0}, 7.0, -1));
        EXPECT_NEAR(back.points.back().x, -q0 * 365.0 / (kN * kB), 1e-9);
        EXPECT_EQ(back.direction, -1);
    }
    {
        settings.maxTime = 0.0;
        const Pathline path = Tracer(*model, settings).trace(startAt({0.0, 0.0}, 7.0));
        EXPECT_EQ(path.end, PathEnd::TimeLimit);
        EXPECT_EQ(path.points.size(), 1u);
    }
}

// Radial flow to a well: t = pi n b (r0^2 - rw^2) / Q from any direction,
// ending on the well's face.  Tolerance 1e-7 relative.
TEST(Tracer, TravelTimeToAWell)
{
    const double Q = 1000.0;
    const double rw = 0.3;
    auto model = confinedModel(0.0);
    model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(50.0, -20.0), rw, Q, "WL_000011"));
    Solver::solve(*model, {});
    TraceSettings settings;
    settings.step = 5.0;
    const Tracer tracer(*model, settings);
    for (const double r0 : {1.0, 40.0, 100.0, 333.0}) {
        for (const double angle : {0.0, 1.0, 2.5, 4.0}) {
            const Pathline path = tracer.trace(startAt(Complex(50.0, -20.0) + std::polar(r0, angle), 3.0));
            EXPECT_EQ(path.end, PathEnd::Well);
            EXPECT_EQ(path.endElement, "WL_000011");
            const PathPoint& last = path.points.back();
            const double expected = kPi * kN * kB * (r0 * r0 - rw * rw) / Q;
            EXPECT_NEAR(last.time, expected, 1e-7 * expected) << r0 << " " << angle;
            EXPECT_NEAR(std::abs(Complex(last.x, last.y) - Complex(50.0, -20.0)), rw, 1e-6);
            EXPECT_NEAR(last.length, r0 - rw, 1e-6);
        }
    }
    // Traced backward, the pumping well is no sink: the particle goes away
    // from it until the time runs out.
    settings.maxTime = 10.0;
    const Pathline back = Tracer(*model, settings).trace(startAt({60.0, -20.0}, 3.0, -1));
    EXPECT_EQ(back.end, PathEnd::TimeLimit);
    const double r = std::sqrt(100.0 + Q * 10.0 / (kPi * kN * kB));
    EXPECT_NEAR(back.points.back().x, 50.0 + r, 1e-6 * r);
}

// A pumping well in uniform flow q0: its particles, traced backward, keep
// their stream function -q0 y + Q/(2 pi) arg(z - zw) and approach
// y = Q (pi - alpha) / (2 pi q0) far upstream, inside the capture zone's
// width Q / q0.
TEST(Tracer, CaptureZoneOfAWellInUniformFlow)
{
    const double q0 = 1.0;
    const double Q = 1000.0;
    const double rw = 0.3;
    auto model = confinedModel(q0);
    model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(0.0, 0.0), rw, Q, "WL_000004"));
    Solver::solve(*model, {});
    TraceSettings settings;
    settings.step = 50.0;
    settings.window = Window{-100000.0, -2000.0, 2000.0, 2000.0};
    const Tracer tracer(*model, settings);
    const int count = 12;
    const auto starts = tracer.wellStarts(1.0e-7, -1.0e-7, 5.0, count, "WP_000001");
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(starts[0].label, "WL_000004_001");
    EXPECT_EQ(starts[11].label, "WL_000004_012");
    EXPECT_EQ(starts[0].direction, -1);
    ThreadPool pool(2);
    const std::vector<Pathline> paths = tracer.traceAll(starts, &pool);
    ASSERT_EQ(paths.size(), starts.size());
    auto psi = [&](double x, double y) { return -q0 * y + Q / (2 * kPi) * std::arg(Complex(x, y)); };
    for (int k = 1; k < count; ++k) {
        if (k == count / 2)
            continue; // due west: on the branch cut of arg, checked below
        const Pathline& path = paths[static_cast<std::size_t>(k)];
        const double alpha = 2 * kPi * k / count;
        const double expectedPsi = psi(rw * std::cos(alpha), rw * std::sin(alpha));
        const PathPoint& first = path.points.front();
        EXPECT_NEAR(std::abs(Complex(first.x, first.y)), rw, 1e-12);
        EXPECT_EQ(path.end, PathEnd::WindowEdge) << k;
        for (const PathPoint& p : path.points)
            EXPECT_NEAR(psi(p.x, p.y), expectedPsi, 5e-6 * Q) << k; // under a millimetre across
        const PathPoint& last = path.points.back();
        EXPECT_NEAR(last.x, -100000.0, 1e-6);
        const double a = alpha > kPi ? alpha - 2 * kPi : alpha;
        const double far = Q * (a > 0 ? kPi - a : -kPi - a) / (2 * kPi * q0);
        EXPECT_NEAR(last.y, far, 0.005 * Q / q0) << k;
        EXPECT_LT(std::fabs(last.y), Q / (2 * q0));
    }
    EXPECT_NEAR(paths[count / 2].points.back().y, 0.0, 1e-6);
    // The particle due east runs downstream into the stagnation point
    // x = Q / (2 pi q0), where the flow stands still.
    EXPECT_EQ(paths[0].end, PathEnd::Stagnation);
    EXPECT_NEAR(paths[0].points.back().x, Q / (2 * kPi * q0), 1e-3);
}

// Unconfined flow to a well: the particle keeps its fraction of the
// saturated thickness, and its rise and fall agree with the vertical
// velocity the inspector reports.
TEST(Tracer, HeightFollowsDupuitContinuity)
{
    auto model = unconfinedWellModel();
    TraceSettings settings;
    settings.step = 20.0;
    const Tracer tracer(*model, settings);
    const Pathline path = tracer.trace(startAt({-300.0, -20.0}, 5.0));
    EXPECT_EQ(path.end, PathEnd::Well);
    ASSERT_GT(path.points.size(), 20u);
    const PointFlow start = pointFlow(*model, Complex(-300.0, -20.0));
    const double zeta = (5.0 + 10.0) / start.saturatedThickness;
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        const PathPoint& p = path.points[i];
        const PointFlow f = pointFlow(*model, Complex(p.x, p.y));
        EXPECT_NEAR((p.z + 10.0) / f.saturatedThickness, zeta, 1e-9);
        if (i == 0 || std::abs(Complex(p.x, p.y) - Complex(500.0, 100.0)) < 100.0)
            continue;
        const PathPoint& q = path.points[i - 1];
        const double rate = (p.z - q.z) / (p.time - q.time);
        const double vz = 0.5 * (f.verticalVelocity(p.z) + pointFlow(*model, Complex(q.x, q.y)).verticalVelocity(q.z));
        EXPECT_NEAR(rate, vz, 5e-3 * std::fabs(vz) + 1e-9) << i; // trapezoid over one step
    }
    // The water table falls towards the well: the particle sinks.
    EXPECT_LT(path.points.back().z, path.points.front().z);
}

// A line sink across uniform flow q0 of strength sigma passes on the fraction
// f = (q0 - sigma/2) / (q0 + sigma/2) of the flow: a particle above that
// fraction of the thickness ends in it, one below passes beneath at the
// height zeta / f.  A sink that takes all the flow ends every path.
TEST(Tracer, LineSinksTakeTheTopOfTheFlow)
{
    const double q0 = 1.0;
    const double sigma = 0.5;
    auto model = confinedModel(q0);
    model->addElement(std::make_unique<LineSink>(LineSink::Kind::Discharge, Complex(300.0, -1.0e6),
                                                 Complex(300.0, 1.0e6), sigma, LineSink::Bed{}, "LS_000002_0001"));
    Solver::solve(*model, {});
    TraceSettings settings;
    settings.step = 25.0;
    settings.window = Window{-100.0, -1000.0, 1000.0, 1000.0};
    const Tracer tracer(*model, settings);
    const double f = (q0 - sigma / 2) / (q0 + sigma / 2);
    const Pathline low = tracer.trace(startAt({0.0, 10.0}, 0.3 * kB));
    EXPECT_EQ(low.end, PathEnd::WindowEdge);
    EXPECT_NEAR(low.points.back().z, 0.3 / f * kB, 1e-4 * kB);
    const Pathline high = tracer.trace(startAt({0.0, 10.0}, 0.7 * kB));
    EXPECT_EQ(high.end, PathEnd::LineSink);
    EXPECT_EQ(high.endElement, "LS_000002_0001");
    EXPECT_NEAR(high.points.back().x, 300.0, 1e-9);
    EXPECT_NEAR(high.points.back().y, 10.0, 1e-3); // the sink's ends bend the flow a little
    // Backward from downstream the same particle comes from below the sink.
    const Pathline back = tracer.trace(startAt({600.0, 10.0}, 0.5 * kB, -1));
    EXPECT_EQ(back.end, PathEnd::WindowEdge);
    EXPECT_NEAR(back.points.back().z, 0.5 * f * kB, 1e-4 * kB);

    auto river = confinedModel(q0);
    river->addElement(std::make_unique<LineSink>(LineSink::Kind::Discharge, Complex(300.0, -1.0e6),
                                                 Complex(300.0, 1.0e6), 3.0 * q0, LineSink::Bed{}, "LS_000003_0001"));
    Solver::solve(*river, {});
    const Pathline bottom = Tracer(*river, settings).trace(startAt({0.0, 0.0}, 0.0));
    EXPECT_EQ(bottom.end, PathEnd::LineSink);
    EXPECT_NEAR(bottom.points.back().x, 300.0, 1e-9);
    EXPECT_NEAR(bottom.points.back().time, kN * kB * 300.0 / (q0 + 1.5 * q0), 0.6);
}

// The inspector's values in unconfined flow: the discharge vector in fields
// 10 and 11, the vertical velocity -(z - b) |Q|^2 / (k hs^3) / n at the
// point (field 14), at the base and at the water table after the label; and
// the solver integrity check's central differences find no divergence of the
// specific discharge in three dimensions.  Tolerance 1e-9 relative for the
// closed forms, 1e-6 of the terms for the differences.
TEST(Tracer, InspectorReportsDupuitVelocities)
{
    auto model = unconfinedWellModel();
    const double k = model->aquifer().conductivity;
    ExtractPoint point;
    point.x = 420.0;
    point.y = 130.0;
    point.elevation = 2.0;
    const std::string record = ExtractWriter::headPointRecord(*model, point, 1);
    std::vector<double> f;
    std::size_t at = 1;
    for (;;) {
        const auto comma = record.find(',', at);
        f.push_back(std::stod(record.substr(at, comma - at)));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
        if (f.size() == 14) {
            at = record.find(',', at) + 1; // the label
        }
    }
    ASSERT_EQ(f.size(), 16u);
    const Complex Q = model->discharge(Complex(420.0, 130.0));
    const double hs = model->head(Complex(420.0, 130.0)) + 10.0;
    // The record keeps 14 characters of each value.
    auto near = [](double value, double expected) { EXPECT_NEAR(value, expected, 1e-8 * std::fabs(expected) + 1e-13); };
    near(f[9], Q.real());
    near(f[10], Q.imag());
    near(f[11], Q.real() / (kN * hs));
    near(f[13], -(2.0 + 10.0) * std::norm(Q) / (k * hs * hs * hs) / kN);
    EXPECT_EQ(f[14], 0.0);
    near(f[15], -std::norm(Q) / (k * hs * hs) / kN);

    // Seven points half a step around (x, y, z), as the integrity check asks.
    const double s = 0.05;
    auto values = [&](double dx, double dy, double dz) {
        return ExtractWriter::pointValues(*model, 420.0 + dx, 130.0 + dy, 2.0 + dz);
    };
    const PointValues px = values(s, 0, 0), mx = values(-s, 0, 0), py = values(0, s, 0), my = values(0, -s, 0),
                      pz = values(0, 0, s), mz = values(0, 0, -s);
    const double dx = (px.vx * kN - mx.vx * kN) / (2 * s);
    const double dy = (py.vy * kN - my.vy * kN) / (2 * s);
    const double dz = (pz.vz * kN - mz.vz * kN) / (2 * s);
    EXPECT_NEAR(dx + dy + dz, 0.0, 1e-6 * (std::fabs(dx) + std::fabs(dy) + std::fabs(dz)));
    EXPECT_NE(dz, 0.0);
    const double divQ = (px.saturatedThickness * px.vx - mx.saturatedThickness * mx.vx) * kN / (2 * s)
                        + (py.saturatedThickness * py.vy - my.saturatedThickness * my.vy) * kN / (2 * s);
    EXPECT_NEAR(divQ, 0.0, 1e-6 * std::abs(Q));
}

// The tracer asks for the potential and the discharge in one pass; it must
// see the field that the separate answers describe, near and far from a
// segment and by its ends.  Tolerance 1e-12 relative.
TEST(PointFlow, OnePassAgreesWithSeparateInfluences)
{
    const LineSink sink(LineSink::Kind::Discharge, Complex(100.0, 50.0), Complex(160.0, 130.0), 1.0, LineSink::Bed{},
                        "LS");
    for (const Complex p : {Complex(130.0, 90.0), Complex(131.0, 88.5), Complex(100.0, 50.0 + 1e-3),
                            Complex(170.0, 140.0), Complex(400.0, -300.0), Complex(1.0e4, 2.0e4),
                            Complex(90.0, 40.0)}) {
        double phi = 0.0;
        Complex q = 0.0;
        sink.potentialAndDischargeInfluence(p, &phi, &q);
        double phiAlone = 0.0;
        Complex qAlone = 0.0;
        sink.potentialInfluence(p, &phiAlone);
        sink.dischargeInfluence(p, &qAlone);
        EXPECT_NEAR(phi, phiAlone, 1e-12 * std::fabs(phiAlone) + 1e-14) << p;
        EXPECT_NEAR(std::abs(q - qAlone), 0.0, 1e-12 * std::abs(qAlone) + 1e-14) << p;
    }
}

// Paths that cannot start or would run on without end.
TEST(Tracer, EndsOfPaths)
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 20.0, 10.0, kN};
    model->addElement(std::make_unique<UniformFlow>(1.0, 0.0, Complex(0.0, 0.0)));
    model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, 0.0), 5.0));
    Solver::solve(*model, {});
    TraceSettings settings;
    settings.step = 1.0;
    settings.window = Window{-1000.0, -10.0, 1000.0, 10.0};
    const Tracer tracer(*model, settings);
    // Far downstream the aquifer has run dry.
    const Pathline dry = tracer.trace(startAt({900.0, 0.0}, 1.0));
    EXPECT_EQ(dry.end, PathEnd::Dry);
    EXPECT_EQ(dry.points.size(), 1u);
    const Pathline outside = tracer.trace(startAt({0.0, 50.0}, 1.0));
    EXPECT_EQ(outside.end, PathEnd::WindowEdge);
    EXPECT_EQ(outside.points.size(), 1u);
    // A path holds at most the points the pathline readers take.
    settings.maxPoints = 50;
    const Pathline capped = Tracer(*model, settings).trace(startAt({-900.0, 0.0}, 1.0));
    EXPECT_EQ(capped.end, PathEnd::PointLimit);
    EXPECT_EQ(capped.points.size(), 50u);
}

// The file layout every reader takes: fixed columns, the start point on its
// start line and as the first point line, the label from column 97.
TEST(PathlineFile, LayoutForEveryReader)
{
    Pathline path;
    path.label = "WL_000011_003";
    path.direction = -1;
    path.points = {PathPoint{1234.5, -20.25, 7.5, 0.0, 0.0}, PathPoint{1200.0, -21.0, 7.25, 36.5, 34.5}};
    path.end = PathEnd::LineSink;
    path.endElement = "LS_000005_0002";
    const std::string text = PathlineFile::text({path});
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 6), "START ");
    EXPECT_EQ(lines[0].substr(6), lines[1].substr(6));
    EXPECT_EQ(lines[1].substr(0, 6), "      ");
    auto column = [](const std::string& line, std::size_t from) { return line.substr(from - 1, 13); };
    EXPECT_EQ(std::stod(column(lines[2], 7)), 1200.0);
    EXPECT_EQ(std::stod(column(lines[2], 21)), -21.0);
    EXPECT_EQ(std::stod(column(lines[2], 35)), 7.25);
    EXPECT_EQ(std::stod(column(lines[2], 49)), 36.5);
    EXPECT_EQ(std::stod(column(lines[2], 63)), 34.5);
    for (std::size_t c : {20u, 34u, 48u, 62u})
        EXPECT_EQ(lines[2][c - 1], ' ');
    EXPECT_EQ(lines[3].substr(0, 3), "END");
    EXPECT_EQ(lines[3].substr(96), "WL_000011_003");
    EXPECT_EQ(lines[3].substr(0, 60).find("line sink LS_000005_0002") != std::string::npos, true);
    // Split at blanks, the start line's fields 2 to 4 are x, y and z.
    std::istringstream words(lines[0]);
    std::string first;
    double x = 0, y = 0, z = 0;
    words >> first >> x >> y >> z;
    EXPECT_EQ(first, "START");
    EXPECT_EQ(x, 1234.5);
    EXPECT_EQ(y, -20.25);
    EXPECT_EQ(z, 7.5);
    EXPECT_EQ(PathlineFile::text({}), "");
}

// Paths end where water leaves the aquifer: at the rim of an extracting sink
// disc (its recharge rate negative; radial flow outside it, t = pi n b (r0^2 - R^2) / Q with Q = gamma
// pi R^2; tolerance 1e-7 relative) and at the face of a transient well
// pumping at the model time; a transient well that has not started yet
// takes nothing.
TEST(Tracer, SinkDiscsAndTransientWellsEndPaths)
{
    const double gamma = 0.01;
    const double R = 50.0;
    auto model = confinedModel(0.0);
    model->addElement(std::make_unique<SinkDisc>(SinkDisc::Kind::Discharge, Complex(0.0, 0.0), R, -gamma, "WL_000021"));
    Solver::solve(*model, {});
    TraceSettings settings;
    settings.step = 2.0;
    settings.maxTime = 1e5;
    const double Q = gamma * kPi * R * R;
    for (const double r0 : {60.0, 120.0}) {
        const Pathline path = Tracer(*model, settings).trace(startAt(Complex(0.0, r0), 3.0));
        EXPECT_EQ(path.end, PathEnd::Well) << r0;
        EXPECT_EQ(path.endElement, "WL_000021");
        EXPECT_NEAR(std::abs(Complex(path.points.back().x, path.points.back().y)), R, 1e-6);
        const double expected = kPi * kN * kB * (r0 * r0 - R * R) / Q;
        EXPECT_NEAR(path.points.back().time, expected, 1e-7 * expected) << r0;
    }

    auto transient = confinedModel(0.0);
    transient->addElement(
        std::make_unique<TheisWell>(Complex(2000.0, 0.0), 0.3, 800.0, 0.0, 1e-4, 10.0 * kB, "WL_000022"));
    transient->addElement(
        std::make_unique<TheisWell>(Complex(-2000.0, 0.0), 0.3, 800.0, 50.0, 1e-4, 10.0 * kB, "WL_000023"));
    for (const auto& element : transient->elements())
        if (auto* w = dynamic_cast<TheisWell*>(element.get()))
            w->setTime(10.0);
    Solver::solve(*transient, {});
    const Tracer tracer(*transient, settings);
    const Pathline toWell = tracer.trace(startAt(Complex(2010.0, 0.0), 3.0));
    EXPECT_EQ(toWell.end, PathEnd::Well);
    EXPECT_EQ(toWell.endElement, "WL_000022");
    const Pathline pastIdle = tracer.trace(startAt(Complex(-1990.0, 0.0), 3.0));
    EXPECT_NE(pastIdle.endElement, "WL_000023");
}
