#pragma once
// The complex potential of a straight line doublet whose strength along the
// segment is the monomial t^n (t from -1 at z1 to +1 at z2), in the local
// coordinate Z = (2z - (z1 + z2)) / (z2 - z1):
//   Omega_n(Z) = 1 / (2 pi i) * integral_-1^1 t^n / (t - Z) dt
//              = 1 / (2 pi i) * [Z^n log((Z - 1) / (Z + 1)) + P_n(Z)],
//   P_n(Z)     = sum over even k < n of 2 / (k + 1) Z^(n-1-k).
// The real part (the potential) jumps by t^n across the segment, higher on
// its left; the imaginary part is continuous, so the normal discharge is too.
// On the segment itself the kernel gives the mean of the two sides.  Far from
// the segment (|Z| >= 4) the expansion
//   Omega_n = -1 / (2 pi i) * sum over m with n + m even of 2 / (n + m + 1) Z^-(m+1)
// replaces the logarithm, which there would lose digits to cancellation.

#include "solver/Element.h"

namespace quarn::engine {

struct DoubletKernel {
    static constexpr int kMaxOrder = 6;

    // Omega_n(Z) and dOmega_n/dZ for n = 0 .. order.
    static void evaluate(Complex Z, int order, Complex* omega, Complex* derivative);
    static void omega(Complex Z, int order, Complex* out);
};

} // namespace quarn::engine
