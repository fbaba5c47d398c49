// Solved models against closed-form groundwater solutions.
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/PPWell.h"
#include "solver/ReferencePoint.h"
#include "solver/SinkDisc.h"
#include "solver/Solver.h"
#include "solver/TheisWell.h"
#include "solver/ThreadPool.h"
#include "solver/UniformFlow.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace quarn::engine;

namespace {

constexpr double kPi = std::numbers::pi;

std::unique_ptr<Model> aquiferModel(double base, double thickness, double k)
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{base, thickness, k, 0.25};
    return model;
}

void addRiver(Model& model, Complex from, Complex to, int segments, double head, LineSink::Bed bed = {})
{
    for (int i = 0; i < segments; ++i) {
        const Complex a = from + (to - from) * (static_cast<double>(i) / segments);
        const Complex b = from + (to - from) * (static_cast<double>(i + 1) / segments);
        model.addElement(std::make_unique<LineSink>(LineSink::Kind::Head, a, b, head, bed,
                                                    "LS_000001_" + std::to_string(i + 1)));
    }
}

} // namespace

// Thiem: the head around a single well, fixed at distance R by the reference
// point.  Tolerance 1e-9 (length units): the solution is exact.
TEST(AnalyticSolutions, ThiemConfinedAndUnconfined)
{
    const double Q = 500.0;
    const double R = 1000.0;
    {
        auto model = aquiferModel(0.0, 20.0, 10.0); // head 50: confined everywhere below
        model->addElement(std::make_unique<ReferencePoint>(Complex(R, 0.0), 50.0));
        model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(0, 0), 0.3, Q, "WL"));
        Solver::solve(*model, {});
        for (const double r : {1.0, 10.0, 100.0, 500.0}) {
            const double expected = 50.0 + Q / (2 * kPi * 10.0 * 20.0) * std::log(r / R);
            EXPECT_NEAR(model->head(Complex(0.0, r)), expected, 1e-9) << r;
            EXPECT_NEAR(model->head(std::polar(r, 2.0)), expected, 1e-9) << r;
        }
    }
    {
        auto model = aquiferModel(-10.0, 100.0, 10.0); // head 30 above a base of -10: unconfined
        model->addElement(std::make_unique<ReferencePoint>(Complex(R, 0.0), 30.0));
        model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(0, 0), 0.3, 200.0, "WL"));
        Solver::solve(*model, {});
        for (const double r : {0.3, 10.0, 100.0, 900.0}) {
            const double h = std::sqrt(40.0 * 40.0 + 200.0 / (kPi * 10.0) * std::log(r / R)) - 10.0;
            EXPECT_NEAR(model->head(Complex(r, 0.0)), h, 1e-9) << r;
        }
    }
}

// A well at distance d from a long straight river of fixed head: the image
// well solution Phi = Phi0 + Q/(4 pi) ln(((x-d)^2 + y^2) / ((x+d)^2 + y^2)).
// The river is 40 km of 100 m segments; tolerance 1% of the drawdown at the
// well and 2% at points between well and river, where the river's head holds
// only at the control points.
TEST(AnalyticSolutions, WellNearLongRiverMatchesImageWell)
{
    const double Q = 1000.0;
    const double d = 300.0;
    const double h0 = 10.0;
    auto model = aquiferModel(-100.0, 20.0, 10.0); // confined: T = 200
    addRiver(*model, Complex(0.0, -20000.0), Complex(0.0, 20000.0), 400, h0);
    model->addElement(std::make_unique<ReferencePoint>(Complex(-25000.0, 0.0), h0));
    model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(d, 0.0), 0.3, Q, "WL"));
    ThreadPool pool(4);
    SolveOptions options;
    options.pool = &pool;
    Solver::solve(*model, options);
    auto image = [&](double x, double y) {
        return h0 + Q / (4 * kPi) * std::log(((x - d) * (x - d) + y * y) / ((x + d) * (x + d) + y * y)) / 200.0;
    };
    for (const Complex p : {Complex(d + 0.3, 0.0), Complex(d + 50.0, 80.0), Complex(2 * d, 0.0)}) {
        const double expected = h0 - image(p.real(), p.imag());
        EXPECT_NEAR(h0 - model->head(p), expected, 0.01 * expected) << p;
    }
    for (const Complex p : {Complex(150.0, 0.0), Complex(100.0, -200.0)}) {
        const double expected = h0 - image(p.real(), p.imag());
        EXPECT_NEAR(h0 - model->head(p), expected, 0.02 * expected) << p;
    }
    // All the well's water comes from the river.
    double river = 0.0;
    for (const auto& e : model->elements())
        if (const auto* s = dynamic_cast<const LineSink*>(e.get()))
            river += s->discharge();
    EXPECT_NEAR(river, -Q, 0.01 * Q);
}

