#include "solver/DenseKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <utility>

// Every function here is compiled for AVX2 and FMA whatever the rest of the
// program is compiled for; none is called unless available() said so.
#define QUARN_AVX2 __attribute__((target("avx2,fma")))

namespace quarn::engine::kernels {

namespace {

using Index = std::ptrdiff_t;

QUARN_AVX2 inline void subtract(double* cj, __m256d top, __m256d bottom)
{
    _mm256_storeu_pd(cj, _mm256_sub_pd(_mm256_loadu_pd(cj), top));
    _mm256_storeu_pd(cj + 4, _mm256_sub_pd(_mm256_loadu_pd(cj + 4), bottom));
}

// C (8 x 6) -= A (8 x k) B (k x 6), A packed (eight rows of each column in
// turn): eight rows in two registers, the six columns of B broadcast one
// value at a time where they stand in the matrix, twelve sums in registers.
QUARN_AVX2 inline void tile(int k, const double* a, const double* b, Index ldb, double* c, Index ldc)
{
    __m256d c00 = _mm256_setzero_pd(), c01 = c00, c10 = c00, c11 = c00, c20 = c00, c21 = c00;
    __m256d c30 = c00, c31 = c00, c40 = c00, c41 = c00, c50 = c00, c51 = c00;
    const double* b0 = b;
    const double* b1 = b + ldb;
    const double* b2 = b1 + ldb;
    const double* b3 = b2 + ldb;
    const double* b4 = b3 + ldb;
    const double* b5 = b4 + ldb;
    for (int p = 0; p < k; ++p) {
        const __m256d a0 = _mm256_load_pd(a + 8 * p);
        const __m256d a1 = _mm256_load_pd(a + 8 * p + 4);
        __m256d bj = _mm256_broadcast_sd(b0 + p);
        c00 = _mm256_fmadd_pd(a0, bj, c00);
        c01 = _mm256_fmadd_pd(a1, bj, c01);
        bj = _mm256_broadcast_sd(b1 + p);
        c10 = _mm256_fmadd_pd(a0, bj, c10);
        c11 = _mm256_fmadd_pd(a1, bj, c11);
        bj = _mm256_broadcast_sd(b2 + p);
        c20 = _mm256_fmadd_pd(a0, bj, c20);
        c21 = _mm256_fmadd_pd(a1, bj, c21);
        bj = _mm256_broadcast_sd(b3 + p);
        c30 = _mm256_fmadd_pd(a0, bj, c30);
        c31 = _mm256_fmadd_pd(a1, bj, c31);
        bj = _mm256_broadcast_sd(b4 + p);
        c40 = _mm256_fmadd_pd(a0, bj, c40);
        c41 = _mm256_fmadd_pd(a1, bj, c41);
        bj = _mm256_broadcast_sd(b5 + p);
        c50 = _mm256_fmadd_pd(a0, bj, c50);
        c51 = _mm256_fmadd_pd(a1, bj, c51);
    }
    subtract(c, c00, c01);
    subtract(c + ldc, c10, c11);
    subtract(c + 2 * ldc, c20, c21);
    subtract(c + 3 * ldc, c30, c31);
    subtract(c + 4 * ldc, c40, c41);
    subtract(c + 5 * ldc, c50, c51);
}

// The same for the last rows, fewer than eight: each entry is the same sum
// in the same order as a full tile's.
QUARN_AVX2 void edgeRows(int m, int n, int k, const double* a, Index lda, const double* b, Index ldb, double* c,
                         Index ldc)
{
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            double sum = 0.0;
            for (int p = 0; p < k; ++p)
                sum = std::fma(a[i + p * lda], b[p + j * ldb], sum);
            c[i + j * ldc] -= sum;
        }
}

// Rows of A at a time, packed so that the tiles read them in order, and
// the columns of A (rows of B) one packing holds.
constexpr int kStrip = 128;
constexpr int kDepth = 64;

// Rows [0, m) of C's six columns (or fewer: `width`), A packed; k is at
// most kDepth.
QUARN_AVX2 void columnsOf(int m, int width, int k, const double* packed, const double* a, Index lda,
                          const double* b, Index ldb, double* c, Index ldc)
{
    const int full = m / 8 * 8;
    if (width == 6) {
        for (int i = 0; i < full; i += 8)
            tile(k, packed + Index(i) * k, b, ldb, c + i, ldc);
    } else {
        // The last columns: B's copied beside zero columns, C's tile copied
        // out, updated by the same tile and copied back, so that each entry
        // takes exactly the operations of a full group (the sign of a zero
        // included).
        alignas(32) double edgeB[6 * kDepth] = {};
        for (int j = 0; j < width; ++j)
            for (int p = 0; p < k; ++p)
                edgeB[p + j * k] = b[p + j * ldb];
        for (int i = 0; i < full; i += 8) {
            alignas(32) double part[8 * 6] = {};
            for (int j = 0; j < width; ++j)
                for (int r = 0; r < 8; ++r)
                    part[r + 8 * j] = c[i + r + j * ldc];
            tile(k, packed + Index(i) * k, edgeB, k, part, 8);
            for (int j = 0; j < width; ++j)
                for (int r = 0; r < 8; ++r)
                    c[i + r + j * ldc] = part[r + 8 * j];
        }
    }
    if (full < m)
        edgeRows(m - full, width, k, a + full, lda, b, ldb, c + full, ldc);
}

} // namespace

