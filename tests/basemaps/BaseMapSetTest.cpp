/*
 * Loads base maps of each kind from table rows and checks what they become: layers, extents,
 * message boxes and pixels. loadBaseMaps reads the rows, keeps BBM maps in bbmaps and puts images,
 * shapefiles and drawings into the layer control, then sets the caller's extents from what loaded.
 * Drawing follows the selection in the set's lists, so lists().init has to run after the load and
 * before draw. The extents queries, in contrast, read Show from the database. Files are written
 * into the fixture's folder and must be closed before a load.
 */
#include "basemaps/BaseMapSet.h"

#include "basemaps/VectorLayer.h"
#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "BaseMapFixtures.h"
#include "../view/ImageProbe.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

// Gives the tests a fresh set and short helpers that write a one-line map file and return its
// path, ready for addRow.
class BaseMapSetTest : public BaseMapProject
{
protected:
    BaseMapSet set;
    // The order is left, right, top, bottom. Here left exceeds right and top lies above bottom by
    // one, values that no map in these tests produces, so extents left untouched can be told from
    // loaded ones.
    WorldWindow extents{-1, -2, -3, -4};

    QString bbm(const QString &name, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        BbmWriter w;
        // The writer takes hundredths of a world unit: a corner given as 30 is written as 3000 and
        // comes back as 30 in the extents.
        w.x1 = x1 * 100, w.y1 = y1 * 100, w.x2 = x2 * 100, w.y2 = y2 * 100;
        w.dataType = -100004;
        // Colour 255 has red in its low byte, so the line shows up as 0xFF0000 in a picture.
        w.addLine({{x1 * 100, y1 * 100}, {x2 * 100, y2 * 100}}, {{1, 255}});
        return w.write(file(name));
    }
    QString shp(const QString &name, std::vector<double> xy, QList<ShapeField> fields = {}, QList<QVariant> values = {})
    {
        // The coordinates are x and y in turn and form a single line; values holds one entry for
        // each field.
        writeShapefile(file(name), 1, fields, {{std::move(xy), values}});
        return file(name);
    }
};

// Stands in for the busy window: it keeps the texts in order and remembers whether the window is
// still up, so a test can see that each show was followed by a hide.
class BusyRecorder : public BusyView
{
public:
    void showBusy(const QString &text, int) override { shown << text, up = true; }
    void hideBusy() override { up = false; }
    QStringList shown;
    bool up = false;
};

TEST_F(BaseMapSetTest, EmptyTableLoadsNothingAndKeepsTheExtents)
{
    BusyRecorder view;
    BusyBox busy(view, prompter);
    EXPECT_EQ(set.loadBaseMaps(db, prompter, extents, &busy), 0);
    // The busy text appears even when there is nothing to load, and the window must be down again
    // on return.
    EXPECT_EQ(view.shown, QStringList{QStringLiteral("Pre-scanning maps...")});
    EXPECT_FALSE(view.up);
    EXPECT_FALSE(set.raster());
    EXPECT_TRUE(set.BBMMapChange);
    EXPECT_EQ(extents, (WorldWindow{-1, -2, -3, -4}));
}

TEST_F(BaseMapSetTest, LoadsEveryKindAndUnitesTheirExtents)
{
    addRow(bbm(QStringLiteral("a.bbm"), 0, 0, 100, 50));
    // Ten pixels of one unit from the corner (-50, 40) cover x -50 to -40 and y 30 to 40.
    const double geo[6] = {-50, 1, 0, 40, 0, -1};
    writeGeoTiff(file(QStringLiteral("b.tif")), 10, 10, geo, qRgb(0, 0, 255));
    addRow(file(QStringLiteral("b.tif")));
    addRow(shp(QStringLiteral("c.shp"), {0, 0, 10, 300}));
    addRow(writeSampleDxf(file(QStringLiteral("d.dxf"))));
    EXPECT_EQ(set.loadBaseMaps(db, prompter, extents), 4);
    // BBM maps do not go into the layer control, which is why the count below leaves a.bbm out.
    EXPECT_EQ(set.bbmaps().size(), 1u);
    EXPECT_EQ(set.control().count(), 6); // image, shapefile, four drawing layers
    EXPECT_TRUE(set.raster());
    // The left edge comes from the image, the top from the shapefile's 300, and the right edge of
    // 100 from the BBM map.
    EXPECT_EQ(extents, (WorldWindow{-50, 100, 300, 0}));
    // The image lies beneath every layer.
    EXPECT_EQ(set.control().layer(set.control().count() - 1).name(), QStringLiteral("b.tif"));
}

