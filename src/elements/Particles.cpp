/*
 * Draws, stores and deletes point elements whose place is a Vertices row and whose options are a
 * Particles row with the same VID. Adding draws the marker first and then stores both rows;
 * deleting removes the rows first and then erases the marker. On success both call the
 * invalidatePaths hook. Adding and drawing the whole layer run inside trapFailures, while storing
 * and deleting have no trap of their own.
 */
#include "elements/Particles.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "elements/VertexRecords.h"
#include "view/VGraphGDI.h"

namespace quarn {

void ModelDrawParticle(const ElementDrawContext &ctx, double rx, double ry, int mode)
{
    ctx.gdi.vgGDISymbol(rx, ry, Dot, drawModeColor(ctx, mode, rgbColor(128, 0, 0)), 1, 0, 1);
}

void ModelDrawAllParticles(const ElementDrawContext &ctx)
{
    trapFailures(ctx.prompter, QStringLiteral("ModelDrawAllParticles"), FailureForm::Long, [&] {
        // The rowid order keeps overlapping dots stacked the same way at each redraw, the highest
        // rowid on top.
        SqlQuery q(ctx.db, QStringLiteral("SELECT Vertices.X, Vertices.Y FROM Vertices, Particles "
                                          "WHERE Particles.VID = Vertices.VID ORDER BY Particles.rowid"));
        while (q.next())
            ModelDrawParticle(ctx, q.toDouble(0), q.toDouble(1), DrawNormal);
    });
}

std::int32_t storeParticle(Database &db, const MapPoint &point, const ParticleProperties &options, Prompter &prompter)
{
    Transaction tx(db);
    std::int32_t nextSeq = 0;
    const std::int32_t vid = ElemAddVertex(db, point.X, point.Y, kPointElementPID, 0, nextSeq, prompter);
    // ElemAddVertex has shown its box by now; leaving without commit keeps nothing of the
    // particle.
    if (vid == 0)
        return 0;
    db.execute(QStringLiteral("INSERT INTO Particles (VID, Forward, SatdThick, Elevation) VALUES (?, ?, ?, ?)"),
               {vid, options.Forward, options.SatdThick, options.Elevation});
    tx.commit();
    return vid;
}

std::int32_t ModelAddParticle(const ElementDrawContext &ctx, const MapPoint &LastMousePoint, bool Multiple,
                              ParticleProperties &options, const ParticleDialog &dialog,
                              const ElementEditHooks &hooks)
{
    std::int32_t vid = 0;
    trapFailures(ctx.prompter, QStringLiteral("ModelAddParticle"), FailureForm::Long, [&] {
        // Without a dialog function, as in the repeating mode, the options passed in are stored as
        // they are.
        if (!Multiple && dialog) {
            const std::optional<ParticleProperties> accepted = dialog(options, QStringLiteral("1"));
            if (!accepted)
                return;
            // Written back before the store, so the accepted options remain for the next particle
            // even when this one is not stored.
            options = *accepted;
        }
        ModelDrawParticle(ctx, LastMousePoint.X, LastMousePoint.Y, DrawNormal);
        ctx.gdi.vgGDIRefresh();
        vid = storeParticle(ctx.db, LastMousePoint, options, ctx.prompter);
        if (vid == 0) {
            ModelDrawParticle(ctx, LastMousePoint.X, LastMousePoint.Y, DrawErase);
            ctx.gdi.vgGDIRefresh();
            return;
        }
        callHook(hooks.invalidatePaths);
    });
    return vid;
}

bool ModelDeleteParticle(const ElementDrawContext &ctx, std::int32_t vid, const ElementEditHooks &hooks)
{
    if (vid <= 0)
        return false;
    // The join with Particles gives no row for a vertex of another element kind, so such a vertex
    // is not deleted here. The position is read now because the erase below needs it after the
    // rows are gone.
    const QVariantList at = ctx.db.firstRow(
        QStringLiteral("SELECT Vertices.X, Vertices.Y FROM Particles, Vertices "
                       "WHERE Particles.VID = ? AND Vertices.VID = Particles.VID"),
        {vid});
    if (at.isEmpty())
        return false;
    {
        Transaction tx(ctx.db);
        ctx.db.execute(QStringLiteral("DELETE FROM Particles WHERE VID = ?"), {vid});
        ctx.db.execute(QStringLiteral("DELETE FROM Vertices WHERE VID = ?"), {vid});
        tx.commit();
    }
    ModelDrawParticle(ctx, at[0].toDouble(), at[1].toDouble(), DrawErase);
    callHook(hooks.invalidatePaths);
    ctx.gdi.vgGDIRefresh();
    return true;
}

} // namespace quarn
