#include "solver/DenseKernels.h"
#include "solver/DenseLU.h"
#include "solver/ThreadPool.h"

#include "NoThreads.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quarn::engine;

namespace {

// Runs `body` with the engine's own kernels (where the processor has them)
// and with the library's, which large systems and older processors take.
template <class Body>
void withEachKernels(Body body)
{
    for (const bool library : {false, true}) {
        if (!library && !kernels::available())
            continue;
        SCOPED_TRACE(library ? "the library's kernels" : "the engine's kernels");
        DenseLU::useLibraryKernels(library);
        body();
    }
    DenseLU::useLibraryKernels(false);
}

} // namespace

// The blocked factorisation, on the pool and without one, against Eigen's
// own (the solve this one replaced computed the same P A = L U) on sizes
// around the panel width and the size from which panels are taken, and
// matrices that need row swaps at every step.  Tolerance 1e-10 relative on
// the solution: equal to rounding.
TEST(DenseLU, SolvesLikeEigenPartialPivLU)
{
    withEachKernels([] {
        ThreadPool pool(4);
        std::srand(11);
        for (const int n : {1, 5, 63, 64, 65, 200, 255, 256, 257, 320, 701}) {
            Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n) + n * Eigen::MatrixXd::Identity(n, n) * 0.1;
            const Eigen::VectorXd b = Eigen::VectorXd::Random(n);
            const Eigen::VectorXd expected = a.partialPivLu().solve(b);
            for (ThreadPool* p : {static_cast<ThreadPool*>(nullptr), &pool}) {
                const DenseLU lu(a, p);
                const Eigen::VectorXd x = lu.solve(b);
                EXPECT_LT((x - expected).cwiseAbs().maxCoeff(), 1e-10 * expected.cwiseAbs().maxCoeff()) << n;
                EXPECT_GT(lu.pivotRatio(), 0.0);
            }
        }
        // Anti-diagonal dominance: every column pivots on another row, across
        // panels too.
        for (const int n : {130, 333}) {
            Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n) * 1e-3;
            for (int i = 0; i < n; ++i)
                a(i, n - 1 - i) = 1.0 + i;
            const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(n, -1.0, 2.0);
            const DenseLU lu(a, &pool);
            EXPECT_LT((a * lu.solve(b) - b).cwiseAbs().maxCoeff(), 1e-12) << n;
        }
    });
}

TEST(DenseLU, SingularMatrixHasZeroPivotRatio)
{
    withEachKernels([] {
        ThreadPool pool(3);
        for (const int n : {100, 300}) {
            Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n);
            a.row(70) = a.row(3);
            EXPECT_LT(DenseLU(a, &pool).pivotRatio(), 1e-13) << n;
        }
    });
}

// A singular system has a pivot ratio the solver takes for singular (it
// then reports the system so rather than solve it), and one with an entry
// that is not a number is never solved to finite numbers with a ratio it
// takes for regular: rows and columns repeated within a panel and across
// panels, a row combined from two others, a zero row, a zero column in the
// narrow last panel, not a number and infinity at a pivot, below one and in
// the last column, at the size where the blocked factorisation starts and
// those that leave a last panel of one column and of 63.
TEST(DenseLU, SingularOrNonFiniteSystemIsNotSolved)
{
    struct Case {
        const char* what;
        bool singular;
        std::function<void(Eigen::MatrixXd&)> spoil;
    };
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"a row repeated in the same panel", true, [](Eigen::MatrixXd& a) { a.row(40) = a.row(3); }},
        {"a row repeated in the last panel", true, [](Eigen::MatrixXd& a) { a.row(a.rows() - 1) = a.row(5); }},
        {"a column repeated", true, [](Eigen::MatrixXd& a) { a.col(200) = a.col(7); }},
        {"a row combined from two", true,
         [](Eigen::MatrixXd& a) { a.row(130) = 0.5 * a.row(3) + 0.25 * a.row(200); }},
        {"a zero row", true, [](Eigen::MatrixXd& a) { a.row(100).setZero(); }},
        {"a zero last column", true, [](Eigen::MatrixXd& a) { a.col(a.cols() - 1).setZero(); }},
        {"not a number at a pivot", false, [nan](Eigen::MatrixXd& a) { a(64, 64) = nan; }},
        {"not a number below the first pivot", false, [nan](Eigen::MatrixXd& a) { a(5, 0) = nan; }},
        {"not a number in the last column", false, [nan](Eigen::MatrixXd& a) { a(0, a.cols() - 1) = nan; }},
        {"infinity at the first pivot", false, [inf](Eigen::MatrixXd& a) { a(0, 0) = inf; }},
        {"infinity below a pivot", false, [inf](Eigen::MatrixXd& a) { a(150, 100) = -inf; }},
        {"infinity in the last column", false, [inf](Eigen::MatrixXd& a) { a(0, a.cols() - 1) = inf; }},
    };
    withEachKernels([&] {
        ThreadPool pool(3);
        for (const int n : {256, 257, 319}) {
            const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(n, -1.0, 1.0);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(n) + " unknowns");
                std::srand(13);
                Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n);
                c.spoil(a);
                const DenseLU lu(a, &pool);
                ASSERT_TRUE(lu.factored());
                if (c.singular)
                    EXPECT_LT(lu.pivotRatio(), 1e-13);
                else
                    EXPECT_TRUE(lu.pivotRatio() < 1e-13 || !lu.solve(b).allFinite()) << lu.pivotRatio();
            }
        }
    });
}

