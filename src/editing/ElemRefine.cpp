/*
 * Adds midpoint vertices on both sides of a picked vertex and keeps the Seq order that strings the
 * vertices together. ElemRefine looks up the vertex and its coincident neighbours, erases the old
 * drawing, runs ElemRefineString for the neighbours and then for the selection in one transaction,
 * and redraws after the commit. Renumbering can change Seq between steps, so the row steps read it
 * again by VID instead of relying on the list loaded at the start.
 */
#include "editing/ElemRefine.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "editing/EditingRows.h"
#include "editing/VertexChecks.h"
#include "elements/VertexRecords.h"

#include <cmath>

namespace quarn {

namespace {

bool isRing(Database &db, int kind, std::int32_t pid)
{
    switch (kind) {
    case SelInhomogeneity:
    case SelLake:
    case SelCapzone:
    case SelDomain:
        return true;
    // A no-flow string has a closing segment only when its row says Closed; line-sink strings and
    // flux-inspection lines are open.
    case SelNoFlow:
        return db.scalar(QStringLiteral("SELECT Closed FROM NoFlowStrings WHERE PID = ?"), {pid}).toInt() != 0;
    default:
        return false;
    }
}

std::int32_t seqOf(Database &db, std::int32_t vid)
{
    return db.scalar(QStringLiteral("SELECT Seq FROM Vertices WHERE VID = ?"), {vid}).toInt();
}

// Halfway, a half going to the even number.
std::int32_t halfway(double a, double b)
{
    // With the default rounding mode, 100 and 201 give 150.5 and become 150, while 101 and 202
    // give 151.5 and become 152.
    return std::int32_t(std::nearbyint((a + b) / 2.0));
}

void insertMidpoint(Database &db, std::int32_t pid, const VertexRow &a, const VertexRow &b, std::int32_t seq)
{
    db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"),
               {pid, seq, (a.X + b.X) / 2.0, (a.Y + b.Y) / 2.0});
}

// Renumbers when the two neighbours leave no whole number between them;
// returns their current Seq values.
std::pair<std::int32_t, std::int32_t> roomBetween(Database &db, std::int32_t pid, std::int32_t vidA, std::int32_t vidB)
{
    std::int32_t a = seqOf(db, vidA);
    std::int32_t b = seqOf(db, vidB);
    // A gap of 2 is enough (100 and 102 leave 101), a gap of 1 is not. The 64-bit difference
    // cannot overflow for 32-bit values.
    if (std::abs(qint64(b) - qint64(a)) < 2) {
        ElemRenumberVertices(db, pid);
        a = seqOf(db, vidA);
        b = seqOf(db, vidB);
    }
    return {a, b};
}

bool refinable(int kind)
{
    return isStringOrPolygonSelection(kind);
}

} // namespace

