#pragma once

// Polygons whose neighbours share boundary vertices: inhomogeneities pair
// with inhomogeneities, and hydrologic units, far-field and model boundaries
// (all in Domains) with each other.  A shared vertex is no stored relation:
// two polygons share a vertex when each has its own Vertices row at the same
// place.  SharedVertexIndex answers "does another polygon of the same table
// have a vertex here?" for a whole layer from one read of the table's
// vertices; drawSharedVertexPolygon is the drawing both layers use.

#include "elements/ElementDraw.h"
#include "elements/VertexRecords.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace quarn {

// Two vertices coincide when they lie this close in both X and Y.
inline constexpr double kSharedVertexTolerance = 1e-6;

class SharedVertexIndex
{
public:
    SharedVertexIndex() = default;
    // The vertices of every owner that has a row in `ownerTable`.
    SharedVertexIndex(Database &db, const QString &ownerTable);

    // True when a vertex of another owner lies within the tolerance of (x, y).
    bool isShared(std::int32_t pid, double x, double y) const;

private:
    struct Entry
    {
        double x;
        double y;
        std::int32_t pid;
    };
    std::vector<Entry> mByX; // sorted by x
};

// How a layer shows the vertex markers of one polygon.
struct SharedPolygonMarkers
{
    // Grey shared-vertex markers in modes 1 and 2 (mode 2 always shows them).
    bool showShared = false;
    // Vertex markers in the drawing colour in mode 1.
    bool showVertices = false;
};

// Draws one polygon: for each vertex in order its grey double-size diamond
// when shared, its own diamond (black when selected, the back colour when
// erased, the drawing colour in mode 1 when `markers` asks), then the solid
// 1.5-point segment from the previous vertex; the closing segment unless
// Editing.  In mode 2 the segment from `selectedVID` to its successor is
// drawn again in yellow (0: none).
void drawSharedVertexPolygon(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode,
                             bool Editing, ColorRef color, const SharedVertexIndex &index,
                             const SharedPolygonMarkers &markers, std::int32_t selectedVID = 0);

// Every polygon of `ownerTable` (a table with PID and Color), closed, in
// normal style and its row's colour, in table order.  With a `flagColumn`
// (a truth field of the table) a row is drawn only when show(flag) says so.
void drawSharedVertexLayer(const ElementDrawContext &ctx, const QString &ownerTable,
                           const SharedPolygonMarkers &markers, const QString &flagColumn = QString(),
                           const std::function<bool(bool flag)> &show = {});

} // namespace quarn
