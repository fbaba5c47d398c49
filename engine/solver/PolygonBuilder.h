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

#include <string>
#include <vector>

namespace quarn::engine {

class Model;
struct Script;

// The polynomial order of the doublets' strength along each edge.
constexpr int kDoubletOrder = 3;

// Throws InputError for a polygon that cannot be modelled; `warnings` gets
// the elements left out (too few vertices to have an area or a length).
void addPolygonElements(Model& model, const Script& script, std::vector<std::string>& warnings);

} // namespace quarn::engine
