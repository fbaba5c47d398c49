/*
 * Makes image layers, derives a layer's name from its file and turns field type codes into words.
 */
#include "basemaps/MapLayer.h"

#include "basemaps/BaseMapKind.h"
#include "basemaps/ImageLayer.h"

namespace quarn {

QString MapLayer::name() const
{
    return mapFileName(mapKeyOfLayerFile(mFile));
}

// The pointer is not null even when the image did not open; valid() is then false and
// MapControl::add() refuses the layer.
std::shared_ptr<MapLayer> makeImageLayer(const QString &path, const QString &projectFolder)
{
    return std::make_shared<ImageLayer>(path, projectFolder);
}

QString fieldTypeText(int code)
{
    switch (code) {
    case FieldLong: return QStringLiteral("Long");
    case FieldDouble: return QStringLiteral("Double");
    case FieldDate: return QStringLiteral("Date");
    case FieldString: return QStringLiteral("String");
    case FieldBoolean: return QStringLiteral("Boolean");
    default: return QStringLiteral("Invalid");
    }
}

} // namespace quarn
