/*
 * Draws the outline one segment at a time through the map's polyline call, with failures trapped
 * and reported under the routine's name.
 */
#include "elements/ModflowSelectionPolygon.h"

#include "base/FailureReport.h"
#include "view/VGraphGDI.h"

namespace quarn {

void ElemDrawModflowSelectionPolygon(const ElementDrawContext &ctx, const QList<MapPoint> &ring, bool Closed)
{
    trapFailures(ctx.prompter, QStringLiteral("ElemDrawModflowSelectionPolygon"), FailureForm::Long, [&] {
        if (ring.isEmpty())
            return;
        const ColorRef red = rgbColor(255, 0, 0);
        auto segment = [&](const MapPoint &a, const MapPoint &b) {
            const double xs[] = {a.X, b.X};
            const double ys[] = {a.Y, b.Y};
            ctx.gdi.vgGDIPolyline(xs, ys, 2, red, 1.0, PenSolid);
        };
        for (qsizetype i = 1; i < ring.size(); ++i)
            segment(ring[i - 1], ring[i]);
        // The loop leaves the last side open: three vertices give two segments, and this adds the
        // third, back to the start.
        if (Closed)
            segment(ring.last(), ring.first());
    });
}

} // namespace quarn
