/*
 * Reads, writes, picks and draws the rows of Vertices, and creates the Polygons keys that serve as
 * their PID. Order within an owner rests on Seq, with VID breaking ties: entry spaces the numbers
 * by kSeqStep, an insertion takes the mean of two neighbours, and a renumbering reopens the gaps
 * when none is left. loadVertices serves one owner, loadVerticesOfOwners a whole element table in
 * one pass. ElemAddVertex shows its own failure box and returns 0, so callers must test its
 * result; the other database functions let failures through.
 */
#include "elements/VertexRecords.h"

#include "base/FailureReport.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "view/VGraphGDI.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace quarn {

namespace {

// A row of a query whose first columns are VID, PID, Seq, X, Y.
VertexRow vertexRowOf(const SqlQuery &q)
{
    // Columns are read by position, so every SELECT that feeds this function must keep the order
    // VID, PID, Seq, X, Y.
    return VertexRow{std::int32_t(q.toInt(0)), std::int32_t(q.toInt(1)), std::int32_t(q.toInt(2)), q.toDouble(3),
                     q.toDouble(4)};
}

} // namespace

std::int32_t takeEntrySeq(std::int32_t &NextSeq)
{
    // Tested before adding, because signed overflow is undefined. The last value accepted is
    // 2147483547, which advances the counter to exactly 2147483647.
    if (NextSeq > std::numeric_limits<std::int32_t>::max() - kSeqStep)
        throw QuarnError(6, QStringLiteral("Overflow"));
    const std::int32_t seq = NextSeq;
    NextSeq += kSeqStep;
    return seq;
}

std::int32_t ElemAddVertex(Database &db, double X, double Y, std::int32_t PID, std::int32_t seq,
                           std::int32_t &NextSeq, Prompter &prompter)
{
    std::int32_t vid = 0;
    const bool ok = trapFailures(prompter, QStringLiteral("ElemAddVertex"), FailureForm::Long, [&] {
        // The counter advances on a copy that is written back only after the insert, so a failed
        // insert uses up no number.
        std::int32_t next = NextSeq;
        const std::int32_t stored = seq < 0 ? takeEntrySeq(next) : seq;
        // The connection keeps the statement prepared: imports add vertices
        // by the ten thousand, and preparing an insert into a table with
        // rule triggers costs more than running it.
        db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"), {PID, stored, X, Y});
        vid = std::int32_t(db.lastInsertId());
        NextSeq = next;
    });
    return ok ? vid : 0;
}

std::int32_t ElemAddPolygon(Database &db, bool Closed)
{
    db.execute(QStringLiteral("INSERT INTO Polygons (Closed) VALUES (?)"), {Closed ? -1 : 0});
    // Read straight after the insert: another insert on this connection would replace the id.
    return std::int32_t(db.lastInsertId());
}

void ElemDrawVertex(const ElementDrawContext &ctx, double rx, double ry, int mode)
{
    ColorRef color = rgbColor(0, 0, 0);
    if (mode == DrawNormal || mode == DrawSelected)
        color = kHighlightColor;
    else if (mode == DrawErase)
        color = ctx.backColor;
    ctx.gdi.vgGDISymbol(rx, ry, FilledDiamond, color, 1, 0, 1);
}

QList<VertexRow> loadVertices(Database &db, std::int32_t pid)
{
    QList<VertexRow> rows;
    SqlQuery q(db, QStringLiteral("SELECT VID, PID, Seq, X, Y FROM Vertices WHERE PID = ? ORDER BY Seq, VID"));
    q.bind(1, pid);
    while (q.next())
        rows.append(vertexRowOf(q));
    return rows;
}

std::optional<VertexRow> vertexRow(Database &db, std::int32_t vid)
{
    SqlQuery q(db, QStringLiteral("SELECT VID, PID, Seq, X, Y FROM Vertices WHERE VID = ?"));
    q.bind(1, vid);
    if (!q.next())
        return std::nullopt;
    return vertexRowOf(q);
}

