#pragma once
// Small plane geometry on complex points, shared by the elements, the
// network of streams and the output files.

#include "solver/Element.h"

#include <algorithm>
#include <vector>

namespace quarn::engine {

// The distance from p to the segment a-b (to a itself when a == b).
inline double distanceToSegment(Complex p, Complex a, Complex b)
{
    const Complex d = b - a;
    const double len2 = std::norm(d);
    const double t = len2 > 0.0 ? std::clamp(((p - a) * std::conj(d)).real() / len2, 0.0, 1.0) : 0.0;
    return std::abs(p - (a + t * d));
}

// The signed area of a polygon (an open ring; positive counter-clockwise).
inline double signedArea(const std::vector<Complex>& polygon)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Complex a = polygon[i];
        const Complex b = polygon[(i + 1) % polygon.size()];
        twice += a.real() * b.imag() - b.real() * a.imag();
    }
    return 0.5 * twice;
}

// Whether p lies inside the polygon (an open ring), by counting crossings.
inline bool polygonContains(const std::vector<Complex>& polygon, Complex p)
{
    bool in = false;
    const double x = p.real();
    const double y = p.imag();
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Complex a = polygon[i];
        const Complex b = polygon[j];
        if ((a.imag() > y) != (b.imag() > y)
            && x < (b.real() - a.real()) * (y - a.imag()) / (b.imag() - a.imag()) + a.real())
            in = !in;
    }
    return in;
}

} // namespace quarn::engine
