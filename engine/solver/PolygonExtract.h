#pragma once
// The extract file's sections of the inhomogeneities and barriers, written
// for the " inhomogeneity" request:
//   "! transmissivity inhomogeneities": per polygon one record of 8 fields
//     (sides, k, base, extraction rate, porosity, area, mean potential jump,
//     label) and per side one of exactly 14 (side number, node x, y, centre
//     x, y, jump at the node, parabolic jump, the three line-sink strengths
//     (0: this solver takes no water out along the sides), inside over
//     outside transmissivity, head errors near the node and at the centre in
//     percent of the saturated thickness, vertex label);
//   "! slurry walls": per barrier one record of 6 fields (segments, k, wall
//     thickness, porosity, bottom, label) and per segment one of exactly 10
//     (segment number, node x, y, centre x, y, jump at the node, parabolic
//     jump, flow errors at the centre and near the node in percent of the
//     discharge there, vertex label).
// Jumps are the potential inside less that outside (for a barrier: left less
// right of the direction of its vertices).  Values stand in 14-character
// columns like every element record.

#include <string>

namespace quarn::engine {

class Model;

class PolygonExtract {
public:
    // Both sections, lines ended by CR LF.
    static std::string sections(const Model& model);
};

} // namespace quarn::engine
