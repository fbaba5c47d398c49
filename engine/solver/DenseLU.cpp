#include "solver/DenseLU.h"

#include "solver/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

// LAPACK and the two BLAS calls through their Fortran and C entry points;
// OpenBLAS provides both, with its own thread control.
extern "C" {
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda, const int* ipiv,
             double* b, const int* ldb, int* info, std::size_t transLength);
void dtrmv_(const char* uplo, const char* trans, const char* diag, const int* n, const double* a, const int* lda,
            double* x, const int* incx, std::size_t uploLength, std::size_t transLength, std::size_t diagLength);
void openblas_set_num_threads(int threads);
}

namespace quarn::engine {

namespace {

// OpenBLAS threads work only inside our calls; between them the engine's
// own pool has the cores (the fill, the grid), so the count drops back to 1.
class BlasThreads {
public:
    // OpenBLAS starts with one thread per core: the count is set each time.
    explicit BlasThreads(int threads) : mThreads(threads) { openblas_set_num_threads(mThreads); }
    ~BlasThreads()
    {
        if (mThreads > 1)
            openblas_set_num_threads(1);
    }
    BlasThreads(const BlasThreads&) = delete;
    BlasThreads& operator=(const BlasThreads&) = delete;

private:
    int mThreads;
};

// OpenBLAS threads wait for each other by spinning: on a machine whose
// cores are taken by other work they lose far more than they gain (a
// factorisation 10 times slower on 8 threads than on one was measured on a
// loaded machine).  So they get only the cores the load average leaves
// free.  Small systems, and the n^2 steps (bound by memory, not
// arithmetic) of all but large ones, stay on one thread.
int threadsFor(Eigen::Index n, int available, Eigen::Index smallest)
{
    if (n < smallest || available <= 1)
        return 1;
    double load[1] = {0.0};
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const double idle = getloadavg(load, 1) == 1 ? cores - load[0] + 1.0 : available;
    return std::clamp(static_cast<int>(idle), 1, available);
}

constexpr Eigen::Index kThreadedFactor = 256;
constexpr Eigen::Index kThreadedProduct = 4096;

} // namespace

void DenseLU::compute(Eigen::MatrixXd&& matrix, ThreadPool* pool)
{
    if (matrix.rows() != matrix.cols())
        throw std::invalid_argument("DenseLU: the matrix is not square");
    mLU = std::move(matrix);
    mFactored = true;
    mThreads = pool ? static_cast<int>(pool->size()) : 1;
    const int n = static_cast<int>(mLU.rows());
    mPivots.assign(static_cast<std::size_t>(n), 0);
    if (n == 0) {
        mPivotRatio = 0.0;
        return;
    }
    int info = 0;
    {
        const BlasThreads threads(threadsFor(n, mThreads, kThreadedFactor));
        dgetrf_(&n, &n, mLU.data(), &n, mPivots.data(), &info);
    }
    if (info < 0)
        throw std::logic_error("DenseLU: dgetrf rejected argument " + std::to_string(-info));
    // info > 0 is an exactly zero pivot: the ratio tells the caller.
    const Eigen::VectorXd pivots = mLU.diagonal().cwiseAbs();
    const double largest = pivots.maxCoeff();
    mPivotRatio = largest > 0.0 && std::isfinite(largest) ? pivots.minCoeff() / largest : 0.0;
}

Eigen::VectorXd DenseLU::solve(const Eigen::VectorXd& rhs) const
{
    Eigen::VectorXd x = rhs;
    const int n = static_cast<int>(mLU.rows());
    if (n == 0)
        return x;
    const int one = 1;
    int info = 0;
    const BlasThreads threads(threadsFor(n, mThreads, kThreadedProduct));
    dgetrs_("N", &n, &one, mLU.data(), &n, mPivots.data(), x.data(), &n, &info, 1);
    return x;
}

Eigen::VectorXd DenseLU::multiply(const Eigen::VectorXd& x) const
{
    Eigen::VectorXd y = x;
    const int n = static_cast<int>(mLU.rows());
    if (n == 0)
        return y;
    const int one = 1;
    {
        const BlasThreads threads(threadsFor(n, mThreads, kThreadedProduct));
        dtrmv_("U", "N", "N", &n, mLU.data(), &n, y.data(), &one, 1, 1, 1);
        dtrmv_("L", "N", "U", &n, mLU.data(), &n, y.data(), &one, 1, 1, 1);
    }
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
