#include "basemaps/GdalSupport.h"
#include "basemaps/ImageLayer.h"
#include "basemaps/MapControl.h"
#include "basemaps/VectorLayer.h"

#include "BaseMapFixtures.h"
#include "../view/ImageProbe.h"

#include <QFile>
#include <QPainter>

#include <gdal.h>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

class MapLayerTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }

    static QImage render(const MapLayer &layer, const WorldWindow &window, QSize size = QSize(100, 100))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        layer.draw(painter, MapTransform{window, QRectF(QPointF(0, 0), QSizeF(size))});
        return image;
    }
};

TEST_F(MapLayerTest, GeoTiffHasItsPlacementAsExtentAndDrawsWhereItLies)
{
    const double geo[6] = {1000, 2, 0, 3000, 0, -2}; // 50 x 25 pixels of 2 units
    writeGeoTiff(file(QStringLiteral("a.tif")), 50, 25, geo, qRgb(0, 0, 255));
    ImageLayer layer(file(QStringLiteral("a.tif")));
    ASSERT_TRUE(layer.valid());
    EXPECT_EQ(layer.extent(), (MapExtent{1000, 1100, 3000, 2950}));
    EXPECT_EQ(layer.name(), QStringLiteral("a.tif"));
    // The window holds the image in its left half, top quarter.
    const QImage image = render(layer, WorldWindow{1000, 1200, 3000, 2800});
    EXPECT_EQ(paintedRect(image), QRect(0, 0, 50, 25));
    EXPECT_EQ(pixel(image, 10, 10), 0x0000FFu);
}

TEST_F(MapLayerTest, ImageWithoutPlacementLiesOnItsPixelGrid)
{
    writeGeoTiff(file(QStringLiteral("plain.tif")), 8, 4, nullptr, qRgb(0, 255, 0));
    ImageLayer layer(file(QStringLiteral("plain.tif")));
    ASSERT_TRUE(layer.valid());
    EXPECT_EQ(layer.extent(), (MapExtent{-0.5, 7.5, 3.5, -0.5}));
}

// A 16-bit image is scaled by each band's range, not cut at 255: a grey ramp
// from 1000 to 3000 runs from black to white, and an RGB image of 16-bit
// bands keeps its colours.
TEST_F(MapLayerTest, SixteenBitBandsAreScaledByTheirRange)
{
    ensureGdalRegistered();
    const auto write = [&](const QString &name, int bands, const std::function<std::uint16_t(int, int, int)> &value) {
        GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), file(name).toUtf8().constData(), 100, 10, bands,
                                     GDT_UInt16, nullptr);
        ASSERT_NE(ds, nullptr);
        double geo[6] = {0, 1, 0, 10, 0, -1};
        GDALSetGeoTransform(ds, geo);
        std::vector<std::uint16_t> data(1000);
        for (int b = 0; b < bands; ++b) {
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 100; ++x)
                    data[std::size_t(y * 100 + x)] = value(b, x, y);
            ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, b + 1), GF_Write, 0, 0, 100, 10, data.data(), 100, 10,
                                   GDT_UInt16, 0, 0),
                      CE_None);
        }
        GDALClose(ds);
    };
    write(QStringLiteral("grey16.tif"), 1, [](int, int x, int) { return std::uint16_t(1000 + x * 2000 / 99); });
    ImageLayer grey(file(QStringLiteral("grey16.tif")));
    ASSERT_TRUE(grey.valid());
    QImage image = render(grey, WorldWindow{0, 100, 10, 0}, QSize(100, 10));
    EXPECT_EQ(pixel(image, 0, 5), 0x000000u);
    EXPECT_EQ(pixel(image, 99, 5), 0xFFFFFFu);
    EXPECT_NEAR(qRed(image.pixel(50, 5)), 129, 2); // the middle of the range, not saturated
    EXPECT_LT(qRed(image.pixel(25, 5)), qRed(image.pixel(75, 5)));

    // Red 0-40000, green constant low, blue 0-4000 against x: each by its own range.
    write(QStringLiteral("rgb16.tif"), 3, [](int b, int x, int y) {
        return std::uint16_t(b == 0 ? x * 400 : b == 1 ? 500 + y : (99 - x) * 40);
    });
    ImageLayer rgb(file(QStringLiteral("rgb16.tif")));
    ASSERT_TRUE(rgb.valid());
    image = render(rgb, WorldWindow{0, 100, 10, 0}, QSize(100, 10));
    EXPECT_EQ(qRed(image.pixel(99, 0)), 255);
    EXPECT_EQ(qBlue(image.pixel(99, 0)), 0);
    EXPECT_EQ(qRed(image.pixel(0, 0)), 0);
    EXPECT_EQ(qBlue(image.pixel(0, 0)), 255);
}