// Uniform flow Qx0 and a well Q at the origin: the stagnation point lies
// Q / (2 pi Qx0) downstream.  Tolerance 1e-12 on the discharge there.
TEST(AnalyticSolutions, StagnationPointOfWellInUniformFlow)
{
    const double Q = 100.0;
    const double Qx0 = 2.0;
    Model model;
    model.aquiferData() = Aquifer{0.0, 50.0, 10.0, 0.3};
    model.addElement(std::make_unique<UniformFlow>(Qx0, 0.0, Complex(-500.0, 0.0)));
    model.addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(0, 0), 0.3, Q, "WL"));
    const double xs = Q / (2 * kPi * Qx0);
    EXPECT_NEAR(std::abs(model.discharge(Complex(xs, 0.0))), 0.0, 1e-12);
    EXPECT_LT(model.discharge(Complex(0.9 * xs, 0.0)).real(), 0.0); // drawn back to the well
    EXPECT_GT(model.discharge(Complex(1.1 * xs, 0.0)).real(), 0.0); // escapes downstream
    EXPECT_GT(std::abs(model.discharge(Complex(xs, 0.5))), 1e-3);
}

// Heads at every control point after one solve: head wells, rivers without
// and with resistance (confined, so linear).  Tolerance 1e-8 length units.
TEST(AnalyticSolutions, HeadConditionsHoldAtEveryControlPoint)
{
    auto model = aquiferModel(0.0, 30.0, 5.0);
    model->addElement(std::make_unique<ReferencePoint>(Complex(5000.0, 5000.0), 40.0));
    model->addElement(std::make_unique<UniformFlow>(0.5, 0.2, Complex(5000.0, 5000.0)));
    addRiver(*model, Complex(0, 0), Complex(1000, 300), 12, 38.0);
    addRiver(*model, Complex(-300, 800), Complex(900, 1200), 9, 41.0, LineSink::Bed{2.0, 10.0, 0.0, 1});
    model->addElement(std::make_unique<Well>(Well::Kind::Head, Complex(400, 600), 0.25, 35.0, "WLH"));
    model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(700, 500), 0.25, 300.0, "WLQ"));
    const SolveReport report = Solver::solve(*model, {});
    EXPECT_TRUE(report.converged);
    for (const auto& e : model->elements()) {
        if (const auto* s = dynamic_cast<const LineSink*>(e.get())) {
            const double required =
                s->value() + (s->hasResistance() ? s->strength() * s->bed().resistance / s->bed().width : 0.0);
            EXPECT_NEAR(model->head(s->centre()), required, 1e-8) << s->label();
        } else if (const auto* w = dynamic_cast<const Well*>(e.get())) {
            if (w->kind() == Well::Kind::Head) {
                EXPECT_NEAR(model->head(w->controlPoint()), 35.0, 1e-8);
            }
        } else if (const auto* r = dynamic_cast<const ReferencePoint*>(e.get())) {
            EXPECT_NEAR(model->head(r->point()), 40.0, 1e-8);
        }
    }
}

