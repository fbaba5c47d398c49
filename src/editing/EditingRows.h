#pragma once

// Small row lookups that the selection and every editing operation share.

#include "elements/PolygonGeometry.h"
#include "elements/VertexRecords.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quarn {

class Database;

using VertexAt = VertexRow;

// True when `table` (one of the program's own tables) has a row whose `key`
// column equals `value`.
bool hasRow(Database &db, const QString &table, const char *key, qint64 value);
// The closed ring of an element's vertices in Seq order.
Ring ringOf(Database &db, std::int32_t pid);
// The other vertices within 1e-6 of (x, y) in X and in Y, bounds included,
// in VID order: the shared points of neighbouring polygons.
QList<VertexAt> coincidentVertices(Database &db, double x, double y, std::int32_t exceptVid);
// The number of vertices of an element.
int vertexCount(Database &db, std::int32_t pid);

} // namespace quarn
