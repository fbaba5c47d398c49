/*
 * Keeps the layers in one vector whose front is drawn last, so adding, removing or moving a layer
 * shifts the positions of others and a position kept from before may name another layer.
 */
#include "basemaps/MapControl.h"

namespace quarn {

MapLayer *MapControl::layerByName(const QString &name) const
{
    for (const auto &l : mLayers)
        if (l->name() == name)
            return l.get();
    return nullptr;
}

int MapControl::positionOfFile(const QString &file) const
{
    for (std::size_t i = 0; i < mLayers.size(); ++i)
        if (mLayers[i]->file() == file)
            return int(i);
    return -1;
}

bool MapControl::add(std::shared_ptr<MapLayer> layer)
{
    if (!layer || !layer->valid())
        return false;
    mLayers.insert(mLayers.begin(), std::move(layer));
    return true;
}

// The position is not checked: it must lie from 0 to count() - 1.
void MapControl::remove(int position)
{
    mLayers.erase(mLayers.begin() + position);
}

void MapControl::moveToBottom(int position)
{
    auto l = mLayers[std::size_t(position)];
    mLayers.erase(mLayers.begin() + position);
    mLayers.push_back(std::move(l));
}

void MapControl::draw(QPainter &painter, const MapTransform &transform,
                      const std::function<bool(const MapLayer &)> &shown) const
{
    // An empty `shown` draws every layer.
    for (auto it = mLayers.rbegin(); it != mLayers.rend(); ++it)
        if (!shown || shown(**it))
            (*it)->draw(painter, transform);
}

} // namespace quarn
