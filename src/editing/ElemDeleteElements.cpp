/*
 * Asks what to delete, removes the selected element's rows in one transaction, and then brings
 * drawing, menus and selection in line. ElemDeleteElements branches on the selection's kind to a
 * helper for points and labels, for uniform flow, for whole strings or polygons, or for one
 * vertex. Where a helper returns an After value, the entry point acts on it once the failure trap
 * has returned without an error. The selection's kind is cleared only after a commit, so the
 * helpers first copy what they still need from it.
 */
#include "editing/ElemDeleteElements.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "editing/ElementSelection.h"
#include "editing/EditingRows.h"
#include "editing/VertexChecks.h"
#include "elements/VertexRecords.h"

namespace quarn {

QString vertexOrStringQuestion(int kind)
{
    switch (kind) {
    case SelFluxInspect:
        return QStringLiteral("Delete this vertex or the flux inspection line?");
    case SelCapzone:
        return QStringLiteral("Delete this vertex or the entire protection area?");
    case SelDomain:
        return QStringLiteral("Delete this vertex or the entire Domain?");
    default:
        return QStringLiteral("Delete this vertex or the entire string?");
    }
}

namespace {

bool confirm(EditingContext &ctx, const char *text)
{
    return ctx.prompter.message(QLatin1String(text), MsgButtons::OkCancel, MsgIcon::Question,
                                QStringLiteral("Confirm")) == MsgAnswer::Ok;
}

void statusTexts(EditingContext &ctx)
{
    ctx.view.setActivity(selectActivityText());
    ctx.view.setFeedback(selectFeedbackText());
}

void deleteVerticesOf(Database &db, std::int32_t pid)
{
    db.execute(QStringLiteral("DELETE FROM Vertices WHERE PID = ?"), {pid});
}

// Opens no transaction of its own: the caller holds one around the call, so the three deletes
// stand or fall together. `table` is spliced into the statement and must be one of the program's
// table names.
void deleteElementRows(Database &db, const char *table, std::int32_t pid)
{
    deleteVerticesOf(db, pid);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE PID = ?").arg(QLatin1String(table)), {pid});
    db.execute(QStringLiteral("DELETE FROM Polygons WHERE PID = ?"), {pid});
}

// Point elements and labels; returns the solution effect to apply after the commit.
enum class After { Nothing, Invalidate, Paths };

// Handles wells, test points, particles and text labels. Returns Invalidate for a well, Paths for
// a particle and Nothing for the other two, whose removal leaves the solution as it is.
After deletePointElement(EditingContext &ctx)
{
    SelectionState &sel = ctx.selection;
    const ElementRef ref{sel.kind, sel.CurrentPID, sel.vid, sel.labelRowId};
    // Erased while its rows still tell how it looks.
    ctx.view.drawElement(ref, DrawErase);
    if (sel.kind == SelTextLabel)
        ctx.view.refresh();
    Transaction tx(ctx.db);
    After after = After::Nothing;
    switch (sel.kind) {
    case SelWell:
        ctx.db.execute(QStringLiteral("DELETE FROM Wells WHERE VID = ?"), {sel.vid});
        ctx.db.execute(QStringLiteral("DELETE FROM Vertices WHERE VID = ?"), {sel.vid});
        after = After::Invalidate;
        break;
    case SelTestPoint:
        ctx.db.execute(QStringLiteral("DELETE FROM TPResults WHERE rowid = (SELECT rowid FROM TPResults WHERE VID = ? "
                                      "ORDER BY rowid LIMIT 1)"),
                       {sel.vid});
        ctx.db.execute(QStringLiteral("DELETE FROM TestPoints WHERE VID = ?"), {sel.vid});
        ctx.db.execute(QStringLiteral("DELETE FROM Vertices WHERE VID = ?"), {sel.vid});
        break;
    case SelParticle:
        ctx.db.execute(QStringLiteral("DELETE FROM Particles WHERE VID = ?"), {sel.vid});
        ctx.db.execute(QStringLiteral("DELETE FROM Vertices WHERE VID = ?"), {sel.vid});
        after = After::Paths;
        break;
    case SelTextLabel:
        ctx.db.execute(QStringLiteral("DELETE FROM TextLabels WHERE rowid = ?"), {sel.labelRowId});
        break;
    default:
        break;
    }
    tx.commit();
    sel.kind = SelNone;
    statusTexts(ctx);
    ctx.view.setEditMenu(editMenuFor(SelNone));
    ctx.view.setUpToolbar();
    if (ref.kind == SelTestPoint) {
        const struct
        {
            const char *type;
            EditItem item;
        } items[] = {{"Piezometer", EditItem::ScaledPiezometers},
                     {"Gage", EditItem::ScaledGages},
                     {"Lake Stage", EditItem::ScaledLakeStages}};
        // Runs after the commit, so the deleted point no longer counts. With a valid solution,
        // deleting the last Gage while a Piezometer remains disables ScaledGages and sets
        // ScaledPiezometers enabled.
        for (const auto &i : items) {
            const bool left = ctx.db.scalar(QStringLiteral("SELECT 1 FROM TestPoints WHERE Type = ? LIMIT 1"),
                                            {QLatin1String(i.type)})
                                  .isValid();
            ctx.view.setItemEnabled(i.item, left && ctx.view.validSolution());
        }
    }
    return after;
}

// Uniform flow is held as columns of Model plus a reference vertex under kUniformFlowPID, so
// removal zeroes the columns and deletes that vertex, both in one transaction.
void deleteUniformFlow(EditingContext &ctx)
{
    ctx.view.drawElement(ElementRef{SelUniformFlow, -1, ctx.selection.vid, 0}, DrawErase);
    Transaction tx(ctx.db);
    ctx.db.execute(QStringLiteral("UPDATE Model SET UNIFLOWRefX = 0, UNIFLOWRefY = 0, UNIFLOWRefHead = 0, "
                                  "UNIFLOWGradient = 0, UNIFLOWOrientation = 0, UNIFLOWCompute = 0"));
    ctx.db.execute(QStringLiteral("DELETE FROM Vertices WHERE VID = (SELECT VID FROM Vertices WHERE PID = ? "
                                  "ORDER BY VID LIMIT 1)"),
                   {kUniformFlowPID});
    tx.commit();
    ctx.selection.kind = SelNone;
    statusTexts(ctx);
    ElemTurnOffSelection(ctx);
}

// A hydrologic unit goes with its far-field and model boundaries.
void deleteDomains(EditingContext &ctx)
{
    Database &db = ctx.db;
    const std::int32_t first = ctx.selection.CurrentPID;
    // Read before any row goes, since the unit's label is the key to its boundaries: for a unit
    // labelled A the loop looks for Far_Field_A and Model_A. When the selected row is itself
    // Far_Field_A, the loop looks for Far_Field_Far_Field_A and Model_Far_Field_A, so normally
    // only that boundary goes.
    const QString unit = db.scalar(QStringLiteral("SELECT Label FROM Domains WHERE PID = ?"), {first}).toString();
    QList<std::int32_t> pids{first};
    for (const QString &label : {QStringLiteral("Far_Field_") + unit, QStringLiteral("Model_") + unit}) {
        const QVariant pid = db.scalar(QStringLiteral("SELECT PID FROM Domains WHERE Label = ? ORDER BY rowid LIMIT 1"),
                                       {label});
        if (pid.isValid() && !pids.contains(pid.toInt()))
            pids.append(pid.toInt());
    }
    Transaction tx(db);
    for (std::int32_t pid : pids) {
        ctx.view.drawElement(ElementRef{SelDomain, pid, 0, 0}, DrawErase);
        deleteElementRows(db, "Domains", pid);
    }
    tx.commit();
    ctx.view.setItemEnabled(EditItem::AddFarFieldBoundary, false);
    ctx.view.setItemEnabled(EditItem::AddModelBoundary, false);
    // These three checks run after the commit and so judge the domains that are left. If a second
    // unit remains without a far-field boundary, only ViewFarField is switched off and unticked.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Domains LIMIT 1")).isValid()) {
        ctx.view.setItemEnabled(EditItem::ViewHydrologicUnit, false);
        ctx.view.setItemEnabled(EditItem::ImportHydrologicUnit, true);
    }
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Domains WHERE FarFieldBoundary = 0 LIMIT 1")).isValid()) {
        ctx.view.setItemEnabled(EditItem::ViewHUBoundary, false);
        ctx.view.setItemChecked(EditItem::ViewHUBoundary, false);
    }
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Domains WHERE FarFieldBoundary <> 0 LIMIT 1")).isValid()) {
        ctx.view.setItemEnabled(EditItem::ViewFarField, false);
        ctx.view.setItemChecked(EditItem::ViewFarField, false);
    }
    ctx.view.drawAllOfKind(SelDomain);
    ctx.view.setItemEnabled(EditItem::ExportHydrologicUnit, false);
    ctx.selection.kind = SelNone;
    ElemTurnOffSelection(ctx);
    statusTexts(ctx);
}