TEST_F(MapLayerTest, AWorldFileBesideAGeoTiffPlacesItAndItsRotationTurnsTheImage)
{
    // The GeoTIFF says one place; its world file, as a raster reprojection
    // leaves it, another: columns run north-east, rows south-east.
    const double inside[6] = {1000, 2, 0, 3000, 0, -2};
    writeGeoTiff(file(QStringLiteral("turned.tif")), 20, 20, inside, qRgb(0, 0, 255));
    QFile world(file(QStringLiteral("turned.tfw")));
    ASSERT_TRUE(world.open(QIODevice::WriteOnly));
    world.write("1\r\n1\r\n1\r\n-1\r\n101\r\n100\r\n");
    world.close();
    ImageLayer layer(file(QStringLiteral("turned.tif")));
    ASSERT_TRUE(layer.valid());
    // A diamond: corners (100, 100), (120, 120), (140, 100) and (120, 80).
    EXPECT_EQ(layer.extent(), (MapExtent{100, 140, 120, 80}));
    const QImage image = render(layer, WorldWindow{100, 140, 120, 80}); // 2.5 pixels a unit
    const QRgb blue = 0x0000FFu, white = 0xFFFFFFu;
    EXPECT_EQ(pixel(image, 50, 50), blue);  // the middle (120, 100)
    EXPECT_EQ(pixel(image, 50, 10), blue);  // (120, 116), near the north corner
    EXPECT_EQ(pixel(image, 10, 50), blue);  // (104, 100), near the west corner
    EXPECT_EQ(pixel(image, 90, 50), blue);  // (136, 100), near the east corner
    EXPECT_EQ(pixel(image, 5, 5), white);   // the corners of the extent lie outside
    EXPECT_EQ(pixel(image, 20, 20), white); // (108, 112)
    EXPECT_EQ(pixel(image, 80, 80), white); // (132, 88)
    EXPECT_EQ(pixel(image, 94, 6), white);

    // Zoomed in on the middle, the image fills the picture.
    EXPECT_EQ(paintedRect(render(layer, WorldWindow{115, 125, 105, 95})), QRect(0, 0, 100, 100));
}

