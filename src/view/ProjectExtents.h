#pragma once

// ModelCheckExtents on the open project: the extent of its vertices, the
// shown base maps and the uniform-flow reference point, and the model origin,
// which is stored in Model.SOLVERX0 and SOLVERY0.

#include "view/ModelCoordinates.h"

namespace quarn {

class Database;

ExtentsResult checkProjectExtents(Database &db, const WorldWindow &viewWindow,
                                  const std::optional<WorldWindow> &baseMaps, bool suppressTranslation);

} // namespace quarn