void ElemRefineString(EditingContext &ctx, int kind, std::int32_t pid, std::int32_t vid)
{
    Database &db = ctx.db;
    if (!refinable(kind))
        return;
    const QList<VertexRow> rows = loadVertices(db, pid);
    if (rows.isEmpty())
        return;
    qsizetype at = -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].VID == vid)
            at = i;
    if (at < 0) {
        ctx.prompter.message(QStringLiteral("Internal error -- vertex not found!"), MsgButtons::OkCancel,
                             MsgIcon::None, QStringLiteral("Internal Error"));
        return;
    }
    // A single vertex has no segment to refine.
    if (rows.size() < 2)
        return;
    const bool ring = isRing(db, kind, pid);
    const VertexRow &S = rows[at];
    if (at == 0) {
        const VertexRow &L = rows.last();
        const VertexRow &N = rows[1];
        if (ring) {
            // The closing midpoint goes ahead of the first vertex, between 0 and its Seq: 100
            // gives 50 and 2 gives 1, but below 2 no positive whole number is left.
            if (seqOf(db, S.VID) < 2)
                ElemRenumberVertices(db, pid);
            insertMidpoint(db, pid, S, L, halfway(seqOf(db, S.VID), 0));
        }
        const auto [s, n] = roomBetween(db, pid, S.VID, N.VID);
        insertMidpoint(db, pid, S, N, halfway(s, n));
    } else if (at == rows.size() - 1) {
        const VertexRow &F = rows.first();
        const VertexRow &P = rows[at - 1];
        // The closing midpoint comes after the last vertex, where one step beyond its Seq is free.
        if (ring)
            insertMidpoint(db, pid, S, F, seqOf(db, S.VID) + kSeqStep);
        const auto [p, s] = roomBetween(db, pid, P.VID, S.VID);
        insertMidpoint(db, pid, P, S, halfway(s, p));
    } else {
        const VertexRow &P = rows[at - 1];
        const VertexRow &N = rows[at + 1];
        const auto [p, s] = roomBetween(db, pid, P.VID, S.VID);
        insertMidpoint(db, pid, P, S, halfway(s, p));
        // Read again because either call may renumber. With only 100, 200 and 201, the first
        // midpoint takes 150; the gap of 1 then renumbers the four rows to 100 up to 400, S
        // becomes 300 and N 400, and the second midpoint takes 350.
        const auto [s2, n] = roomBetween(db, pid, S.VID, N.VID);
        insertMidpoint(db, pid, S, N, halfway(s2, n));
    }
}

void ElemRefine(EditingContext &ctx)
{
    SelectionState &sel = ctx.selection;
    const int kind = sel.kind;
    if (!refinable(kind))
        return;
    bool done = false;
    trapFailures(ctx.prompter, QStringLiteral("ElemRefine"), FailureForm::Long, [&] {
        const std::optional<VertexAt> v0 = vertexRow(ctx.db, sel.vid);
        if (!v0)
            throw QuarnError(3021, QStringLiteral("No current record."));
        QList<VertexAt> neighbours;
        if (kind == SelInhomogeneity || kind == SelDomain) {
            const QString table = QLatin1String(ownerTableOf(kind));
            // Another vertex of the same element at this spot is left out, so the selected element
            // is refined once.
            for (const VertexAt &w : coincidentVertices(ctx.db, v0->X, v0->Y, v0->VID))
                if (w.PID != v0->PID && hasRow(ctx.db, table, "PID", w.PID))
                    neighbours.append(w);
        }
        // The old outline must go while the rows still describe it; after the inserts, drawing
        // would follow the new vertices.
        ctx.view.drawElement(ElementRef{kind, v0->PID, v0->VID, 0}, DrawErase);
        ctx.view.drawVertexMarker(v0->X, v0->Y, DrawErase);
        ctx.view.refresh();
        Transaction tx(ctx.db);
        for (const VertexAt &w : neighbours)
            ElemRefineString(ctx, kind, w.PID, w.VID);
        ElemRefineString(ctx, kind, v0->PID, v0->VID);
        tx.commit();
        for (const VertexAt &w : neighbours) {
            ctx.view.drawElement(ElementRef{kind, w.PID, w.VID, 0}, DrawErase);
            ctx.view.drawElement(ElementRef{kind, w.PID, w.VID, 0}, DrawNormal);
        }
        sel.CurrentPID = v0->PID;
        ctx.view.drawElement(ElementRef{kind, v0->PID, v0->VID, 0}, DrawSelected);
        ctx.view.drawVertexMarker(v0->X, v0->Y, DrawSelected);
        ctx.view.refresh();
        done = true;
    });
    // Without a valid solution there is nothing to drop and no result to warn about.
    if (!done || !ctx.view.validSolution())
        return;
    if (kind == SelLinesink || kind == SelNoFlow || kind == SelInhomogeneity)
        ctx.view.invalidateSolution();
    else if (kind == SelFluxInspect)
        ctx.prompter.message(QStringLiteral("To view the changes to the flux inspector, you must re-solve the model"),
                             MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Please Note"));
}

} // namespace quarn
