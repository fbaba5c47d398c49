#include "solver/DenseKernels.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <string>
#include <vector>

using namespace quarn::engine;

namespace {

// A matrix of `rows` x `columns` inside a larger buffer (leading dimension
// `stride`), the rest of the buffer a marker no kernel may touch.
struct Embedded {
    Embedded(int rowCount, int columnCount, int leading)
        : rows(rowCount), columns(columnCount), stride(leading),
          data(static_cast<std::size_t>(leading) * static_cast<std::size_t>(columnCount + 1), kMarker)
    {
        for (int j = 0; j < columns; ++j)
            for (int i = 0; i < rows; ++i)
                at(i, j) = std::sin(0.37 * i + 1.3 * j + 0.1 * rows) + (i == j ? 2.0 : 0.0);
    }
    double& at(int i, int j) { return data[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * stride]; }
    Eigen::MatrixXd dense()
    {
        Eigen::MatrixXd m(rows, columns);
        for (int j = 0; j < columns; ++j)
            for (int i = 0; i < rows; ++i)
                m(i, j) = at(i, j);
        return m;
    }
    bool untouchedOutside() const
    {
        for (std::size_t k = 0; k < data.size(); ++k) {
            const auto i = static_cast<int>(k % static_cast<std::size_t>(stride));
            const auto j = static_cast<int>(k / static_cast<std::size_t>(stride));
            if ((i >= rows || j >= columns) && data[k] != kMarker)
                return false;
        }
        return true;
    }
    static constexpr double kMarker = -12345.678;
    int rows;
    int columns;
    int stride;
    std::vector<double> data;
};

double largestDifference(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b)
{
    return (a - b).cwiseAbs().maxCoeff();
}

} // namespace

class DenseKernels : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kernels::available())
            GTEST_SKIP() << "the processor lacks AVX2 or FMA: the library's kernels serve";
    }
};

// C -= A B on shapes around the tile (8 rows, 6 columns) and the packing
// depth (64): full tiles, leftover rows and columns, depths of one and
// beyond one packing, inside larger matrices whose other entries stay.
TEST_F(DenseKernels, SubtractProductMatchesTheProduct)
{
    struct Shape {
        int m, n, k;
    };
    for (const Shape s : {Shape{8, 6, 64}, Shape{1, 1, 1}, Shape{7, 5, 3}, Shape{957, 64, 64}, Shape{130, 13, 65},
                          Shape{17, 1, 130}, Shape{256, 7, 8}, Shape{9, 12, 200}}) {
        SCOPED_TRACE(std::to_string(s.m) + " x " + std::to_string(s.n) + " x " + std::to_string(s.k));
        Embedded a(s.m, s.k, s.m + 3);
        Embedded b(s.k, s.n, s.k + 5);
        Embedded c(s.m, s.n, s.m + 1);
        const Eigen::MatrixXd expected = c.dense() - a.dense() * b.dense();
        kernels::subtractProduct(s.m, s.n, s.k, a.data.data(), a.stride, b.data.data(), b.stride, c.data.data(),
                                 c.stride);
        EXPECT_LT(largestDifference(c.dense(), expected), 1e-12 * s.k);
        EXPECT_TRUE(c.untouchedOutside());
    }
}

// The last columns (fewer than six) take the same operations as a full
// group of six: a zero product leaves a negative zero negative in both.
TEST_F(DenseKernels, LastColumnsUpdateAsAFullGroup)
{
    const int m = 16;
    const int n = 7;
    const int k = 5;
    Embedded a(m, k, m);
    const std::vector<double> zeros(static_cast<std::size_t>(k * n), 0.0);
    std::vector<double> c(static_cast<std::size_t>(m * n), -0.0);
    kernels::subtractProduct(m, n, k, a.data.data(), a.stride, zeros.data(), k, c.data(), m);
    for (std::size_t e = 0; e < c.size(); ++e)
        EXPECT_TRUE(c[e] == 0.0 && std::signbit(c[e])) << "entry " << e << " column " << e / m;
}

// B = L^-1 B for the unit lower triangle of L (its diagonal and upper part
// never read), on depths up to the block of 64 rows and beyond it.
TEST_F(DenseKernels, SolveUnitLowerMatchesTheTriangularSolve)
{
    for (const auto& [k, n] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 64}, std::pair{65, 9}, std::pair{130, 17}}) {
        SCOPED_TRACE(std::to_string(k) + " x " + std::to_string(n));
        Embedded l(k, k, k + 2);
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i)
                l.at(i, j) = i > j ? 0.3 * std::cos(i * 0.7 + j) : 99.0; // 99: must not be read as L
        Embedded b(k, n, k + 4);
        Eigen::MatrixXd lower = l.dense().triangularView<Eigen::StrictlyLower>();
        lower.diagonal().setOnes();
        const Eigen::MatrixXd expected = lower.triangularView<Eigen::UnitLower>().solve(b.dense());
        kernels::solveUnitLower(k, n, l.data.data(), l.stride, b.data.data(), b.stride);
        EXPECT_LT(largestDifference(b.dense(), expected), 1e-12 * expected.cwiseAbs().maxCoeff());
        EXPECT_TRUE(b.untouchedOutside());
    }
}

