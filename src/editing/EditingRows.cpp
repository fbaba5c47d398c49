/*
 * Answers its questions with SELECTs on the caller's Database, writes nothing and keeps no state,
 * so a call made inside an open transaction sees that transaction's rows.
 */
#include "editing/EditingRows.h"

#include "db/Database.h"
#include "db/SqlQuery.h"
#include "elements/VertexRecords.h"

namespace quarn {

bool hasRow(Database &db, const QString &table, const char *key, qint64 value)
{
    // Table and column names cannot be bound, so they are spliced in and must come from the
    // program; only the value is bound.
    return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, QLatin1String(key)), {value})
        .isValid();
}

Ring ringOf(Database &db, std::int32_t pid)
{
    return positionsOf(loadVertices(db, pid));
}

QList<VertexAt> coincidentVertices(Database &db, double x, double y, std::int32_t exceptVid)
{
    QList<VertexAt> rows;
    SqlQuery q(db, QStringLiteral("SELECT VID, PID, Seq, X, Y FROM Vertices WHERE X >= ? AND X <= ? AND Y >= ? "
                                  "AND Y <= ? AND VID <> ? ORDER BY VID"));
    // A box test, not a distance: a vertex off by 0.9e-6 in both X and Y matches, though it lies
    // about 1.27e-6 away.
    q.bind(1, x - 1e-6);
    q.bind(2, x + 1e-6);
    q.bind(3, y - 1e-6);
    q.bind(4, y + 1e-6);
    q.bind(5, exceptVid);
    while (q.next())
        rows.append(VertexAt{std::int32_t(q.toInt(0)), std::int32_t(q.toInt(1)), std::int32_t(q.toInt(2)),
                             q.toDouble(3), q.toDouble(4)});
    return rows;
}

int vertexCount(Database &db, std::int32_t pid)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices WHERE PID = ?"), {pid}).toInt();
}

} // namespace quarn
