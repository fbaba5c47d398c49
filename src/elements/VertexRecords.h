#pragma once

// Vertex and polygon records: the geometry of every model element.
//
// Every element keeps its geometry in the shared `Vertices` table: a point
// element (well, test point, particle) has one row with PID -1 and Seq 0, a
// string or polygon element one row per vertex under the PID that
// `Polygons` handed out for it, read in ascending Seq.  Entry with the mouse
// numbers the vertices of a string 1, 101, 201, ... through the entry's
// NextSeq counter, which leaves room to insert refined vertices between
// neighbours; when there is no free number left the owner's vertices are
// renumbered 100, 200, 300, ...
//
// The adding operations write through the one open connection; the callers
// that add an element put the element row and its vertices in one
// transaction, so that a failure part-way leaves no element without geometry.

#include "elements/ElementDraw.h"
#include "view/MapPoint.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace quarn {

class Database;
class Prompter;

// Owners of a vertex that are not strings or polygons.
inline constexpr std::int32_t kPointElementPID = -1;
inline constexpr std::int32_t kUniformFlowPID = -10;

// The step between the Seq numbers of an entry sequence.
inline constexpr std::int32_t kSeqStep = 100;

struct VertexRow
{
    std::int32_t VID = 0;
    std::int32_t PID = 0;
    std::int32_t Seq = 0;
    double X = 0.0;
    double Y = 0.0;
};

// The Seq an entry sequence hands out next; advances NextSeq by 100.  Throws
// Overflow (6) when NextSeq would leave 32 bits, leaving it unchanged.
std::int32_t takeEntrySeq(std::int32_t &NextSeq);

// Appends one vertex and returns its VID.  A negative seq stores NextSeq and
// advances it by 100; zero and positive values are stored as they are.  Any
// failure (a value that cannot be stored, NextSeq leaving 32 bits) shows the
// standard failure box naming ElemAddVertex and returns 0, which no key takes;
// NextSeq is then unchanged.
std::int32_t ElemAddVertex(Database &db, double X, double Y, std::int32_t PID, std::int32_t seq,
                           std::int32_t &NextSeq, Prompter &prompter);

// A new key for a string or polygon element; Closed is stored as -1 or 0.
// Failures reach the caller.
std::int32_t ElemAddPolygon(Database &db, bool Closed);

// The marker of one vertex (filled diamond): bright red in modes 1 and 2,
// the back colour in mode 3, black otherwise.  Does not refresh the map.
void ElemDrawVertex(const ElementDrawContext &ctx, double rx, double ry, int mode);

// The vertices of one owner in ascending Seq (then VID).
QList<VertexRow> loadVertices(Database &db, std::int32_t pid);

// The row of one vertex, when it exists.
std::optional<VertexRow> vertexRow(Database &db, std::int32_t vid);

// The positions of the rows, in their order: the outline of a string or
// polygon for the geometry routines.
QList<MapPoint> positionsOf(const QList<VertexRow> &rows);

// The vertices of every owner that has a row in `ownerTable` (one of the
// program's element tables keyed by PID), each owner's list in ascending Seq
// (then VID).  One pass over Vertices: the element layers draw large models
// from it without a query per element.
QHash<std::int32_t, QList<VertexRow>> loadVerticesOfOwners(Database &db, const QString &ownerTable);

// The vertex nearest to `point` among all rows of Vertices, when its squared
// distance is within `pickTolerance` (the squared world distance the zoom
// commands set after every redraw).  The first of equally near vertices in
// VID order wins.
std::optional<VertexRow> findNearestVertex(Database &db, const MapPoint &point, double pickTolerance);

// The pick tolerance of a view window: 0.0005 x its squared diagonal.
double pickToleranceFor(const WorldWindow &window);

// A Seq strictly between two neighbours (their mean), or nullopt when none is free.
std::optional<std::int32_t> seqBetween(std::int32_t before, std::int32_t after);

// Renumbers the vertices of `pid` 100, 200, 300, ... in their present order,
// in one transaction.
void ElemRenumberVertices(Database &db, std::int32_t pid);

// Inserts a vertex of `pid` right after the vertex `afterVID` (refining a
// segment), renumbering the owner's vertices first when no Seq is free between
// the two neighbours.  Returns the new VID.  One transaction; failures reach
// the caller and leave the rows as they were.
std::int32_t ElemInsertVertexAfter(Database &db, std::int32_t pid, std::int32_t afterVID, const MapPoint &point);

} // namespace quarn