TEST_F(BaseMapSetTest, FirstLoadedMapSetsTheExtentsEvenAfterAFailedImage)
{
    addRow(file(QStringLiteral("missing.tif")));
    addRow(bbm(QStringLiteral("a.bbm"), 10, 20, 30, 40));
    prompter.expectMessage(QStringLiteral("Can't Add"),
                           QStringLiteral("Error adding raster image missing.tif\rThe image is not a valid raster data set."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // The result counts the rows, not the maps that loaded.
    EXPECT_EQ(set.loadBaseMaps(db, prompter, extents), 2);
    // The flag is set although the only image failed to load.
    EXPECT_TRUE(set.raster());
    // The first map that loads replaces the start values instead of being united with them; a
    // union would have kept -1 as the left edge.
    EXPECT_EQ(extents, (WorldWindow{10, 30, 40, 20}));
}

// Non-finite georeferencing would make the project's extents NaN without a
// word: the image and the drawing layer are refused with their own boxes,
// and the extents come from what loaded.
TEST_F(BaseMapSetTest, NonFiniteGeoreferencingIsRefusedWithTheLayersBoxes)
{
    addRow(bbm(QStringLiteral("a.bbm"), 10, 20, 30, 40));
    // The image has no placement of its own, so the world file beside it supplies one.
    writeGeoTiff(file(QStringLiteral("nan.tif")), 8, 4, nullptr, qRgb(0, 255, 0));
    QFile world(file(QStringLiteral("nan.tfw")));
    ASSERT_TRUE(world.open(QIODevice::WriteOnly));
    // The six lines are pixel width, two rotation terms, pixel height, then x and y of the upper
    // left pixel's centre. Only the width is not a number.
    world.write("nan\n0\n0\n-1\n100\n200\n");
    world.close();
    addRow(file(QStringLiteral("nan.tif")));
    const QString dxf = writeSampleDxf(file(QStringLiteral("far.dxf")));
    {
        // The inner block destroys the QFile, which flushes and closes it; without that the load
        // could read a drawing only partly written.
        QFile f(dxf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        // Group code 11 is the x of a line's end point. 1e309 lies beyond the largest double,
        // about 1.8e308, so it has no finite value.
        text.replace("11\n100.0\n", "11\n1e309\n");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    addRow(dxf);
    prompter.expectMessage(QStringLiteral("Can't Add"),
                           QStringLiteral("Error adding raster image nan.tif\rThe image is not a valid raster data set."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // The drawing's box carries no icon, while the raster's has the exclamation mark.
    prompter.expectMessage(QStringLiteral("Can't Add"),
                           QStringLiteral("Error adding vector image far.dxf\rThe image is not a valid vector data set."),
                           MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    EXPECT_EQ(set.loadBaseMaps(db, prompter, extents), 3);
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(set.control().count(), 3); // the drawing's areas, points and texts
    // a.bbm alone gives {10, 30, 40, 20}; the drawing's remaining layers push the right edge to 50
    // and the top to 80.
    EXPECT_EQ(extents, (WorldWindow{10, 50, 80, 20}));
    const std::optional<WorldWindow> shown = set.ModelCheckMapExtents(db);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (WorldWindow{10, 50, 80, 20}));
}

TEST_F(BaseMapSetTest, UnreadableShapefileIsReportedAndKeepsItsRow)
{
    addRow(file(QStringLiteral("gone.shp")));
    // A shapefile has its own box title here, unlike the Can't Add of images and drawings.
    prompter.expectMessage(QStringLiteral("Error Adding Image"),
                           QStringLiteral("Error adding vector image gone.shp\rThe image is not a valid vector data set."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // The failed map counts in the result and stays in the table, but it leaves the extents as
    // they were.
    EXPECT_EQ(set.loadBaseMaps(db, prompter, extents), 1);
    EXPECT_EQ(rows().size(), 1);
    EXPECT_FALSE(set.raster());
    EXPECT_EQ(extents, (WorldWindow{-1, -2, -3, -4}));
}

TEST_F(BaseMapSetTest, ShapefileColourFieldIsStoredAtItsFirstLoadOnly)
{
    // Both files hold the same Color field, so the difference in the stored rows comes from
    // UseColorField alone.
    const QString a = shp(QStringLiteral("a.shp"), {0, 0, 1, 1}, {{QStringLiteral("Color"), 0}}, {3});
    const QString b = shp(QStringLiteral("b.shp"), {0, 0, 1, 1}, {{QStringLiteral("Color"), 0}}, {3});
    addRow(a);
    addRow(b);
    db.execute(QStringLiteral("update Basemaps set UseColorField = 0, Color = 255 where MapName = ?"), {b});
    set.loadBaseMaps(db, prompter, extents);
    const QStringList r = rows();
    // With UseColorField on, the load finds the field and writes its name into the row. For b it
    // is off, so __NONE__ and the fixed colour stay.
    EXPECT_EQ(r[0], a + QStringLiteral("|0|true|Color|true"));
    EXPECT_EQ(r[1], b + QStringLiteral("|255|true|__NONE__|false"));
    // The fixed colour of b was applied to its layer.
    auto *layerB = static_cast<VectorLayer *>(&set.control().layer(0));
    // The map added last is layer 0. The assertion stops the test if that order changes, before
    // the checks below look at the wrong file.
    ASSERT_EQ(layerB->file(), b);
    EXPECT_EQ(layerB->symbol().color, 255);
    ASSERT_TRUE(layerB->renderer().has_value());
    // A fixed colour still has a renderer, but one without a map from field values to colours.
    EXPECT_FALSE(layerB->renderer()->valueMap.has_value());
}

TEST_F(BaseMapSetTest, MapCheckExtentsCountsOnlyShownLoadedMaps)
{
    addRow(bbm(QStringLiteral("a.bbm"), 0, 0, 10, 10));
    addRow(bbm(QStringLiteral("b.bbm"), 100, 100, 200, 200), false);
    addRow(shp(QStringLiteral("c.shp"), {-5, 0, 0, 5}));
    addRow(writeSampleDxf(file(QStringLiteral("d.dxf"))), false);
    set.loadBaseMaps(db, prompter, extents);
    // A row that spells the path in other letters still counts.
    db.execute(QStringLiteral("update Basemaps set MapName = ? where MapName = ?"),
               {file(QStringLiteral("C.SHP")), file(QStringLiteral("c.shp"))});
    const auto u = set.ModelCheckMapExtents(db);
    ASSERT_TRUE(u.has_value());
    // The left edge comes from the shapefile and the rest from a.bbm. Had the hidden b.bbm
    // counted, right and top would be 200.
    EXPECT_EQ(*u, (WorldWindow{-5, 10, 10, 0}));
    db.execute(QStringLiteral("update Basemaps set Show = 0"));
    // With no map shown there is no window at all, rather than an empty one.
    EXPECT_FALSE(set.ModelCheckMapExtents(db).has_value());
}

TEST_F(BaseMapSetTest, DrawsShownMapsIntoAPicture)
{
    addRow(bbm(QStringLiteral("a.bbm"), 0, 50, 100, 50));
    addRow(shp(QStringLiteral("b.shp"), {0, 20, 100, 20}));
    set.loadBaseMaps(db, prompter, extents);
    set.lists().init(db);
    PictureBox box(QSize(100, 100));
    // A hundred units on a hundred pixels make one pixel a unit. Rows count downwards, so world y
    // 20 lies in row 80.
    WorldWindow window{0, 100, 100, 0};
    set.draw(box, window, prompter);
    EXPECT_EQ(pixel(box.image(), 50, 50), 0xFF0000u);
    EXPECT_EQ(pixel(box.image(), 50, 80), 0u);
    ASSERT_TRUE(set.extents(db).has_value());
    // The top is the BBM line's y 50 and the bottom the shapefile's y 20.
    EXPECT_EQ(*set.extents(db), (WorldWindow{0, 100, 50, 20}));

    // The BBM map and the shapefile are both in the vector list, so this one call turns off both.
    set.lists().selectAll(true, false);
    box.clear();
    set.draw(box, window, prompter);
    EXPECT_TRUE(paintedRect(box.image()).isNull());
    // The extents follow the stored choice, not the lists' selection.
    EXPECT_TRUE(set.extents(db).has_value());
    db.execute(QStringLiteral("update Basemaps set Show = 0"));
    EXPECT_FALSE(set.extents(db).has_value());
}

// A drawing file without entities of some kinds loads without a word: those
// layers are empty and give no extent; the first layer with entities sets the
// extents of the load.
TEST_F(BaseMapSetTest, DrawingFileWithoutSomeKindsOfEntityLoadsSilently)
{
    // The strings alternate group code and value. Codes 10 and 20 give the start (10, 5), 11 and
    // 21 the end (100, 60), which are the extents expected below.
    const QStringList pairs = {"0", "SECTION", "2", "ENTITIES",
                               "0", "LINE", "5", "1A", "8", "0", "62", "1", "10", "10.0", "20", "5.0", "30", "0.0",
                               "11", "100.0", "21", "60.0", "31", "0.0",
                               "0", "ENDSEC", "0", "EOF"};
    QFile f(file(QStringLiteral("lines.dxf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pairs.join(QLatin1Char('\n')).toLatin1() + "\n");
    f.close();
    addRow(f.fileName());
    // The second pass shows that a reload replaces the layers: adding to them would give eight.
    // The extents are reset so that it has to set them again.
    for (int load = 0; load < 2; ++load) {
        extents = WorldWindow{-1, -2, -3, -4};
        EXPECT_EQ(set.loadBaseMaps(db, prompter, extents), 1); // no box: the prompter has no script
        ASSERT_EQ(set.control().count(), 4);
        // A drawing on its own sets this flag too, whereas a shapefile on its own does not.
        EXPECT_TRUE(set.raster());
        EXPECT_EQ(extents, (WorldWindow{10, 100, 60, 5}));
        int withEntities = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(set.control().layer(i).valid());
            withEntities += set.control().layer(i).hasExtent() ? 1 : 0;
        }
        EXPECT_EQ(withEntities, 1);
        ASSERT_TRUE(set.ModelCheckMapExtents(db).has_value());
        EXPECT_EQ(*set.ModelCheckMapExtents(db), (WorldWindow{10, 100, 60, 5}));
    }
    EXPECT_TRUE(prompter.records().isEmpty());
}

} // namespace
} // namespace quarn::test

namespace quarn::test {
namespace {

// A project with one map of each kind: each shows in its own colour where it
// lies.  QUARN_BASEMAP_PICTURE names a PNG file to look at the picture.
TEST_F(BaseMapSetTest, DrawsOneMapOfEachKindInItsPlace)
{
    // Fifty pixels of one unit from the corner (0, 100) cover x 0 to 50 and y 50 to 100.
    const double geo[6] = {0, 1, 0, 100, 0, -1};
    writeGeoTiff(file(QStringLiteral("ground.tif")), 50, 50, geo, qRgb(0, 0, 255)); // upper left quarter
    addRow(file(QStringLiteral("ground.tif")));
    writeShapefile(file(QStringLiteral("roads.shp")), 1, {{QStringLiteral("COLOR"), 0}},
                   {{{60, 90, 95, 90}, {3}}}); // green road near the top right
    addRow(file(QStringLiteral("roads.shp")));
    addRow(writeSampleDxf(file(QStringLiteral("plan.dxf"))));
    BbmWriter w;
    w.dataType = -100004;
    w.x1 = 0, w.y1 = 0, w.x2 = 10000, w.y2 = 1000;
    w.addLine({{1000, 1000}, {9000, 1000}}, {{1, rgbColor(255, 0, 255)}}); // magenta at y 10
    addRow(w.write(file(QStringLiteral("streams.bbm"))));
    set.loadBaseMaps(db, prompter, extents);
    set.lists().init(db);
    // The draw call used below takes no prompter, so the set is given one first.
    set.setPrompter(prompter);

    PictureBox box(QSize(200, 200));
    VGraphGDI gdi(prompter);
    // One unit of margin keeps lines on the edge, such as the one at y 0, inside the picture. 200
    // pixels over 102 units give the 1.96 used below.
    WorldWindow window{-1, 101, 101, -1};
    ASSERT_EQ(gdi.vgGDIInitObject(box, window, false, 0), 0);
    set.draw(gdi, box, window);
    // Painting has to end before the image is read.
    box.endPainting();
    const QImage &image = box.image();
    if (qEnvironmentVariableIsSet("QUARN_BASEMAP_PICTURE"))
        image.save(qEnvironmentVariable("QUARN_BASEMAP_PICTURE"));
    // Where each colour lies, in world units (about two pixels a unit).
    const auto area = [&](QRgb color) {
        // A null rectangle united with a pixel becomes that pixel, so r grows to the bounding box
        // of the colour. A stray pixel elsewhere would widen it and fail the check.
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (pixel(image, x, y) == color)
                    r |= QRect(x, y, 1, 1);
        // World y grows upwards, so the lowest pixel row gives the smaller y, and the rectangle's
        // top holds the lower world edge.
        return QRectF(gdi.vgGDIDeviceToWorldX(float(r.left()), false), gdi.vgGDIDeviceToWorldY(float(r.bottom()), false),
                      r.width() / 1.96, r.height() / 1.96);
    };
    const auto near = [](QRectF got, QRectF want) {
        // 1.5 units are about three pixels, which leaves room for line width and rounding at the
        // edges.
        return std::abs(got.left() - want.left()) < 1.5 && std::abs(got.top() - want.top()) < 1.5
            && std::abs(got.width() - want.width()) < 1.5 && std::abs(got.height() - want.height()) < 1.5;
    };
    EXPECT_TRUE(near(area(0x0000FF), QRectF(0, 50, 50, 50))) << "the image";
    EXPECT_TRUE(near(area(0x00FF00), QRectF(60, 90, 35, 0.5))) << "the road, colour index 3";
    EXPECT_TRUE(near(area(0xFF00FF), QRectF(10, 10, 80, 0.5))) << "the BBM line";
    EXPECT_TRUE(near(area(0xFF0000), QRectF(0, 0, 100, 0.5))) << "the drawing's red line";
    EXPECT_TRUE(near(area(0xFFFF00), QRectF(20, 20, 20, 20))) << "its yellow solid";
}


// Printing puts the image and vector layers on the page, in the page's frame,
// and leaves the screen picture the drawing layer drew before as it was.
TEST_F(BaseMapSetTest, PrintsImageAndVectorLayersOnThePage)
{
    const double geo[6] = {0, 1, 0, 100, 0, -1};
    writeGeoTiff(file(QStringLiteral("ground.tif")), 50, 50, geo, qRgb(0, 0, 255)); // upper left quarter
    addRow(file(QStringLiteral("ground.tif")));
    writeShapefile(file(QStringLiteral("roads.shp")), 1, {{QStringLiteral("COLOR"), 0}},
                   {{{0, 20, 100, 20}, {3}}}); // green road at y 20
    addRow(file(QStringLiteral("roads.shp")));
    set.loadBaseMaps(db, prompter, extents);
    set.lists().init(db);
    set.setPrompter(prompter);

    VGraphGDI gdi(prompter);
    PictureBox screen(QSize(100, 100));
    WorldWindow screenWindow{0, 100, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(screen, screenWindow, false, 0), 0);
    screen.clear();
    screen.endPainting();
    // The copy shares its pixels until one side is painted on; then the painted image detaches,
    // and before keeps the old picture.
    const QImage before = screen.image();

    // A page of 4 x 4 inches at 50 pixels per inch: the window is centred
    // inside the margins.
    QImage page(200, 200, QImage::Format_RGB32);
    // 50 pixels per inch are 1968.5 per metre; adding 0.5 before the cut to int gives 1969.
    page.setDotsPerMeterX(int(50 / 0.0254 + 0.5));
    page.setDotsPerMeterY(int(50 / 0.0254 + 0.5));
    page.fill(Qt::white);
    const PrinterMetrics metrics{200, 200, 50, 50, 0, 0};
    const WorldWindow window{0, 100, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitPrinter(page, metrics, window, {}, false, 0), 0);
    // The screen box is still passed, but the output goes to the page, because the drawing layer
    // was last set up for the printer.
    set.draw(gdi, screen, window);
    gdi.vgGDIEndPrint();

    const auto at = [&](double x, double y) {
        // The conversion still uses the page's frame after vgGDIEndPrint, which the checks below
        // depend on.
        const QPoint p = gdi.vgGDIWorldToDevice(x, y);
        return pixel(page, p.x(), p.y());
    };
    EXPECT_EQ(at(25, 75), 0x0000FFu) << "the image in the upper left quarter";
    // This point lies right of the image and the next one below it, so a picture stretched over
    // the page would fail both.
    EXPECT_EQ(at(75, 75), 0xFFFFFFu);
    EXPECT_EQ(at(25, 40), 0xFFFFFFu);
    const QPoint road = gdi.vgGDIWorldToDevice(50, 20);
    bool green = false;
    // Rounding can put the thin line one row above or below the computed pixel, so three rows are
    // tried.
    for (int dy = -1; dy <= 1; ++dy)
        green = green || pixel(page, road.x(), road.y() + dy) == 0x00FF00u;
    EXPECT_TRUE(green) << "the road on the page";
    EXPECT_EQ(screen.image(), before) << "nothing drawn on the screen picture";
}

} // namespace
} // namespace quarn::test