QList<MapPoint> positionsOf(const QList<VertexRow> &rows)
{
    QList<MapPoint> points;
    points.reserve(rows.size());
    for (const VertexRow &v : rows)
        points.append(MapPoint{v.X, v.Y});
    return points;
}

QHash<std::int32_t, QList<VertexRow>> loadVerticesOfOwners(Database &db, const QString &ownerTable)
{
    QHash<std::int32_t, QList<VertexRow>> byOwner;
    {
        // Every owner gets an entry first, so one without vertices is still returned, with an
        // empty list. A table name cannot be a bound parameter, hence the text replacement.
        SqlQuery owners(db, QStringLiteral("SELECT PID FROM %1").arg(ownerTable));
        while (owners.next())
            byOwner.insert(std::int32_t(owners.toInt(0)), {});
    }
    if (byOwner.isEmpty())
        return byOwner;
    // One scan in VID order, kept by owner here; sorting each owner's few rows
    // by Seq afterwards costs far less than having the database sort them all.
    // The rows go to one array first, as runs of one owner, so that each
    // owner's list is allocated once at its final size.
    struct Run
    {
        // Points into byOwner, so nothing may be inserted into or removed from that hash once the
        // scan has begun: a rehash would move the lists.
        QList<VertexRow> *owner;
        std::size_t first;
    };
    std::vector<VertexRow> scanned;
    std::vector<Run> runs;
    QHash<QList<VertexRow> *, qsizetype> sizes;
    SqlQuery q(db, QStringLiteral("SELECT VID, PID, Seq, X, Y FROM Vertices WHERE PID >= 0"));
    QList<VertexRow> *current = nullptr;
    // The query returns no negative PID, so -1 makes the first row start a lookup.
    std::int32_t currentPid = -1;
    while (q.next()) {
        const auto pid = std::int32_t(q.toInt(1));
        // The owner is looked up only when the PID changes. If 7 and 9 are owners, rows with PIDs
        // 7, 7, 9, 7 give runs starting at 0, 2 and 3. Rows of a PID that is not an owner are not
        // stored, so the runs lie end to end in `scanned`.
        if (pid != currentPid) {
            const auto it = byOwner.find(pid);
            current = it == byOwner.end() ? nullptr : &*it;
            currentPid = pid;
            if (current)
                runs.push_back(Run{current, scanned.size()});
        }
        if (current)
            scanned.push_back(vertexRowOf(q));
    }
    // A run ends where the next begins, the last one at the end of the array.
    const auto runEnd = [&](std::size_t i) { return i + 1 < runs.size() ? runs[i + 1].first : scanned.size(); };
    // An owner can have several runs, so the lengths are summed: in the example above 7 gets 2 + 1
    // = 3 rows and 9 gets 1.
    for (std::size_t i = 0; i < runs.size(); ++i)
        sizes[runs[i].owner] += qsizetype(runEnd(i) - runs[i].first);
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        it.key()->reserve(it.value());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        for (std::size_t r = runs[i].first, end = runEnd(i); r < end; ++r)
            runs[i].owner->append(scanned[r]);
    }
    const auto bySeq = [](const VertexRow &a, const VertexRow &b) { return a.Seq < b.Seq; };
    for (QList<VertexRow> &rows : byOwner) {
        // The sort must be stable: rows with equal Seq keep the order of the scan. Lists already
        // in order are left alone.
        if (!std::is_sorted(rows.cbegin(), rows.cend(), bySeq))
            std::stable_sort(rows.begin(), rows.end(), bySeq);
    }
    return byOwner;
}

std::optional<VertexRow> findNearestVertex(Database &db, const MapPoint &point, double pickTolerance)
{
    std::optional<VertexRow> best;
    double bestD2 = 0.0;
    SqlQuery q(db, QStringLiteral("SELECT VID, PID, Seq, X, Y FROM Vertices ORDER BY VID"));
    while (q.next()) {
        const double dx = q.toDouble(3) - point.X, dy = q.toDouble(4) - point.Y;
        const double d2 = dx * dx + dy * dy;
        // Both sides are squared distances: a vertex 3 and 4 units away gives 25 and is accepted
        // at a tolerance of 25. The strict comparison with bestD2 lets the earlier of two equally
        // near vertices stand.
        if (d2 <= pickTolerance && (!best || d2 < bestD2)) {
            best = vertexRowOf(q);
            bestD2 = d2;
        }
    }
    return best;
}

