#include "elements/ParticleGrid.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "view/VGraphGDI.h"

#include <cmath>

namespace quarn {

std::optional<double> particleGridCount(const QString &count)
{
    const std::optional<double> N = parseDecimalNumber(count);
    if (!N)
        return std::nullopt;
    return std::nearbyint(*N); // halves to the even neighbour
}

QList<MapPoint> particleGridPoints(const WorldWindow &rectangle, const QString &count)
{
    // The count box's own reading, so that what its dialog accepts is laid out.
    const std::optional<double> entered = parseDecimalNumber(count);
    if (!entered || !std::isfinite(*entered))
        throw QuarnError(13, QStringLiteral("Type mismatch"));
    const double N = *entered;
    const double W = rectangle.X2 - rectangle.X1;
    const double H = rectangle.Y2 - rectangle.Y1;
    const double A = W * H;
    if (A == 0.0 || N == 0.0)
        throw QuarnError(11, QStringLiteral("Division by zero"));
    if (N < 0.0 || A < 0.0)
        throw QuarnError(5, QStringLiteral("Invalid procedure call or argument"));
    const double n = *particleGridCount(count);
    if (n > kMaxGridParticles)
        throw QuarnError(6, QStringLiteral("Too many particles: a particle grid holds at most %1 particles.")
                                .arg(kMaxGridParticles));
    const double k = std::sqrt(N / A); // particles per unit length
    const double dx = W / (W * k);
    const double dy = H / (H * k);
    QList<MapPoint> points;
    points.reserve(qsizetype(n));
    double x = rectangle.X1, y = rectangle.Y1;
    for (int i = 0; i < int(n); ++i) {
        points.append(MapPoint{x, y});
        // Summed, not recomputed from the column, so a particle that lands
        // exactly on the right edge stays in its row.
        x += dx;
        if (x > rectangle.X2) {
            x = rectangle.X1;
            y += dy;
        }
    }
    return points;
}

int ModelAddParticleGrid(const ElementDrawContext &ctx, const WorldWindow &DragRectangle, QString &count,
                         const ParticleGridDialog &dialog, const ElementEditHooks &hooks)
{
    // A click without a drag gives a rectangle with no room for a grid: say
    // so before the dialog, rather than fail on the spacing after it.
    const double W = DragRectangle.X2 - DragRectangle.X1;
    const double H = DragRectangle.Y2 - DragRectangle.Y1;
    if (!(W > 0.0 && H > 0.0 && std::isfinite(W * H) && W * H > 0.0)) {
        ctx.prompter.message(QStringLiteral("Drag a rectangle on the map to hold the particle grid."),
                             MsgButtons::Ok, MsgIcon::None, QStringLiteral("Invalid Entry"));
        return 0;
    }
    int added = 0;
    bool failed = false;
    QString description;
    try {
        ParticleGridEntry preset;
        preset.count = count;
        const std::optional<ParticleGridEntry> entry = dialog(preset);
        if (entry) {
            count = entry->count;
            const QList<MapPoint> points = particleGridPoints(DragRectangle, entry->count);
            Transaction tx(ctx.db);
            for (const MapPoint &p : points) {
                if (storeParticle(ctx.db, p, entry->options, ctx.prompter) == 0)
                    return 0; // its box was shown; no particle of the grid stays
            }
            tx.commit();
            for (const MapPoint &p : points)
                ModelDrawParticle(ctx, p.X, p.Y, DrawNormal);
            added = int(points.size());
        }
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        ShowUnhandledError(ctx.prompter, QStringLiteral("ModelAddParticleGrid"), FailureForm::Long, error);
        description = error.description();
        failed = true;
    }
    if (failed) {
        ctx.prompter.message(description);
        return 0;
    }
    callHook(hooks.invalidatePaths);
    return added;
}

} // namespace quarn
