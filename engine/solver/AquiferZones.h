#pragma once
// The zones of other aquifer properties (inhomogeneities): polygons with
// their own conductivity, base, thickness, porosity and extraction rate
// (negated recharge).  A point belongs to the smallest zone that holds it,
// so a zone inside another one wins there; outside every zone the model's
// aquifer holds.  A point on a zone's boundary (an edge or a vertex, to
// rounding) belongs to the smallest zone whose boundary or inside holds it:
// the inner zone of two nested ones, the smaller of two that share an edge.
// Model asks here which aquifer turns a potential into a head, and where to
// take the field for a point on a boundary (just inside its zone).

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
    // A lake's zone takes the seepage its balance solved for.
    void setExtraction(std::size_t zone, double extraction) { mZones.at(zone).extraction = extraction; }

    // Index of the smallest zone holding the point; -1 outside all.
    int zoneAt(Complex point) const;
    // Same, leaving one zone out (the parent of a zone).
    int zoneAt(Complex point, int except, double largerThan) const;
    // For a point on the boundary of the zone it belongs to: the unit
    // direction into that zone (the inward normal of the edge, or at a
    // vertex the bisector of the zone's angle) and the length of the
    // shortest edge there; false for a point off that boundary.
    bool inward(int zone, Complex point, Complex& direction, double& edgeLength) const;

    static bool contains(const AquiferZone& zone, Complex point);
    // Whether the point lies on one of the zone's edges, to rounding.
    static bool onBoundary(const AquiferZone& zone, Complex point);

private:
    std::vector<AquiferZone> mZones;
};

} // namespace quarn::engine
