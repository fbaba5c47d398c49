#pragma once

// ModelCheckExtents on the open project: the extent of its vertices, the
// shown base maps and the uniform-flow reference point, and the model origin,
// which is stored in Model.SOLVERX0 and SOLVERY0.

#include "view/ModelCoordinates.h"

namespace quarn {

class Database;

ExtentsResult checkProjectExtents(Database &db, const WorldWindow &viewWindow,
                                  const std::optional<WorldWindow> &baseMaps, bool suppressTranslation);

// The same for the map (Zoom Extents, a project opened, a base map added or
// removed), except that the stored origin stays while a solution is valid: it
// is the origin that solution was computed under, and the continued solve,
// the regrid, the result drawing and the result exports all convert with it.
// A point added after the solve (a particle or a test point beyond the
// elements) must not shift every result.  The next fresh solve stores the
// origin of the data again.
ExtentsResult checkMapExtents(Database &db, const WorldWindow &viewWindow,
                              const std::optional<WorldWindow> &baseMaps, bool suppressTranslation,
                              bool validSolution);

} // namespace quarn
