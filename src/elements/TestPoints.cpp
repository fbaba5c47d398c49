/*
 * Stores observation points and draws them as plain symbols or, once a valid solution exists, as
 * symbols coloured and scaled by the residual. ModelAddTestPoint runs the dialog and passes the
 * accepted values to storeTestPoint, which writes the vertex and the TestPoints row together.
 * ModelDrawAllTestPoints draws the layer in two passes, result rows first and then the points
 * without one. Both routes end in ModelDrawTestPoint, which takes its colour from testPointColor
 * and its symbol and text from the mode number that SetTestPointScaling builds.
 */
#include "elements/TestPoints.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "elements/VertexRecords.h"
#include "view/VGraphGDI.h"

#include <QSet>

namespace quarn {

namespace {

bool isGage(const QString &type)
{
    return type.compare(QLatin1String("Gage"), Qt::CaseInsensitive) == 0;
}

} // namespace

double pestWeightFor(const QString &type)
{
    return isGage(type) ? 0.0001 : 1.0;
}

double ucodeWeightFor(const QString &type)
{
    return isGage(type) ? 0.1 : 10.0;
}

double testPointScale(const ElementDisplay &display, double modelvalue, double specifiedvalue, const QString &TType)
{
    // An observed value of zero would be the divisor of the relative error below, so such a point
    // gets scale 0.
    if (specifiedvalue == 0.0)
        return 0.0;
    // With a modelled 105 against an observed 100, e is 5 %; a full-scale error of 10 % then gives
    // 5 * 5 / 10 = 2.5. A modelled 120 gives 20 %, beyond full scale, and is held at 5.
    const double e = (modelvalue - specifiedvalue) / specifiedvalue * 100.0;
    double M = 0.0;
    if (TType == QLatin1String("Piezometer"))
        M = display.tpMaxError;
    else if (TType == QLatin1String("Gage"))
        M = display.tgMaxError;
    else if (TType == QLatin1String("Lake Stage"))
        M = display.tsMaxError;
    if (e > M)
        return 5.0;
    if (e < -M)
        return -5.0;
    return 5.0 * e / M;
}

QString residualText(double r)
{
    const QString text = QString::number(r, 'f', 2);
    return r > 0 ? QLatin1Char('+') + text : text;
}

ColorRef testPointColor(const ElementDrawContext &ctx, double r, int mode, const QString &TType)
{
    if (mode != DrawNormal)
        return drawModeColor(ctx, mode, 0);
    // A residual of exactly zero takes the "below" colour. Points drawn without a result pass 0
    // for both values, so they show that colour too.
    const bool above = r > 0;
    if (TType == QLatin1String("Piezometer"))
        return above ? rgbColor(0, 128, 0) : rgbColor(128, 0, 0);
    if (TType == QLatin1String("Gage"))
        return above ? rgbColor(0, 64, 128) : rgbColor(0, 255, 255);
    if (TType == QLatin1String("Lake Stage"))
        return above ? rgbColor(128, 255, 128) : rgbColor(255, 128, 0);
    return rgbColor(0, 0, 0);
}

void ModelDrawTestPoint(const ElementDrawContext &ctx, double x, double y, double modelvalue, double specifiedvalue,
                        int TPMode, int mode, const QString &TType)
{
    trapFailures(ctx.prompter, QStringLiteral("ModelDrawTestPoint"), FailureForm::Long, [&] {
        const double r = modelvalue - specifiedvalue;
        const ColorRef color = testPointColor(ctx, r, mode, TType);
        // The mode is a sum: 1 asks for the residual's text, 2 for the scaled symbol. Values
        // outside 0 to 3 draw nothing.
        if (TPMode < 0 || TPMode > 3)
            return;
        if (TPMode <= 1) {
            ctx.gdi.vgGDISymbol(x, y, CirclePlus, color, 1, 0, 1);
        } else {
            // The sign of the scale tells over- from underestimates, so it must reach the symbol
            // call unchanged.
            const double s = testPointScale(ctx.display, modelvalue, specifiedvalue, TType);
            ctx.gdi.vgGDISymbol(x, y, DiamondTriangle, color, 1, 0, s);
        }
        if (TPMode == 1 || TPMode == 3)
            ctx.gdi.vgGDIText(x, y, residualText(r), QStringLiteral("Arial"), 10, color, 0, AlignLeft, true);
        if (TPMode == 3)
            ctx.gdi.vgGDIRefresh();
    });
}

void ModelDrawAllTestPoints(const ElementDrawContext &ctx)
{
    if (!ctx.display.showTestPoints)
        return;
    trapFailures(ctx.prompter, QStringLiteral("ModelDrawAllTestPoints"), FailureForm::Long, [&] {
        const bool residuals = ctx.display.tpMode != 0 && ctx.display.validSolution;
        // Collects the points that have a result row, so that the second pass does not draw a
        // plain symbol over them.
        QSet<std::int32_t> withResult;
        if (residuals) {
            SqlQuery r(ctx.db, QStringLiteral("SELECT VID, X, Y, Type, ModelHead, ObsHead, ModelFlow, ObsStreamFlow "
                                              "FROM TPResults ORDER BY rowid"));
            while (r.next()) {
                withResult.insert(std::int32_t(r.toInt(0)));
                const QString type = r.toText(3);
                // Piezometers and lake stages compare heads (columns 4 and 5), gages compare flows
                // (columns 6 and 7). The column order of the SELECT must stay in step with these
                // indexes.
                if (type == QLatin1String("Piezometer") || type == QLatin1String("Lake Stage"))
                    ModelDrawTestPoint(ctx, r.toDouble(1), r.toDouble(2), r.toDouble(4), r.toDouble(5),
                                       ctx.display.tpMode, DrawNormal, type);
                else if (type == QLatin1String("Gage"))
                    ModelDrawTestPoint(ctx, r.toDouble(1), r.toDouble(2), r.toDouble(6), r.toDouble(7),
                                       ctx.display.tpMode, DrawNormal, type);
            }
        }
        SqlQuery q(ctx.db, QStringLiteral("SELECT Vertices.X, Vertices.Y, TestPoints.Type, TestPoints.VID "
                                          "FROM Vertices, TestPoints WHERE TestPoints.VID = Vertices.VID "
                                          "ORDER BY TestPoints.rowid"));
        while (q.next()) {
            // Without residuals the set is empty and unused, and every stored point gets the plain
            // symbol. With them, this leaves the points added since the solve.
            if (residuals && withResult.contains(std::int32_t(q.toInt(3))))
                continue;
            ModelDrawTestPoint(ctx, q.toDouble(0), q.toDouble(1), 0, 0, 0, DrawNormal, q.toText(2));
        }
    });
}

std::int32_t storeTestPoint(Database &db, const TestPointProperties &p, Prompter &prompter)
{
    // Spans both inserts: the commit is reached only after the vertex and its TestPoints row are
    // written, and a failed vertex returns before it.
    Transaction tx(db);
    std::int32_t nextSeq = 0;
    const std::int32_t vid = ElemAddVertex(db, p.X, p.Y, kPointElementPID, 0, nextSeq, prompter);
    if (vid == 0)
        return 0;
    // An empty label or type is stored as NULL, not as an empty string. The weights follow from
    // the type alone.
    db.execute(QStringLiteral("INSERT INTO TestPoints (VID, Label, ObsHead, ObsStreamFlow, Type, PESTWeight, "
                              "UCODEWeight) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {vid, p.Label.isEmpty() ? QVariant() : QVariant(p.Label), p.ObsHead, p.ObsStreamFlow,
                p.TType.isEmpty() ? QVariant() : QVariant(p.TType), pestWeightFor(p.TType), ucodeWeightFor(p.TType)});
    tx.commit();
    return vid;
}

std::int32_t ModelAddTestPoint(const ElementDrawContext &ctx, const MapPoint &LastMousePoint,
                               const TestPointDialog &dialog)
{
    std::int32_t vid = 0;
    trapFailures(ctx.prompter, QStringLiteral("ModelAddTestPoint"), FailureForm::Long, [&] {
        // A provisional plain symbol marks the pressed place while the dialog is open; the refresh
        // makes it visible first.
        ModelDrawTestPoint(ctx, LastMousePoint.X, LastMousePoint.Y, 0, 0, 0, DrawNormal, QStringLiteral("Piezometer"));
        ctx.gdi.vgGDIRefresh();
        TestPointProperties preset;
        preset.X = LastMousePoint.X;
        preset.Y = LastMousePoint.Y;
        // Without a dialog the preset is stored as it stands, as a piezometer at the pressed
        // point. An empty result from the dialog stores nothing.
        const std::optional<TestPointProperties> point = dialog ? dialog(preset) : std::optional(preset);
        const QString type = point ? point->TType : preset.TType;
        // Erases at the pressed point, where the provisional symbol was drawn, because the dialog
        // may return other coordinates. The final symbol below uses the returned ones.
        ModelDrawTestPoint(ctx, LastMousePoint.X, LastMousePoint.Y, 0, 0, 0, DrawErase, type);
        if (point) {
            vid = storeTestPoint(ctx.db, *point, ctx.prompter);
            if (vid != 0)
                ModelDrawTestPoint(ctx, point->X, point->Y, 0, 0, 0, DrawNormal, point->TType);
        }
        ctx.gdi.vgGDIRefresh();
    });
    return vid;
}

} // namespace quarn
