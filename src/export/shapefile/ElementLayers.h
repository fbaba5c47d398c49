#pragma once

// The element layers of the shapefile export: one element table of the open
// project as one shapefile, a point for each well, test point or particle
// and one polyline of one part for each line-sink string, no-flow string
// (open, also when closed as a domain) and inhomogeneity (its ring closed on
// its first vertex), at the coordinates the Vertices table stores.  The
// attribute table has one field per column of the element table, in its
// order: text columns as they are, Yes/No columns as "L", every number as
// an "N" field.
//
// An element whose vertex row is missing is written as a null shape, so that
// shape r and attribute record r stay the same element.  A table without
// rows gives a pair without records and no attribute table.

#include "export/shapefile/CFileName.h"
#include "export/shapefile/ShapeExportContext.h"
#include "export/shapefile/ShapeExportKind.h"

#include <QVariant>

namespace quarn {

enum class FieldType;

// Throws on failure; false when the attribute table failed (its box shown).
bool ExportElementLayer(ShapeExportContext &ctx, ShapeExportKind kind, const CFileName &shapeFile,
                        const QString &dbfPath);

// The table of an element kind ("Wells"), empty for a result kind.
QString elementLayerTable(ShapeExportKind kind);

// A column value as the attribute table receives it: text columns unchanged
// (null stays null), Yes/No as "True" or "False", numbers as the
// sign-position number text (" 5", "-2.5", " .5"); a number that is infinite
// or not a number becomes null.
QVariant attributeText(FieldType type, const QVariant &value);

} // namespace quarn
