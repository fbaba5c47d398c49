/*
 * Carries a shapefile's label and colour choices between the database, a settings value and the
 * map layer. Loading starts from defaults drawn from the layer's fields and lets the stored rows
 * override them; applying turns the value into a renderer set, and storing writes it back under
 * the map's path. shapefileSettingsFile runs the three in that order for one map.
 */
#include "basemaps/ShapefileSettings.h"

#include "basemaps/ColorIndexTable.h"
#include "basemaps/MapControl.h"
#include "basemaps/VectorLayer.h"
#include "db/Database.h"
#include "db/Transaction.h"

namespace quarn {

namespace {

// Stored in Basemaps.ColorField to say that a fixed colour was chosen; loading treats it like
// NULL.
const QString kNone = QStringLiteral("__NONE__");

} // namespace

QString ShapefileSettingsValues::selectedColorField() const
{
    for (const ColorField &f : colorList)
        if (f.selected)
            return f.name;
    return QString();
}

VectorLayer *shapefileLayer(MapControl &control, const QString &path, bool last)
{
    VectorLayer *found = nullptr;
    for (int i = 0; i < control.count(); ++i) {
        MapLayer &l = control.layer(i);
        if (l.kind() == MapLayer::Kind::Vector && l.file() == path) {
            found = static_cast<VectorLayer *>(&l);
            // With last set the scan goes on, and a later match replaces an earlier one.
            if (!last)
                break;
        }
    }
    return found;
}

ShapefileSettingsValues loadShapefileSettings(Database &db, const VectorLayer &layer, const QString &path)
{
    ShapefileSettingsValues v;
    v.currentFile = path;
    bool colorFieldFound = false;
    QString colorName;
    for (const VectorLayer::Field &f : layer.fields()) {
        v.textList.append({f.name, fieldTypeText(f.type), false});
        if (f.type == FieldDouble || f.type == FieldLong)
            v.colorList.append({f.name, false});
        // The name is compared in lower case, so "COLOR" counts too, and where several fields
        // match the last one is taken. This is only the default, used as it stands when the map
        // has no Basemaps row.
        if (f.name.toLower() == QLatin1String("color")) {
            colorFieldFound = true;
            colorName = f.name;
        }
    }
    if (colorFieldFound) {
        v.useColorField = true;
        for (auto &c : v.colorList)
            c.selected = c.name == colorName;
    } else {
        v.useColorField = false;
        v.fixedColor = layer.symbol().color;
    }
    // Only names the layer still has are marked; a stored label for a vanished field is passed
    // over, and the next store drops its row.
    Recordset labels = db.openRecordset(QStringLiteral("select TextField from MapLabels where MapName = ?"), {path});
    for (; !labels.isEof(); labels.moveNext())
        for (auto &t : v.textList)
            if (t.name == labels.value(0).toString())
                t.selected = true;
    // Where several rows carry the same map name, the one with the lowest rowid decides.
    // UseColorField is not read: the choice follows from ColorField alone.
    const QVariantList row = db.firstRow(
        QStringLiteral("select ColorField, Color from Basemaps where MapName = ? order by rowid limit 1"), {path});
    if (!row.isEmpty()) {
        const QString stored = row[0].toString();
        // NULL is tested apart because as text it would be empty and so differ from the marker.
        // Either one selects the row's fixed colour, even when the layer has a field named color.
        if (!row[0].isNull() && stored != kNone) {
            bool any = false;
            for (auto &c : v.colorList) {
                c.selected = c.name == stored;
                any = any || c.selected;
            }
            if (any)
                v.useColorField = true;
        } else {
            v.useColorField = false;
            v.fixedColor = ColorRef(row[1].toLongLong());
        }
    }
    v.settingsChanged = false;
    return v;
}

void applyShapefileSettings(VectorLayer &layer, const ShapefileSettingsValues &values)
{
    layer.setRenderer(std::nullopt);
    RendererSet set;
    for (const auto &t : values.textList)
        if (t.selected)
            set.labels.push_back(LabelRenderer{t.name});
    if (!values.useColorField) {
        layer.symbol().color = values.fixedColor;
    } else {
        for (const auto &c : values.colorList) {
            if (!c.selected)
                continue;
            ValueMapRenderer vm;
            vm.field = c.name;
            vm.symbolType = layer.symbol().symbolType;
            const int field = layer.fieldIndex(c.name);
            if (field >= 0) {
                vm.values = layer.distinctValues(field);
                // Colours are added in the order of vm.values, because setRenderer pairs the two
                // lists by position. Records holding "1", "5", "1" give two values and two
                // colours.
                for (const QString &text : vm.values)
                    vm.colors.push_back(CADColorConvert(colorIndexFromText(text)));
            }
            set.valueMap = vm;
        }
    }
    set.drawOwnSymbol = true;
    // Set last, since setRenderer works out the feature colours from the finished set.
    layer.setRenderer(set);
}

void storeShapefileSettings(Database &db, const ShapefileSettingsValues &values)
{
    const QString &path = values.currentFile;
    Transaction tx(db);
    // The old label rows go first, so fields no longer selected disappear and no row is doubled.
    db.execute(QStringLiteral("delete from MapLabels where MapName = ?"), {path});
    for (const auto &t : values.textList)
        if (t.selected)
            db.execute(QStringLiteral("insert into MapLabels (MapName, TextField) values (?, ?)"), {path, t.name});
    if (!values.useColorField) {
        db.execute(QStringLiteral("update Basemaps set Color = ?, ColorField = ?, UseColorField = 0 where MapName = ?"),
                   {values.fixedColor, kNone, path});
    } else if (!values.selectedColorField().isEmpty()) {
        db.execute(QStringLiteral("update Basemaps set ColorField = ?, UseColorField = 1 where MapName = ?"),
                   {values.selectedColorField(), path});
    }
    // One commit at the end covers the label rows and the colour choice together.
    tx.commit();
}

void shapefileSettingsFile(Database &db, MapControl &control, const QString &path)
{
    VectorLayer *layer = shapefileLayer(control, path);
    if (!layer)
        return;
    // Storing what was just loaded also settles defaults: a row with a NULL ColorField keeps its
    // Color but now holds the "__NONE__" marker.
    ShapefileSettingsValues values = loadShapefileSettings(db, *layer, path);
    values.settingsChanged = true;
    applyShapefileSettings(*layer, values);
    storeShapefileSettings(db, values);
}

} // namespace quarn