bool available()
{
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

QUARN_AVX2 void subtractProduct(int m, int n, int k, const double* a, int lda, const double* b, int ldb, double* c,
                                int ldc)
{
    if (m <= 0 || n <= 0 || k <= 0)
        return;
    // On the stack, not thread-local: a static thread-local array would make
    // every thread of the process (started, and its storage cleared, with
    // the pool) 64 kB larger, sixteen page faults each, in models that
    // never come here.
    alignas(32) double packed[kStrip * kDepth];
    for (int p0 = 0; p0 < k; p0 += kDepth) {
        const int depth = std::min(kDepth, k - p0);
        const double* ap = a + Index(p0) * lda;
        const double* bp = b + p0;
        for (int i0 = 0; i0 < m; i0 += kStrip) {
            const int rows = std::min(kStrip, m - i0);
            const int full = rows / 8 * 8;
            for (int t = 0; t < full; t += 8) {
                for (int p = 0; p < depth; ++p) {
                    const double* from = ap + i0 + t + Index(p) * lda;
                    double* to = packed + Index(t) * depth + 8 * p;
                    _mm256_store_pd(to, _mm256_loadu_pd(from));
                    _mm256_store_pd(to + 4, _mm256_loadu_pd(from + 4));
                }
            }
            for (int j = 0; j < n; j += 6)
                columnsOf(rows, std::min(6, n - j), depth, packed, ap + i0, lda, bp + Index(j) * ldb, ldb,
                          c + i0 + Index(j) * ldc, ldc);
        }
    }
}

// Up to 64 rows at a time, eight columns of B at a time copied row by row,
// so that a row of eight values is two registers: row i takes the rows
// above it, already solved, in one pass (left-looking).  Rows further down
// are updated by one product.
QUARN_AVX2 void solveUnitLower(int k, int n, const double* l, int ldl, double* b, int ldb)
{
    constexpr int kRows = 64;
    for (int r0 = 0; r0 < k; r0 += kRows) {
        const int rows = std::min(kRows, k - r0);
        const double* diagonal = l + r0 + Index(r0) * ldl;
        for (int j0 = 0; j0 < n; j0 += 8) {
            const int columns = std::min(8, n - j0);
            alignas(32) double t[kRows * 8];
            double* const x = b + r0 + Index(j0) * ldb;
            for (int i = 0; i < rows; ++i)
                for (int c = 0; c < 8; ++c)
                    t[8 * i + c] = c < columns ? x[i + Index(c) * ldb] : 0.0;
            for (int i = 1; i < rows; ++i) {
                // Two sums each, of the even and the odd rows above, so
                // that four chains of additions run side by side.
                __m256d s0 = _mm256_load_pd(t + 8 * i);
                __m256d s1 = _mm256_load_pd(t + 8 * i + 4);
                __m256d o0 = _mm256_setzero_pd();
                __m256d o1 = _mm256_setzero_pd();
                int p = 0;
                for (; p + 2 <= i; p += 2) {
                    const __m256d even = _mm256_set1_pd(-diagonal[i + Index(p) * ldl]);
                    const __m256d odd = _mm256_set1_pd(-diagonal[i + Index(p + 1) * ldl]);
                    s0 = _mm256_fmadd_pd(even, _mm256_load_pd(t + 8 * p), s0);
                    s1 = _mm256_fmadd_pd(even, _mm256_load_pd(t + 8 * p + 4), s1);
                    o0 = _mm256_fmadd_pd(odd, _mm256_load_pd(t + 8 * p + 8), o0);
                    o1 = _mm256_fmadd_pd(odd, _mm256_load_pd(t + 8 * p + 12), o1);
                }
                if (p < i) {
                    const __m256d last = _mm256_set1_pd(-diagonal[i + Index(p) * ldl]);
                    s0 = _mm256_fmadd_pd(last, _mm256_load_pd(t + 8 * p), s0);
                    s1 = _mm256_fmadd_pd(last, _mm256_load_pd(t + 8 * p + 4), s1);
                }
                _mm256_store_pd(t + 8 * i, _mm256_add_pd(s0, o0));
                _mm256_store_pd(t + 8 * i + 4, _mm256_add_pd(s1, o1));
            }
            for (int i = 1; i < rows; ++i)
                for (int c = 0; c < columns; ++c)
                    x[i + Index(c) * ldb] = t[8 * i + c];
        }
        if (r0 + rows < k)
            subtractProduct(k - r0 - rows, n, rows, l + r0 + rows + Index(r0) * ldl, ldl, b + r0, ldb,
                            b + r0 + rows, ldb);
    }
}

QUARN_AVX2 void swapRows(int n, double* a, int lda, int k1, int k2, const int* pivots)
{
    for (int c = 0; c < n; ++c) {
        double* column = a + Index(c) * lda;
        for (int i = k1 - 1; i < k2; ++i) {
            const int r = pivots[i] - 1;
            if (r != i)
                std::swap(column[i], column[r]);
        }
    }
}

namespace {

// The index of the first of the largest magnitudes among x[0, count): the
// largest found four at a time, then its first place.
QUARN_AVX2 int firstLargest(const double* x, int count)
{
    const __m256d sign = _mm256_set1_pd(-0.0);
    __m256d most = _mm256_setzero_pd();
    int i = 0;
    for (; i + 4 <= count; i += 4)
        most = _mm256_max_pd(most, _mm256_andnot_pd(sign, _mm256_loadu_pd(x + i)));
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, most);
    double largest = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
    for (; i < count; ++i)
        largest = std::max(largest, std::fabs(x[i]));
    for (i = 0; i < count; ++i)
        if (std::fabs(x[i]) == largest)
            return i;
    return 0; // not a number among them: the first row stays
}

// Unblocked: column by column, the pivot (the first of the largest
// magnitudes), the swap across the panel, the multipliers and the rank-one
// update of the columns right of it.
QUARN_AVX2 void factorColumns(int m, int w, double* a, Index lda, int* pivots)
{
    for (int j = 0; j < w && j < m; ++j) {
        double* column = a + j * lda;
        const int best = j + firstLargest(column + j, m - j);
        pivots[j] = best + 1;
        if (best != j)
            for (int c = 0; c < w; ++c)
                std::swap(a[j + c * lda], a[best + c * lda]);
        const double pivot = column[j];
        if (pivot != 0.0) {
            if (std::fabs(pivot) >= DBL_MIN) {
                const double inverse = 1.0 / pivot;
                for (int i = j + 1; i < m; ++i)
                    column[i] *= inverse;
            } else {
                for (int i = j + 1; i < m; ++i)
                    column[i] /= pivot;
            }
        }
        for (int c = j + 1; c < w; ++c) {
            double* right = a + c * lda;
            const double u = right[j];
            if (u == 0.0)
                continue;
            for (int i = j + 1; i < m; ++i)
                right[i] -= column[i] * u;
        }
    }
}

} // namespace

