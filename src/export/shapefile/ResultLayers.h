#pragma once

// The result layers of the shapefile export: the contour lines and path
// lines of the last solution (polylines, coordinates taken from model to
// world), the path lines' time and elevation tick marks (points, world
// coordinates as written by the map's path-line drawing), and the capture
// zones drawn by the user (polygons from the project tables).
//
// Each writes its shapefile pair and then its attribute table where it is
// told (the export stages them aside, ShapefileStage; the tick-mark layers,
// which choose their own names, stage their own); a failure throws, and the export shows it after the
// active failure text (ShapeExportContext::failureMessage).  The return value
// is false when the attribute table failed: the dBase writer has then shown
// its own box.
//
// The files read:
//   <name>.CTR  "LEVEL" lines open a contour, whose level is the text from
//               column 6; every other line is a point, x in columns 7-20,
//               y in columns 21-34 (model coordinates).
//   <name>.PTH  "STA" opens a path and "END" closes it, its label from
//               column 97; other lines are points, x in the 13 columns from
//               7, y in the 13 columns from 21 (model coordinates).
//   TICMARKST.TIC, TICMARKSZ.TIC  one tick mark a line, x and y the first
//               two blank-separated fields (world coordinates), as the
//               path-line drawing writes them.

#include "export/shapefile/CFileName.h"
#include "export/shapefile/ShapeExportContext.h"
#include "export/shapefile/ShapeExportKind.h"

namespace quarn {

// One field "LEVEL": the level rounded to two decimals ("######.#0").
bool ExportContourLayer(ShapeExportContext &ctx, const CFileName &shapeFile, const QString &dbfPath);
// One field "LABEL"; then the tick marks the user asked for, each named in a
// save dialog of its own.
bool ExportPathLayer(ShapeExportContext &ctx, const CFileName &shapeFile, const QString &dbfPath);
// Asks for its own file name (offering pathName less "paths.shp", the
// spacing and "day-tics.shp" or "elevation-tics.shp"); one field
// "T_Interval" ("365 Days") or "Z_Interval" (the elevation spacing).
bool ExportTickLayer(ShapeExportContext &ctx, TickKind kind, const QString &pathName);
// Every column of Capzones; each zone's ring closed on its first vertex and
// running clockwise.
bool ExportCapzoneLayer(ShapeExportContext &ctx, const CFileName &shapeFile, const QString &dbfPath);

// Whether the path-line drawing left tick marks of the kind in the solution
// folder (solutionPath ends in "/"): its tick file holds a line with a
// point.  A 2-D model draws no elevation tick marks, however they are shown.
bool tickMarksDrawn(const QString &solutionPath, TickKind kind);

// The level text of a contour: the text as a number under "######.#0", or
// the text itself when it is not a number.
QString contourLevelAttribute(const QString &text);

} // namespace quarn
