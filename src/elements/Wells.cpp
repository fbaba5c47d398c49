/*
 * Presets, stores, colours and draws wells, whose position lives in Vertices and whose other
 * values in Wells, joined by VID. ElemAddWell runs an entry in order: provisional marker, presets,
 * dialog, storeWell, final drawing, then the hooks. ElemDrawAllWells draws the stored wells and,
 * when the solution is valid, looks up their heads in WLResults through the label that
 * wellSolverLabel builds. Both paths draw through ElemDrawWell, so the colour rules stay in
 * wellColor.
 */
#include "elements/Wells.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "elements/VertexRecords.h"
#include "view/VGraphGDI.h"

#include <QHash>

namespace quarn {

WellProperties wellPresets(const MapPoint &point, const WellPresetInput &input, Prompter &prompter)
{
    WellProperties p;
    p.X = point.X;
    p.Y = point.Y;
    p.Radius = 1.0;
    // The base is handed over as text; 17 significant digits let a double survive the round trip
    // unchanged.
    p.BottomElev = FindLocal(point.X, point.Y, QStringLiteral("Base"), input.baseInhomogeneities,
                             QString::number(input.aquiferBase, 'g', 17), prompter);
    // Top and start elevation come from the aquifer's general base, not from the local one found
    // for BottomElev: base 100 and thickness 30 give a top of 130 whatever the inhomogeneity.
    p.TopElev = input.aquiferThickness + input.aquiferBase;
    p.Setback = 0.0;
    p.NParticles = 0;
    p.StartElev = input.aquiferBase;
    return p;
}

QList<BaseInhomogeneity> loadBaseInhomogeneities(Database &db)
{
    QList<BaseInhomogeneity> list;
    SqlQuery q(db, QStringLiteral("SELECT PID, BottomElevation FROM Inhomogeneities WHERE ChangeB <> 0 ORDER BY rowid"));
    while (q.next()) {
        BaseInhomogeneity inho;
        inho.pid = int(q.toInt(0));
        inho.bottomElevation = q.toDouble(1);
        // The ring follows ascending Seq, the order in which the outline's vertices connect. An
        // inhomogeneity without vertices is still listed, with an empty ring.
        inho.ring = positionsOf(loadVertices(db, inho.pid));
        list.append(inho);
    }
    return list;
}

QString wellSolverLabel(std::int32_t vid)
{
    // Pads to six digits but never cuts: 42 gives WL_000042 and 1234567 gives WL_1234567. The
    // label must match QuarnLabel in WLResults apart from case, or the well's head is not found.
    return QStringLiteral("WL_") + QStringLiteral("%1").arg(vid, 6, 10, QLatin1Char('0'));
}

ColorRef wellColor(const ElementDrawContext &ctx, std::int32_t PPWell, std::int32_t Transient, int mode)
{
    switch (mode) {
    case DrawNormal:
        // Tested before Transient, so a well with both set takes this colour. Only the value 1
        // counts here, while any nonzero Transient does.
        if (PPWell == 1)
            return rgbColor(43, 230, 210);
        if (Transient != 0)
            return rgbColor(255, 255, 0);
        return rgbColor(128, 0, 128);
    case DrawHeadBelowLimit:
        return rgbColor(0, 255, 0);
    default:
        return drawModeColor(ctx, mode, 0);
    }
}

void ElemDrawWell(const ElementDrawContext &ctx, double X, double Y, double Setback, double Radius,
                  std::int32_t PPWell, std::int32_t Transient, int mode)
{
    const ColorRef color = wellColor(ctx, PPWell, Transient, mode);
    ctx.gdi.vgGDISymbol(X, Y, CircleX, color, 1, 0, 1);
    // A radius of 0 shows no circle.
    if (Setback != 0.0)
        ctx.gdi.vgGDICircle(X, Y, Setback / ctx.basemapConvert, color, 1, PenDot);
    // Lengths are divided by basemapConvert, the centre is not: a Radius of 30 with a factor of
    // 0.5 is drawn as 60 map units.
    if (Radius != 0.0)
        ctx.gdi.vgGDICircle(X, Y, Radius / ctx.basemapConvert, color, 1, PenSolid);
}

void ElemDrawAllWells(const ElementDrawContext &ctx)
{
    trapFailures(ctx.prompter, QStringLiteral("ElemDrawAllWells"), FailureForm::Long, [&] {
        // The solved heads by solver label, read once for the layer.
        QHash<QString, double> heads;
        if (ctx.display.validSolution) {
            SqlQuery r(ctx.db, QStringLiteral("SELECT QuarnLabel, Head FROM WLResults ORDER BY rowid"));
            while (r.next()) {
                const QString key = r.toText(0).toUpper();
                // The first row of a label wins, in rowid order; insert alone would replace its
                // head with a later one. Keys are upper-cased here and at the lookup, so case does
                // not matter.
                if (!heads.contains(key))
                    heads.insert(key, r.toDouble(1));
            }
        }
        SqlQuery q(ctx.db,
                   QStringLiteral("SELECT Wells.VID, Vertices.X, Vertices.Y, Wells.Radius, Wells.PPWell, "
                                  "Wells.Transient, Wells.Setback FROM Vertices, Wells "
                                  "WHERE Wells.VID = Vertices.VID ORDER BY Wells.rowid"));
        while (q.next()) {
            int mode = DrawNormal;
            if (ctx.display.validSolution) {
                const auto it = heads.constFind(wellSolverLabel(std::int32_t(q.toInt(0))).toUpper());
                // A well without a result row keeps its normal colour. The limit itself is not
                // below: -1000 stays normal, -1000.5 is marked.
                if (it != heads.cend() && *it < -1000.0)
                    mode = DrawHeadBelowLimit;
            }
            // The arguments do not follow the column order: Setback is column 6 and comes before
            // Radius, column 3.
            ElemDrawWell(ctx, q.toDouble(1), q.toDouble(2), q.toDouble(6), q.toDouble(3),
                         std::int32_t(q.toInt(4)), std::int32_t(q.toInt(5)), mode);
        }
        ctx.gdi.vgGDIRefresh();
    });
}

std::int32_t storeWell(Database &db, const WellProperties &w, Prompter &prompter)
{
    Transaction tx(db);
    std::int32_t nextSeq = 0;
    // The vertex comes first because its new VID is the key of the Wells row. Seq is 0, so nextSeq
    // is never used.
    const std::int32_t vid = ElemAddVertex(db, w.X, w.Y, kPointElementPID, 0, nextSeq, prompter);
    if (vid == 0)
        return 0; // the vertex's box was shown; the transaction rolls back
    // An empty label is stored as NULL, not as an empty text. The values are bound by position, so
    // their order must follow the column list.
    db.execute(QStringLiteral("INSERT INTO Wells (VID, Label, HeadSpecified, Pond, Head, Radius, PPWell, TopElev, "
                              "BottomElev, Transient, Cyclic, SS, StartHead, Time, Cycles, Setback, NParticles, "
                              "StartElev) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {vid, w.Label.isEmpty() ? QVariant() : QVariant(w.Label), w.HeadSpecified, w.Pond, w.Head, w.Radius, w.PPWell, w.TopElev, w.BottomElev,
                w.Transient, w.Cyclic, w.SS, w.StartHead, w.Time, w.Cycles, w.Setback, w.NParticles,
                w.StartElev});
    tx.commit();
    return vid;
}

std::int32_t ElemAddWell(const ElementDrawContext &ctx, const MapPoint &LastMousePoint, const WellPresetInput &input,
                         const WellDialog &dialog, const ElementEditHooks &hooks)
{
    std::int32_t vid = 0;
    trapFailures(ctx.prompter, QStringLiteral("ElemAddWell"), FailureForm::Long, [&] {
        // Marks the pressed point while the dialog is open. Zero setback and radius leave just the
        // symbol, without circles.
        ElemDrawWell(ctx, LastMousePoint.X, LastMousePoint.Y, 0, 0, 0, 0, DrawNormal);
        ctx.gdi.vgGDIRefresh();
        const WellProperties preset = wellPresets(LastMousePoint, input, ctx.prompter);
        // Without a dialog the presets are stored as they stand.
        const std::optional<WellProperties> well = dialog ? dialog(preset) : std::optional<WellProperties>(preset);
        if (!well) {
            ElemDrawWell(ctx, LastMousePoint.X, LastMousePoint.Y, 0, preset.Radius, preset.PPWell,
                         preset.Transient, DrawErase);
            ctx.gdi.vgGDIRefresh();
            return;
        }
        vid = storeWell(ctx.db, *well, ctx.prompter);
        // The marker is erased at the pressed point because the dialog may return another X and Y;
        // the well is then drawn at its stored position.
        ElemDrawWell(ctx, LastMousePoint.X, LastMousePoint.Y, well->Setback, well->Radius, well->PPWell,
                     well->Transient, DrawErase);
        // The vertex could not be stored and its box was shown: only the erased marker remains to
        // be refreshed, and the solution stays untouched.
        if (vid == 0) {
            ctx.gdi.vgGDIRefresh();
            return;
        }
        ElemDrawWell(ctx, well->X, well->Y, well->Setback, well->Radius, well->PPWell, well->Transient,
                     DrawNormal);
        ctx.gdi.vgGDIRefresh();
        callHook(hooks.showElementsLayer);
        callHook(hooks.invalidateSolution);
    });
    // 0 stands for a cancel as well as for a failure to store the well.
    return vid;
}

} // namespace quarn