// Water balance: the flow out of a closed loop around every element equals
// minus the sum of what the elements take; a loop around one well alone
// carries minus its discharge.  Tolerance 1e-6 relative.
TEST(AnalyticSolutions, WaterBalanceOfWellsAndRivers)
{
    auto model = aquiferModel(0.0, 25.0, 8.0);
    model->addElement(std::make_unique<ReferencePoint>(Complex(20000.0, 0.0), 30.0));
    addRiver(*model, Complex(-1000, -1000), Complex(-1000, 1000), 10, 28.0);
    addRiver(*model, Complex(1000, -1200), Complex(1300, 900), 8, 26.0, LineSink::Bed{1.0, 5.0, 0.0, 0});
    model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(0, 0), 0.3, 800.0, "W1"));
    model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(300, 400), 0.3, 400.0, "W2"));
    model->addElement(std::make_unique<Well>(Well::Kind::Head, Complex(-400, -300), 0.3, 24.0, "W3"));
    Solver::solve(*model, {});
    double taken = 0.0;
    for (const auto& e : model->elements()) {
        if (const auto* w = dynamic_cast<const Well*>(e.get()))
            taken += w->discharge();
        else if (const auto* s = dynamic_cast<const LineSink*>(e.get()))
            taken += s->discharge();
    }
    const std::vector<Complex> around = {Complex(-2000, -2000), Complex(2000, -2000), Complex(2000, 2000),
                                         Complex(-2000, 2000), Complex(-2000, -2000)};
    EXPECT_NEAR(model->flux(around), -taken, 1e-6 * std::fabs(taken));
    const std::vector<Complex> aroundW1 = {Complex(-50, -50), Complex(50, -50), Complex(50, 50), Complex(-50, 50),
                                           Complex(-50, -50)};
    EXPECT_NEAR(model->flux(aroundW1), -800.0, 1e-6 * 800.0);
}

TEST(AnalyticSolutions, MissingReferenceAndSingularSystemsAreReported)
{
    auto model = aquiferModel(0.0, 10.0, 1.0);
    model->addElement(std::make_unique<Well>(Well::Kind::Head, Complex(0, 0), 0.3, 5.0, "W"));
    EXPECT_THROW(Solver::solve(*model, {}), SolveError);
    // Two head wells at one place: one control point, two unknowns.
    model->addElement(std::make_unique<ReferencePoint>(Complex(100, 0), 6.0));
    model->addElement(std::make_unique<Well>(Well::Kind::Head, Complex(0, 0), 0.3, 5.0, "W2"));
    EXPECT_THROW(Solver::solve(*model, {}), SolveError);
}

