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
        if ((best < 0 || zone.area < mZones[static_cast<std::size_t>(best)].area) && contains(zone, point))
            best = i;
    }
    return best;
}

} // namespace quarn::engine
