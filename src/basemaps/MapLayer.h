#pragma once

// The layers of the map control that holds image, shapefile and drawing-file
// base maps (BBM maps are BBMap objects instead).  A layer is given its file
// when it is made, answers Valid, Extent and Name, and draws itself with a
// QPainter into the base picture for a world window.  Images are read with
// GDAL, shapefiles and drawing files with OGR; a vector layer keeps its
// geometry and attribute records in memory, so redraws do not read the file.
//
// Layer names are the file-name part of the path (the four layers of a
// drawing file included): the removal of a base map finds its layers by it.

#include "view/ColorRef.h"
#include "view/WorldWindow.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace quarn {

struct MapExtent
{
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
    bool operator==(const MapExtent &) const = default;
};

// World (base-map) coordinates to device pixels of the base picture.
struct MapTransform
{
    WorldWindow window;    // the world window drawn
    QRectF device;         // where it lands on the picture, in pixels
    double scaleX() const { return device.width() / (window.X2 - window.X1); }
    double scaleY() const { return device.height() / (window.Y2 - window.Y1); }
    double toX(double x) const { return device.left() + (x - window.X1) * scaleX(); }
    double toY(double y) const { return device.top() + (window.Y2 - y) * scaleY(); }
    // A window whose width or height passes the double range (from -1e308
    // to 1e308), or is so small that the scale does, has no scale.
    bool usable() const
    {
        return window.X2 > window.X1 && window.Y2 > window.Y1 && device.width() > 0 && device.height() > 0
            && std::isfinite(window.X2 - window.X1) && std::isfinite(window.Y2 - window.Y1)
            && std::isfinite(scaleX()) && std::isfinite(scaleY());
    }
};

class MapLayer
{
public:
    enum class Kind { Image, Vector };

    virtual ~MapLayer() = default;
    virtual Kind kind() const = 0;
    // The File the layer was made with (a drawing layer: prefix and path).
    const QString &file() const { return mFile; }
    QString name() const;
    bool valid() const { return mValid; }
    const MapExtent &extent() const { return mExtent; }
    // False for a layer with nothing in it (a drawing file without entities
    // of the layer's kind, an empty shapefile): its extent counts nowhere.
    virtual bool hasExtent() const { return true; }
    virtual void draw(QPainter &painter, const MapTransform &transform) const = 0;

protected:
    explicit MapLayer(const QString &file) : mFile(file) {}
    QString mFile;
    bool mValid = false;
    MapExtent mExtent;
};

// Makes a layer for a base-map file: an image layer for images, a vector
// layer for shapefiles and for prefixed drawing-file paths.  A relative path
// is taken inside the project's folder `projectFolder`.
std::shared_ptr<MapLayer> makeImageLayer(const QString &path, const QString &projectFolder = QString());

// Attribute field type codes of the map control.
enum FieldTypeCode : int {
    FieldInvalid = 0,
    FieldLong = 3,
    FieldDouble = 5,
    FieldDate = 7,
    FieldString = 8,
    FieldBoolean = 11,
};
QString fieldTypeText(int code);

} // namespace quarn
