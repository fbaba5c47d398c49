#pragma once

// Wellhead protection areas (capture zones): named polygons drawn by hand
// around a well field, for display and export only; the solver never sees
// them, so adding one leaves the solution as it is.  Entered with the mouse
// through StringEntry; drawn in light blue, open while entered, closed
// afterwards, while View > "Wellhead Protection Areas" is ticked.

#include "elements/ElementDraw.h"
#include "elements/NamedFeatureDialog.h"
#include "elements/VertexRecords.h"

#include <cstdint>
#include <optional>

namespace quarn {

// The dialog of a new area.  nullopt: Cancel.
std::optional<NamedFeature> ModelAddCapzone(const NamedFeatureDialog &dialog);

void insertCapzoneRow(Database &db, std::int32_t pid, const NamedFeature &feature);

// One area from the given vertices; the closing segment unless Editing.
void drawCapzone(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode, bool Editing);
// The same read from the project; a failure shows the box naming ModelDrawCapzone.
void ModelDrawCapzone(const ElementDrawContext &ctx, std::int32_t pid, int mode, bool Editing);
// Every area, closed; nothing unless the layer is ticked.
void ModelDrawAllCapzones(const ElementDrawContext &ctx);

} // namespace quarn
