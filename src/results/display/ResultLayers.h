#pragma once

// The map's result layers, joined to the result display: the contour and
// pathline layers find their run files and the View menu's switches and draw
// through the result display; the results overlay lies over everything.  They
// read the same sources as the element layers (elements/MapLayerRoutines.h).

namespace quarn {

class MapView;
struct MapLayerSources;

void installResultLayers(MapView &view, const MapLayerSources &sources);

} // namespace quarn
