#pragma once
// The zones of other aquifer properties (inhomogeneities): polygons with
// their own conductivity, base, thickness, porosity and extraction rate
// (negated recharge).  A point belongs to the smallest zone that holds it,
// so a zone inside another one wins there; outside every zone the model's
// aquifer holds.  Model asks here which aquifer turns a potential into a head.

#include "solver/Aquifer.h"
#include "solver/Element.h"

#include <string>
#include <vector>

namespace quarn::engine {

struct AquiferZone {
    std::string label;                     // the polygon's solver label, "IN_" + PID + "_0000"
    std::vector<Complex> polygon;          // open ring, as given
    std::vector<std::string> vertexLabels; // one per vertex
    Aquifer aquifer;
    double extraction = 0.0; // per unit area, > 0 takes water out
    double startHead = 0.0;  // the head the linearisation of a base change starts from
    // Derived by add():
    double area = 0.0;
    bool counterClockwise = true;
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
};

class AquiferZones {
public:
    void add(AquiferZone zone);
    bool empty() const { return mZones.empty(); }
    const std::vector<AquiferZone>& zones() const { return mZones; }

    // Index of the smallest zone holding the point; -1 outside all.
    int zoneAt(Complex point) const;
    // Same, leaving one zone out (the parent of a zone).
    int zoneAt(Complex point, int except, double largerThan) const;

    static bool contains(const AquiferZone& zone, Complex point);

private:
    std::vector<AquiferZone> mZones;
};

} // namespace quarn::engine
