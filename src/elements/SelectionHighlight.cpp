/*
 * Repeats the drawing of one selected element in its highlight style, using values read fresh from
 * the database. A label is looked up by its row id; the other kinds start from their vertex row
 * and then go to the drawing function of their element, with extra columns read where that
 * function needs them.
 */
#include "elements/SelectionHighlight.h"

#include "db/Database.h"
#include "elements/Linesinks.h"
#include "elements/Particles.h"
#include "elements/TestPoints.h"
#include "elements/VertexRecords.h"
#include "elements/Wells.h"
#include "view/VGraphGDI.h"

namespace quarn {

void ElemDrawSelectedElement(const ElementDrawContext &ctx, int SelectedElementKind, std::int32_t vid,
                             qint64 labelRowId)
{
    // Labels are handled first because they have no Vertices row; the vertex lookup below would
    // end the call.
    if (SelectedElementKind == SelectedTextLabel) {
        const QVariantList label = ctx.db.firstRow(
            QStringLiteral("SELECT Text, X, Y, FontName, FontSize FROM TextLabels WHERE rowid = ?"), {labelRowId});
        if (!label.isEmpty())
            ctx.gdi.vgGDIText(label[1].toDouble(), label[2].toDouble(), label[0].toString(), label[3].toString(),
                              label[4].toInt(), kHighlightColor, 0, AlignLeft, false);
        return;
    }
    const QVariantList v = ctx.db.firstRow(QStringLiteral("SELECT PID, X, Y FROM Vertices WHERE VID = ?"), {vid});
    if (v.isEmpty())
        return;
    const double x = v[1].toDouble(), y = v[2].toDouble();
    switch (SelectedElementKind) {
    case SelectedWell: {
        const QVariantList w = ctx.db.firstRow(QStringLiteral("SELECT PPWell, Transient FROM Wells WHERE VID = ?"), {vid});
        // value() gives an invalid QVariant when the Wells row is missing, which toInt turns into
        // 0, so the marker is still drawn.
        ElemDrawWell(ctx, x, y, 0, 0, w.value(0).toInt(), w.value(1).toInt(), DrawSelected);
        break;
    }
    case SelectedLinesink:
        ElemDrawLinesinkString(ctx, std::int32_t(v[0].toInt()), DrawSelected, vid);
        // Drawn after the string so that the picked vertex lies on top of its lines.
        ElemDrawVertex(ctx, x, y, DrawSelected);
        break;
    case SelectedTestPoint: {
        const QVariant type = ctx.db.scalar(QStringLiteral("SELECT Type FROM TestPoints WHERE VID = ?"), {vid});
        ModelDrawTestPoint(ctx, x, y, 0, 0, 0, DrawSelected, type.toString());
        break;
    }
    case SelectedParticle:
        ModelDrawParticle(ctx, x, y, DrawSelected);
        break;
    default:
        break;
    }
}

} // namespace quarn