// Recursive halving: the left half factored, its swaps and U12 applied to
// the right half, the right half's lower part updated by one product and
// factored, its swaps applied back to the left half.
QUARN_AVX2 void factorPanel(int m, int w, double* a, int lda, int* pivots)
{
    if (w <= 8) {
        factorColumns(m, w, a, lda, pivots);
        return;
    }
    const int left = w / 2;
    const int right = w - left;
    double* const a12 = a + Index(left) * lda;
    factorPanel(m, left, a, lda, pivots);
    swapRows(right, a12, lda, 1, left, pivots);
    solveUnitLower(left, right, a, lda, a12, lda);
    subtractProduct(m - left, right, left, a + left, lda, a12, lda, a12 + left, lda);
    factorPanel(m - left, right, a12 + left, lda, pivots + left);
    for (int i = left; i < w; ++i)
        pivots[i] += left;
    swapRows(left, a, lda, left + 1, w, pivots);
}

// The triangular solves and products go four columns at a time: each pass
// over x then takes four columns of the factors, and x, which every column
// reads and writes, is loaded a quarter as often.
QUARN_AVX2 void solveFactored(int n, const double* lu, const int* pivots, double* x)
{
    for (int i = 0; i < n; ++i) {
        const int r = pivots[i] - 1;
        if (r != i)
            std::swap(x[i], x[r]);
    }
    // L y = P b, L unit lower.
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const double* c0 = lu + Index(j) * n;
        const double* c1 = c0 + n;
        const double* c2 = c1 + n;
        const double* c3 = c2 + n;
        const double x0 = x[j];
        const double x1 = x[j + 1] - c0[j + 1] * x0;
        const double x2 = x[j + 2] - c0[j + 2] * x0 - c1[j + 2] * x1;
        const double x3 = x[j + 3] - c0[j + 3] * x0 - c1[j + 3] * x1 - c2[j + 3] * x2;
        x[j + 1] = x1;
        x[j + 2] = x2;
        x[j + 3] = x3;
        for (int i = j + 4; i < n; ++i)
            x[i] = x[i] - c0[i] * x0 - c1[i] * x1 - c2[i] * x2 - c3[i] * x3;
    }
    for (; j < n; ++j) {
        const double* column = lu + Index(j) * n;
        for (int i = j + 1; i < n; ++i)
            x[i] -= column[i] * x[j];
    }
    // U x = y.
    j = n - 1;
    for (; j >= 3; j -= 4) {
        const double* c3 = lu + Index(j) * n;
        const double* c2 = c3 - n;
        const double* c1 = c2 - n;
        const double* c0 = c1 - n;
        const double x3 = x[j] / c3[j];
        const double x2 = (x[j - 1] - c3[j - 1] * x3) / c2[j - 1];
        const double x1 = (x[j - 2] - c3[j - 2] * x3 - c2[j - 2] * x2) / c1[j - 2];
        const double x0 = (x[j - 3] - c3[j - 3] * x3 - c2[j - 3] * x2 - c1[j - 3] * x1) / c0[j - 3];
        x[j] = x3;
        x[j - 1] = x2;
        x[j - 2] = x1;
        x[j - 3] = x0;
        for (int i = 0; i < j - 3; ++i)
            x[i] = x[i] - c3[i] * x3 - c2[i] * x2 - c1[i] * x1 - c0[i] * x0;
    }
    for (; j >= 0; --j) {
        const double* column = lu + Index(j) * n;
        x[j] /= column[j];
        for (int i = 0; i < j; ++i)
            x[i] -= column[i] * x[j];
    }
}

