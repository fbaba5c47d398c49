#pragma once
// LU factorisation with partial pivoting of a dense system by LAPACK's
// dgetrf/dgetrs (OpenBLAS: blocked, threaded, kernels chosen for the
// processor at run time).  The factorisation works in place on the
// column-major buffer it is handed, so a solve holds one n x n matrix: the
// buffer can be taken back (release) and filled again when a new matrix must
// be factored.

#include <Eigen/Dense>

#include <vector>

namespace quarn::engine {

class ThreadPool;

class DenseLU {
public:
    DenseLU() = default;
    // Factors a copy of `matrix` (tests and small systems).
    DenseLU(const Eigen::MatrixXd& matrix, ThreadPool* pool) { compute(Eigen::MatrixXd(matrix), pool); }

    // Takes the buffer and factors it in place: P A = L U.  OpenBLAS uses as
    // many threads as the pool has, and only during the call.
    void compute(Eigen::MatrixXd&& matrix, ThreadPool* pool);
    bool factored() const { return mFactored; }
    Eigen::Index size() const { return mLU.rows(); }

    Eigen::VectorXd solve(const Eigen::VectorXd& rhs) const;
    // A x of the factored matrix, as P^T L (U x): two triangular products,
    // n^2 operations, with no copy of A kept.
    Eigen::VectorXd multiply(const Eigen::VectorXd& x) const;

    // Smallest over largest pivot magnitude: 0 for an exactly singular matrix.
    double pivotRatio() const { return mPivotRatio; }

    // Hands the buffer back (its contents are the factors) for a refill.
    Eigen::MatrixXd release();

private:
    Eigen::MatrixXd mLU;
    std::vector<int> mPivots; // LAPACK's: row k swapped with row mPivots[k]-1
    double mPivotRatio = 0.0;
    bool mFactored = false;
    int mThreads = 1;
};

} // namespace quarn::engine
