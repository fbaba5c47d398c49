/*
 * Stores lakes and draws each as a chain of solid segments, closed unless it is still being
 * entered. ElemDrawAllLakes reads the PIDs and colours, then sends each lake through
 * ElemDrawLakes, which loads the vertices and hands them to drawLake.
 */
#include "elements/Lakes.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "view/VGraphGDI.h"

#include <QHash>

namespace quarn {

namespace {
constexpr double kLakeWidth = 1.5; // points
}

// LakeWidth goes into the column Width, and an empty label is stored as NULL.
void insertLakeRow(Database &db, std::int32_t pid, const LakeProperties &p)
{
    // The stage table is a required text that refuses the empty text: a
    // lake without one stores a blank, as the scenario tags do.
    db.execute(QStringLiteral("INSERT INTO Lakes (PID, Label, InterriorConductivity, AddedRechargeRate, "
                              "Evapotranspiration, Resistance, Width, StageTableFilename, Color) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {pid, p.Label.isEmpty() ? QVariant() : QVariant(p.Label), p.InterriorConductivity,
                p.AddedRechargeRate, p.Evapotranspiration, p.Resistance, p.LakeWidth,
                p.StageTableFilename.isEmpty() ? QStringLiteral(" ") : p.StageTableFilename, p.color});
}

void drawLake(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode, bool Editing,
              ColorRef LakeColor)
{
    if (!vertices.isEmpty()) {
        // Modes other than selected and erase draw in the lake's own colour.
        ColorRef color = LakeColor;
        if (mode == DrawSelected)
            color = kHighlightColor;
        else if (mode == DrawErase)
            color = ctx.backColor;
        const VertexRow &first = vertices.first();
        // Starting at the first vertex makes the first segment one of no length, so a single
        // vertex is still passed to the drawing layer.
        double sx = first.X, sy = first.Y;
        for (const VertexRow &v : vertices) {
            if (mode == DrawSelected)
                ctx.gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, rgbColor(0, 0, 0), 1, 0, 1);
            else if (mode == DrawErase)
                ctx.gdi.vgGDISymbol(v.X, v.Y, FilledDiamond, color, 1, 0, 1);
            const double xs[] = {sx, v.X};
            const double ys[] = {sy, v.Y};
            ctx.gdi.vgGDIPolyline(xs, ys, 2, color, kLakeWidth, PenSolid);
            sx = v.X;
            sy = v.Y;
        }
        // The loop ends with sx, sy on the last vertex. For (0,0), (10,0), (10,10) this adds the
        // side from (10,10) back to (0,0).
        if (!Editing) {
            const double xs[] = {sx, first.X};
            const double ys[] = {sy, first.Y};
            ctx.gdi.vgGDIPolyline(xs, ys, 2, color, kLakeWidth, PenSolid);
        }
    }
    // The refresh also runs for a lake without vertices, and once per lake when the whole layer is
    // drawn.
    ctx.gdi.vgGDIRefresh();
}

void ElemDrawLakes(const ElementDrawContext &ctx, std::int32_t pid, int mode, bool Editing, ColorRef LakeColor)
{
    try {
        drawLake(ctx, loadVertices(ctx.db, pid), mode, Editing, LakeColor);
    } catch (...) {
        // Drawing one lake reports nothing.
    }
}

void ElemDrawAllLakes(const ElementDrawContext &ctx)
{
    trapFailures(ctx.prompter, QStringLiteral("ElemDrawAllLakes"), FailureForm::Long, [&] {
        // The list is filled first and the inner block ends the query, so it is no longer open
        // when the vertices of each lake are read.
        QList<std::pair<std::int32_t, ColorRef>> lakes;
        {
            SqlQuery q(ctx.db, QStringLiteral("SELECT PID, Color FROM Lakes ORDER BY rowid"));
            while (q.next())
                lakes.append({std::int32_t(q.toInt(0)), ColorRef(q.toInt(1))});
        }
        // ElemDrawLakes swallows its own failures, so a lake that cannot be read does not stop
        // those after it. The box of this routine is left for a failure in reading the list.
        for (const auto &[pid, color] : lakes)
            ElemDrawLakes(ctx, pid, DrawNormal, false, color);
    });
}

} // namespace quarn
