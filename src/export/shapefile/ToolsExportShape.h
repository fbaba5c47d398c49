#pragma once

// Tools > Export > Shapefile after the dialog: the save dialog for the
// output name (the project's name, the layer's suffix, ".shp" offered in the
// project's folder), the busy box, the layer step and the outcome.
//
// Cancel in the save dialog ends the export without a word.  A name the file
// specification refuses, or a failure of the layer step, shows the layer's
// failure text and the description in the box "Export Failed"; a failure of
// the attribute table has shown its own box and ends the export there.
// Otherwise the box "Export Complete" names the main file written last.  The
// files of a set share the stem of the chosen name (zones.shapes gives
// zones.shp, zones.shx, zones.dbf, zones.cpg).  They are written aside and
// replace the files of that stem only when all are complete, so a failed
// layer leaves those files as they were (ShapefileStage).

#include "export/shapefile/ExportShapefileValues.h"
#include "export/shapefile/ShapeExportContext.h"

namespace quarn {

class BusyBox;

// The name offered first: the project file less its extension (the last
// four characters), the kind's suffix and ".shp".
QString defaultShapefileName(const QString &projectPath, ShapeExportKind kind);

// Returns true when the export ran to its completion box.
bool ToolsExportShape(const ExportShapefileValues &chosen, ShapeExportContext &ctx, BusyBox &busy);

} // namespace quarn
