#pragma once

// Deleting the selected element, or one vertex of a selected string or
// polygon (the vertex-or-string box decides).
//
// Each deletion is one transaction with its cascades: a string's vertices,
// its element row and its Polygons row; a test point's result row; a
// hydrologic unit with its far-field and model boundaries; an inhomogeneity
// vertex with the coincident vertices of the neighbouring inhomogeneities;
// the clean-up checks after a line-sink or barrier vertex.  A failure
// part-way shows the box naming ElemDeleteElements and leaves every table as
// it was.  A vertex is not deleted when that would leave its element below
// the fewest vertices it can have (three for a polygon, two for a line):
// line-sink strings and barriers are then deleted whole by their clean-up
// check; the other kinds refuse, and "Entire String" deletes them.

#include "editing/EditingContext.h"

namespace quarn {

void ElemDeleteElements(EditingContext &ctx);

// The question of the vertex-or-string box for a kind.
QString vertexOrStringQuestion(int kind);

} // namespace quarn
