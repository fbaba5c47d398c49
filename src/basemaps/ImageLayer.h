#pragma once

// An image layer of the map control: any raster GDAL reads (GeoTIFF, PNG or
// JPEG with a world file, ...).  Its extent comes from the georeferencing, a
// world file beside the image before placement kept inside it, and a world
// file's rotation terms turn the image as it is drawn; an image without any is placed at its pixel grid, left and bottom edges at
// -0.5, which the adding of base maps takes as "not georeferenced".  A draw
// reads only the visible part of the image at the size it takes on the
// picture (GDAL then uses the overviews), never the whole image.  A band
// wider than a byte (16-bit, floating point) is scaled from its range to the
// picture's 0-255.

#include "basemaps/MapLayer.h"

#include <optional>
#include <utility>
#include <vector>

namespace quarn {

class ImageLayer : public MapLayer
{
public:
    // A relative `path` is taken inside `projectFolder` (see openPlacedImage()).
    explicit ImageLayer(const QString &path, const QString &projectFolder = QString());
    ~ImageLayer() override;
    Kind kind() const override { return Kind::Image; }
    void draw(QPainter &painter, const MapTransform &transform) const override;

private:
    // The smallest and largest value of a band (from 1), found at its first use.
    std::pair<double, double> bandRange(int band) const;

    void *mDataset = nullptr; // GDALDatasetH
    mutable std::vector<std::optional<std::pair<double, double>>> mRanges;
    double mGeo[6] = {0, 1, 0, 0, 0, 1};
    int mWidth = 0, mHeight = 0;
};

} // namespace quarn
