#pragma once

// Vertex picking: the vertex (or text label) under a map click.
//
// ElemFindVertex finds the nearest vertex of any element, or a nearer text
// label, and decides whether it lies within PickTolerance (a squared world
// distance, 0.0005 x the squared diagonal of the view window).  In selection
// mode (CheckPast true) repeated clicks at nearly the same spot step through
// the vertices there, one per click, through the cycle state; in snapping
// mode it only tells a hit from a miss and names the nearest vertex.

#include "editing/SelectionState.h"

#include <cstdint>

namespace quarn {

class Database;
class Prompter;

struct FindVertexResult
{
    // A VID, -2 for a text label, -1 for nothing, 0 for a hit in snapping
    // mode (and after a failure).
    std::int32_t result = -1;
    // The nearest vertex over all rows, whatever the tolerance and the cycle
    // (0 when there are none): where the vertex cursor stands afterwards.
    std::int32_t nearestVid = 0;
    // The nearest eligible label when a label beat every vertex, otherwise
    // the first label (0 when there are none).
    qint64 labelRowId = 0;
};

// Permanent labels (LabelType 0) always take part; hydrography labels only
// while `hydrographyLabels` (View "View Hydrography Labels") is set.  A
// failure shows the standard box naming ElemFindVertex and gives result 0;
// the cycle keeps the changes made before it.
FindVertexResult ElemFindVertex(Database &db, FindVertexCycle &cycle, double rx, double ry, bool CheckPast,
                                double PickTolerance, bool hydrographyLabels, Prompter &prompter);

} // namespace quarn
