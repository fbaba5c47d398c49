#pragma once
// Turns the inhomogeneities, barriers and model-wide recharge of a command
// file into the model's zones and elements:
//   - each inhomogeneity becomes a zone; a property it leaves as it is
//     (-9999) comes from the zone around it, or from the aquifer; a new base
//     keeps the aquifer's top, so the thickness is top - base;
//   - a zone whose extraction differs from that around it gets an area sink
//     of the difference, so the rate inside is the zone's own;
//   - every edge with other conductivity, base or thickness on its two sides
//     gets line doublets, once even where two polygons share it; the edges of
//     a polygon with the same two zones on their sides form one string;
//   - each barrier becomes a string of line doublets, closed for a barrier
//     that bounds a domain.

#include "solver/Element.h"

#include <string>
#include <vector>

namespace quarn::engine {

class Model;
struct Script;

// How the doublets of the edges are laid out.  Users draw zones and walls
// with few vertices, and the field along an edge bends sharpest at its
// ends: at a corner of a zone (the sharper, the more), at a wall's tip, at
// a junction of zones.  Each edge is cut into pieces graded towards its
// ends (at distances L g, L g^2 ... from an end, as many levels as that end
// asks for), and a piece is halved while it is longer than `reach` times
// its distance to the nearest other feature (a well, the end of a line
// sink, a vertex of another polygon or wall).  On each piece the strength
// is a polynomial of `order`.  Measured against settled solutions (zones
// and walls refined until the heads stop changing), this keeps the heads
// of zones, shared edges, nested zones and walls as drawn within 1e-4 to
// 2e-3 m outside 1 % of an edge's length from it.  Grading much finer at a
// zone's corner does harm: the conditions there then admit strengths that
// grow towards the corner and swing between the points.
struct DoubletLayout {
    int order = 4;
    double grading = 0.25;
    int sharpCornerLevels = 2;  // a turn of 60 degrees or more, a junction
    int bentCornerLevels = 0;   // a turn of 20 degrees or more
    int wallVertexLevels = 1;   // at least, at every vertex of a wall
    int tipLevels = 6;          // the open end of a wall
    double tipGrading = 0.35;
    double reach = 0.5;
    int mostPieces = 48; // per edge
    bool budgeted = true; // false: this layout whatever its size (a settled answer)
};

// The doublets may take this many unknowns whatever the rest of the model;
// beyond it a plainer layout (no halving beside features, less grading,
// then one piece an edge) keeps a model's solve within about twice the time
// it took with one piece of order 3 an edge.
constexpr std::size_t kDoubletBudget = 400;

// The grading levels at the end `at` of an edge coming from `from` and
// going on to `to` (the same point as `at` for an open end).
int endLevels(Complex from, Complex at, Complex to, bool wall, bool wallTip, const DoubletLayout& layout);

// The cuts of an edge a -> b (positions t in (-1, 1), rising) for the
// layout, given the features that lie near it.
std::vector<double> edgeBreaks(Complex a, Complex b, int startLevels, int endLevels, double grading,
                               const std::vector<Complex>& features, const DoubletLayout& layout);

// Throws InputError for a polygon that cannot be modelled; `warnings` gets
// the elements left out (too few vertices to have an area or a length).
// The model's wells and line sinks (added before) count as features.
void addPolygonElements(Model& model, const Script& script, std::vector<std::string>& warnings,
                        const DoubletLayout& layout = {});

} // namespace quarn::engine
