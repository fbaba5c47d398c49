/*
 * Runs one query per function and copies the rows into plain values, so callers hold no open
 * query. The PIDs that tablePids, linesinkKinds and barrierRows return are what outlineVertices
 * takes to fetch the points of one shape. No matching rows means an empty vector, not an error.
 */
#include "export/cad/ExportSources.h"

#include "db/Database.h"
#include "db/SqlQuery.h"

namespace quarn {

Outline outlineVertices(Database &db, qint64 pid)
{
    SqlQuery q(db, QStringLiteral("select X, Y from Vertices where PID = ? order by Seq"));
    // Parameters are numbered from 1, result columns from 0.
    q.bind(1, pid);
    Outline points;
    while (q.next())
        points.push_back(MapPoint{q.toDouble(0), q.toDouble(1)});
    return points;
}

std::vector<qint64> tablePids(Database &db, const QString &table)
{
    // The table name comes from the program's own list, never from input.
    SqlQuery q(db, QStringLiteral("select PID from ") + table + QStringLiteral(" order by rowid"));
    std::vector<qint64> pids;
    while (q.next())
        pids.push_back(q.toInt(0));
    return pids;
}

bool tableHasRows(Database &db, const QString &table)
{
    // The limit lets the database stop at the first row instead of walking the whole table.
    SqlQuery q(db, QStringLiteral("select 1 from ") + table + QStringLiteral(" limit 1"));
    return q.next();
}

std::vector<MapPoint> wellVertices(Database &db)
{
    // An inner join: a well whose VID matches no vertex gives no point, so the result can be
    // shorter than Wells.
    SqlQuery q(db, QStringLiteral("select Vertices.X, Vertices.Y from Vertices, Wells "
                                  "where Wells.VID = Vertices.VID order by Wells.rowid"));
    std::vector<MapPoint> points;
    while (q.next())
        points.push_back(MapPoint{q.toDouble(0), q.toDouble(1)});
    return points;
}

std::vector<LinesinkKind> linesinkKinds(Database &db)
{
    // The columns must stay in the order of LinesinkKind's members, which are filled by position:
    // column 4, HeadSpecified, lands in headSpecified. The first three after PID become flags, the
    // last three keep their numbers.
    SqlQuery q(db, QStringLiteral("select PID, Routing, Drain, Gallery, HeadSpecified, EndStream, Farfield "
                                  "from LinesinkStrings order by rowid"));
    std::vector<LinesinkKind> rows;
    while (q.next())
        rows.push_back(LinesinkKind{q.toInt(0), q.toInt(1) != 0, q.toInt(2) != 0, q.toInt(3) != 0, q.toInt(4),
                                    q.toInt(5), q.toInt(6)});
    return rows;
}

std::vector<BarrierRow> barrierRows(Database &db)
{
    SqlQuery q(db, QStringLiteral("select PID, Closed from NoFlowStrings order by rowid"));
    std::vector<BarrierRow> rows;
    while (q.next())
        rows.push_back(BarrierRow{q.toInt(0), q.toInt(1)});
    return rows;
}

} // namespace quarn
