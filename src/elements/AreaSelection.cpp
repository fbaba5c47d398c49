/*
 * Finds the particles, wells or test points whose vertices lie in a dragged window, highlights
 * them, asks the user what to do, and then deletes them or, for particles, rewrites their start
 * options. ModelSelectArea drives the sequence: one window query yields a list of VIDs, and that
 * same list feeds the highlighting, the count in the box and the statements that change the
 * project, so the elements changed are the ones that were shown. The kind picks the table and the
 * drawing routine throughout. Changes are committed before the hooks that invalidate pathlines or
 * the solution are called.
 */
#include "elements/AreaSelection.h"

#include "base/BusyScope.h"
#include "base/NotAvailable.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "elements/TestPoints.h"
#include "elements/Wells.h"
#include "view/VGraphGDI.h"

namespace quarn {

// The result is pasted into SQL text, where a table name cannot be a bound parameter, so it has to
// stay a fixed literal. The empty string for None is what pointElementsInWindow tests before it
// builds its query.
QString areaKindTable(AreaKind kind)
{
    switch (kind) {
    case AreaKind::Particles:
        return QStringLiteral("Particles");
    case AreaKind::Wells:
        return QStringLiteral("Wells");
    case AreaKind::TestPoints:
        return QStringLiteral("TestPoints");
    case AreaKind::None:
        break;
    }
    return QString();
}

// Expects X1 < X2 and Y1 < Y2: with the corners swapped, say X1 = 10 and X2 = 5, no X meets both
// comparisons and the list comes back empty. EXISTS yields a vertex once even if several rows of
// the element table carry its VID.
QList<std::int32_t> pointElementsInWindow(Database &db, AreaKind kind, const WorldWindow &w)
{
    QList<std::int32_t> selected;
    const QString table = areaKindTable(kind);
    if (table.isEmpty())
        return selected;
    // Strictly inside: a vertex on the window's edge is not selected, nor one
    // without a position.  The table name comes from the list above.
    SqlQuery q(db, QStringLiteral("SELECT Vertices.VID FROM Vertices WHERE Vertices.X > ? AND Vertices.X < ? "
                                  "AND Vertices.Y > ? AND Vertices.Y < ? "
                                  "AND EXISTS (SELECT 1 FROM %1 WHERE %1.VID = Vertices.VID) "
                                  "ORDER BY Vertices.rowid")
                       .arg(table));
    // Parameters count from 1 in the order of the question marks, X limits before Y limits; result
    // columns count from 0.
    q.bind(1, w.X1);
    q.bind(2, w.X2);
    q.bind(3, w.Y1);
    q.bind(4, w.Y2);
    while (q.next())
        selected.append(std::int32_t(q.toInt(0)));
    return selected;
}

namespace {

// Redraws one element in selected mode from its stored values. The size tests skip an element
// whose row was not found, so the draw calls never index into a short list.
void highlight(const ElementDrawContext &ctx, AreaKind kind, std::int32_t vid)
{
    switch (kind) {
    case AreaKind::Particles: {
        const QVariantList v = ctx.db.firstRow(QStringLiteral("SELECT X, Y FROM Vertices WHERE VID = ?"), {vid});
        if (v.size() == 2)
            ModelDrawParticle(ctx, v[0].toDouble(), v[1].toDouble(), DrawSelected);
        break;
    }
    case AreaKind::Wells: {
        const QVariantList v = ctx.db.firstRow(
            QStringLiteral("SELECT Vertices.X, Vertices.Y, Wells.Setback, Wells.Radius, Wells.PPWell, Wells.Transient "
                           "FROM Vertices, Wells WHERE Vertices.VID = ? AND Wells.VID = Vertices.VID"),
            {vid});
        if (v.size() == 6)
            ElemDrawWell(ctx, v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toInt(),
                         v[5].toInt(), DrawSelected);
        break;
    }
    case AreaKind::TestPoints: {
        const QVariantList v = ctx.db.firstRow(
            QStringLiteral("SELECT Vertices.X, Vertices.Y, TestPoints.Type FROM Vertices, TestPoints "
                           "WHERE Vertices.VID = ? AND TestPoints.VID = Vertices.VID"),
            {vid});
        if (v.size() == 3)
            ModelDrawTestPoint(ctx, v[0].toDouble(), v[1].toDouble(), 0, 0, 0, DrawSelected, v[2].toString());
        break;
    }
    case AreaKind::None:
        break;
    }
}

// Deletes the elements' rows and their vertices (only the rows of these VIDs).
void deleteAll(const ElementDrawContext &ctx, AreaKind kind, const QList<std::int32_t> &vids)
{
    const QString table = areaKindTable(kind);
    Transaction tx(ctx.db);
    for (const std::int32_t vid : vids) {
        ctx.db.execute(QStringLiteral("DELETE FROM %1 WHERE VID = ?").arg(table), {vid});
        // The position is held in the Vertices row, so it must be read, and the symbol erased,
        // before that row is deleted below. Wells and test points are not erased here; their
        // symbols stay until the caller redraws.
        if (kind == AreaKind::Particles) {
            const QVariantList v = ctx.db.firstRow(QStringLiteral("SELECT X, Y FROM Vertices WHERE VID = ?"), {vid});
            if (v.size() == 2)
                ModelDrawParticle(ctx, v[0].toDouble(), v[1].toDouble(), DrawErase);
        }
        ctx.db.execute(QStringLiteral("DELETE FROM Vertices WHERE VID = ?"), {vid});
    }
    tx.commit();
}

} // namespace

void ModelSelectArea(const ElementDrawContext &ctx, AreaKind kind, const WorldWindow &DragRectangle,
                     const AreaSelectionDialogs &dialogs, const ElementEditHooks &hooks)
{
    if (kind == AreaKind::None)
        return;
    QList<std::int32_t> vids;
    {
        // The block bounds the busy box, so it is gone before a message or the options box opens.
        BusyScope busy(dialogs.busy, QStringLiteral("Selecting..."));
        vids = pointElementsInWindow(ctx.db, kind, DragRectangle);
        for (const std::int32_t vid : vids)
            highlight(ctx, kind, vid);
        ctx.gdi.vgGDIRefresh();
    }
    const int k = int(vids.size());
    const QString title = QStringLiteral("Nothing Selected");
    switch (kind) {
    case AreaKind::Particles: {
        if (k == 0) {
            ctx.prompter.message(QStringLiteral("There are no Particles in this window!"), MsgButtons::Ok,
                                 MsgIcon::Exclamation, title);
            return;
        }
        // Unlike editParticles, the options box is called without a test, so it must be set
        // whenever the window can hold elements.
        const AreaChoice choice = dialogs.options(
            QString::number(k) + QStringLiteral(" Particle(s). Choose Delete to remove them from the project or edit "
                                                "to edit their properties."),
            false);
        if (choice == AreaChoice::Delete) {
            deleteAll(ctx, kind, vids);
            callHook(hooks.invalidatePaths);
        } else if (choice == AreaChoice::Edit) {
            if (!dialogs.editParticles) {
                showNotAvailable(ctx.prompter);
                return;
            }
            // The dialog learns only the number of particles, not their present values; Cancel
            // leaves the rows as they are.
            const std::optional<ParticleProperties> options = dialogs.editParticles(k);
            if (!options)
                return;
            // The same three values go to each selected particle, in one transaction: if the fifth
            // of 12 updates fails, the first four are undone too. The pathlines are invalidated
            // only after the commit.
            Transaction tx(ctx.db);
            for (const std::int32_t vid : vids)
                ctx.db.execute(QStringLiteral("UPDATE Particles SET Elevation = ?, SatdThick = ?, Forward = ? "
                                              "WHERE VID = ?"),
                               {options->Elevation, options->SatdThick, options->Forward, vid});
            tx.commit();
            callHook(hooks.invalidatePaths);
        }
        return;
    }
    case AreaKind::Wells:
    case AreaKind::TestPoints: {
        const bool wells = kind == AreaKind::Wells;
        if (k == 0) {
            ctx.prompter.message(wells ? QStringLiteral("There are no Wells in this window!")
                                       : QStringLiteral("There are no Test points in this window!"),
                                 MsgButtons::Ok, MsgIcon::Exclamation, title);
            return;
        }
        const QString label = QString::number(k)
            + (wells ? QStringLiteral(" Wells in this window. Click Delete to remove them from the project.")
                     : QStringLiteral(" Test points in this window. Click delete to remove them from the project."));
        // Passing true disables Edit for these two kinds, and an answer other than Delete changes
        // nothing.
        if (dialogs.options(label, true) == AreaChoice::Delete) {
            deleteAll(ctx, kind, vids);
            // Wells are part of the flow model: the solution goes, as after
            // any other change of the model.  Test points are observations:
            // the solution stays.
            if (wells)
                callHook(hooks.invalidateSolution);
        }
        return;
    }
    case AreaKind::None:
        break;
    }
}

} // namespace quarn