After deleteWholeElement(EditingContext &ctx, const VertexAt &v)
{
    SelectionState &sel = ctx.selection;
    // Domains take their own route because their boundaries go with them and because the View and
    // Import items depend on which domains remain. deleteDomains does its own selection and status
    // clean-up.
    if (sel.kind == SelDomain) {
        deleteDomains(ctx);
        return After::Nothing;
    }
    const std::int32_t pid = v.PID;
    const int kind = sel.kind;
    ctx.view.drawElement(ElementRef{kind, pid, v.VID, 0}, DrawErase);
    ctx.view.drawVertexMarker(v.X, v.Y, DrawErase);
    {
        Transaction tx(ctx.db);
        deleteElementRows(ctx.db, ownerTableOf(kind), pid);
        tx.commit();
    }
    if (kind == SelInhomogeneity) {
        ctx.view.drawAllOfKind(SelInhomogeneity);
        ctx.view.setItemEnabled(EditItem::ExportInhomogeneity, false);
    }
    sel.kind = SelNone;
    ElemTurnOffSelection(ctx);
    statusTexts(ctx);
    // Deleting a flux inspection line or a protection area leaves the solution standing; the other
    // kinds that get here ask for it to be invalidated.
    return (kind == SelFluxInspect || kind == SelCapzone) ? After::Nothing : After::Invalidate;
}

