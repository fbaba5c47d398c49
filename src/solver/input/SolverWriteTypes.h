#pragma once

// Small value types shared by the command-file writer, its element sections
// and its callers: the model coordinates, the map window, the MODFLOW coupling
// settings and the result rows seeded for the solver's elements.

#include <QList>
#include <QString>

namespace quarn {

// World (base-map) to model coordinates: model = factor x (world - origin).
struct ModelCoordinates
{
    double x0 = 0;
    double y0 = 0;
    double factor = 1;

    double x(double worldX) const { return factor * (worldX - x0); }
    double y(double worldY) const { return factor * (worldY - y0); }
};

// The current map window in world units (left, right, bottom, top).
struct ViewWindow
{
    double X1 = 0;
    double X2 = 0;
    double Y1 = 0;
    double Y2 = 0;
};

// Bounding box of the model's vertices in world units.
struct VertexExtents
{
    double MinX = 0;
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;
};

// What the writer needs of a loaded MODFLOW coupling grid and its
// coupled-solution settings.
struct CouplingSettings
{
    bool GridPresent = false;
    double LeakageX = 0; // world x, y of the grid's lower-left corner
    double LeakageY = 0;
    qint32 NCells = 0;
    bool IncludeLeakage = false;
    bool UseAverageHeads = false;
    bool UpdateResistances = false;
    bool UseSubGrid = false;
    double relax = 1.0;
};

// Rows seeded in the result tables, one per written solver element; the
// columns not listed start at 0 (or their table default).
struct WellResultRow
{
    QString Label;
    QString QuarnLabel;
    double X = 0; // stored world position
    double Y = 0;
    double SpecifiedHead = 0;
};

struct LinesinkResultRow
{
    QString Label;
    QString QuarnLabel;
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    double SpecifiedHead = 0;
};

struct VertexResultRow
{
    QString Label;
    QString QuarnLabel;
};

struct SeededResults
{
    QList<WellResultRow> wells; // WLResults
    QList<LinesinkResultRow> linesinks; // LSResults
    QList<VertexResultRow> inhomogeneities; // INResults
    QList<VertexResultRow> barriers; // NFResults

    bool isEmpty() const
    {
        return wells.isEmpty() && linesinks.isEmpty() && inhomogeneities.isEmpty() && barriers.isEmpty();
    }
};

} // namespace quarn
