#pragma once

// Small value types shared by the command-file writer, its element sections
// and its callers: the MODFLOW coupling settings and the result rows seeded
// for the solver's elements.  Coordinates, the model frame and the map window
// are the map view's (view/ModelCoordinates.h).

#include "view/ModelCoordinates.h"

#include <QList>
#include <QString>

namespace quarn {

// What the writer needs of a loaded MODFLOW coupling grid and its
// coupled-solution settings.
struct CouplingSettings
{
    bool GridPresent = false;
    // The file the grid on the map was read from, and whether that file still
    // holds that grid: the solver builds its grid from <base>.del of the run
    // folder, so a solve is refused unless that file is this one, unchanged.
    QString GridFile;
    bool GridFileChanged = false;
    // The grid's row heights (top row first) and column widths (left column
    // first), as read from GridFile: a continue must find them in the saved
    // solution.
    QList<double> RowHeights;
    QList<double> ColumnWidths;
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
