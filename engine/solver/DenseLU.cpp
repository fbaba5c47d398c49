#include "solver/DenseLU.h"

#include "solver/ThreadPool.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace quarn::engine {

namespace {

// The LAPACK and BLAS routines the factorisation needs, through their
// Fortran entry points (trailing lengths of the character arguments).
struct Blas {
    void (*getrf)(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info) = nullptr;
    void (*getrs)(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda,
                  const int* ipiv, double* b, const int* ldb, int* info, std::size_t) = nullptr;
    void (*trmv)(const char* uplo, const char* trans, const char* diag, const int* n, const double* a,
                 const int* lda, double* x, const int* incx, std::size_t, std::size_t, std::size_t) = nullptr;
    void (*trsm)(const char* side, const char* uplo, const char* trans, const char* diag, const int* m,
                 const int* n, const double* alpha, const double* a, const int* lda, double* b, const int* ldb,
                 std::size_t, std::size_t, std::size_t, std::size_t) = nullptr;
    void (*gemm)(const char* transa, const char* transb, const int* m, const int* n, const int* k,
                 const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
                 const double* beta, double* c, const int* ldc, std::size_t, std::size_t) = nullptr;
    void (*laswp)(const int* n, double* a, const int* lda, const int* k1, const int* k2, const int* ipiv,
                  const int* incx) = nullptr;
    std::string error; // why the library is not there
};

Blas load()
{
    Blas blas;
    void* library = nullptr;
    for (const char* name : {"libopenblas.so.0", "libopenblas.so"})
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr)
            break;
    if (library == nullptr) {
        const char* why = dlerror();
        blas.error = why ? why : "libopenblas.so.0 not found";
        return blas;
    }
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        complete = complete && function != nullptr;
    };
    find(blas.getrf, "dgetrf_");
    find(blas.getrs, "dgetrs_");
    find(blas.trmv, "dtrmv_");
    find(blas.trsm, "dtrsm_");
    find(blas.gemm, "dgemm_");
    find(blas.laswp, "dlaswp_");
    void (*threads)(int) = nullptr;
    find(threads, "openblas_set_num_threads");
    if (!complete) {
        blas.error = "libopenblas.so.0 lacks a LAPACK routine";
        blas.getrf = nullptr;
        return blas;
    }
    threads(1); // even where the user's environment asked for more
    return blas;
}

const Blas& blas()
{
    static const Blas loaded = load(); // once; a second caller waits for the first
    return loaded;
}

const Blas& loadedBlas()
{
    DenseLU::preload();
    const Blas& b = blas();
    if (b.getrf == nullptr)
        throw std::runtime_error("The linear-algebra library (OpenBLAS) cannot be loaded: " + b.error);
    return b;
}

// The thread that loads the library, joined when the program ends.
struct Loader {
    Loader()
    {
        // OpenBLAS starts a thread per core when it loads unless told
        // otherwise, and those threads spin while they wait, taking cores
        // from the engine's pool: it gets one.  A choice the user made in
        // the environment stands (and is then overruled once loaded).
        setenv("OPENBLAS_NUM_THREADS", "1", 0);
        thread = std::thread([] { blas(); });
    }
    ~Loader()
    {
        if (thread.joinable())
            thread.join();
    }
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;
    std::thread thread;
};

// Below kLibraryFrom unknowns Eigen factors the matrix, and the library is
// never loaded: loading it costs more than factoring a system of a few
// hundred unknowns, and most models have fewer.  Panels of kPanel
// columns; below kBlockedFrom unknowns (or without a pool) one call
// factors the whole matrix.
constexpr int kLibraryFrom = 256;
constexpr int kPanel = 64;
constexpr int kBlockedFrom = 256;

} // namespace

int DenseLU::libraryFrom()
{
    return kLibraryFrom;
}

void DenseLU::preload()
{
    static Loader loader;
}

void DenseLU::compute(Eigen::MatrixXd&& matrix, ThreadPool* pool)
{
    if (matrix.rows() != matrix.cols())
        throw std::invalid_argument("DenseLU: the matrix is not square");
    mLU = std::move(matrix);
    mFactored = true;
    const int n = static_cast<int>(mLU.rows());
    mPivots.assign(static_cast<std::size_t>(n), 0);
    mSmall = n < kLibraryFrom;
    if (n == 0) {
        mPivotRatio = 0.0;
        return;
    }
    if (mSmall) {
        // In place: the buffer holds L and U as LAPACK's would.
        const Eigen::PartialPivLU<Eigen::Ref<Eigen::MatrixXd>> lu(mLU);
        mPermutation = lu.permutationP();
    } else if (const Blas& b = loadedBlas(); pool && pool->size() > 1 && n >= kBlockedFrom) {
        factorBlocked(*pool);
    } else {
        int info = 0;
        b.getrf(&n, &n, mLU.data(), &n, mPivots.data(), &info);
        if (info < 0)
            throw std::logic_error("DenseLU: dgetrf rejected argument " + std::to_string(-info));
    }
    // An exactly zero pivot leaves a zero on the diagonal: the ratio tells the caller.
    const Eigen::VectorXd pivots = mLU.diagonal().cwiseAbs();
    const double largest = pivots.maxCoeff();
    mPivotRatio = largest > 0.0 && std::isfinite(largest) ? pivots.minCoeff() / largest : 0.0;
}

