#pragma once
// One cycle of GMRES: the Arnoldi basis of the operator from the residual r
// (|r| = beta), each new direction orthogonalised twice by Gram-Schmidt, the
// Hessenberg matrix kept upper triangular by Givens rotations so that the
// residual estimate is known after every step.  `apply(v)` is the operator
// (A M^-1 v with the preconditioner M on the right); the cycle ends after
// `most` applications or once the estimate is at most `stop`.  Returns the
// combination of the basis that minimises the residual (u, with the
// correction M^-1 u left to the caller); `applied` counts the applications.
#include <Eigen/Dense>

#include <cmath>

namespace quarn::engine {

template <typename Apply>
Eigen::VectorXd gmresCycle(const Eigen::VectorXd& r, double beta, int most, double stop, Apply&& apply,
                           int& applied)
{
    const Eigen::Index n = r.size();
    Eigen::MatrixXd basis(n, most + 1);
    Eigen::MatrixXd h = Eigen::MatrixXd::Zero(most + 1, most);
    Eigen::VectorXd g = Eigen::VectorXd::Zero(most + 1);
    Eigen::VectorXd cs(most);
    Eigen::VectorXd sn(most);
    basis.col(0) = r / beta;
    g(0) = beta;
    int k = 0;
    for (int j = 0; j < most; ++j) {
        Eigen::VectorXd w = apply(basis.col(j));
        ++applied;
        for (int pass = 0; pass < 2; ++pass) // Gram-Schmidt twice keeps the basis orthogonal
            for (int i = 0; i <= j; ++i) {
                const double dot = basis.col(i).dot(w);
                h(i, j) += dot;
                w -= dot * basis.col(i);
            }
        const double norm = w.norm();
        h(j + 1, j) = norm;
        for (int i = 0; i < j; ++i) {
            const double t = cs(i) * h(i, j) + sn(i) * h(i + 1, j);
            h(i + 1, j) = -sn(i) * h(i, j) + cs(i) * h(i + 1, j);
            h(i, j) = t;
        }
        const double d = std::hypot(h(j, j), h(j + 1, j));
        cs(j) = d == 0.0 ? 1.0 : h(j, j) / d;
        sn(j) = d == 0.0 ? 0.0 : h(j + 1, j) / d;
        h(j, j) = d;
        h(j + 1, j) = 0.0;
        g(j + 1) = -sn(j) * g(j);
        g(j) = cs(j) * g(j);
        k = j + 1;
        if (norm == 0.0 || std::fabs(g(j + 1)) <= stop)
            break;
        basis.col(j + 1) = w / norm;
    }
    const Eigen::VectorXd y = h.topLeftCorner(k, k).triangularView<Eigen::Upper>().solve(g.head(k));
    return basis.leftCols(k) * y;
}

} // namespace quarn::engine
