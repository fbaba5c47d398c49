#pragma once

// Geometry of the model's polygons (inhomogeneities, domains and boundaries,
// the MODFLOW cell-selection polygon): angles, the point-in-polygon test by
// the winding angle sum, the polygon area, and the local aquifer base.
//
// A polygon is its ring of vertices in Seq order; the ring is always closed
// (the last vertex joins the first).  The callers read the rings from the
// project's Vertices table; these functions only do the geometry.  Failures
// are reported in the main window's standard failure box through the Prompter
// and the function returns 0 (false), so a bad polygon never stops the caller.

#include "base/Prompter.h"
#include "view/MapPoint.h"

#include <QList>
#include <QString>

namespace quarn {

using Ring = QList<MapPoint>;

// Bearing of (x, y) in (-pi, pi].  (0, 0) shows the failure box naming ATAN2
// and returns 0.
double ATAN2(double y, double x, Prompter &prompter);

// Signed angle from the direction Center->P2 to Center->P1, in [-pi, pi].
double GetTheta(const MapPoint &center, const MapPoint &p1, const MapPoint &p2, Prompter &prompter);

// True when the point is inside the ring (either winding) or is one of its
// vertices.  An empty ring contains nothing.
bool IsInDomain(const Ring &ring, const MapPoint &point, Prompter &prompter);

// The MODFLOW grid's cell test: IsInDomain of the cell centre (x, y).
bool IsCellInPolygon(double x, double y, const Ring &ring, Prompter &prompter);

// True as soon as one of the points lies in the ring.
bool areVerticesInDomain(const QList<MapPoint> &points, const Ring &domain, Prompter &prompter);

// Area of the ring (never negative), in square base-map units.  An empty ring
// shows "Not enough points to calculate area." and gives 0.
double DomainArea(const Ring &ring, const MapPoint &refPoint, Prompter &prompter);

// An inhomogeneity that replaces the aquifer base (ChangeB).
struct BaseInhomogeneity
{
    int pid = 0;
    Ring ring;
    double bottomElevation = 0.0;
};

// Local value of an aquifer property at (x, y).  Only "Base" is known: the
// bottom elevation of the smallest base-changing inhomogeneity that contains
// the point (the first of equal areas, in the given order), else the model
// base given as the text of the aquifer-base box.  Any other name gives 0.
double FindLocal(double x, double y, const QString &propertyName, const QList<BaseInhomogeneity> &inhomogeneities,
                 const QString &modelBaseText, Prompter &prompter);

} // namespace quarn
