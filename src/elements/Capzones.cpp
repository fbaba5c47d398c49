#include "elements/Capzones.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "view/VGraphGDI.h"

namespace quarn {

namespace {
constexpr double kCapzonePenWidth = 1.5; // points
}

std::optional<NamedFeature> ModelAddCapzone(const NamedFeatureDialog &dialog)
{
    return dialog(NamedFeaturePreset{QStringLiteral("Capzone Properties"), QString(), 0, 120015, true, false});
}

void insertCapzoneRow(Database &db, std::int32_t pid, const NamedFeature &feature)
{
    db.execute(QStringLiteral("INSERT INTO Capzones (Label, PID) VALUES (?, ?)"),
               {feature.Label.isEmpty() ? QVariant() : QVariant(feature.Label), pid});
}

void drawCapzone(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode, bool Editing)
{
    if (vertices.isEmpty())
        return;
    const ColorRef color = mode == DrawNormal     ? paletteColor(9)
                           : mode == DrawSelected ? paletteColor(12)
                           : mode == DrawErase    ? ctx.backColor
                                                  : paletteColor(0);
    VGraphGDI &gdi = ctx.gdi;
    const VertexRow &first = vertices.first();
    double px = first.X, py = first.Y;
    for (const VertexRow &v : vertices) {
        if (mode == DrawSelected)
            gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, paletteColor(0), 1, 0, 1.0);
        else if (mode == DrawErase)
            gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, ctx.backColor, 1, 0, 1.0);
        const double xs[] = {px, v.X};
        const double ys[] = {py, v.Y};
        gdi.vgGDIPolyline(xs, ys, 2, color, kCapzonePenWidth, PenSolid);
        px = v.X;
        py = v.Y;
    }
    if (!Editing) {
        const double xs[] = {px, first.X};
        const double ys[] = {py, first.Y};
        gdi.vgGDIPolyline(xs, ys, 2, color, kCapzonePenWidth, PenSolid);
    }
}

void ModelDrawCapzone(const ElementDrawContext &ctx, std::int32_t pid, int mode, bool Editing)
{
    trapFailures(ctx.prompter, QStringLiteral("ModelDrawCapzone"), FailureForm::Long,
                 [&] { drawCapzone(ctx, loadVertices(ctx.db, pid), mode, Editing); });
}

void ModelDrawAllCapzones(const ElementDrawContext &ctx)
{
    if (!ctx.display.showCapzones)
        return;
    trapFailures(ctx.prompter, QStringLiteral("ModelDrawAllCapzones"), FailureForm::Long, [&] {
        const QHash<std::int32_t, QList<VertexRow>> areas = loadVerticesOfOwners(ctx.db, QStringLiteral("Capzones"));
        SqlQuery q(ctx.db, QStringLiteral("SELECT PID FROM Capzones ORDER BY rowid"));
        while (q.next())
            drawCapzone(ctx, areas.value(std::int32_t(q.toInt(0))), DrawNormal, false);
    });
}

} // namespace quarn
