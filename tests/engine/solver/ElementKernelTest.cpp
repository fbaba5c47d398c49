// The element kernels against direct numerical quadrature of their defining
// integrals: a line sink is a row of wells, (1/2pi) int ln|z - zeta| ds.
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/UniformFlow.h"
#include "solver/Well.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace quarn::engine;

namespace {

// Composite Gauss-Legendre (5 points on each of n panels) along z1 -> z2.
template <typename F>
auto integrate(Complex z1, Complex z2, int panels, F f)
{
    static const double x[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                0.9061798459386640};
    static const double w[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                                0.2369268850561891};
    const double length = std::abs(z2 - z1);
    decltype(f(z1)) sum{};
    for (int p = 0; p < panels; ++p) {
        const Complex a = z1 + (z2 - z1) * (static_cast<double>(p) / panels);
        const Complex b = z1 + (z2 - z1) * (static_cast<double>(p + 1) / panels);
        for (int k = 0; k < 5; ++k)
            sum += f(0.5 * (a + b) + 0.5 * x[k] * (b - a)) * (0.5 * w[k] * length / panels);
    }
    return sum;
}

const Complex kZ1(100.0, 50.0);
const Complex kZ2(400.0, 450.0); // length 500

} // namespace

// Tolerance: 1e-9 relative; the quadrature with 400 panels is far more exact
// away from the segment, and the points keep at least 10 length units off it.
TEST(LineSinkKernel, PotentialAndDischargeMatchQuadrature)
{
    LineSink sink(LineSink::Kind::Discharge, kZ1, kZ2, 1.0, {}, "LS");
    const double twoPi = 2.0 * std::numbers::pi;
    for (const Complex p : {Complex(0.0, 0.0), Complex(250.0, 260.0), Complex(500.0, 100.0), Complex(90.0, 40.0),
                            Complex(700.0, 850.0), Complex(-2000.0, 3000.0), Complex(410.0, 465.0),
                            // either side of |Z| = 4, where the far-field series takes over
                            Complex(-548.4, 848.8), Complex(848.8, 1048.4), Complex(851.2, 1051.6)}) {
        double phi = 0.0;
        sink.potentialInfluence(p, &phi);
        Complex omega;
        sink.omegaInfluence(p, &omega);
        Complex q;
        sink.dischargeInfluence(p, &q);
        const double expectedPhi =
            integrate(kZ1, kZ2, 400, [&](Complex zeta) { return std::log(std::abs(p - zeta)) / twoPi; });
        const Complex expectedQ = integrate(kZ1, kZ2, 400, [&](Complex zeta) {
            return -(p - zeta) / (twoPi * std::norm(p - zeta));
        });
        EXPECT_NEAR(phi, expectedPhi, 1e-9 * (1.0 + std::fabs(expectedPhi))) << p;
        EXPECT_NEAR(omega.real(), expectedPhi, 1e-9 * (1.0 + std::fabs(expectedPhi))) << p;
        EXPECT_NEAR(q.real(), expectedQ.real(), 1e-9 * (1.0 + std::abs(expectedQ))) << p;
        EXPECT_NEAR(q.imag(), expectedQ.imag(), 1e-9 * (1.0 + std::abs(expectedQ))) << p;
    }
}

TEST(LineSinkKernel, SelfPotentialAtCentreAndEnds)
{
    // (1/2pi) int_{-L/2}^{L/2} ln|s| ds = L/(2pi) (ln(L/2) - 1) at the centre;
    // at an end: L/(2pi) (ln L - 1).  Both finite: control points may sit there.
    LineSink sink(LineSink::Kind::Discharge, kZ1, kZ2, 1.0, {}, "LS");
    const double L = 500.0;
    double phi = 0.0;
    sink.potentialInfluence(0.5 * (kZ1 + kZ2), &phi);
    EXPECT_NEAR(phi, L / (2 * std::numbers::pi) * (std::log(L / 2) - 1.0), 1e-10);
    sink.potentialInfluence(kZ2, &phi);
    EXPECT_NEAR(phi, L / (2 * std::numbers::pi) * (std::log(L) - 1.0), 1e-10);
}