After deleteOneVertex(EditingContext &ctx, const VertexAt &v)
{
    SelectionState &sel = ctx.selection;
    const int kind = sel.kind;
    const std::int32_t pid = sel.CurrentPID;
    Database &db = ctx.db;

    // Every polygon that loses the vertex: the selected one, and for an
    // inhomogeneity the neighbours with a vertex at the same place.
    QList<VertexAt> doomed{v};
    if (kind == SelInhomogeneity) {
        // The search is by position alone and may return vertices of wells or line-sinks, so
        // hasRow keeps only those owned by an inhomogeneity. Where three inhomogeneities meet at a
        // point, doomed holds three vertices; v itself is excluded from the search and so is not
        // listed twice.
        for (const VertexAt &other : coincidentVertices(db, v.X, v.Y, v.VID))
            if (hasRow(db, QStringLiteral("Inhomogeneities"), "PID", other.PID))
                doomed.append(other);
    }
    Transaction tx(db);
    for (const VertexAt &d : doomed) {
        const ElementRef ref{kind, d.PID, d.VID, 0};
        ctx.view.drawElement(ref, DrawErase);
        ctx.view.drawVertexMarker(d.X, d.Y, DrawErase);
        db.execute(QStringLiteral("DELETE FROM Vertices WHERE VID = ?"), {d.VID});
    }
    // The check runs inside the transaction, after the delete, so it sees the shortened string and
    // its clean-up commits together with the vertex. A true result means that no string is left to
    // redraw.
    bool stringGone = false;
    if (kind == SelLinesink)
        stringGone = ElemCheckPhantomLinesinkVertices(ctx, pid);
    else if (kind == SelNoFlow)
        stringGone = ElemCheckPhantomNoFlowVertices(ctx, pid, false);
    tx.commit();

    if (!stringGone) {
        // The erase covered each whole element, so the reduced shapes are drawn again, now with
        // vid 0 as no vertex is picked.
        for (const VertexAt &d : doomed)
            ctx.view.drawElement(ElementRef{kind, d.PID, 0, 0}, DrawNormal);
    }
    sel.kind = SelNone;
    ctx.view.setEditMenu(editMenuFor(SelNone));
    ctx.view.setUpToolbar();
    ctx.view.setFeedback(selectFeedbackText());
    ctx.view.refresh();
    switch (kind) {
    case SelLinesink:
    case SelNoFlow:
    case SelLake:
    case SelInhomogeneity:
        return After::Invalidate;
    case SelFluxInspect:
        // The solution is kept, so the message tells the user that the changed line needs a new
        // solve; without a valid solution there is nothing to point out.
        if (ctx.view.validSolution())
            ctx.prompter.message(
                QStringLiteral("To view the change in this flux inspection line, you must re-solve the model"),
                MsgButtons::OkCancel, MsgIcon::Information, QStringLiteral("Please Note"));
        return After::Nothing;
    default:
        return After::Nothing;
    }
}

} // namespace

