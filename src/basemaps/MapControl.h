#pragma once

// The map control's layer list: position 0 is the layer added last; a layer
// at the bottom of the list lies beneath all others.  Drawing renders the
// list from the bottom up.

#include "basemaps/MapLayer.h"

#include <functional>
#include <memory>
#include <vector>

namespace quarn {

class MapControl
{
public:
    int count() const { return int(mLayers.size()); }
    MapLayer &layer(int position) const { return *mLayers[std::size_t(position)]; }
    std::shared_ptr<MapLayer> layerPtr(int position) const { return mLayers[std::size_t(position)]; }
    // The first layer whose Name is `name`, or null.
    MapLayer *layerByName(const QString &name) const;
    // The first position whose layer's File is `file` (exact), or -1.
    int positionOfFile(const QString &file) const;
    void clear() { mLayers.clear(); }
    // Takes a valid layer in at position 0 and answers true; refuses an invalid one.
    bool add(std::shared_ptr<MapLayer> layer);
    void remove(int position);
    void moveToBottom(int position);
    // Renders the layers for which `shown` answers true, bottom first.
    void draw(QPainter &painter, const MapTransform &transform,
              const std::function<bool(const MapLayer &)> &shown) const;

private:
    std::vector<std::shared_ptr<MapLayer>> mLayers;
};

} // namespace quarn