double pickToleranceFor(const WorldWindow &window)
{
    const double w = window.X2 - window.X1, h = window.Y2 - window.Y1;
    // A window of 400 by 300 gives 0.0005 x 250000 = 125, a pick radius of about 11.2 world units.
    return 0.0005 * (w * w + h * h);
}

std::optional<std::int32_t> seqBetween(std::int32_t before, std::int32_t after)
{
    // Summed in 64 bits, since two large Seq values can exceed 32. 101 and 201 give 151; 100 and
    // 101 give 100, which is not above `before`, so no number is free. Equal neighbours also give
    // nullopt.
    const std::int64_t mid = (std::int64_t(before) + std::int64_t(after)) / 2;
    if (mid <= before || mid >= after)
        return std::nullopt;
    return std::int32_t(mid);
}

void ElemRenumberVertices(Database &db, std::int32_t pid)
{
    // Read completely before the first update, so the new numbers cannot disturb the order being
    // followed. Seq values 1, 2, 3 become 100, 200, 300.
    const QList<VertexRow> rows = loadVertices(db, pid);
    Transaction tx(db);
    SqlQuery update(db, QStringLiteral("UPDATE Vertices SET Seq = ? WHERE VID = ?"));
    std::int64_t seq = 0;
    for (const VertexRow &row : rows) {
        seq += kSeqStep;
        // The 64-bit counter can pass the limit without wrapping; the throw comes before the
        // commit, so no partial renumbering is kept.
        if (seq > std::numeric_limits<std::int32_t>::max())
            throw QuarnError(6, QStringLiteral("Overflow"));
        update.bind(1, qint64(seq));
        update.bind(2, row.VID);
        update.run();
    }
    tx.commit();
}

std::int32_t ElemInsertVertexAfter(Database &db, std::int32_t pid, std::int32_t afterVID, const MapPoint &point)
{
    Transaction tx(db);
    // Finds the Seq of afterVID and of the vertex following it. It reads the rows afresh on each
    // call because a renumbering changes both.
    auto neighbours = [&](std::int32_t &before, std::optional<std::int32_t> &after) {
        const QList<VertexRow> rows = loadVertices(db, pid);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].VID == afterVID) {
                before = rows[i].Seq;
                after = i + 1 < rows.size() ? std::optional<std::int32_t>(rows[i + 1].Seq) : std::nullopt;
                return true;
            }
        }
        return false;
    };
    std::int32_t before = 0;
    std::optional<std::int32_t> after;
    // Also reached when afterVID exists but belongs to another owner.
    if (!neighbours(before, after))
        throw QuarnError(3021, QStringLiteral("No current record."));
    std::optional<std::int32_t> seq;
    // After the last vertex there is no upper neighbour, so the new one is appended a full step
    // further on.
    if (!after) {
        if (before > std::numeric_limits<std::int32_t>::max() - kSeqStep)
            throw QuarnError(6, QStringLiteral("Overflow"));
        seq = before + kSeqStep;
    } else {
        seq = seqBetween(before, *after);
        if (!seq) {
            ElemRenumberVertices(db, pid);
            // The vertex was found above and renumbering changes only Seq, so it is found again.
            // The neighbours are now 100 apart, for example 200 and 300, so the mean 250 is free
            // and `seq` holds a value below.
            neighbours(before, after);
            seq = seqBetween(before, *after);
        }
    }
    db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"),
               {pid, *seq, point.X, point.Y});
    const auto vid = std::int32_t(db.lastInsertId());
    tx.commit();
    return vid;
}

} // namespace quarn
