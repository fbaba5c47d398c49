#pragma once
// LU factorisation with partial pivoting of a dense system, blocked so that
// the trailing updates (nearly all of the n^3 work) spread over the thread
// pool in column strips.  Eigen does the arithmetic of each block; the
// result is the same P A = L U that Eigen's PartialPivLU computes.

#include <Eigen/Dense>

#include <vector>

namespace quarn::engine {

class ThreadPool;

class DenseLU {
public:
    DenseLU() = default;
    DenseLU(const Eigen::MatrixXd& matrix, ThreadPool* pool) { compute(matrix, pool); }

    void compute(const Eigen::MatrixXd& matrix, ThreadPool* pool);
    Eigen::VectorXd solve(const Eigen::VectorXd& rhs) const;

    // Smallest over largest pivot magnitude: 0 for an exactly singular matrix.
    double pivotRatio() const { return mPivotRatio; }

private:
    Eigen::MatrixXd mLU;
    std::vector<Eigen::Index> mSwaps; // row swapped with row k at step k
    double mPivotRatio = 0.0;
};

} // namespace quarn::engine
