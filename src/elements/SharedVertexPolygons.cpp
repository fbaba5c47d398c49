/*
 * Draws polygons whose corners may coincide with corners of other polygons, and finds those
 * corners. An index of the vertices of a table's owners is built once and sorted by x; the polygon
 * drawing asks it about each vertex, and the layer drawing passes the same index to all its
 * polygons. The index is a snapshot, so it must be built again after vertices change.
 */
#include "elements/SharedVertexPolygons.h"

#include "db/Database.h"
#include "db/SqlQuery.h"
#include "view/VGraphGDI.h"

#include <algorithm>

namespace quarn {

namespace {
constexpr double kPolygonPenWidth = 1.5; // points
constexpr double kSharedMarkerScale = 2.0;
} // namespace

SharedVertexIndex::SharedVertexIndex(Database &db, const QString &ownerTable)
{
    const QHash<std::int32_t, QList<VertexRow>> owners = loadVerticesOfOwners(db, ownerTable);
    for (auto it = owners.begin(); it != owners.end(); ++it)
        for (const VertexRow &v : it.value())
            mByX.push_back(Entry{v.X, v.Y, v.PID});
    // isShared does a binary search on x, which needs this order. Entries with equal x may stand
    // in any order, since y is tested one by one.
    std::sort(mByX.begin(), mByX.end(), [](const Entry &a, const Entry &b) { return a.x < b.x; });
}

// Starts at the first entry with x not below x - tolerance and stops once past x + tolerance. For
// x = 100 that is the strip from 99.999999 to 100.000001. Entries with the caller's own pid are
// passed over, so a polygon does not share a vertex with itself.
bool SharedVertexIndex::isShared(std::int32_t pid, double x, double y) const
{
    auto it = std::lower_bound(mByX.begin(), mByX.end(), x - kSharedVertexTolerance,
                               [](const Entry &e, double value) { return e.x < value; });
    for (; it != mByX.end() && it->x <= x + kSharedVertexTolerance; ++it) {
        if (it->pid != pid && it->y >= y - kSharedVertexTolerance && it->y <= y + kSharedVertexTolerance)
            return true;
    }
    return false;
}

void drawSharedVertexPolygon(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode,
                             bool Editing, ColorRef color, const SharedVertexIndex &index,
                             const SharedPolygonMarkers &markers, std::int32_t selectedVID)
{
    if (vertices.isEmpty())
        return;
    const ColorRef black = paletteColor(0);
    const ColorRef grey = paletteColor(8);
    // Erasing paints in the back colour. A mode other than normal, selected or erase gets black
    // lines and no vertex markers.
    const ColorRef drawColor = mode == DrawNormal     ? color
                               : mode == DrawSelected ? paletteColor(12)
                               : mode == DrawErase    ? ctx.backColor
                                                      : black;
    VGraphGDI &gdi = ctx.gdi;
    const VertexRow &first = vertices.first();
    // Starting at the first vertex makes the first segment of the loop one of zero length, so the
    // loop needs no special case.
    double px = first.X, py = first.Y;
    for (const VertexRow &v : vertices) {
        // The double-size diamond goes down before the normal one, which leaves it visible as a
        // rim. Erasing does not look at the display flags, because they may have changed since the
        // marker was drawn.
        if (index.isShared(v.PID, v.X, v.Y)) {
            if (mode == DrawErase)
                gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, ctx.backColor, 1, 0, kSharedMarkerScale);
            else if ((mode == DrawNormal || mode == DrawSelected) &&
                     (markers.showShared || mode == DrawSelected || ctx.display.stringEntry))
                gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, grey, 1, 0, kSharedMarkerScale);
        }
        if (mode == DrawSelected)
            gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, black, 1, 0, 1.0);
        else if (mode == DrawErase)
            gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, ctx.backColor, 1, 0, 1.0);
        else if (mode == DrawNormal && markers.showVertices)
            gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, drawColor, 1, 0, 1.0);
        const double xs[] = {px, v.X};
        const double ys[] = {py, v.Y};
        gdi.vgGDIPolyline(xs, ys, 2, drawColor, kPolygonPenWidth, PenSolid);
        px = v.X;
        py = v.Y;
    }
    if (!Editing) {
        const double xs[] = {px, first.X};
        const double ys[] = {py, first.Y};
        gdi.vgGDIPolyline(xs, ys, 2, drawColor, kPolygonPenWidth, PenSolid);
    }
    // Drawn last so that yellow covers the normal colour. The modulo joins the last vertex to the
    // first: with 4 vertices, index 3 is followed by index 0.
    if (mode == DrawSelected && selectedVID > 0) {
        for (qsizetype i = 0; i < vertices.size(); ++i) {
            if (vertices[i].VID != selectedVID)
                continue;
            const VertexRow &next = vertices[(i + 1) % vertices.size()];
            const double xs[] = {vertices[i].X, next.X};
            const double ys[] = {vertices[i].Y, next.Y};
            gdi.vgGDIPolyline(xs, ys, 2, rgbColor(255, 255, 0), kPolygonPenWidth, PenSolid);
            break;
        }
    }
}

void drawSharedVertexLayer(const ElementDrawContext &ctx, const QString &ownerTable,
                           const SharedPolygonMarkers &markers, const QString &flagColumn,
                           const std::function<bool(bool flag)> &show)
{
    const SharedVertexIndex index(ctx.db, ownerTable);
    const QHash<std::int32_t, QList<VertexRow>> rings = loadVerticesOfOwners(ctx.db, ownerTable);
    // The constant 0 keeps the query at three columns, so column 2 can be read even when the table
    // has no flag.
    const QString flag = flagColumn.isEmpty() ? QStringLiteral("0") : flagColumn;
    SqlQuery q(ctx.db, QStringLiteral("SELECT PID, Color, %1 FROM %2 ORDER BY rowid").arg(flag, ownerTable));
    while (q.next()) {
        if (show && !show(q.toInt(2) != 0))
            continue;
        // An owner without vertices yields an empty list here, and the drawing returns at once.
        drawSharedVertexPolygon(ctx, rings.value(std::int32_t(q.toInt(0))), DrawNormal, false, ColorRef(q.toInt(1)),
                                index, markers);
    }
}

} // namespace quarn
