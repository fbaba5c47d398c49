#pragma once

// Reading the model's elements from the project database into the records of
// ElementRecords.h.  Rows come in the order they were stored; the vertices of
// each string or polygon in `Seq` order.

#include "solver/input/ElementRecords.h"

namespace quarn {

class Database;

// Every table the command file needs: element tables, test points, particles,
// flux-inspection lines.
ModelElements loadModelElements(Database &db);

// Only what the model-size estimate counts: wells, line-sink strings,
// barriers and inhomogeneities with their vertices.
ModelElements loadSizeElements(Database &db);

// Bounding box of every `Vertices` row; `count` 0 when the table is empty.
struct VertexBounds
{
    qint64 count = 0;
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
};
VertexBounds loadVertexBounds(Database &db);

} // namespace quarn