QUARN_AVX2 void multiplyFactors(int n, const double* lu, double* y)
{
    // U y, in place from the first column: column j changes rows up to j,
    // which no earlier column reads again.
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const double* c0 = lu + Index(j) * n;
        const double* c1 = c0 + n;
        const double* c2 = c1 + n;
        const double* c3 = c2 + n;
        const double y0 = y[j];
        const double y1 = y[j + 1];
        const double y2 = y[j + 2];
        const double y3 = y[j + 3];
        for (int i = 0; i < j; ++i)
            y[i] = y[i] + c0[i] * y0 + c1[i] * y1 + c2[i] * y2 + c3[i] * y3;
        y[j] = c0[j] * y0 + c1[j] * y1 + c2[j] * y2 + c3[j] * y3;
        y[j + 1] = c1[j + 1] * y1 + c2[j + 1] * y2 + c3[j + 1] * y3;
        y[j + 2] = c2[j + 2] * y2 + c3[j + 2] * y3;
        y[j + 3] = c3[j + 3] * y3;
    }
    for (; j < n; ++j) {
        const double* column = lu + Index(j) * n;
        const double yj = y[j];
        for (int i = 0; i < j; ++i)
            y[i] += column[i] * yj;
        y[j] = column[j] * yj;
    }
    // L (U y), L unit lower, in place from the last column.
    j = n - 1;
    for (; j >= 0 && (j + 1) % 4 != 0; --j) {
        const double* column = lu + Index(j) * n;
        for (int i = j + 1; i < n; ++i)
            y[i] += column[i] * y[j];
    }
    for (; j >= 3; j -= 4) {
        const int f = j - 3; // the block's first column
        const double* c0 = lu + Index(f) * n;
        const double* c1 = c0 + n;
        const double* c2 = c1 + n;
        const double* c3 = c2 + n;
        const double y0 = y[f];
        const double y1 = y[f + 1];
        const double y2 = y[f + 2];
        const double y3 = y[f + 3];
        for (int i = f + 4; i < n; ++i)
            y[i] = y[i] + c0[i] * y0 + c1[i] * y1 + c2[i] * y2 + c3[i] * y3;
        y[f + 1] = y1 + c0[f + 1] * y0;
        y[f + 2] = y2 + c0[f + 2] * y0 + c1[f + 2] * y1;
        y[f + 3] = y3 + c0[f + 3] * y0 + c1[f + 3] * y1 + c2[f + 3] * y2;
    }
}

} // namespace quarn::engine::kernels
