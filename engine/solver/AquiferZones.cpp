#include "solver/AquiferZones.h"

#include "solver/AreaSink.h"
#include "solver/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace quarn::engine {

void AquiferZones::add(AquiferZone zone)
{
    const double area = signedArea(zone.polygon);
    zone.area = std::fabs(area);
    zone.counterClockwise = area >= 0.0;
    zone.xmin = zone.xmax = zone.polygon.front().real();
    zone.ymin = zone.ymax = zone.polygon.front().imag();
    for (const Complex p : zone.polygon) {
        zone.xmin = std::min(zone.xmin, p.real());
        zone.xmax = std::max(zone.xmax, p.real());
        zone.ymin = std::min(zone.ymin, p.imag());
        zone.ymax = std::max(zone.ymax, p.imag());
    }
    mZones.push_back(std::move(zone));
}

namespace {

// How close to an edge a point lies on it: rounding of the coordinates (a
// grid node computed as x1 + i dx) and of the edge's length.
double edgeTolerance(Complex a, Complex b)
{
    return 1e-10 * std::abs(b - a)
           + 1e-13 * (std::fabs(a.real()) + std::fabs(a.imag()) + std::fabs(b.real()) + std::fabs(b.imag()));
}

} // namespace

bool AquiferZones::onBoundary(const AquiferZone& zone, Complex point)
{
    const auto& ring = zone.polygon;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Complex a = ring[i];
        const Complex b = ring[(i + 1) % ring.size()];
        if (distanceToSegment(point, a, b) <= edgeTolerance(a, b))
            return true;
    }
    return false;
}

bool AquiferZones::inward(int index, Complex point, Complex& direction, double& edgeLength) const
{
    if (index < 0)
        return false;
    const AquiferZone& zone = mZones[static_cast<std::size_t>(index)];
    const auto& ring = zone.polygon;
    const std::size_t n = ring.size();
    const Complex turn(0.0, zone.counterClockwise ? 1.0 : -1.0); // inside lies left of a counter-clockwise ring
    Complex sum = 0.0;
    edgeLength = HUGE_VAL;
    bool on = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Complex a = ring[i];
        const Complex b = ring[(i + 1) % n];
        if (distanceToSegment(point, a, b) > edgeTolerance(a, b))
            continue;
        on = true;
        sum += turn * (b - a) / std::abs(b - a);
        edgeLength = std::min(edgeLength, std::abs(b - a));
    }
    if (!on)
        return false;
    // At a vertex both edges count: their inward normals add up to the
    // bisector, which points into the zone whether its angle is convex or
    // not, unless the angle is a full turn back (a spike).
    if (std::abs(sum) < 1e-9) {
        direction = 0.0;
        return false;
    }
    direction = sum / std::abs(sum);
    // At a reflex vertex the sum of the normals points out of the zone.
    const Complex probe = point + 1e-6 * edgeLength * direction;
    if (!contains(zone, probe))
        direction = -direction;
    return true;
}

bool AquiferZones::contains(const AquiferZone& zone, Complex point)
{
    const double x = point.real();
    const double y = point.imag();
    if (x < zone.xmin || x > zone.xmax || y < zone.ymin || y > zone.ymax)
        return false;
    return polygonContains(zone.polygon, point);
}

int AquiferZones::zoneAt(Complex point) const
{
    return zoneAt(point, -1, -1.0);
}

int AquiferZones::zoneAt(Complex point, int except, double largerThan) const
{
    int best = -1;
    for (int i = 0; i < static_cast<int>(mZones.size()); ++i) {
        const AquiferZone& zone = mZones[static_cast<std::size_t>(i)];
        if (i == except || zone.area <= largerThan)
            continue;
        if (best >= 0 && zone.area >= mZones[static_cast<std::size_t>(best)].area)
            continue;
        const double margin = 1e-9 * (zone.xmax - zone.xmin + zone.ymax - zone.ymin);
        if (point.real() < zone.xmin - margin || point.real() > zone.xmax + margin
            || point.imag() < zone.ymin - margin || point.imag() > zone.ymax + margin)
            continue;
        if (contains(zone, point) || onBoundary(zone, point))
            best = i;
    }
    return best;
}

} // namespace quarn::engine
