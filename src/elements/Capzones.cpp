/*
 * Stores and draws hand-drawn protection areas, borrowing the lake drawing with a fixed colour.
 * The dialog's answer goes into a Capzones row whose PID links it to its vertices; the drawing
 * routines find the vertices through that PID.
 */
#include "elements/Capzones.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "elements/Lakes.h"

namespace quarn {

std::optional<NamedFeature> ModelAddCapzone(const NamedFeatureDialog &dialog)
{
    return dialog(NamedFeaturePreset{QStringLiteral("Capzone Properties"), QString(), 0, 120015, true});
}

// Only the label and PID are kept; feature.color is dropped because drawCapzone does not use a
// stored colour. An empty label becomes NULL.
void insertCapzoneRow(Database &db, std::int32_t pid, const NamedFeature &feature)
{
    db.execute(QStringLiteral("INSERT INTO Capzones (Label, PID) VALUES (?, ?)"),
               {feature.Label.isEmpty() ? QVariant() : QVariant(feature.Label), pid});
}

void drawCapzone(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode, bool Editing)
{
    // An area is drawn as a lake is, always in light blue.
    drawLake(ctx, vertices, mode, Editing, paletteColor(9));
}

// Does not look at showCapzones, so a caller that should respect the layer's tick must test it
// itself.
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