TEST(LineSinkKernel, NormalDischargeJumpsByTheStrengthAcrossTheSegment)
{
    // Half the extracted water arrives from each side: the normal discharge
    // just left and right of the centre differs by the unit strength.
    LineSink sink(LineSink::Kind::Discharge, Complex(0, 0), Complex(100, 0), 1.0, {}, "LS");
    Complex above;
    Complex below;
    sink.dischargeInfluence(Complex(50.0, 1e-9), &above);
    sink.dischargeInfluence(Complex(50.0, -1e-9), &below);
    EXPECT_NEAR(above.imag(), -0.5, 1e-7);
    EXPECT_NEAR(below.imag(), 0.5, 1e-7);
}

TEST(ElementFlux, WellAndLineSinkFluxAcrossClosedLoops)
{
    // Tolerance 1e-8: the well's flux is exact (subtended angle), the line
    // sink's is adaptive quadrature of its discharge.
    const std::vector<Complex> loop = {Complex(-50, -50), Complex(600, -50), Complex(600, 600), Complex(-50, 600),
                                       Complex(-50, -50)};
    Model model;
    model.addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(20.0, 30.0), 0.3, 250.0, "WL"));
    EXPECT_NEAR(model.flux(loop), -250.0, 1e-8);
    model.addElement(std::make_unique<LineSink>(LineSink::Kind::Discharge, kZ1, kZ2, 2.0, LineSink::Bed{}, "LS"));
    EXPECT_NEAR(model.flux(loop), -250.0 - 2.0 * 500.0, 1e-6);
    // Uniform flow passes through: no net flow across a closed loop.
    model.addElement(std::make_unique<UniformFlow>(3.0, -1.0, Complex(0, 0)));
    EXPECT_NEAR(model.flux(loop), -1250.0, 1e-6);
    // An open line: uniform flow (3, -1) across the segment (0,0) -> (0,10)
    // going north flows to its right (east) at 3 per unit length.
    Model uniform;
    uniform.addElement(std::make_unique<UniformFlow>(3.0, -1.0, Complex(0, 0)));
    EXPECT_NEAR(uniform.flux({Complex(0, 0), Complex(0, 10)}), 30.0, 1e-12);
}

TEST(ElementFlux, WellFluxAgreesWithQuadratureOfItsDischarge)
{
    // A line that starts at the well's centre takes it at the well face.
    Well centred(Well::Kind::Discharge, Complex(0.0, 0.0), 0.1, 1.0, "WL");
    double half = 0.0;
    centred.fluxInfluence(Complex(0.0, 0.0), Complex(0.0, 10.0), &half);
    EXPECT_TRUE(std::isfinite(half));
    Well well(Well::Kind::Discharge, Complex(0.0, 0.0), 0.1, 1.0, "WL");
    double exact = 0.0;
    double numeric = 0.0;
    well.fluxInfluence(Complex(5.0, -3.0), Complex(2.0, 8.0), &exact);
    numericalFlux(well, Complex(5.0, -3.0), Complex(2.0, 8.0), &numeric);
    EXPECT_NEAR(exact, numeric, 1e-10);
}

TEST(ElementFlux, LoopCuttingThroughALineSinkHoldsThePartInside)
{
    // The loop's edge x = 40 crosses the sink, where the normal discharge
    // jumps: the adaptive quadrature still gives the 40 units inside.
    // Tolerance 1e-6.
    Model model;
    model.addElement(std::make_unique<LineSink>(LineSink::Kind::Discharge, Complex(0, 0), Complex(100, 0), 1.5,
                                                LineSink::Bed{}, "LS"));
    const std::vector<Complex> loop = {Complex(-50, -50), Complex(40, -50), Complex(40, 50), Complex(-50, 50),
                                       Complex(-50, -50)};
    EXPECT_NEAR(model.flux(loop), -1.5 * 40.0, 1e-6);
    // A line through the end point (the log singularity of the discharge).
    const std::vector<Complex> throughEnd = {Complex(-50, -50), Complex(100, -50), Complex(100, 50),
                                             Complex(-50, 50), Complex(-50, -50)};
    EXPECT_NEAR(model.flux(throughEnd), -1.5 * 100.0, 1e-5);
}
