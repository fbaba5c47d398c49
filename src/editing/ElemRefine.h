#pragma once

// Refining a string or polygon around its selected vertex: a new vertex at
// the midpoint of the segment before it and of the segment after it (the
// closing segment of a ring included).  For an inhomogeneity or a domain the
// neighbours of the same kind that share the vertex's position are refined
// around their own vertex first.  New vertices take the Seq halfway between
// their neighbours (halves to the even number); where no whole number is
// free the element is renumbered 100, 200, ... first.
//
// The whole refinement is one transaction and one solution change: strings,
// barriers and inhomogeneities drop the solution (asking first), a
// flux-inspection line shows a note, lakes, protection areas and domains keep
// it.  Point elements and labels are not refined.

#include "editing/EditingContext.h"

namespace quarn {

void ElemRefine(EditingContext &ctx);

// Refines `pid` (of the selection's kind) around its vertex `vid`, inside the
// caller's transaction.  Failures reach the caller.
void ElemRefineString(EditingContext &ctx, int kind, std::int32_t pid, std::int32_t vid);

} // namespace quarn