void ElemDeleteElements(EditingContext &ctx)
{
    ctx.view.closeSearchWindow();
    SelectionState &sel = ctx.selection;
    After after = After::Nothing;
    // The trap covers the reads, the questions and the deletion. A throw anywhere in it makes ok
    // false, and the function returns before the solution is touched.
    const bool ok = trapFailures(ctx.prompter, QStringLiteral("ElemDeleteElements"), FailureForm::Long, [&] {
        const std::optional<VertexAt> v = sel.kind == SelTextLabel ? std::nullopt : vertexRow(ctx.db, sel.vid);
        switch (sel.kind) {
        case SelWell:
            if (confirm(ctx, "Delete this element?"))
                after = deletePointElement(ctx);
            break;
        case SelTestPoint:
            if (confirm(ctx, "Delete this test point?"))
                after = deletePointElement(ctx);
            break;
        case SelParticle:
            if (confirm(ctx, "Delete this particle?"))
                after = deletePointElement(ctx);
            break;
        case SelTextLabel:
            if (confirm(ctx, "Delete this label?"))
                after = deletePointElement(ctx);
            break;
        case SelUniformFlow:
            if (confirm(ctx, "Remove the current uniform flow field?"))
                deleteUniformFlow(ctx);
            else
                ctx.prompter.message(QStringLiteral("Uniform flow is still in use"), MsgButtons::Ok,
                                     MsgIcon::Information, QStringLiteral("Operation canceled"));
            break;
        default:
            if (!isStringOrPolygonSelection(sel.kind))
                break;
            // Only strings and polygons need the vertex row; if it is gone, the throw ends in the
            // failure box before any question is asked.
            if (!v)
                throw QuarnError(3021, QStringLiteral("No current record."));
            switch (ctx.view.askVertexOrString(vertexOrStringQuestion(sel.kind))) {
            case 0:
                after = deleteWholeElement(ctx, *v);
                break;
            case 1:
                after = deleteOneVertex(ctx, *v);
                break;
            default:
                break;
            }
            break;
        }
    });
    if (!ok)
        return;
    ctx.view.refresh();
    // After a cancelled question `after` is still Nothing, so no invalidation follows.
    // Invalidation waits until here because invalidateSolution can ask the user something, which
    // is kept out of the transaction.
    if (after == After::Invalidate)
        ctx.view.invalidateSolution();
    else if (after == After::Paths && ctx.view.validSolution())
        ctx.view.invalidatePaths();
}

} // namespace quarn