// A pond: a sink disc of radius R recharging N per unit area (the rate it is
// given, positive adds water) in a confined aquifer (T = kH), head h0 at
// distance L.  The mound: inside, h = h0 + N R^2 / (2T) ln(L/R)
// + N (R^2 - r^2) / (4T) (a paraboloid); outside, the Thiem field of an
// injection well of N pi R^2.  Exact: tolerance 1e-9 m.  A negative rate
// takes water out (the same forms with -N).  A head-specified disc finds the
// extraction that gives its head at the centre (tolerance 1e-9 of it).
TEST(AnalyticSolutions, SinkDiscMoundInsideAndOutside)
{
    const double R = 200.0, L = 5000.0, T = 10.0 * 20.0, h0 = 50.0;
    auto mound = [&](double N, double r) {
        const double rim = h0 + N * R * R / (2.0 * T) * std::log(L / R);
        return r <= R ? rim + N * (R * R - r * r) / (4.0 * T) : h0 + N * R * R / (2.0 * T) * std::log(L / r);
    };
    for (const double N : {2e-3, -2e-3}) {
        auto model = aquiferModel(0.0, 20.0, 10.0);
        model->addElement(std::make_unique<ReferencePoint>(Complex(L, 0.0), h0));
        auto disc = std::make_unique<SinkDisc>(SinkDisc::Kind::Discharge, Complex(0, 0), R, N, "SD");
        const SinkDisc* d = disc.get();
        model->addElement(std::move(disc));
        Solver::solve(*model, {});
        // Water added is water taken out with the other sign.
        EXPECT_NEAR(d->discharge(), -N * kPi * R * R, 1e-12);
        for (const double r : {0.0, 50.0, 150.0, 199.999, 200.0, 200.001, 600.0, 3000.0})
            EXPECT_NEAR(model->head(std::polar(r, 0.7)), mound(N, r), 1e-9) << N << " " << r;
        if (N > 0.0) {
            EXPECT_GT(model->head(0.0), h0 + 0.5); // a mound, not a cone
        }
        // The discharge: inside N r / 2 radially (outward for recharge),
        // outside the well's N R^2 / (2 r).
        for (const double r : {100.0, 400.0}) {
            const Complex q = model->discharge(std::polar(r, 0.3));
            const double expected = N * (r <= R ? r / 2.0 : R * R / (2.0 * r));
            EXPECT_NEAR(std::abs(q), std::abs(expected), 1e-12) << r;
            EXPECT_NEAR(std::arg(q), std::arg(std::polar(expected, 0.3)), 1e-12) << r;
        }
    }
    {
        const double gamma = 2e-3;
        const double hc = mound(-gamma, 0.0);
        auto model = aquiferModel(0.0, 20.0, 10.0);
        model->addElement(std::make_unique<ReferencePoint>(Complex(L, 0.0), h0));
        auto disc = std::make_unique<SinkDisc>(SinkDisc::Kind::Head, Complex(0, 0), R, hc, "SD");
        const SinkDisc* d = disc.get();
        model->addElement(std::move(disc));
        Solver::solve(*model, {});
        EXPECT_NEAR(d->extraction(), gamma, 1e-9 * gamma);
        EXPECT_NEAR(d->discharge(), gamma * kPi * R * R, 1e-6);
        EXPECT_NEAR(model->head(Complex(300.0, 0.0)), mound(-gamma, 300.0), 1e-9);
    }
}

namespace {

// E1(u) by its power series (u <= 5 here): -gamma - ln u - sum (-u)^k / (k k!).
double wellFunction(double u)
{
    double sum = -0.57721566490153286 - std::log(u);
    double term = 1.0;
    for (int k = 1; k < 80; ++k) {
        term *= -u / k;
        sum -= term / k;
    }
    return sum;
}

} // namespace

// A Theis well in a confined aquifer (T = 200, S = 1e-4) with the reference
// head far enough away (u > 700 there) that the well does not reach it: the
// drawdown is Q / (4 pi T) W(u) at every time, to 1e-10 m.  A cyclic well
// (pumping from 0, a pause from t1) superposes a well of opposite discharge:
// s = Q / (4 pi T) (W(u(t)) - W(u(t - t1))); before its start a well does
// nothing, and the discharge at a point is Q e^-u / (2 pi r) toward the well.
TEST(AnalyticSolutions, TheisDrawdownAtSeveralTimes)
{
    const double T = 200.0, S = 1e-4, Q = 800.0, h0 = 50.0;
    const Complex far(1e6, 0.0);
    auto model = aquiferModel(0.0, 20.0, 10.0);
    model->addElement(std::make_unique<ReferencePoint>(far, h0));
    auto theis = std::make_unique<TheisWell>(Complex(0, 0), 0.2, Q, 0.0, S, T, "WL_000001");
    TheisWell* well = theis.get();
    model->addElement(std::move(theis));
    Solver::solve(*model, {});
    EXPECT_NEAR(model->head(Complex(10.0, 0.0)), h0, 1e-12); // time 0: not started
    for (const double t : {0.01, 0.1, 1.0, 10.0}) {
        well->setTime(t);
        Solver::solve(*model, {});
        for (const double r : {0.2, 5.0, 50.0, 300.0}) {
            const double u = r * r * S / (4.0 * T * t);
            if (u > 5.0)
                continue;
            EXPECT_NEAR(model->head(std::polar(r, 1.1)), h0 - Q / (4 * kPi * T) * wellFunction(u), 1e-10)
                << "t " << t << " r " << r;
        }
        const double r = 50.0;
        const double u = r * r * S / (4.0 * T * t);
        EXPECT_NEAR(model->discharge(Complex(r, 0.0)).real(), -Q * std::exp(-u) / (2 * kPi * r), 1e-12) << t;
    }
    // Inside the well radius the head is the head at its face.
    EXPECT_DOUBLE_EQ(model->head(Complex(0.05, 0.0)), model->head(Complex(0.2, 0.0)));

    const double t1 = 2.0;
    model->addElement(std::make_unique<TheisWell>(Complex(0, 0), 0.2, -Q, t1, S, T, "WL_000001"));
    for (auto& element : model->elements())
        if (auto* w = dynamic_cast<TheisWell*>(element.get()))
            w->setTime(5.0);
    Solver::solve(*model, {});
    for (const double r : {1.0, 40.0}) {
        const double u1 = r * r * S / (4.0 * T * 5.0), u2 = r * r * S / (4.0 * T * (5.0 - t1));
        EXPECT_NEAR(model->head(Complex(r, 0.0)), h0 - Q / (4 * kPi * T) * (wellFunction(u1) - wellFunction(u2)), 1e-10)
            << r;
    }
}

