#pragma once

// Moving the selected vertex, point element or text label by dragging.
//
// The Move command arms the move (moveActivityText names it); the press on
// the map shows movePressInstruction; the release calls ElemMoveVertex,
// which moves the selected vertex to LastMousePoint together with the
// coincident vertices of neighbouring inhomogeneities and domains.  Line-sink
// and inhomogeneity vertices snap onto a vertex of another element of their
// table when `snap` (Ctrl on release) is set; domain vertices always do.  A
// domain vertex that would break the nesting of a hydrologic unit inside its
// far-field boundary inside its model boundary is refused ("Re-enter Point").
//
// The whole move is one transaction and one solution change: wells, strings,
// the uniform flow, inhomogeneities and lakes drop the solution (asking
// first), a particle only the pathlines, a flux-inspection line shows a note.
// The caller redraws the whole map after a move of an inhomogeneity or a
// domain vertex (neighbours sharing it were drawn over).

#include "editing/EditingContext.h"

namespace quarn {

// "Move Well", "Move Test Point", "Move Particle", "Move Text" or "Move Vertex".
QString moveActivityText(int kind);
// The instruction shown when the button goes down while a move is armed.
QString movePressInstruction(int kind);

// As the move is armed: for a selected inhomogeneity or domain, every
// polygon of its table drawn again, then the polygon of the selected vertex
// highlighted with that vertex's marker, so the user sees which polygon and
// which vertex the drag takes.  Other kinds draw nothing.
void highlightBeforeMove(EditingContext &ctx);

// Returns true when the position was stored.  A failure shows the box
// naming ElemMoveVertex and leaves every row as it was.
bool ElemMoveVertex(EditingContext &ctx, bool snap);

} // namespace quarn
