/*
 * Finds each root of the degree-n Legendre polynomial by Newton's method and takes its weight from
 * the slope there; points come out in descending order, and n below 1 gives an empty rule.
 */
#include "solver/GaussRule.h"

#include <cmath>
#include <numbers>

namespace quarn::engine {

std::vector<std::pair<double, double>> gaussLegendre(int n)
{
    std::vector<std::pair<double, double>> rule;
    for (int i = 1; i <= n; ++i) {
        // Newton on the Legendre polynomial from the usual first guess.
        double x = std::cos(std::numbers::pi * (i - 0.25) / (n + 0.5));
        double slope = 1.0;
        for (int step = 0; step < 100; ++step) {
            double p0 = 1.0;
            double p1 = x;
            // The three-term recurrence leaves P_n in p1 and P_(n-1) in p0, which the slope needs.
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            slope = n * (x * p1 - p0) / (x * x - 1.0);
            const double dx = p1 / slope;
            x -= dx;
            if (std::fabs(dx) < 1e-16)
                break;
        }
        rule.emplace_back(x, 2.0 / ((1.0 - x * x) * slope * slope));
    }
    return rule;
}

} // namespace quarn::engine