// The panel's factors are those of partial pivoting: P A = L U to rounding,
// the pivots LAPACK's (first of the largest magnitudes, 1-based), and
// |L| <= 1.  Tall panels, square ones, one column, widths either side of
// the unblocked eight, and a zero column whose pivot stays put without a
// division by it.
TEST_F(DenseKernels, FactorPanelPivotsAsPartialPivoting)
{
    for (const auto& [m, w] : {std::pair{1, 1}, std::pair{5, 1}, std::pair{20, 8}, std::pair{40, 9}, std::pair{1021, 64},
                              std::pair{100, 100}, std::pair{300, 37}}) {
        SCOPED_TRACE(std::to_string(m) + " x " + std::to_string(w));
        Embedded a(m, w, m + 3);
        // Anti-diagonal weight: every step pivots on another row.
        for (int j = 0; j < w; ++j)
            a.at(m - 1 - j, j) += 5.0 + j;
        const Eigen::MatrixXd original = a.dense();
        std::vector<int> pivots(static_cast<std::size_t>(w), 0);
        kernels::factorPanel(m, w, a.data.data(), a.stride, pivots.data());
        EXPECT_TRUE(a.untouchedOutside());
        const Eigen::MatrixXd f = a.dense();
        Eigen::MatrixXd lower = Eigen::MatrixXd::Identity(m, w);
        lower.triangularView<Eigen::StrictlyLower>() = f.triangularView<Eigen::StrictlyLower>();
        const Eigen::MatrixXd upper = f.topRows(w).triangularView<Eigen::Upper>();
        Eigen::MatrixXd permuted = original;
        for (int i = 0; i < w; ++i) {
            ASSERT_GE(pivots[static_cast<std::size_t>(i)], i + 1);
            ASSERT_LE(pivots[static_cast<std::size_t>(i)], m);
            permuted.row(i).swap(permuted.row(pivots[static_cast<std::size_t>(i)] - 1));
        }
        EXPECT_LT(largestDifference(lower * upper, permuted), 1e-12 * w);
        EXPECT_LE(lower.cwiseAbs().maxCoeff(), 1.0);
        // The same pivots as plain elimination column by column.
        Eigen::MatrixXd plain = original;
        for (int j = 0; j < w; ++j) {
            Eigen::Index best = 0;
            plain.col(j).tail(m - j).cwiseAbs().maxCoeff(&best);
            plain.row(j).swap(plain.row(j + best));
            EXPECT_EQ(pivots[static_cast<std::size_t>(j)], j + best + 1) << j;
            plain.col(j).tail(m - j - 1) /= plain(j, j);
            plain.bottomRightCorner(m - j - 1, w - j - 1) -=
                plain.col(j).tail(m - j - 1) * plain.row(j).tail(w - j - 1);
        }
        EXPECT_LT(largestDifference(plain, f), 1e-11 * w);
    }
    // A zero column: its pivot is its own row, and the entries below stay
    // zero (no division by the zero pivot).
    Embedded z(12, 4, 12);
    for (int i = 0; i < 12; ++i)
        z.at(i, 1) = 0.0;
    std::vector<int> pivots(4, 0);
    kernels::factorPanel(12, 4, z.data.data(), z.stride, pivots.data());
    EXPECT_EQ(pivots[1], 2);
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ(z.at(i, 1), 0.0) << i;
    EXPECT_TRUE(z.dense().allFinite());
}

// Row swaps as LAPACK's laswp: in order, from k1 to k2.
TEST_F(DenseKernels, SwapRowsInOrder)
{
    Embedded a(6, 3, 7);
    const Eigen::MatrixXd before = a.dense();
    const std::vector<int> pivots{3, 3, 6, 4, 5, 6};
    kernels::swapRows(3, a.data.data(), a.stride, 2, 4, pivots.data());
    Eigen::MatrixXd expected = before;
    expected.row(1).swap(expected.row(2));
    expected.row(2).swap(expected.row(5));
    EXPECT_EQ(a.dense(), expected);
    EXPECT_TRUE(a.untouchedOutside());
}

// The solve and the product with the factors of a whole matrix: the
// triangles four columns at a time and the columns left over.
TEST_F(DenseKernels, SolveAndMultiplyWithTheFactors)
{
    for (const int n : {1, 2, 3, 4, 5, 7, 8, 9, 301}) {
        SCOPED_TRACE(n);
        Embedded a(n, n, n);
        for (int j = 0; j < n; ++j)
            a.at((j * 7) % n, j) += 3.0;
        const Eigen::MatrixXd original = a.dense();
        std::vector<int> pivots(static_cast<std::size_t>(n), 0);
        kernels::factorPanel(n, n, a.data.data(), n, pivots.data());
        const Eigen::VectorXd x = Eigen::VectorXd::LinSpaced(n, -1.0, 2.0);
        const Eigen::VectorXd b = original * x;
        Eigen::VectorXd solved = b;
        kernels::solveFactored(n, a.data.data(), pivots.data(), solved.data());
        EXPECT_LT((solved - x).cwiseAbs().maxCoeff(), 1e-12);
        // L U x is P A x: the product's rows in pivoted order.
        Eigen::VectorXd product = x;
        kernels::multiplyFactors(n, a.data.data(), product.data());
        Eigen::VectorXd expected = b;
        for (int i = 0; i < n; ++i)
            std::swap(expected(i), expected(pivots[static_cast<std::size_t>(i)] - 1));
        EXPECT_LT((product - expected).cwiseAbs().maxCoeff(), 1e-12 * b.cwiseAbs().maxCoeff());
    }
}
