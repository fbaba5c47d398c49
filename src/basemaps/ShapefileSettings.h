#pragma once

// The display settings of a shapefile base map: which attribute fields are
// written as labels, and whether the features take one fixed colour or are
// coloured by a numeric field holding colour index numbers.  Stored per map
// in MapLabels (one row per label field) and in the map's Basemaps row
// (ColorField, UseColorField, Color); applied by giving the map's layer a
// new renderer set.  The dialog only moves these values to and from its
// controls.

#include "view/ColorRef.h"

#include <QList>
#include <QString>

namespace quarn {

class Database;
class MapControl;
class VectorLayer;
class BaseMapLists;

struct ShapefileSettingsValues
{
    struct TextField
    {
        QString name;
        QString type; // "Long", "Double", "String", ...
        bool selected = false;
    };
    struct ColorField
    {
        QString name;
        bool selected = false;
    };

    QString currentFile;
    QList<TextField> textList;
    QList<ColorField> colorList; // the numeric fields
    bool useColorField = false;
    ColorRef fixedColor = 0;
    bool settingsChanged = false;

    QString selectedColorField() const;
};

// The layer of a map: the last layer whose File is the path (null when none).
VectorLayer *shapefileLayer(MapControl &control, const QString &path, bool last = true);

// LoadMap: fields of the layer and the stored settings of the map.
ShapefileSettingsValues loadShapefileSettings(Database &db, const VectorLayer &layer, const QString &path);
// Apply: the renderer set (labels, then the value map) and the fixed colour.
void applyShapefileSettings(VectorLayer &layer, const ShapefileSettingsValues &values);
// Stores the label rows and the colour choice of the map.
void storeShapefileSettings(Database &db, const ShapefileSettingsValues &values);
// File: loads the stored settings of a map just added to the control and
// applies and stores them.  Does nothing when the map has no layer.
void shapefileSettingsFile(Database &db, MapControl &control, const QString &path);

} // namespace quarn
