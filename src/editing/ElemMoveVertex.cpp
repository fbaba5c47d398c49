/*
 * Carries a drag release into the stored coordinates and onto the map. ElemMoveVertex reads the
 * selection and LastMousePoint from the context; a label goes straight to its own row, while a
 * vertex passes through snapping and, for a domain, the nesting test before a row changes.
 * Coincident polygon vertices are moved first and the selected vertex last, inside one
 * transaction. What becomes of the solution or the pathlines is decided after the commit.
 */
#include "editing/ElemMoveVertex.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "editing/EditingRows.h"
#include "editing/ElemFindVertex.h"

namespace quarn {

QString moveActivityText(int kind)
{
    switch (kind) {
    case SelWell:
        return QStringLiteral("Move Well");
    case SelTestPoint:
        return QStringLiteral("Move Test Point");
    case SelParticle:
        return QStringLiteral("Move Particle");
    case SelTextLabel:
        return QStringLiteral("Move Text");
    default:
        return QStringLiteral("Move Vertex");
    }
}

QString movePressInstruction(int kind)
{
    return kind == SelTextLabel ? QStringLiteral("Place cursor at new text location and release mouse button")
                                : QStringLiteral("Place cursor at new vertex location and release mouse button");
}

namespace {

// Snapping onto a vertex of another element of the same table.
MapPoint snapped(EditingContext &ctx, bool snap)
{
    const SelectionState &sel = ctx.selection;
    const bool snaps = sel.kind == SelDomain || (snap && (sel.kind == SelLinesink || sel.kind == SelInhomogeneity));
    MapPoint P = ctx.LastMousePoint;
    if (!snaps)
        return P;
    const FindVertexResult found = ElemFindVertex(ctx.db, ctx.selection.cycle, P.X, P.Y, false, ctx.PickTolerance,
                                                  ctx.view.hydrographyLabelsShown(), ctx.prompter);
    // Both tests are needed: a result of 0 means a hit but also a failed search, and a label hit
    // (-2) can come with no vertex at all, which nearestVid 0 reveals.
    if (found.result == -1 || found.nearestVid == 0)
        return P;
    const std::optional<VertexAt> near = vertexRow(ctx.db, found.nearestVid);
    // The search also answers a hit for a text label near the release, and
    // inside an open cycle's neighbourhood without a distance test: the
    // nearest vertex itself may then lie anywhere on the map.  Only a vertex
    // within the pick tolerance attracts, as in string entry.
    const auto within = [&](const VertexAt &v) {
        // PickTolerance is already squared, so no root is taken. With a tolerance of 25, offsets
        // of 3 and 3 give 18 and attract, while 3 and 4 give exactly 25 and do not.
        return (v.X - P.X) * (v.X - P.X) + (v.Y - P.Y) * (v.Y - P.Y) < ctx.PickTolerance;
    };
    // A vertex of the moved element itself is skipped, which keeps a string from collapsing onto
    // its own neighbour, and the owner lookup limits targets to the table of the selected kind.
    if (near && within(*near) && near->PID != sel.CurrentPID
        && hasRow(ctx.db, QLatin1String(ownerTableOf(sel.kind)), "PID", near->PID))
        P = MapPoint{near->X, near->Y};
    return P;
}

QString domainLabel(Database &db, std::int32_t pid)
{
    return db.scalar(QStringLiteral("SELECT Label FROM Domains WHERE PID = ?"), {pid}).toString();
}

// The PID of the domain with this label, or 0.
std::int32_t domainNamed(Database &db, const QString &label)
{
    // When labels repeat, the lowest rowid wins. Callers read 0 as no such boundary and skip that
    // rule.
    return db.scalar(QStringLiteral("SELECT PID FROM Domains WHERE Label = ? ORDER BY rowid LIMIT 1"), {label}).toInt();
}

void refuse(EditingContext &ctx, const char *first, const char *second)
{
    ctx.prompter.message(QLatin1String(first) + QStringLiteral("\r\n") + QLatin1String(second), MsgButtons::Ok,
                         MsgIcon::Exclamation, QStringLiteral("Re-enter Point"));
}

// The nesting of a hydrologic unit, its far-field boundary and its model
// boundary; false (after the message) when P would break it.
bool domainPointAccepted(EditingContext &ctx, const MapPoint &P)
{
    const QString L = domainLabel(ctx.db, ctx.selection.CurrentPID);
    auto inside = [&](std::int32_t pid) { return IsInDomain(ringOf(ctx.db, pid), P, ctx.prompter); };
    static const char *outsideLine = "Please choose a point outside of this boundary.";
    static const char *insideLine = "Please choose a point inside this boundary.";
    // The label prefix tells which boundary is being edited, and the rest is the unit name:
    // Model_North loses 6 characters and Far_Field_North loses 10, both leaving North.
    if (L.startsWith(QLatin1String("Model_"))) {
        const std::int32_t far = domainNamed(ctx.db, QStringLiteral("Far_Field_") + L.mid(6));
        if (far != 0 && inside(far)) {
            refuse(ctx, "Selected point is inside of the Far Field Boundary!", outsideLine);
            return false;
        }
    } else if (L.startsWith(QLatin1String("Far_Field_"))) {
        const QString unit = L.mid(10);
        const std::int32_t hu = domainNamed(ctx.db, unit);
        if (hu != 0 && inside(hu)) {
            refuse(ctx, "Selected point is inside of Hydrologic Unit Boundary!", outsideLine);
            return false;
        }
        const std::int32_t model = domainNamed(ctx.db, QStringLiteral("Model_") + unit);
        if (model != 0 && !inside(model)) {
            refuse(ctx, "Selected point is outside of Model Boundary!", insideLine);
            return false;
        }
    }
    // A plain unit such as North is tested here against Far_Field_North; a prefixed label looks up
    // a doubled name, and when no domain bears it the point is accepted.
    const std::int32_t far = domainNamed(ctx.db, QStringLiteral("Far_Field_") + L);
    if (far != 0 && !inside(far)) {
        refuse(ctx, "Selected point is outside of Far_Field Boundary!", insideLine);
        return false;
    }
    return true;
}

// The element a moving vertex belongs to, drawn by the selected kind.
ElementRef drawnElement(const SelectionState &sel, const VertexAt &v)
{
    // A coincident vertex can belong to another polygon, so these kinds draw the vertex's own PID.
    // The rest use CurrentPID, which is -1 for point elements; those are drawn by VID.
    const bool ownPid = sel.kind == SelLinesink || sel.kind == SelInhomogeneity || sel.kind == SelDomain;
    return ElementRef{sel.kind, ownPid ? v.PID : sel.CurrentPID, v.VID, 0};
}

void moveOne(EditingContext &ctx, const VertexAt &v, const MapPoint &P, int mode)
{
    const ElementRef ref = drawnElement(ctx.selection, v);
    const int kind = ctx.selection.kind;
    if (isStringOrPolygonSelection(kind))
        ctx.view.drawVertexMarker(v.X, v.Y, DrawErase);
    // This has to precede the update: drawing reads the coordinates from the database, and after
    // the update the old image could no longer be erased.
    ctx.view.drawElement(ref, DrawErase);
    ctx.db.execute(QStringLiteral("UPDATE Vertices SET X = ?, Y = ? WHERE VID = ?"), {P.X, P.Y, v.VID});
    // The reference point is held in Model as well as in Vertices, so both are written in the same
    // transaction.
    if (kind == SelUniformFlow)
        ctx.db.execute(QStringLiteral("UPDATE Model SET UNIFLOWRefX = ?, UNIFLOWRefY = ?"), {P.X, P.Y});
    const int drawMode = (kind == SelInhomogeneity || kind == SelDomain) ? mode : DrawSelected;
    // The selected drawing passes a setback of 0, so the normal pass before it is what puts the
    // stored setback on the map.
    if (kind == SelWell)
        ctx.view.drawElement(ref, DrawNormal);
    ctx.view.drawElement(ref, drawMode);
    if (isStringOrPolygonSelection(kind))
        ctx.view.drawVertexMarker(P.X, P.Y, drawMode);
}

void moveLabel(EditingContext &ctx)
{
    const ElementRef ref{SelTextLabel, -1, 0, ctx.selection.labelRowId};
    ctx.view.drawElement(ref, DrawErase);
    ctx.db.execute(QStringLiteral("UPDATE TextLabels SET X = ?, Y = ? WHERE rowid = ?"),
                   {ctx.LastMousePoint.X, ctx.LastMousePoint.Y, ctx.selection.labelRowId});
    ctx.view.drawElement(ref, DrawSelected);
}

} // namespace

void highlightBeforeMove(EditingContext &ctx)
{
    const SelectionState &sel = ctx.selection;
    if (sel.kind != SelInhomogeneity && sel.kind != SelDomain)
        return;
    const std::optional<VertexAt> v = vertexRow(ctx.db, sel.vid);
    if (!v)
        return;
    // The whole table goes first so that a neighbour's normal outline cannot cover the highlighted
    // one.
    ctx.view.drawAllOfKind(sel.kind);
    ctx.view.drawElement(ElementRef{sel.kind, v->PID, sel.vid, 0}, DrawSelected);
    ctx.view.drawVertexMarker(v->X, v->Y, DrawSelected);
    ctx.view.refresh();
}

bool ElemMoveVertex(EditingContext &ctx, bool snap)
{
    SelectionState &sel = ctx.selection;
    if (sel.kind == SelNone)
        return false;
    // Tells a stored move from one that ended quietly, since a missing vertex or a refused domain
    // point also leaves the trapped block without a failure.
    bool stored = false;
    const bool ok = trapFailures(ctx.prompter, QStringLiteral("ElemMoveVertex"), FailureForm::Long, [&] {
        Transaction tx(ctx.db);
        if (sel.kind == SelTextLabel) {
            moveLabel(ctx);
            tx.commit();
            stored = true;
            return;
        }
        const std::optional<VertexAt> selected = vertexRow(ctx.db, sel.vid);
        if (!selected)
            return;
        const MapPoint P = snapped(ctx, snap);
        if (sel.kind == SelDomain && !domainPointAccepted(ctx, P))
            return;
        // The shared points of neighbouring inhomogeneities and domains move too.
        for (const VertexAt &other : coincidentVertices(ctx.db, selected->X, selected->Y, selected->VID)) {
            // Coincident vertices of other owners, such as a line-sink string, stay where they
            // are.
            if (hasRow(ctx.db, QStringLiteral("Inhomogeneities"), "PID", other.PID) ||
                hasRow(ctx.db, QStringLiteral("Domains"), "PID", other.PID))
                moveOne(ctx, other, P, DrawNormal);
        }
        // Comes last so that the highlight lies over the neighbours' normal outlines.
        moveOne(ctx, *selected, P, DrawSelected);
        tx.commit();
        stored = true;
    });
    if (!ok)
        return false;
    ctx.view.refresh();
    if (!stored)
        return false;
    switch (sel.kind) {
    case SelWell:
    case SelLinesink:
    case SelNoFlow:
    case SelUniformFlow:
    case SelInhomogeneity:
    case SelLake:
        ctx.view.invalidateSolution();
        break;
    case SelParticle:
        ctx.view.invalidatePaths();
        break;
    case SelFluxInspect:
        if (ctx.view.validSolution())
            ctx.prompter.message(
                QStringLiteral("To view the new results for the flux inspection line, you must re-solve the model"),
                MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Please Note"));
        break;
    default:
        break;
    }
    return true;
}

} // namespace quarn