// The factors multiply back to the matrix they came from (the solve takes
// the potentials at the control points from this product), and the next
// matrix of the same size is written where they stood (a matrix of a
// thousand unknowns is 8 MB, dear to map in anew each nonlinear iteration).
TEST(DenseLU, FactorsMultiplyBackAndKeepTheBuffer)
{
    withEachKernels([] {
        ThreadPool pool(4);
        std::srand(5);
        for (const int n : {1, 7, 300, 600}) {
            const Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n) + Eigen::MatrixXd::Identity(n, n);
            const Eigen::VectorXd x = Eigen::VectorXd::Random(n);
            const Eigen::VectorXd expected = a * x;
            DenseLU lu;
            lu.compute(a, &pool);
            EXPECT_TRUE(lu.factored());
            EXPECT_LT((lu.multiply(x) - expected).cwiseAbs().maxCoeff(), 1e-12 * n) << n;
            EXPECT_LT((lu.solve(expected) - x).cwiseAbs().maxCoeff(), 1e-10) << n;
            const double* storage = lu.factors().data();
            EXPECT_EQ(lu.prepare(n, &pool), storage);
            EXPECT_FALSE(lu.factored());
            EXPECT_NE(lu.prepare(n + 1, &pool), nullptr);
        }
    });
}

// Smaller systems after a larger one are written into its storage, at their
// own leading dimension: the factors, the solve and the product read n x n,
// not the storage's capacity.  The blocked sizes, a narrow last panel, and
// Eigen's small ones, each after a larger.
TEST(DenseLU, SmallerSystemsReuseTheLargerStorage)
{
    withEachKernels([] {
        ThreadPool pool(3);
        std::srand(17);
        DenseLU lu;
        const double* storage = nullptr;
        for (const int n : {700, 300, 257, 100, 5}) {
            SCOPED_TRACE(n);
            const Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n) + 3.0 * Eigen::MatrixXd::Identity(n, n);
            const Eigen::VectorXd x = Eigen::VectorXd::Random(n);
            const Eigen::VectorXd b = a * x;
            lu.compute(a, &pool);
            if (storage == nullptr)
                storage = lu.factors().data();
            EXPECT_EQ(lu.factors().data(), storage);
            EXPECT_EQ(lu.factors().rows(), n);
            EXPECT_LT((lu.solve(b) - x).cwiseAbs().maxCoeff(), 1e-11);
            EXPECT_LT((lu.multiply(x) - b).cwiseAbs().maxCoeff(), 1e-12 * n);
        }
    });
}

// Whichever thread takes which block, each block receives the same
// operations in the same order: the factors, and every result computed
// from them, are the same to the last bit on any number of cores, one
// (a pool of one thread, or none) included, with the engine's kernels and
// with whichever the library chose for the processor.  The largest size
// has the library's calls cover several blocks at once.
TEST(DenseLU, FactorsDoNotDependOnTheNumberOfThreads)
{
    withEachKernels([] {
        std::srand(23);
        for (const int n : {256, 300, 777, 1300}) {
            const Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n);
            Eigen::MatrixXd first;
            Eigen::VectorXd firstSolution;
            const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(n, -1.0, 1.0);
            for (const unsigned threads : {2u, 3u, 8u, 1u, 0u}) { // 0: no pool
                ThreadPool pool(std::max(threads, 1u));
                DenseLU lu;
                lu.compute(a, threads > 0 ? &pool : nullptr);
                const Eigen::VectorXd x = lu.solve(b);
                const Eigen::MatrixXd factors = lu.factors();
                if (first.size() == 0) {
                    first = factors;
                    firstSolution = x;
                    EXPECT_LT((a * x - b).cwiseAbs().maxCoeff(), 1e-9) << n;
                    continue;
                }
                EXPECT_TRUE(factors == first) << n << " on " << threads << " threads";
                EXPECT_TRUE(x == firstSolution) << n << " on " << threads << " threads";
            }
        }
    });
}

