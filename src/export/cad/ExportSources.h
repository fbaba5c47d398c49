#pragma once

// What the vector exports read of the project database: the outlines of the
// protection areas, the wells, and the inhomogeneities, line-sink strings and
// horizontal barriers, each table's rows in table order (the order they were
// added) and every outline's vertices in Seq order, in world coordinates.

#include "view/MapPoint.h"

#include <QString>

#include <vector>

namespace quarn {

class Database;

using Outline = std::vector<MapPoint>;

// The vertices of one string, polygon or protection area, in Seq order.
Outline outlineVertices(Database &db, qint64 pid);

// The PID of every row of a table (Capzones, Inhomogeneities, LinesinkStrings,
// NoFlowStrings) in table order.
std::vector<qint64> tablePids(Database &db, const QString &table);

// Whether a table holds a row.
bool tableHasRows(Database &db, const QString &table);

// The vertex of every well, in the order of the join of Wells and Vertices.
std::vector<MapPoint> wellVertices(Database &db);

// A line-sink string as its drawing layer is chosen.
struct LinesinkKind
{
    qint64 pid = 0;
    bool routing = false; // an empty value counts as false
    bool drain = false;
    bool gallery = false;
    qint64 headSpecified = 0;
    qint64 endStream = 0;
    qint64 farField = 0;
};
std::vector<LinesinkKind> linesinkKinds(Database &db);

struct BarrierRow
{
    qint64 pid = 0;
    // 0 open; any other value closed (2 and 3 are closed barriers that
    // bound the domain or ignore one side: drawn closed all the same).
    qint64 closed = 0;
};
std::vector<BarrierRow> barrierRows(Database &db);

} // namespace quarn
