#pragma once

// World (base-map) and model (computation) coordinates.  The solver works in
// computation units measured from the model origin, the lower-left corner of
// the model's data; the map works in base-map units.  The origin and the unit
// factor are passed in (ModelFrame) so the conversions hold no state: the main
// window keeps the frame of the current project and hands it to the solver
// input writer, the result import and the exports.
//
// ModelCheckExtents derives the origin and the extents from the data; storing
// the origin in Model.SOLVERX0/SOLVERY0 is the caller's (it has the database).

#include "view/MapPoint.h"
#include "view/WorldWindow.h"

#include <optional>

namespace quarn {

// From base-map distances to computation distances: 1 when both use the same
// unit, 0.3048 for a feet base map with metre computations, 1 / 0.3048 for a
// metre base map with feet computations.
double basemapConvertFor(bool computeMeters, bool basemapMeters);

struct ModelFrame
{
    double basemapConvert = 1.0;
    MapPoint origin;  // world point that is model (0, 0)
};

// model = BasemapConvert x (world - origin); nothing is rounded.
double WToM_X(const ModelFrame &frame, double x);
double WToM_Y(const ModelFrame &frame, double y);
// world = origin + model / BasemapConvert, rounded to four decimals (ties to even).
double MToW_X(const ModelFrame &frame, double x);
double MToW_Y(const ModelFrame &frame, double y);

// What ModelCheckExtents reads.
struct ExtentsInput
{
    // Extent of all rows of Vertices; nullopt when the table is empty.
    struct VertexExtent
    {
        double minX, maxX, minY, maxY;
    };
    std::optional<VertexExtent> vertices;
    WorldWindow viewWindow;                 // used when there are no vertices
    std::optional<WorldWindow> basemaps;    // union extent of the shown base maps
    bool uniformFlow = false;               // Model.UNIFLOWCompute
    MapPoint uniformFlowRef;                // Model.UNIFLOWRefX / UNIFLOWRefY
    bool suppressTranslation = false;       // display option "Suppress Coordinate Translation"
};

struct ExtentsResult
{
    MapPoint origin;       // ModelOrigin (X0, Y0), to be stored as SOLVERX0 / SOLVERY0
    MapPoint upperCorner;  // ModelUpperCorner (XMax, YMax)
    WorldWindow extents;   // ModelExtents
};

ExtentsResult ModelCheckExtents(const ExtentsInput &input);

} // namespace quarn
