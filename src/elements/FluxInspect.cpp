/*
 * Asks for, stores and draws the named polylines of the FluxInspect table. The row holds just the
 * label and PID; the vertices are read separately by that PID. Both project-reading routines load
 * vertices and pass them to drawFluxInspect, which needs no database and can therefore also draw a
 * line that is not stored yet.
 */
#include "elements/FluxInspect.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "view/VGraphGDI.h"

namespace quarn {

std::optional<NamedFeature> ModelAddFluxInspect(const NamedFeatureDialog &dialog)
{
    return dialog(NamedFeaturePreset{QStringLiteral("Flux Inspection Line Properties"), QString(), 0, 10583, true});
}

void insertFluxInspectRow(Database &db, std::int32_t pid, const NamedFeature &feature)
{
    // An empty label is stored as NULL, not as an empty text.
    db.execute(QStringLiteral("INSERT INTO FluxInspect (Label, PID) VALUES (?, ?)"),
               {feature.Label.isEmpty() ? QVariant() : QVariant(feature.Label), pid});
}

void drawFluxInspect(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode)
{
    if (vertices.isEmpty())
        return;
    const ColorRef magenta = paletteColor(5);
    const ColorRef color = mode == DrawNormal     ? magenta
                           : mode == DrawSelected ? paletteColor(12)
                           : mode == DrawErase    ? ctx.backColor
                                                  : paletteColor(0);
    VGraphGDI &gdi = ctx.gdi;
    const VertexRow &first = vertices.first();
    gdi.vgGDISymbol(first.X, first.Y, DiamondInDiamond, magenta, 1, 0, 1.0);
    // The previous point starts as the first vertex, so the first pass draws a segment of no
    // length: A, B, C gives A-A, A-B, B-C.
    double px = first.X, py = first.Y;
    for (const VertexRow &v : vertices) {
        const double xs[] = {px, v.X};
        const double ys[] = {py, v.Y};
        gdi.vgGDIPolyline(xs, ys, 2, color, -1, PenDot);
        // Both ends are marked after each segment, because the next segment is drawn across the
        // marker at its start.
        if (mode == DrawSelected || mode == DrawErase) {
            const ColorRef marker = mode == DrawSelected ? paletteColor(0) : ctx.backColor;
            gdi.vgGDISymbol(px, py, FilledDiamond, marker, 1, 0, 1.0);
            gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, marker, 1, 0, 1.0);
        }
        px = v.X;
        py = v.Y;
    }
}

void ModelDrawFluxInspect(const ElementDrawContext &ctx, std::int32_t pid, int mode)
{
    trapFailures(ctx.prompter, QStringLiteral("ModelDrawFluxInspect"), FailureForm::Long,
                 [&] { drawFluxInspect(ctx, loadVertices(ctx.db, pid), mode); });
}

void ModelDrawAllFluxInspect(const ElementDrawContext &ctx)
{
    trapFailures(ctx.prompter, QStringLiteral("ModelDrawAllFluxInspect"), FailureForm::Long, [&] {
        // The vertices of all lines are fetched before the loop. A row without vertices gets an
        // empty list, for which drawFluxInspect returns at once.
        const QHash<std::int32_t, QList<VertexRow>> lines = loadVerticesOfOwners(ctx.db, QStringLiteral("FluxInspect"));
        SqlQuery q(ctx.db, QStringLiteral("SELECT PID FROM FluxInspect ORDER BY rowid"));
        while (q.next())
            drawFluxInspect(ctx, lines.value(std::int32_t(q.toInt(0))), DrawNormal);
    });
}

} // namespace quarn
