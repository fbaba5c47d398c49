/*
 * Stores inhomogeneities and draws them through the shared-vertex polygon routines. This code
 * supplies the table name, the marker switches and the handling of failures; the drawing itself is
 * done by drawSharedVertexPolygon for one polygon and drawSharedVertexLayer for the whole table.
 */
#include "elements/Inhomogeneities.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "view/VGraphGDI.h"

namespace quarn {

void insertInhoRow(Database &db, std::int32_t pid, const InhomogeneityProperties &p)
{
    // The values are bound by position, so their order must follow the column list: the Change
    // flags go K, R, P, B, A. Flags are stored as 0 or 1, an empty label as NULL.
    db.execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, Label, HydCond, BottomElevation, AverageHead, "
                              "Recharge, Porosity, Color, ChangeK, ChangeR, ChangeP, ChangeB, ChangeA, ScenHydCond, "
                              "ScenRecharge, chkScenarioHydCond, chkScenarioRecharge) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {pid, p.Label.isEmpty() ? QVariant() : QVariant(p.Label), p.HydCond, p.BottomElevation,
                p.AverageHead, p.Recharge, p.Porosity, p.color, int(p.ChangeK), int(p.ChangeR), int(p.ChangeP),
                int(p.ChangeB), int(p.ChangeA), p.Scenario_HydCond, p.Scenario_Recharge, int(p.chkScenarioHydCond),
                int(p.chkScenarioRecharge)});
}

bool isInhomogeneity(Database &db, std::int32_t pid)
{
    // Selecting the constant 1 makes the answer depend on the row alone, whatever its columns
    // hold.
    return db.scalar(QStringLiteral("SELECT 1 FROM Inhomogeneities WHERE PID = ?"), {pid}).isValid();
}

SharedPolygonMarkers inhoMarkers(const ElementDisplay &display)
{
    // The second switch is on whenever the first is, and also during entry or a pending vertex
    // move.
    return SharedPolygonMarkers{display.showInhoVertices,
                                display.showInhoVertices || display.inhoEntry || display.moveVertexPending};
}

void ElemDrawInho(const ElementDrawContext &ctx, std::int32_t pid, int mode, bool Editing, ColorRef InhoColor,
                  std::int32_t selectedVID)
{
    try {
        const SharedVertexIndex index(ctx.db, QStringLiteral("Inhomogeneities"));
        drawSharedVertexPolygon(ctx, loadVertices(ctx.db, pid), mode, Editing, InhoColor, index,
                                inhoMarkers(ctx.display), selectedVID);
    } catch (...) {
        // Drawing one inhomogeneity reports nothing; the layer goes on.
    }
}

void ElemDrawAllInhos(const ElementDrawContext &ctx)
{
    trapFailures(ctx.prompter, QStringLiteral("ElemDrawAllInhos"), FailureForm::Long, [&] {
        drawSharedVertexLayer(ctx, QStringLiteral("Inhomogeneities"), inhoMarkers(ctx.display));
    });
}

} // namespace quarn