TEST_F(MapLayerTest, AFileThatIsNoImageIsNotValid)
{
    QFile f(file(QStringLiteral("x.tif")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an image");
    f.close();
    EXPECT_FALSE(ImageLayer(file(QStringLiteral("x.tif"))).valid());
    EXPECT_FALSE(ImageLayer(file(QStringLiteral("none.tif"))).valid());
}

TEST_F(MapLayerTest, ShapefileLayerHasItsRecordsAndExtent)
{
    writeShapefile(file(QStringLiteral("roads.shp")), 1, {{QStringLiteral("COLOR"), 0}, {QStringLiteral("NAME"), 4}},
                   {{{0, 0, 10, 20}, {1, QStringLiteral("a")}}, {{5, -5, 30, 2}, {5, QStringLiteral("b")}},
                    {{1, 1, 2, 2}, {1, QStringLiteral("c")}}});
    VectorLayer layer(file(QStringLiteral("roads.shp")));
    ASSERT_TRUE(layer.valid());
    EXPECT_EQ(layer.extent(), (MapExtent{0, 30, 20, -5}));
    ASSERT_EQ(layer.fields().size(), 2u);
    EXPECT_EQ(layer.fields()[0].name, QStringLiteral("COLOR"));
    EXPECT_EQ(layer.fields()[0].type, FieldLong);
    EXPECT_EQ(layer.fields()[1].type, FieldString);
    EXPECT_EQ(layer.fieldIndex(QStringLiteral("color")), 0);
    EXPECT_EQ(layer.recordCount(), 3);
    EXPECT_EQ(layer.value(1, 1), QStringLiteral("b"));
    EXPECT_EQ(layer.distinctValues(0), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
    EXPECT_EQ(layer.symbol().symbolType, 1);
}

TEST_F(MapLayerTest, RedPolylineLandsOnTheExpectedPixels)
{
    writeShapefile(file(QStringLiteral("line.shp")), 1, {{QStringLiteral("COLOR"), 0}},
                   {{{10, 50, 90, 50}, {1}}});
    VectorLayer layer(file(QStringLiteral("line.shp")));
    RendererSet set;
    set.valueMap = ValueMapRenderer{QStringLiteral("COLOR"), 1, std::nullopt, {QStringLiteral("1")}, {rgbColor(255, 0, 0)}};
    layer.setRenderer(set);
    const QImage image = render(layer, WorldWindow{0, 100, 100, 0});
    EXPECT_EQ(paintedRect(image), QRect(10, 50, 80, 1)); // as every polyline: without its last point
    EXPECT_EQ(pixel(image, 50, 50), 0xFF0000u);
}

TEST_F(MapLayerTest, ValuesWithoutAnEntryTakeTheDefaultSymbol)
{
    writeShapefile(file(QStringLiteral("line.shp")), 1, {{QStringLiteral("COLOR"), 0}},
                   {{{10, 50, 90, 50}, {9}}});
    VectorLayer layer(file(QStringLiteral("line.shp")));
    RendererSet set;
    set.valueMap = ValueMapRenderer{QStringLiteral("COLOR"), 1, rgbColor(0, 255, 0), {QStringLiteral("1")}, {255}};
    layer.setRenderer(set);
    EXPECT_EQ(pixel(render(layer, WorldWindow{0, 100, 100, 0}), 50, 50), 0x00FF00u);
}

TEST_F(MapLayerTest, DrawingFileSplitsIntoFourLayersWithColourIndexes)
{
    const QString dxf = writeSampleDxf(file(QStringLiteral("plan.dxf")));
    VectorLayer lines(QStringLiteral("[CADLine]") + dxf);
    VectorLayer points(QStringLiteral("[CADPoint]") + dxf);
    VectorLayer texts(QStringLiteral("[CADText]") + dxf);
    VectorLayer areas(QStringLiteral("[CADArea]") + dxf);
    ASSERT_TRUE(lines.valid());
    ASSERT_TRUE(points.valid());
    ASSERT_TRUE(texts.valid());
    ASSERT_TRUE(areas.valid());
    EXPECT_EQ(lines.name(), QStringLiteral("plan.dxf"));
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(points.recordCount(), 1);
    EXPECT_EQ(texts.recordCount(), 1);
    EXPECT_EQ(areas.recordCount(), 1);
    const int color = lines.fieldIndex(QStringLiteral("color"));
    ASSERT_GE(color, 0);
    EXPECT_EQ(lines.fields()[std::size_t(color)].type, FieldLong);
    EXPECT_EQ(lines.value(0, color), QStringLiteral("1"));
    EXPECT_EQ(points.value(0, points.fieldIndex(QStringLiteral("color"))), QStringLiteral("5"));
    EXPECT_EQ(texts.value(0, texts.fieldIndex(QStringLiteral("color"))), QStringLiteral("3")); // by its layer
    EXPECT_EQ(areas.value(0, areas.fieldIndex(QStringLiteral("color"))), QStringLiteral("2"));
    EXPECT_EQ(texts.value(0, texts.fieldIndex(QStringLiteral("text"))), QStringLiteral("Hello"));
    EXPECT_EQ(lines.extent(), (MapExtent{0, 100, 0, 0}));
    EXPECT_EQ(areas.extent(), (MapExtent{20, 40, 40, 20}));
}

TEST_F(MapLayerTest, ControlKeepsTheLastAddedFirstAndImagesCanGoBeneath)
{
    writeShapefile(file(QStringLiteral("a.shp")), 0, {}, {{{1, 1}, {}}});
    writeGeoTiff(file(QStringLiteral("b.tif")), 2, 2, nullptr, qRgb(1, 2, 3));
    MapControl control;
    EXPECT_TRUE(control.add(std::make_shared<VectorLayer>(file(QStringLiteral("a.shp")))));
    EXPECT_TRUE(control.add(std::make_shared<ImageLayer>(file(QStringLiteral("b.tif")))));
    EXPECT_FALSE(control.add(std::make_shared<ImageLayer>(file(QStringLiteral("none.tif")))));
    EXPECT_EQ(control.layer(0).name(), QStringLiteral("b.tif"));
    control.moveToBottom(0);
    EXPECT_EQ(control.layer(0).name(), QStringLiteral("a.shp"));
    EXPECT_EQ(control.positionOfFile(file(QStringLiteral("b.tif"))), 1);
}

} // namespace
} // namespace quarn::test