// A head-specified partially penetrating well (screen at the top of a
// confined aquifer, T = 200, H = 20, rw = 0.3) held 5 m below the head
// 5 km away.  A screen through the whole aquifer pumps the Thiem discharge
// exactly (1e-9); a partial screen of fraction b pumps less, and the ratio
// to the full well's discharge matches Kozeny's approximation
// b (1 + 7 sqrt(rw / (2 b H)) cos(pi b / 2)) to 5% (the approximation's own
// accuracy).  Away from the well the depth-averaged head is the Thiem head of
// the discharge pumped (1e-9).
TEST(AnalyticSolutions, PartiallyPenetratingWellAgainstClosedForms)
{
    const double H = 20.0, T = 200.0, rw = 0.3, R = 5000.0, h0 = 50.0, drop = 5.0;
    const double fullQ = 2 * kPi * T * drop / std::log(R / rw);
    for (const double b : {1.0, 0.25, 0.5, 0.75}) {
        auto model = aquiferModel(0.0, H, 10.0);
        model->addElement(std::make_unique<ReferencePoint>(Complex(R, 0.0), h0));
        auto made = std::make_unique<PPWell>(Well::Kind::Head, Complex(0, 0), rw, h0 - drop, H, H * (1.0 - b), 0.0,
                                             H, "WL_000001");
        const PPWell* well = made.get();
        model->addElement(std::move(made));
        Solver::solve(*model, {});
        const double Q = well->discharge();
        if (b == 1.0) {
            EXPECT_EQ(well->penetrationFactor(), 0.0);
            EXPECT_NEAR(Q, fullQ, 1e-9 * fullQ);
        } else {
            const double kozeny = b * (1.0 + 7.0 * std::sqrt(rw / (2.0 * b * H)) * std::cos(kPi * b / 2.0));
            EXPECT_NEAR(Q / fullQ, kozeny, 0.05 * kozeny) << b;
            EXPECT_LT(Q, fullQ) << b;
        }
        // The face reports the held head; further out, Thiem of Q.
        EXPECT_NEAR(model->aquifer().headAtPotential(model->potential(well->controlPoint()) + well->faceCorrection()),
                    h0 - drop, 1e-9);
        EXPECT_NEAR(model->head(Complex(0.0, 2.0 * H)), h0 - Q / (2 * kPi * T) * std::log(R / (2.0 * H)), 1e-9) << b;
    }
}

// The iteration report measures a head-specified partially penetrating well
// at its screen-averaged head, which its condition holds exactly: no error
// beyond rounding (1e-9), however short the screen.
TEST(AnalyticSolutions, PartiallyPenetratingWellReportsNoFalseError)
{
    for (const double b : {0.25, 0.75}) {
        auto model = aquiferModel(0.0, 20.0, 10.0);
        model->addElement(std::make_unique<ReferencePoint>(Complex(5000.0, 0.0), 50.0));
        model->addElement(std::make_unique<PPWell>(Well::Kind::Head, Complex(0, 0), 0.3, 45.0, 20.0, 20.0 * (1.0 - b),
                                                   0.0, 20.0, "WL_000001"));
        const SolveReport report = Solver::solve(*model, {});
        EXPECT_LT(report.iterations.back().wells, 1e-9) << b;
    }
}

