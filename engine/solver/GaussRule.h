#pragma once
// Gauss-Legendre points and weights on [-1, 1]: n points integrate the
// polynomials up to degree 2n - 1 exactly.

#include <utility>
#include <vector>

namespace quarn::engine {

std::vector<std::pair<double, double>> gaussLegendre(int n);

} // namespace quarn::engine
