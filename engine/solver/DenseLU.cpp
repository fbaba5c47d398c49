#include "solver/DenseLU.h"

#include "solver/ThreadPool.h"

#include <algorithm>
#include <cmath>

namespace quarn::engine {

namespace {
constexpr Eigen::Index kBlock = 64;
}

void DenseLU::compute(const Eigen::MatrixXd& matrix, ThreadPool* pool)
{
    mLU = matrix;
    const Eigen::Index n = mLU.rows();
    mSwaps.assign(static_cast<std::size_t>(n), 0);
    for (Eigen::Index k0 = 0; k0 < n; k0 += kBlock) {
        const Eigen::Index kb = std::min(kBlock, n - k0);
        // Panel: unblocked elimination of columns k0 .. k0+kb-1.
        for (Eigen::Index j = k0; j < k0 + kb; ++j) {
            Eigen::Index pivot = 0;
            mLU.col(j).tail(n - j).cwiseAbs().maxCoeff(&pivot);
            pivot += j;
            mSwaps[static_cast<std::size_t>(j)] = pivot;
            if (pivot != j)
                mLU.row(j).swap(mLU.row(pivot));
            const double diagonal = mLU(j, j);
            if (diagonal == 0.0)
                continue; // singular: the pivot ratio tells
            mLU.col(j).tail(n - j - 1) /= diagonal;
            const Eigen::Index rest = k0 + kb - j - 1;
            if (rest > 0)
                mLU.block(j + 1, j + 1, n - j - 1, rest).noalias() -=
                    mLU.col(j).tail(n - j - 1) * mLU.row(j).segment(j + 1, rest);
        }
        const Eigen::Index first = k0 + kb;
        const Eigen::Index trailing = n - first;
        if (trailing <= 0)
            continue;
        // U12 = L11^-1 A12 and A22 -= L21 U12, strip by strip of columns.
        const Eigen::Index strips = (trailing + kBlock - 1) / kBlock;
        auto update = [&](std::size_t begin, std::size_t end) {
            for (std::size_t s = begin; s < end; ++s) {
                const Eigen::Index c0 = first + static_cast<Eigen::Index>(s) * kBlock;
                const Eigen::Index cw = std::min(kBlock, n - c0);
                auto u12 = mLU.block(k0, c0, kb, cw);
                mLU.block(k0, k0, kb, kb).triangularView<Eigen::UnitLower>().solveInPlace(u12);
                mLU.block(first, c0, trailing, cw).noalias() -= mLU.block(first, k0, trailing, kb) * u12;
            }
        };
        if (pool)
            pool->parallelFor(static_cast<std::size_t>(strips), update, 1);
        else
            update(0, static_cast<std::size_t>(strips));
    }
    const Eigen::VectorXd pivots = mLU.diagonal().cwiseAbs();
    const double largest = n > 0 ? pivots.maxCoeff() : 0.0;
    mPivotRatio = largest > 0.0 ? pivots.minCoeff() / largest : 0.0;
}

Eigen::VectorXd DenseLU::solve(const Eigen::VectorXd& rhs) const
{
    Eigen::VectorXd x = rhs;
    for (std::size_t k = 0; k < mSwaps.size(); ++k)
        std::swap(x(static_cast<Eigen::Index>(k)), x(mSwaps[k]));
    mLU.triangularView<Eigen::UnitLower>().solveInPlace(x);
    mLU.triangularView<Eigen::Upper>().solveInPlace(x);
    return x;
}

} // namespace quarn::engine