// Strack's single potential with a Ghyben-Herzberg interface: continuous
// through the toe and the top, inverted exactly (1e-9), zero at the sea.
TEST(AnalyticSolutions, InterfacePotentialAndItsInverse)
{
    Aquifer a{-30.0, 60.0, 10.0, 0.25, 40.0, 0.0};
    const double alpha = 40.0, d = 30.0, k = 10.0;
    EXPECT_EQ(a.potentialAtHead(0.0), 0.0);
    EXPECT_EQ(a.potentialAtHead(-1.0), 0.0);
    EXPECT_EQ(a.headAtPotential(-5.0), 0.0);
    const double toe = d / alpha;
    EXPECT_NEAR(a.potentialAtHead(toe), k * (1 + alpha) * d * d / (2 * alpha * alpha), 1e-9);
    // Beyond the toe: the ordinary potential less k d^2 (1 + alpha) / (2 alpha).
    for (const double h : {1.0, 10.0, 29.0})
        EXPECT_NEAR(a.potentialAtHead(h), 0.5 * k * (h + d) * (h + d) - 0.5 * k * d * d * (1 + alpha) / alpha, 1e-9);
    for (const double h : {0.01, 0.3, toe, 0.9, 5.0, 30.0, 45.0}) {
        EXPECT_NEAR(a.headAtPotential(a.potentialAtHead(h)), h, 1e-9) << h;
        EXPECT_NEAR(a.saturatedThickness(h), std::min(h, 30.0) + std::min(alpha * h, d), 1e-12) << h;
    }
    EXPECT_NEAR(a.interfaceElevation(0.5), -20.0, 1e-12);
    EXPECT_EQ(a.interfaceElevation(2.0), -30.0);
    // A top below the toe's head: full above the sea while the interface is
    // still in the aquifer.
    Aquifer thin{-30.0, 30.5, 10.0, 0.25, 40.0, 0.0};
    for (const double h : {0.2, 0.5, 0.6, 0.74, 0.76, 3.0})
        EXPECT_NEAR(thin.headAtPotential(thin.potentialAtHead(h)), h, 1e-9) << h;
}

// A coastal aquifer with fresh water flowing Q0 per unit width to the sea at
// x = 0: Phi = Q0 x, so the toe lies at x = k (1 + alpha) d^2 / (2 alpha^2
// Q0) and inland of it the interface stands alpha phi below the sea, phi =
// sqrt(2 Q0 x / (k (1 + alpha))).  Tolerance 1e-6 relative (bisection).
TEST(AnalyticSolutions, InterfaceToeOfACoastalAquifer)
{
    const double k = 10.0, alpha = 40.0, d = 30.0, q0 = 0.1;
    auto model = aquiferModel(-d, 60.0, k);
    model->aquiferData().interfaceAlpha = alpha;
    model->aquiferData().seaLevel = 0.0;
    model->addElement(std::make_unique<UniformFlow>(-q0, 0.0, Complex(0.0, 0.0)));
    model->addElement(std::make_unique<ReferencePoint>(Complex(0.0, 0.0), 0.0));
    Solver::solve(*model, {});
    auto interfaceAt = [&](double x) {
        const Complex p(x, 250.0);
        return model->aquifer().interfaceElevation(model->head(p));
    };
    double lo = 1.0, hi = 1e5;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (interfaceAt(mid) > -d ? lo : hi) = mid;
    }
    const double toe = k * (1 + alpha) * d * d / (2 * alpha * alpha * q0);
    EXPECT_NEAR(lo, toe, 1e-6 * toe);
    const double x = 0.25 * toe;
    EXPECT_NEAR(interfaceAt(x), -alpha * std::sqrt(2 * q0 * x / (k * (1 + alpha))), 1e-9);
}
