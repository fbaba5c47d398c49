#include "basemaps/GdalSupport.h"
#include "basemaps/DxfColorIndex.h"
#include "basemaps/ImageLayer.h"
#include "basemaps/MapControl.h"
#include "basemaps/VectorLayer.h"

#include "BaseMapFixtures.h"
#include "../view/ImageProbe.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gdal.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <cmath>

namespace quarn::test {
namespace {

class MapLayerTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
    static QString readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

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

// A world file holding "nan" or "inf", or a cell size so large that the far
// corner overflows, gives the image no place on the map: it is not valid.
TEST_F(MapLayerTest, ImageWithANonFiniteWorldFileIsNotValid)
{
    const struct
    {
        const char *name;
        const char *worldFile;
        bool valid;
    } cases[] = {
        {"finite", "2\n0\n0\n-2\n1000\n3000\n", true},
        {"nan cell", "nan\n0\n0\n-2\n1000\n3000\n", false},
        {"inf origin", "2\n0\n0\n-2\ninf\n3000\n", false},
        {"negative inf origin", "2\n0\n0\n-2\n1000\n-inf\n", false},
        {"overflowing corner", "1e308\n0\n0\n-2\n1000\n3000\n", false},
        {"span beyond the range", "4e307\n0\n0\n-2\n-1.5e308\n3000\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString image = file(QStringLiteral("w.tif"));
        writeGeoTiff(image, 8, 4, nullptr, qRgb(0, 255, 0));
        QFile world(file(QStringLiteral("w.tfw")));
        ASSERT_TRUE(world.open(QIODevice::WriteOnly | QIODevice::Truncate));
        world.write(c.worldFile);
        world.close();
        ImageLayer layer(image);
        EXPECT_EQ(layer.valid(), c.valid);
        if (c.valid)
            EXPECT_EQ(layer.extent(), (MapExtent{999, 1015, 3001, 2993}));
        else
            EXPECT_EQ(layer.extent(), MapExtent{});
    }
}

// A window wider than the double range, or so narrow that its scale passes
// it, is no window to draw a layer in (found by fuzzing: an image of cells
// of 1e-320 drew NaN pixel counts).
TEST_F(MapLayerTest, AWindowWithoutAFiniteScaleIsNotUsed)
{
    const QRectF device(0, 0, 96, 96);
    EXPECT_TRUE((MapTransform{WorldWindow{0, 10, 10, 0}, device}.usable()));
    EXPECT_FALSE((MapTransform{WorldWindow{-1e308, 1e308, 10, 0}, device}.usable()));
    EXPECT_FALSE((MapTransform{WorldWindow{0, 10, 1e308, -1e308}, device}.usable()));
    EXPECT_FALSE((MapTransform{WorldWindow{0, 8e-320, 10, 0}, device}.usable()));
    EXPECT_FALSE((MapTransform{WorldWindow{0, 10, 10, 0}, QRectF()}.usable()));
}

// A coordinate of "1e309" reads as infinity: the layer holding it is not
// valid, the drawing's other layers are.
TEST_F(MapLayerTest, DrawingLayerWithAnInfiniteCoordinateIsNotValid)
{
    QString text = readAll(writeSampleDxf(file(QStringLiteral("plan.dxf"))));
    text.replace(QStringLiteral("11\n100.0\n"), QStringLiteral("11\n1e309\n"));
    const QString dxf = file(QStringLiteral("far.dxf"));
    QFile f(dxf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toLatin1());
    f.close();
    EXPECT_FALSE(VectorLayer(QStringLiteral("[CADLine]") + dxf).valid());
    // Both ends finite, their distance not (found by fuzzing: the drawing
    // over such an extent had no scale).
    QString wide = text;
    wide.replace(QStringLiteral("11\n1e309\n"), QStringLiteral("11\n1e308\n"));
    wide.replace(QStringLiteral("10\n0.0\n20\n0.0\n"), QStringLiteral("10\n-1e308\n20\n0.0\n"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(wide.toLatin1());
    f.close();
    EXPECT_FALSE(VectorLayer(QStringLiteral("[CADLine]") + dxf).valid());
    for (const char *prefix : {"[CADPoint]", "[CADText]", "[CADArea]"}) {
        const VectorLayer layer(QLatin1String(prefix) + dxf);
        EXPECT_TRUE(layer.valid()) << prefix;
        EXPECT_TRUE(std::isfinite(layer.extent().Left) && std::isfinite(layer.extent().Right)) << prefix;
    }
}

// A drawing file is read by the DXF reader only: another format under its
// name (found by fuzzing: an OpenStreetMap text took seconds through a
// temporary database) gives no layer.
TEST_F(MapLayerTest, ADrawingFileOfAnotherFormatGivesNoLayer)
{
    const QString path = file(QStringLiteral("points.dxf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
                "geometry": {"type": "Point", "coordinates": [1, 2]}}]})");
    f.close();
    for (const char *prefix : {"[CADArea]", "[CADLine]", "[CADPoint]", "[CADText]"})
        EXPECT_FALSE(VectorLayer(QLatin1String(prefix) + path).valid()) << prefix;
}

// An entity without a single vertex (a leader with none; a shapefile's
// polygon of no parts reads alike) has nothing to draw or label: it is left
// out of the layer (found by fuzzing: its bounds and its label were read
// past the end of the coordinates).
TEST_F(MapLayerTest, EntitiesWithoutVerticesAreLeftOut)
{
    QString text = readAll(writeSampleDxf(file(QStringLiteral("plan.dxf"))));
    text.replace(QStringLiteral("0\nPOINT\n"), QStringLiteral("0\nLEADER\n5\n1E\n8\n0\n0\nPOINT\n"));
    const QString dxf = file(QStringLiteral("leader.dxf"));
    QFile f(dxf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toLatin1());
    f.close();
    VectorLayer lines(QStringLiteral("[CADLine]") + dxf);
    ASSERT_TRUE(lines.valid());
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.extent(), (MapExtent{0, 100, 0, 0}));
    RendererSet labels;
    labels.labels.push_back(LabelRenderer{QStringLiteral("Layer")});
    lines.setRenderer(labels);
    EXPECT_FALSE(paintedRect(render(lines, WorldWindow{-10, 110, 50, -50})).isNull());
}

// A damaged drawing file (a group code that is no number, a NUL byte,
// sections out of turn, no end marker: cut short) gives no layer and is not
// handed to GDAL, whose reader can loop for ever on such files (found by
// fuzzing).
TEST_F(MapLayerTest, ADamagedDrawingFileGivesNoLayer)
{
    const QString sample = readAll(writeSampleDxf(file(QStringLiteral("plan.dxf"))));
    EXPECT_TRUE(DxfColorIndex::read(file(QStringLiteral("plan.dxf"))).wellFormed);
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"group code no number", QString(sample).replace(QStringLiteral("0\nPOINT\n5\n1B\n"),
                                                         QStringLiteral("0\nPOINT\n5x\n1B\n"))},
        {"no end marker", sample.left(sample.indexOf(QStringLiteral("0\nEOF")))},
        {"cut inside a section", sample.left(sample.indexOf(QStringLiteral("0\nSOLID")))},
        {"section inside a section", QString(sample).replace(QStringLiteral("0\nENDTAB\n0\nENDSEC\n"),
                                                             QStringLiteral("0\nENDTAB\n"))},
        {"two bytes", QStringLiteral("0\n\xbf\r")},
        {"a carriage return and a NUL in a value",
         QString(sample).replace(QStringLiteral("0\nPOINT\n5\n1B\n"),
                                 QStringLiteral("0\nPOINT\n5\n1B\r") + QChar(0) + QLatin1Char('\n'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dxf = file(QStringLiteral("damaged.dxf"));
        QFile f(dxf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text.toLatin1());
        f.close();
        EXPECT_FALSE(DxfColorIndex::read(dxf).wellFormed);
        for (const char *prefix : {"[CADArea]", "[CADLine]", "[CADPoint]", "[CADText]"})
            EXPECT_FALSE(VectorLayer(QLatin1String(prefix) + dxf).valid()) << prefix;
    }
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

// An image base map is a plain image file of this machine.  A virtual raster
// (which reads any other file as pixels), a web-service description (which
// sends requests) and a name of GDAL's network file systems are refused like
// a damaged image, and nothing reaches the network while they are tried.
TEST_F(MapLayerTest, ImagesOpenOnlyWithThePlainImageReaders)
{
    // A listening socket on the loopback stands in for a web server: after
    // the layers are made and drawn, no request may have come to it.
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port));

    const double geo[6] = {0, 1, 0, 10, 0, -1};
    writeGeoTiff(file(QStringLiteral("secret.tif")), 10, 10, geo, qRgb(255, 0, 0));
    const QString vrt = QStringLiteral(
        "<VRTDataset rasterXSize=\"10\" rasterYSize=\"10\"><VRTRasterBand dataType=\"Byte\" band=\"1\">"
        "<SimpleSource><SourceFilename relativeToVRT=\"1\">secret.tif</SourceFilename><SourceBand>1</SourceBand>"
        "</SimpleSource></VRTRasterBand></VRTDataset>\n");
    const QString wms = QStringLiteral(
        "<GDAL_WMS><Service name=\"WMS\"><ServerUrl>%1wms?</ServerUrl><Layers>x</Layers></Service>"
        "<DataWindow><UpperLeftX>0</UpperLeftX><UpperLeftY>10</UpperLeftY><LowerRightX>10</LowerRightX>"
        "<LowerRightY>0</LowerRightY><SizeX>10</SizeX><SizeY>10</SizeY></DataWindow>"
        "<BandsCount>3</BandsCount></GDAL_WMS>\n")
                            .arg(url);
    const auto write = [&](const QString &name, const QString &text) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    write(QStringLiteral("virtual.tif"), vrt);
    write(QStringLiteral("virtual.vrt"), vrt);
    write(QStringLiteral("service.jpg"), wms);
    write(QStringLiteral("service.xml"), wms);

    struct Case {
        QString path;
        bool opens;
    };
    const Case cases[] = {
        {file(QStringLiteral("secret.tif")), true},
        {file(QStringLiteral("virtual.tif")), false},
        {file(QStringLiteral("virtual.vrt")), false},
        {file(QStringLiteral("service.jpg")), false},
        {file(QStringLiteral("service.xml")), false},
        {QStringLiteral("/vsicurl/") + url + QStringLiteral("map.tif"), false},
        {url + QStringLiteral("map.tif"), false},
    };
    for (const Case &c : cases) {
        ImageLayer layer(c.path);
        EXPECT_EQ(layer.valid(), c.opens) << c.path.toStdString();
        if (layer.valid())
            render(layer, WorldWindow{0, 10, 10, 0});
    }
    pollfd waiting{server, POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 100), 0) << "a reader connected to " << url.toStdString();
    ::close(server);
}

// A project's row names an image of this machine.  A name GDAL would read as
// a driver prefix, a virtual file system or a URL is refused; a relative name
// is taken inside the project's folder and refused when it leaves it, by
// "..", by a symbolic link or with no project to be inside of.
TEST_F(MapLayerTest, ARelativeOrPrefixedImageNameOpensOnlyAFileInsideTheProjectsFolder)
{
    const QString project = file(QStringLiteral("project"));
    ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("/maps")));
    ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("/GTIFF_DIR:1:maps")));
    const double geo[6] = {0, 1, 0, 10, 0, -1};
    writeGeoTiff(project + QStringLiteral("/maps/a.tif"), 10, 10, geo, qRgb(0, 0, 255));
    writeGeoTiff(project + QStringLiteral("/GTIFF_DIR:1:maps/a.tif"), 10, 10, geo, qRgb(0, 0, 255));
    writeGeoTiff(file(QStringLiteral("outside.tif")), 10, 10, geo, qRgb(255, 0, 0));
    ASSERT_TRUE(QFile::link(file(QStringLiteral("outside.tif")), project + QStringLiteral("/maps/link.tif")));
    ASSERT_TRUE(QFile::link(dir.path(), project + QStringLiteral("/up")));

    const struct
    {
        QString path;
        QString projectFolder;
        bool opens;
    } cases[] = {
        {project + QStringLiteral("/maps/a.tif"), QString(), true},
        {project + QStringLiteral("/maps/a.tif"), project, true},
        {QStringLiteral("maps/a.tif"), project, true},
        {QStringLiteral("./maps/../maps/a.tif"), project, true},
        {QStringLiteral("maps/a.tif"), QString(), false},
        {QStringLiteral("GTIFF_DIR:1:maps/a.tif"), project, false},
        {QStringLiteral("GTIFF_RAW:maps/a.tif"), project, false},
        {QStringLiteral("MEM:::DATAPOINTER=0x10,PIXELS=10,LINES=10"), project, false},
        {QStringLiteral("/vsizip/") + project + QStringLiteral("/maps.zip/a.tif"), project, false},
        {QStringLiteral("/vsisubfile/0_100,") + project + QStringLiteral("/maps/a.tif"), project, false},
        {QStringLiteral("../outside.tif"), project, false},
        {QStringLiteral("maps/link.tif"), project, false},
        {QStringLiteral("up/outside.tif"), project, false},
        {QStringLiteral("maps"), project, false},
        {QStringLiteral("maps/"), project, false},
    };
    for (const auto &c : cases) {
        ImageLayer layer(c.path, c.projectFolder);
        EXPECT_EQ(layer.valid(), c.opens) << c.path.toStdString() << " in " << c.projectFolder.toStdString();
        if (layer.valid())
            EXPECT_EQ(render(layer, WorldWindow{0, 10, 10, 0}).pixel(50, 50), qRgb(0, 0, 255));
    }
}

} // namespace
} // namespace quarn::test
