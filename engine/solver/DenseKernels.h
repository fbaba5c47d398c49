#pragma once
// The kernels of a blocked LU factorisation and of its solves, compiled
// into the engine for processors with AVX2 and FMA.  A system of one or two
// thousand unknowns factors in a few milliseconds of arithmetic, and the
// linear-algebra library would cost more than that before its first
// operation: loading it, and the first touch of its code and of each
// thread's packing buffers.  Column-major storage throughout; row indices
// of pivots are LAPACK's (1-based).

namespace quarn::engine::kernels {

// True where the processor runs these kernels (AVX2 and FMA).
bool available();

// C -= A B with A m x k, B k x n, C m x n.
void subtractProduct(int m, int n, int k, const double* a, int lda, const double* b, int ldb, double* c, int ldc);

// B = L^-1 B with L the unit lower triangle of a k x k block, B k x n.
void solveUnitLower(int k, int n, const double* l, int ldl, double* b, int ldb);

// Factors the m x w panel in place with partial pivoting (P A = L U, m >= w):
// pivots[i] is the 1-based row of the panel swapped with row i.  Rows are
// swapped across the panel's w columns only.
void factorPanel(int m, int w, double* a, int lda, int* pivots);

// Applies the row swaps pivots[k1-1 .. k2-1] (1-based rows, in that order)
// to the n columns of A.
void swapRows(int n, double* a, int lda, int k1, int k2, const int* pivots);

// x = A^-1 x with the factors of P A = L U in lu (n x n, leading dimension n).
void solveFactored(int n, const double* lu, const int* pivots, double* x);

// y = L (U y): the factored matrix times y, rows still in pivoted order.
void multiplyFactors(int n, const double* lu, double* y);

} // namespace quarn::engine::kernels
