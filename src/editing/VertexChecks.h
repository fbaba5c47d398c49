#pragma once

// Keeping strings well formed: the vertex numbering service (Resequence),
// the removal of vertices that lie too close to the vertex before them, the
// deletion of a line-sink string or barrier left with a single vertex, and
// the point-shifting service ElemCheckVertices.
//
// The checks take the element's PID and work on the open project; they do
// not open a transaction of their own, so a caller that edits runs them
// inside its own and a failure there undoes the whole edit.

#include "editing/EditingContext.h"

#include <cstdint>

namespace quarn {

// Renumbers the vertices of `RPID` 100, 200, 300, ... in their Seq order.  A
// failure shows the box "Unhandled error occured in Resequence" and leaves
// the numbers as they were.  Returns false after a failure.
bool Resequence(Database &db, std::int32_t RPID, Prompter &prompter);

// Removes each vertex closer than a tenth of the mean segment length to the
// last kept vertex before it ("Vertex Too Close").  The first vertex stays.
// Failures reach the caller.
void ElemCheckPolyVertices(EditingContext &ctx, std::int32_t pid);

// ElemCheckPolyVertices, then: a line-sink string left with one vertex is
// deleted with its rows ("Warning"), the selection ends and the map is
// redrawn; returns true then.  Failures reach the caller.
bool ElemCheckPhantomLinesinkVertices(EditingContext &ctx, std::int32_t pid);

// The same for a horizontal barrier (OK or Cancel, either deletes it); with
// `invalidate` the solution is dropped afterwards (asking first).  Returns
// true when it deleted the barrier.
bool ElemCheckPhantomNoFlowVertices(EditingContext &ctx, std::int32_t pid, bool invalidate = true);

// Moves (x, y) by (t, t) steps until no vertex lies strictly within t of it
// on both axes; with a log file, appends the shift.  Returns 1 when the
// point moved and the shift was logged, else 0.
int ElemCheckVertices(Database &db, double &x, double &y, double tolerance, const QString &LogFile,
                      const QString &name);

} // namespace quarn
