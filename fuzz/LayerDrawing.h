#pragma once

// Draws a base-map layer that loaded over its own extent on a small
// picture, as the map's base picture draws it, and works its attribute
// records as the colour renderers do.

#include "basemaps/MapLayer.h"
#include "basemaps/VectorLayer.h"

#include "QtFuzzSupport.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

namespace quarn::fuzz {

// Returns "drawn" or "nothing drawn" (QtFuzzSupport.h).
inline std::string drawLayerOverItsExtent(const MapLayer &layer)
{
    const MapExtent &e = layer.extent();
    MapTransform transform;
    transform.window = WorldWindow{.X1 = e.Left, .X2 = e.Right, .Y2 = e.Top, .Y1 = e.Bottom};
    if (!(transform.window.X2 > transform.window.X1))
        transform.window.X2 = transform.window.X1 + 1;
    if (!(transform.window.Y2 > transform.window.Y1))
        transform.window.Y2 = transform.window.Y1 + 1;
    transform.device = QRectF(0, 0, 96, 96);
    QImage picture(96, 96, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QImage blank = picture;
    {
        QPainter painter(&picture);
        layer.draw(painter, transform);
    }
    return drawnOrNot(blank, picture);
}

inline void renderByEveryField(VectorLayer &layer)
{
    for (int field = 0; field < int(layer.fields().size()); ++field) {
        ValueMapRenderer values;
        values.field = layer.fields()[std::size_t(field)].name;
        values.values = layer.distinctValues(field);
        values.colors.assign(std::size_t(values.values.size()), rgbColor(0, 128, 0));
        RendererSet set;
        set.valueMap = values;
        set.labels.push_back(LabelRenderer{values.field});
        layer.setRenderer(set);
        drawLayerOverItsExtent(layer);
    }
}

} // namespace quarn::fuzz
