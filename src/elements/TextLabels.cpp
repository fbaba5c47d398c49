/*
 * Stores text labels placed on the map and draws them. ModelAddText writes an accepted label
 * through insertTextLabel and draws it at once, while ModelDrawAllText redraws the layer from the
 * table. Both use labelColor, and the label type also decides which visibility rule applies on a
 * redraw.
 */
#include "elements/TextLabels.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "view/VGraphGDI.h"

#include <cmath>

namespace quarn {

int labelFontSize(double points)
{
    // So 10.5 becomes 10 and 11.5 becomes 12.
    return int(std::nearbyint(points)); // the default rounding: to nearest, ties to even
}

ColorRef labelColor(int LabelType)
{
    return LabelType == 0 ? rgbColor(0, 0, 0) : rgbColor(255, 0, 255);
}

void insertTextLabel(Database &db, const MapPoint &point, const TextLabelProperties &p)
{
    // ScalerX is written as 0, so a new label of type 0 passes the width test in ModelDrawAllText
    // at any positive window width.
    db.execute(QStringLiteral("INSERT INTO TextLabels (Text, X, Y, ScalerX, FontName, FontSize, FontBold, "
                              "FontItalic, LabelType) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?)"),
               {p.Text.isEmpty() ? QVariant() : QVariant(p.Text), point.X, point.Y,
                p.FntName.isEmpty() ? QVariant() : QVariant(p.FntName), labelFontSize(p.FntSize), p.FntBold,
                p.FntItalic, p.LabelType});
}

bool ModelAddText(const ElementDrawContext &ctx, const MapPoint &LastMousePoint, TextLabelProperties &last,
                  const TextLabelDialog &dialog, const ElementEditHooks &hooks)
{
    bool stored = false;
    trapFailures(ctx.prompter, QStringLiteral("ModelAddText"), FailureForm::Long, [&] {
        // Copied because the parameter is a reference: the caller's point could change while the
        // dialog is open.
        const MapPoint at = LastMousePoint;
        TextLabelProperties preset = last;
        // The previous label's font and type are offered again, but its text is not. The
        // remembered values change only when a label is accepted.
        preset.Text.clear();
        const std::optional<TextLabelProperties> label = dialog ? dialog(preset) : std::nullopt;
        if (label) {
            last = *label;
            insertTextLabel(ctx.db, at, *label);
            stored = true;
            // Type 1 labels are redrawn only while showHydrographyLabels is set.
            if (label->LabelType == 1)
                callHook(hooks.showHydrographyLabels);
            ctx.gdi.vgGDIText(at.X, at.Y, label->Text, label->FntName, labelFontSize(label->FntSize),
                              labelColor(label->LabelType), 0, AlignLeft, false);
        }
        ctx.gdi.vgGDIRefresh();
    });
    return stored;
}

void ModelDrawAllText(const ElementDrawContext &ctx)
{
    trapFailures(ctx.prompter, QStringLiteral("ModelDrawAllText"), FailureForm::Long, [&] {
        SqlQuery q(ctx.db, QStringLiteral("SELECT Text, X, Y, ScalerX, FontName, FontSize, LabelType "
                                          "FROM TextLabels ORDER BY rowid"));
        const double windowWidth = ctx.viewWindow.X2 - ctx.viewWindow.X1;
        bool any = false;
        while (q.next()) {
            any = true;
            const int type = int(q.toInt(6));
            // A type 0 label with ScalerX 5000 appears only while the window is wider than 500 map
            // units.
            const bool shown = type == 0 ? q.toDouble(3) / 10.0 < windowWidth : ctx.display.showHydrographyLabels;
            if (shown)
                ctx.gdi.vgGDIText(q.toDouble(1), q.toDouble(2), q.toText(0), q.toText(4), int(q.toInt(5)),
                                  labelColor(type), 0, AlignLeft, false);
        }
        if (any)
            ctx.gdi.vgGDIRefresh();
    });
}

} // namespace quarn
