/*
 * Turns an element reference and a draw mode into calls of the layer routines. drawElement splits
 * by kind: labels go by rowid, strings and polygons by PID (some of them through drawRing), the
 * uniform flow by the context alone, and point elements by VID. Attributes are read from the
 * database at the time of the call and are not cached here, so a caller has to erase an element
 * before changing its rows.
 */
#include "editing/ElementDrawEditingView.h"

#include "db/Database.h"
#include "db/SqlQuery.h"
#include "editing/SelectionState.h"
#include "elements/Barriers.h"
#include "elements/Capzones.h"
#include "elements/Domains.h"
#include "elements/FluxInspect.h"
#include "elements/Inhomogeneities.h"
#include "elements/Lakes.h"
#include "elements/Linesinks.h"
#include "elements/Particles.h"
#include "elements/TestPoints.h"
#include "elements/TextLabels.h"
#include "elements/UniformFlow.h"
#include "elements/VertexRecords.h"
#include "elements/Wells.h"
#include "view/VGraphGDI.h"

#include <vector>

namespace quarn {

void ElementDrawEditingView::drawRing(int kind, std::int32_t pid, int mode, std::int32_t vid)
{
    // Each polygon kind through its own layer routine, so a selected or
    // erased polygon looks exactly as the layer draws it.
    const auto colorOf = [&](const char *table) {
        // A table name cannot be a bound parameter, so it is put into the text, while the PID is
        // bound.
        return ColorRef(mCtx.db.scalar(QStringLiteral("SELECT Color FROM %1 WHERE PID = ?").arg(QLatin1String(table)),
                                       {pid})
                            .toLongLong());
    };
    // A polygon a cascade has already taken out has nothing left to draw.
    if (const char *table = ownerTableOf(kind); *table
        && !mCtx.db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PID = ?").arg(QLatin1String(table)), {pid})
                .toInt())
        return;
    switch (kind) {
    case SelInhomogeneity:
        // The picked vertex is passed on in selected mode only; otherwise 0 stands for none.
        ElemDrawInho(mCtx, pid, mode, false, colorOf(ownerTableOf(kind)), mode == DrawSelected ? vid : 0);
        return;
    case SelDomain:
        ModelDrawDomain(mCtx, pid, mode, colorOf(ownerTableOf(kind)), false);
        return;
    case SelFluxInspect:
        ModelDrawFluxInspect(mCtx, pid, mode);
        return;
    case SelCapzone:
        ModelDrawCapzone(mCtx, pid, mode, false);
        return;
    default:
        return;
    }
}

void ElementDrawEditingView::drawElement(const ElementRef &e, int mode)
{
    Database &db = mCtx.db;
    if (e.kind == SelTextLabel) {
        const QVariantList l = db.firstRow(
            QStringLiteral("SELECT Text, X, Y, FontName, FontSize, LabelType FROM TextLabels WHERE rowid = ?"),
            {e.labelRowId});
        // A label row that no longer exists is passed over without a message.
        if (l.isEmpty())
            return;
        const ColorRef color = drawModeColor(mCtx, mode, labelColor(l[5].toInt()));
        mCtx.gdi.vgGDIText(l[1].toDouble(), l[2].toDouble(), l[0].toString(), l[3].toString(), l[4].toInt(), color, 0,
                           AlignLeft, false);
        return;
    }
    if (isStringOrPolygonSelection(e.kind)) {
        switch (e.kind) {
        case SelLinesink:
            // Selected, the segment that ends at the picked vertex shows in its own colour.
            ElemDrawLinesinkString(mCtx, e.pid, mode, mode == DrawSelected ? e.vid : 0);
            return;
        case SelNoFlow:
            ElemDrawNoFlowString(
                mCtx, e.pid, mode,
                db.scalar(QStringLiteral("SELECT Closed FROM NoFlowStrings WHERE PID = ?"), {e.pid}).toInt() != 0);
            return;
        case SelLake:
            ElemDrawLakes(mCtx, e.pid, mode, false,
                          ColorRef(db.scalar(QStringLiteral("SELECT Color FROM Lakes WHERE PID = ?"), {e.pid})
                                       .toLongLong()));
            return;
        default:
            drawRing(e.kind, e.pid, mode, e.vid);
            return;
        }
    }
    // Tested before the vertex lookup, because this drawing needs neither a VID nor a position
    // from the reference.
    if (e.kind == SelUniformFlow) {
        ElemDrawUniformFlow(mCtx, mode);
        return;
    }
    // From here on the reference is a point element placed by its vertex; without that row nothing
    // is drawn.
    const QVariantList v = db.firstRow(QStringLiteral("SELECT X, Y FROM Vertices WHERE VID = ?"), {e.vid});
    if (v.isEmpty())
        return;
    const double x = v[0].toDouble();
    const double y = v[1].toDouble();
    switch (e.kind) {
    case SelWell: {
        const QVariantList w = db.firstRow(
            QStringLiteral("SELECT Setback, Radius, PPWell, Transient FROM Wells WHERE VID = ?"), {e.vid});
        // A selected well is drawn with setback 0; the other modes use the stored value, so an
        // erase covers the setback as well.
        if (!w.isEmpty())
            ElemDrawWell(mCtx, x, y, mode == DrawSelected ? 0.0 : w[0].toDouble(), w[1].toDouble(), w[2].toInt(),
                         w[3].toInt(), mode);
        return;
    }
    case SelTestPoint: {
        // With a valid solution the test point shows its result, as its layer
        // does: the symbol scaled by the residual and the residual itself, by
        // the display mode of View > Test Points.  A type other than the
        // three is not drawn then.
        if (mCtx.display.validSolution) {
            // The position also comes from the result row, and when a test point has several rows
            // the lowest rowid is used.
            const QVariantList r = db.firstRow(QStringLiteral("SELECT X, Y, Type, ModelHead, ObsHead, ModelFlow, "
                                                              "ObsStreamFlow FROM TPResults WHERE VID = ? "
                                                              "ORDER BY rowid LIMIT 1"),
                                               {e.vid});
            // With no result row, control goes on to the plain symbol below even though the
            // solution is valid.
            if (!r.isEmpty()) {
                const QString type = r[2].toString();
                // Piezometers and lake stages compare heads, while gages compare stream flows.
                if (type == QLatin1String("Piezometer") || type == QLatin1String("Lake Stage"))
                    ModelDrawTestPoint(mCtx, r[0].toDouble(), r[1].toDouble(), r[3].toDouble(), r[4].toDouble(),
                                       mCtx.display.tpMode, mode, type);
                else if (type == QLatin1String("Gage"))
                    ModelDrawTestPoint(mCtx, r[0].toDouble(), r[1].toDouble(), r[5].toDouble(), r[6].toDouble(),
                                       mCtx.display.tpMode, mode, type);
                return;
            }
        }
        const QString type = db.scalar(QStringLiteral("SELECT Type FROM TestPoints WHERE VID = ?"), {e.vid}).toString();
        // Zeros are passed for the model value, the observed value and the display mode, since
        // there is no result to show; an empty or missing type is drawn as a Piezometer.
        ModelDrawTestPoint(mCtx, x, y, 0, 0, 0, mode, type.isEmpty() ? QStringLiteral("Piezometer") : type);
        return;
    }
    case SelParticle:
        ModelDrawParticle(mCtx, x, y, mode);
        return;
    default:
        return;
    }
}

void ElementDrawEditingView::drawVertexMarker(double x, double y, int mode)
{
    ElemDrawVertex(mCtx, x, y, mode);
}

void ElementDrawEditingView::drawAllOfKind(int kind)
{
    // Test points have no owner table, so the test below would draw nothing for them.
    if (kind == SelTestPoint) {
        ModelDrawAllTestPoints(mCtx);
        return;
    }
    const char *table = ownerTableOf(kind);
    // Wells, particles, labels and the uniform flow have an empty table name and are not redrawn
    // here.
    if (table[0] == '\0')
        return;
    SqlQuery q(mCtx.db, QStringLiteral("SELECT PID FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
    // The references carry VID 0: normal mode does not highlight a vertex, so the PID is enough.
    while (q.next())
        drawElement(ElementRef{kind, std::int32_t(q.toInt(0)), 0, 0}, DrawNormal);
}

void ElementDrawEditingView::refresh()
{
    mCtx.gdi.vgGDIRefresh();
}

} // namespace quarn