// Right-looking blocked LU: each panel of kPanel columns is factored by
// LAPACK on one thread; its row swaps, the block row of U and the update of
// the trailing matrix are split into strips of columns on the pool.  The
// strip of the next panel comes first, and its thread factors that panel
// while the others still update theirs (one step of look-ahead), so the
// panels, which cannot be split, are mostly off the critical path.
void DenseLU::factorBlocked(ThreadPool& pool)
{
    const Blas& b = blas();
    const int n = static_cast<int>(mLU.rows());
    double* const a = mLU.data();
    const int lda = n;
    auto at = [&](int row, int column) { return a + row + static_cast<std::ptrdiff_t>(column) * lda; };
    int* const pivots = mPivots.data();
    auto factorPanel = [&](int k0) {
        const int m = n - k0;
        const int width = std::min(kPanel, n - k0);
        int info = 0;
        b.getrf(&m, &width, at(k0, k0), &lda, pivots + k0, &info);
        for (int i = k0; i < k0 + width; ++i)
            pivots[i] += k0; // rows of the whole matrix
    };
    // Columns [c0, c0 + w) after the panel at k0: its row swaps, then,
    // right of it, U12 = L11^-1 A12 and A22 -= L21 U12.
    auto update = [&](int k0, int c0, int w) {
        const int width = std::min(kPanel, n - k0);
        const int k1 = k0 + 1;
        const int k2 = k0 + width;
        const int one = 1;
        b.laswp(&w, at(0, c0), &lda, &k1, &k2, pivots, &one);
        if (c0 < k0 + width)
            return;
        const double plus = 1.0;
        const double minus = -1.0;
        b.trsm("L", "L", "N", "U", &width, &w, &plus, at(k0, k0), &lda, at(k0, c0), &lda, 1, 1, 1, 1);
        const int below = n - k0 - width;
        if (below > 0)
            b.gemm("N", "N", &below, &w, &width, &minus, at(k0 + width, k0), &lda, at(k0, c0), &lda, &plus,
                   at(k0 + width, c0), &lda, 1, 1);
    };
    struct Strip {
        int first;
        int width;
        bool nextPanel; // factor the next panel after this strip
    };
    std::vector<Strip> strips;
    factorPanel(0);
    for (int k0 = 0; k0 < n; k0 += kPanel) {
        const int next = std::min(n, k0 + kPanel);
        strips.clear();
        if (next < n) {
            const int nextWidth = std::min(kPanel, n - next);
            strips.push_back({next, nextWidth, true});
            const int rest = n - next - nextWidth;
            // Enough strips to go round the pool a few times, none too thin
            // for the product's kernel.
            const int target = static_cast<int>(pool.size()) * 3;
            const int width = std::max(kPanel, (rest + target - 1) / target);
            for (int c = next + nextWidth; c < n; c += width)
                strips.push_back({c, std::min(width, n - c), false});
        }
        // The columns left of the panel take its row swaps only.
        for (int c = 0; c < k0; c += 4 * kPanel)
            strips.push_back({c, std::min(4 * kPanel, k0 - c), false});
        pool.parallelFor(
            strips.size(),
            [&](std::size_t begin, std::size_t end) {
                for (std::size_t s = begin; s < end; ++s) {
                    update(k0, strips[s].first, strips[s].width);
                    if (strips[s].nextPanel)
                        factorPanel(strips[s].first);
                }
            },
            1);
    }
}

Eigen::VectorXd DenseLU::solve(const Eigen::VectorXd& rhs) const
{
    Eigen::VectorXd x = rhs;
    const int n = static_cast<int>(mLU.rows());
    if (n == 0)
        return x;
    if (mSmall) {
        x = mPermutation * rhs;
        mLU.triangularView<Eigen::UnitLower>().solveInPlace(x);
        mLU.triangularView<Eigen::Upper>().solveInPlace(x);
        return x;
    }
    const int one = 1;
    int info = 0;
    blas().getrs("N", &n, &one, mLU.data(), &n, mPivots.data(), x.data(), &n, &info, 1);
    return x;
}

Eigen::VectorXd DenseLU::multiply(const Eigen::VectorXd& x) const
{
    Eigen::VectorXd y = x;
    const int n = static_cast<int>(mLU.rows());
    if (n == 0)
        return y;
    if (mSmall) {
        y = mLU.triangularView<Eigen::Upper>() * x;
        y = mLU.triangularView<Eigen::UnitLower>() * y;
        return mPermutation.transpose() * y;
    }
    const int one = 1;
    blas().trmv("U", "N", "N", &n, mLU.data(), &n, y.data(), &one, 1, 1, 1);
    blas().trmv("L", "N", "U", &n, mLU.data(), &n, y.data(), &one, 1, 1, 1);
    // L U x = P A x: undo the row swaps, last first.
    for (int k = n - 1; k >= 0; --k) {
        const int swap = mPivots[static_cast<std::size_t>(k)] - 1;
        if (swap != k)
            std::swap(y(k), y(swap));
    }
    return y;
}

Eigen::MatrixXd DenseLU::release()
{
    mFactored = false;
    mPivots.clear();
    mPivotRatio = 0.0;
    return std::move(mLU);
}

} // namespace quarn::engine
