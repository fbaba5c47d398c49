#pragma once

// The selected element drawn once more in its selected style after the
// element layers, so that a redraw keeps the highlight: the map's layer
// order calls it last.  The selection itself (which kind, which vertex or
// label) belongs to the selection and editing operations and is passed in.

#include "elements/ElementDraw.h"

#include <cstdint>

namespace quarn {

// SelectionKind numbers of the kinds that keep a highlight after a redraw.
enum SelectionKindHighlighted : int {
    SelectedWell = 1,
    SelectedLinesink = 2,
    SelectedTestPoint = 21,
    SelectedParticle = 22,
    SelectedTextLabel = 30,
};

// `vid` is the selected vertex (the point element's vertex, or the picked
// vertex of a line-sink string); `labelRowId` the selected text label's row.
// A well shows its marker only (no circles), a string its picked segment and
// vertex, a label its text in the highlight colour; other kinds and kind 0
// draw nothing.  Failures reach the caller.
void ElemDrawSelectedElement(const ElementDrawContext &ctx, int SelectedElementKind, std::int32_t vid,
                             qint64 labelRowId = 0);

} // namespace quarn