// The matrix written by pieces while it is factored gives the factors of
// the matrix written first and factored after, bit for bit: pieces of one
// column and of several (across the blocks of columns the factorisation
// takes), finished once written, with other work beside (each piece of it
// done once), on pools of any size and without one.  The order in which
// the columns come decides nothing about the calls that update them.
TEST(DenseLU, FactorsWhatItsPiecesWriteAsTheWholeMatrix)
{
    withEachKernels([] {
        std::srand(31);
        for (const int n : {40, 300, 700, 1300}) {
            const Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n);
            const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(n, -2.0, 1.0);
            // Pieces of 1 to 9 columns, and a term added to every diagonal
            // entry once its column is finished.
            std::vector<std::pair<int, int>> pieces;
            for (int c = 0, k = 0; c < n; ++k) {
                const int count = std::min(n - c, 1 + (k * 7) % 9);
                pieces.emplace_back(c, count);
                c += count;
            }
            Eigen::MatrixXd whole = a;
            whole.diagonal().array() += 0.5;
            ThreadPool two(2);
            ThreadPool eight(8);
            for (ThreadPool* pool : {static_cast<ThreadPool*>(nullptr), &two, &eight}) {
                DenseLU expected;
                expected.compute(whole, pool);
                DenseLU lu;
                double* const data = lu.prepare(n, pool);
                std::fill(data, data + static_cast<std::ptrdiff_t>(n) * n, std::nan(""));
                std::vector<int> finished(static_cast<std::size_t>(n), 0);
                std::vector<int> sides(5, 0);
                DenseLU::Fill fill;
                fill.pieces = pieces.size();
                fill.columns = [&](std::size_t k) { return pieces[k]; };
                fill.write = [&](std::size_t k) {
                    for (int c = pieces[k].first; c < pieces[k].first + pieces[k].second; ++c)
                        for (int r = 0; r < n; ++r)
                            data[r + static_cast<std::ptrdiff_t>(c) * n] = a(r, c);
                };
                fill.finish = [&](int c0, int c1) {
                    for (int c = c0; c < c1; ++c) {
                        data[c + static_cast<std::ptrdiff_t>(c) * n] += 0.5;
                        ++finished[static_cast<std::size_t>(c)];
                    }
                };
                fill.sides = sides.size();
                fill.side = [&](std::size_t k) { ++sides[k]; };
                int firsts = 0;
                fill.first = [&] { ++firsts; };
                lu.compute(pool, fill);
                EXPECT_TRUE(std::all_of(finished.begin(), finished.end(), [](int f) { return f == 1; })) << n;
                EXPECT_TRUE(std::all_of(sides.begin(), sides.end(), [](int s) { return s == 1; })) << n;
                EXPECT_EQ(firsts, 1) << n;
                EXPECT_TRUE(lu.solve(b) == expected.solve(b)) << n << (pool ? " on the pool" : " alone");
                EXPECT_TRUE(lu.factors() == expected.factors()) << n;
            }
        }
    });
}

// A piece that fails stops the factorisation: the error reaches the caller,
// no thread is left waiting for the columns it did not write, and the
// factors of an earlier matrix are not taken for those of this one.  Small
// systems (written whole, then factored) and blocked ones, on the pool and
// without it.
TEST(DenseLU, FailingPieceReachesTheCaller)
{
    withEachKernels([] {
        ThreadPool pool(4);
        for (const int n : {40, 500}) {
            for (ThreadPool* p : {static_cast<ThreadPool*>(&pool), static_cast<ThreadPool*>(nullptr)}) {
                SCOPED_TRACE(std::to_string(n) + (p ? " on the pool" : " alone"));
                DenseLU::Fill fill;
                fill.pieces = static_cast<std::size_t>(n);
                fill.columns = [](std::size_t k) { return std::pair<int, int>(static_cast<int>(k), 1); };
                fill.write = [n](std::size_t k) {
                    if (static_cast<int>(k) == 3 * n / 5)
                        throw std::runtime_error("no influence here");
                };
                DenseLU lu(Eigen::MatrixXd::Identity(n, n) * 4.0, p);
                ASSERT_TRUE(lu.factored());
                std::fill_n(lu.prepare(n, p), static_cast<std::ptrdiff_t>(n) * n, 0.0);
                EXPECT_THROW(lu.compute(p, fill), std::runtime_error);
                EXPECT_FALSE(lu.factored());
                // The pool serves the next solve.
                const DenseLU next(Eigen::MatrixXd::Identity(n, n) * 2.0, p);
                EXPECT_EQ(next.solve(Eigen::VectorXd::Ones(n))(7), 0.5);
            }
        }
    });
}

