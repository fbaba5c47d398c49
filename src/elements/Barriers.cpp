/*
 * Turns the barrier dialog's values into a NoFlowStrings row and draws barriers from their
 * vertices. The check boxes are folded into one closed code when the row is written; when the
 * whole layer is drawn, that code is read back only as open (0) or closed (not 0). The
 * single-barrier and whole-layer routines share drawNoFlowString and differ in how they fetch the
 * vertices.
 */
#include "elements/Barriers.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "view/VGraphGDI.h"

#include <QHash>

namespace quarn {

namespace {
constexpr double kBarrierWidth = 1.5; // points
}

// The order of the tests settles conflicts: with ClosedDomain = 1 and both ignore boxes set, the
// result is 2, because the inside is tested first. An open barrier gives 0 whatever the ignore
// boxes hold.
std::int32_t noFlowClosedCode(const NoFlowProperties &p)
{
    if (p.ClosedDomain == 0)
        return 0;
    if (p.IgnoreInside != 0)
        return 2;
    if (p.IgnoreOutside != 0)
        return 3;
    return 1;
}

// With a base of 10 and inhomogeneity bottoms of 12 and 4 the result is 4; with no inhomogeneities
// it is the base itself.
double defaultBarrierBottom(Database &db, double aquiferBase)
{
    double bottom = aquiferBase;
    SqlQuery q(db, QStringLiteral("SELECT BottomElevation FROM Inhomogeneities"));
    while (q.next())
        bottom = std::min(bottom, q.toDouble(0));
    return bottom;
}

NoFlowProperties noFlowPresets(NoFlowProperties last, double bottomElevation)
{
    last.Label.clear();
    last.HydCond = 0.0;
    last.Thickness = 1.0;
    last.Porosity = 0.2;
    last.BottomElevation = bottomElevation;
    if (last.ClosedDomain == 0) {
        last.IgnoreInside = 0;
        last.IgnoreOutside = 0;
    }
    return last;
}

void insertNoFlowRow(Database &db, std::int32_t pid, const NoFlowProperties &p)
{
    // The Closed column takes the combined code, not the ClosedDomain check box, and an empty
    // label is stored as NULL.
    db.execute(QStringLiteral("INSERT INTO NoFlowStrings (PID, HydCond, Thickness, Porosity, BottomElevation, "
                              "Closed, Label) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {pid, p.HydCond, p.Thickness, p.Porosity, p.BottomElevation, noFlowClosedCode(p),
                p.Label.isEmpty() ? QVariant() : QVariant(p.Label)});
}

void drawNoFlowString(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode, bool Closed)
{
    if (vertices.isEmpty())
        return;
    const ColorRef color = drawModeColor(ctx, mode, rgbColor(0, 0, 0));
    const bool markers = mode == DrawSelected || mode == DrawErase;
    const ColorRef markerColor = mode == DrawSelected ? rgbColor(0, 0, 0) : ctx.backColor;
    const VertexRow &first = vertices.first();
    if (markers)
        ctx.gdi.vgGDISymbol(first.X, first.Y, FilledDiamond, markerColor, 1, 0, 1);
    double px = first.X, py = first.Y;
    // The first pass joins the first vertex to itself, so a string of one vertex still reaches the
    // drawing call. After the loop px, py hold the last vertex, from which the closing segment
    // starts.
    for (const VertexRow &v : vertices) {
        const double xs[] = {px, v.X};
        const double ys[] = {py, v.Y};
        ctx.gdi.vgGDIPolyline(xs, ys, 2, color, kBarrierWidth, PenSolid);
        if (markers) {
            ctx.gdi.vgGDISymbol(px, py, FilledDiamond, markerColor, 1, 0, 1);
            ctx.gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, markerColor, 1, 0, 1);
        }
        px = v.X;
        py = v.Y;
    }
    if (Closed) {
        const double xs[] = {px, first.X};
        const double ys[] = {py, first.Y};
        ctx.gdi.vgGDIPolyline(xs, ys, 2, color, kBarrierWidth, PenSolid);
    }
}

void ElemDrawNoFlowString(const ElementDrawContext &ctx, std::int32_t pid, int mode, bool Closed)
{
    trapFailures(ctx.prompter, QStringLiteral("ElemDrawNoFlowString"), FailureForm::Long,
                 [&] { drawNoFlowString(ctx, loadVertices(ctx.db, pid), mode, Closed); });
}

void ElemDrawAllNoFlow(const ElementDrawContext &ctx)
{
    trapFailures(ctx.prompter, QStringLiteral("ElemDrawAllNoFlow"), FailureForm::Long, [&] {
        // The list is filled first, so the query is finished before any drawing starts.
        QList<std::pair<std::int32_t, bool>> barriers;
        {
            SqlQuery q(ctx.db, QStringLiteral("SELECT PID, Closed FROM NoFlowStrings ORDER BY rowid"));
            while (q.next())
                barriers.append({std::int32_t(q.toInt(0)), q.toInt(1) != 0});
        }
        if (barriers.isEmpty())
            return;
        const QHash<std::int32_t, QList<VertexRow>> byOwner
            = loadVerticesOfOwners(ctx.db, QStringLiteral("NoFlowStrings"));
        for (const auto &[pid, closed] : barriers) {
            // The bindings are captured by name: clang 14 (the fuzz build)
            // refuses a lambda that names a structured binding.
            trapFailures(ctx.prompter, QStringLiteral("ElemDrawNoFlowString"), FailureForm::Long,
                         [&, pid = pid, closed = closed] {
                             // A barrier without vertices gets an empty list from value(), and
                             // drawNoFlowString then returns at once.
                             drawNoFlowString(ctx, byOwner.value(pid), DrawNormal, closed);
                         });
        }
    });
}

} // namespace quarn
