#pragma once

// Flux-inspection lines: named open polylines across which the solver
// reports the total flow.  No part of the flow model: adding one leaves the
// solution as it is (the next solve reports its flux).  Entered with the
// mouse through StringEntry and drawn dotted in magenta, with a start marker.

#include "elements/ElementDraw.h"
#include "elements/NamedFeatureDialog.h"
#include "elements/VertexRecords.h"

#include <cstdint>
#include <optional>

namespace quarn {

// The dialog of a new line.  nullopt: Cancel.
std::optional<NamedFeature> ModelAddFluxInspect(const NamedFeatureDialog &dialog);

void insertFluxInspectRow(Database &db, std::int32_t pid, const NamedFeature &feature);

// One line from the given vertices (the start marker stays magenta in every
// mode).  Does not refresh the map.
void drawFluxInspect(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, int mode);
// The same read from the project; a failure shows the box naming ModelDrawFluxInspect.
void ModelDrawFluxInspect(const ElementDrawContext &ctx, std::int32_t pid, int mode);
// Every line, whatever the View menu says.
void ModelDrawAllFluxInspect(const ElementDrawContext &ctx);

} // namespace quarn