// The runs of these tests under each of the library's core types force the
// type through OPENBLAS_CORETYPE.  The library takes a name it does not
// build for as another type without a word: the run would then test that
// one, so it must have taken the type asked for.
TEST(DenseLU, LibraryTakesTheCoreTypeAsked)
{
    const char* asked = std::getenv("OPENBLAS_CORETYPE");
    if (asked == nullptr)
        GTEST_SKIP() << "the library chooses the core type itself";
    void* library = dlopen("libopenblas.so.0", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto corename = reinterpret_cast<char* (*)()>(dlsym(library, "openblas_get_corename"));
    ASSERT_NE(corename, nullptr);
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    EXPECT_EQ(lower(corename()), lower(asked));
    dlclose(library);
}

// Where no thread can be started to load the library in the background,
// the first factorisation loads it itself and the solve goes on.  The
// library is mapped and its work buffer made first: the limit that refuses
// threads would refuse them too.
TEST(DenseLU, LoadsTheLibraryItselfWhereNoThreadCanStart)
{
#ifdef QUARN_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers' run-times do not run under a limit on the address space";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto alone = [] {
        void* library = dlopen("libopenblas.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            std::_Exit(3);
        setenv("OPENBLAS_NUM_THREADS", "1", 0);
        auto getrf = reinterpret_cast<void (*)(const int*, const int*, double*, const int*, int*, int*)>(
            dlsym(library, "dgetrf_"));
        const int n = 300;
        Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n) + n * Eigen::MatrixXd::Identity(n, n);
        const Eigen::MatrixXd copy = a;
        std::vector<int> pivots(n);
        int info = 0;
        getrf(&n, &n, a.data(), &n, pivots.data(), &info);
        quarn::test::refuseNewThreads();
        DenseLU::useLibraryKernels(true);
        const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(n, -1.0, 1.0);
        const DenseLU lu(copy, nullptr);
        std::_Exit((copy * lu.solve(b) - b).cwiseAbs().maxCoeff() < 1e-10 ? 0 : 6);
    };
    EXPECT_EXIT(alone(), ::testing::ExitedWithCode(0), "");
#endif
}

// With the engine's kernels, factoring, solving and multiplying systems of a
// few hundred and a few thousand unknowns never loads the library (its
// loading, not the arithmetic, was the dearest part of such a solve), and
// the solution is the library's to rounding.
TEST(DenseLU, OwnKernelsLeaveTheLibraryUnloaded)
{
#ifdef QUARN_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers' run-times may map the library themselves";
#else
    if (!kernels::available())
        GTEST_SKIP() << "the processor lacks AVX2 or FMA";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto alone = [] {
        ThreadPool pool(4);
        std::srand(41);
        for (const int n : {300, 1500}) {
            const Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n) + 0.05 * n * Eigen::MatrixXd::Identity(n, n);
            const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(n, -1.0, 1.0);
            const DenseLU lu(a, &pool);
            const Eigen::VectorXd x = lu.solve(b);
            if ((a * x - b).cwiseAbs().maxCoeff() > 1e-11 || !lu.multiply(x).allFinite())
                std::_Exit(4);
        }
        std::_Exit(dlopen("libopenblas.so.0", RTLD_LAZY | RTLD_NOLOAD) == nullptr ? 0 : 5);
    };
    EXPECT_EXIT(alone(), ::testing::ExitedWithCode(0), "");
    // The same system by both kernels: the same solution to rounding.
    std::srand(43);
    const int n = 700;
    const Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n) + 0.05 * n * Eigen::MatrixXd::Identity(n, n);
    const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(n, -1.0, 1.0);
    ThreadPool pool(3);
    const Eigen::VectorXd own = DenseLU(a, &pool).solve(b);
    DenseLU::useLibraryKernels(true);
    const Eigen::VectorXd library = DenseLU(a, &pool).solve(b);
    DenseLU::useLibraryKernels(false);
    EXPECT_LT((own - library).cwiseAbs().maxCoeff(), 1e-13 * library.cwiseAbs().maxCoeff());
#endif
}

// A system too large for the memory is std::bad_alloc from prepare(), and
// leaves neither the last factors nor a size behind: the solver's
// refinement, which reuses factors of the same size, must not take them.
TEST(DenseLU, SystemTooLargeForTheMemoryLeavesNoFactors)
{
    ThreadPool pool(2);
    DenseLU lu(Eigen::MatrixXd::Identity(300, 300) * 2.0, &pool);
    ASSERT_TRUE(lu.factored());
    EXPECT_THROW(lu.prepare(std::numeric_limits<int>::max(), &pool), std::bad_alloc);
    EXPECT_FALSE(lu.factored());
    EXPECT_EQ(lu.size(), 0);
    lu.compute(Eigen::MatrixXd::Identity(300, 300) * 4.0, &pool);
    EXPECT_EQ(lu.solve(Eigen::VectorXd::Ones(300))(299), 0.25);
}
