/*
 * These tests follow a shapefile's drawing settings from the database tables to the layer's
 * renderer and back. SetUp writes three lines with a whole-number, a text and a decimal field, and
 * adds the Basemaps row which the tests then change by SQL. Loading combines that row with the
 * layer's fields into plain values; applying them changes the layer, and storing them is a
 * separate call that writes the tables, so the renderer is checked before anything is written
 * back.
 */
#include "basemaps/ShapefileSettings.h"

#include "basemaps/MapControl.h"
#include "basemaps/VectorLayer.h"
#include "BaseMapFixtures.h"

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

class ShapefileSettingsTest : public BaseMapProject
{
protected:
    QString path;
    std::shared_ptr<VectorLayer> layer;

    void SetUp() override
    {
        BaseMapProject::SetUp();
        path = file(QStringLiteral("rivers.shp"));
        // Each field is a name with its OGR type number: 0 whole number, 4 text, 2 floating point.
        // COLOR holds 1, 5, 1, so one value repeats, and DEPTH starts with two halves for the
        // rounding check.
        writeShapefile(path, 1, {{QStringLiteral("COLOR"), 0}, {QStringLiteral("NAME"), 4}, {QStringLiteral("DEPTH"), 2}},
                       {{{0, 0, 1, 1}, {1, QStringLiteral("a"), 2.5}}, {{0, 0, 2, 2}, {5, QStringLiteral("b"), 3.5}},
                        {{0, 0, 3, 3}, {1, QStringLiteral("c"), 1.0}}});
        layer = std::make_shared<VectorLayer>(path);
        addRow(path);
    }
};

TEST_F(ShapefileSettingsTest, LoadOffersEveryFieldAndTheNumericOnesForColour)
{
    // A row at its defaults asks for a fixed colour.
    EXPECT_FALSE(loadShapefileSettings(db, *layer, path).useColorField);
    // As the loader leaves it after the first load: coloured by the field.
    db.execute(QStringLiteral("update Basemaps set ColorField = 'COLOR'"));
    const ShapefileSettingsValues v = loadShapefileSettings(db, *layer, path);
    ASSERT_EQ(v.textList.size(), 3);
    EXPECT_EQ(v.textList[1].type, QStringLiteral("String"));
    EXPECT_EQ(v.textList[2].type, QStringLiteral("Double"));
    // NAME is text and cannot colour the map, so this list is shorter than textList and the two
    // must not share an index.
    ASSERT_EQ(v.colorList.size(), 2);
    EXPECT_TRUE(v.useColorField);
    EXPECT_EQ(v.selectedColorField(), QStringLiteral("COLOR"));
    EXPECT_FALSE(v.settingsChanged);
}

TEST_F(ShapefileSettingsTest, StoredFixedColourAndLabelsComeBack)
{
    db.execute(QStringLiteral("update Basemaps set Color = 255, ColorField = '__NONE__', UseColorField = 0"));
    db.execute(QStringLiteral("insert into MapLabels (MapName, TextField) values (?, 'NAME')"), {path});
    const ShapefileSettingsValues v = loadShapefileSettings(db, *layer, path);
    EXPECT_FALSE(v.useColorField);
    EXPECT_EQ(v.fixedColor, 255);
    EXPECT_TRUE(v.textList[1].selected);
    EXPECT_FALSE(v.textList[0].selected);
}

TEST_F(ShapefileSettingsTest, ApplyColoursEachDistinctValueOnceAndStores)
{
    db.execute(QStringLiteral("update Basemaps set ColorField = 'COLOR'"));
    ShapefileSettingsValues v = loadShapefileSettings(db, *layer, path);
    v.textList[1].selected = true;
    v.textList[2].selected = true;
    applyShapefileSettings(*layer, v);
    ASSERT_TRUE(layer->renderer().has_value());
    const RendererSet &set = *layer->renderer();
    ASSERT_EQ(set.labels.size(), 2u);
    EXPECT_EQ(set.labels[0].field, QStringLiteral("NAME"));
    ASSERT_TRUE(set.valueMap.has_value());
    EXPECT_EQ(set.valueMap->values, (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
    EXPECT_EQ(set.valueMap->colors, (std::vector<ColorRef>{255, rgbColor(0, 0, 255)}));

    // Halves go to the even neighbour: 2.5 is yellow, 3.5 cyan.
    for (auto &c : v.colorList)
        c.selected = c.name == QStringLiteral("DEPTH");
    // The values keep the order of the records, hence index 0 for 2.5 and index 1 for 3.5; sorted,
    // 1.0 would come first.
    applyShapefileSettings(*layer, v);
    EXPECT_EQ(layer->renderer()->valueMap->colors[0], rgbColor(255, 255, 0));
    EXPECT_EQ(layer->renderer()->valueMap->colors[1], rgbColor(0, 255, 255));

    storeShapefileSettings(db, v);
    EXPECT_EQ(db.scalar(QStringLiteral("select ColorField from Basemaps")).toString(), QStringLiteral("DEPTH"));
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(TextField) from MapLabels where MapName = ?"), {path}).toString(),
              QStringLiteral("NAME,DEPTH"));

    v.useColorField = false;
    v.fixedColor = rgbColor(0, 128, 0);
    // Two label rows are stored by now. With NAME alone selected the count must fall to 1, so
    // storing has to remove the rows of labels no longer chosen.
    v.textList[2].selected = false;
    storeShapefileSettings(db, v);
    EXPECT_EQ(db.firstRow(QStringLiteral("select Color, ColorField, UseColorField from Basemaps")),
              (QVariantList{rgbColor(0, 128, 0), QStringLiteral("__NONE__"), false}));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from MapLabels")).toInt(), 1);
}

} // namespace
} // namespace quarn::test
