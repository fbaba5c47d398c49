/*
 * Draws small maps and judges them by the pixels they leave. Each test describes a map in a
 * BbmWriter; draw() writes it to disk, connects a BBMap to it, draws through VGraphGDI into a 200
 * by 200 box and returns the image. Map coordinates are hundredths of a world unit, so in the
 * default window 2000 lands on column 20. World y grows upwards while pixel rows grow downwards.
 * The box lasts for the whole test, so tests that draw twice clear it in between.
 */
#include "basemaps/BBMap.h"

#include "BaseMapFixtures.h"
#include "../view/ImageProbe.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quarn::test {
namespace {

// Has no alpha byte, as pixel values are compared without one; the qRgb() values below are masked
// for the same reason.
constexpr QRgb kRed = 0xFF0000;

class BBMapDrawTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    PictureBox box{QSize(200, 200)};
    // Has to stay below prompter, because members are built in the order of declaration and this
    // one takes it.
    VGraphGDI gdi{prompter};

    // Connects the written map and draws it for a square window of `size`
    // world units from the origin.
    QImage draw(const BbmWriter &w, double size = 200, BbmDrawOptions options = {})
    {
        const QString path = w.write(dir.filePath(QStringLiteral("map.bbm")));
        BBMap map;
        map.connect(path, prompter);
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(map.isConnected());
        WorldWindow window{0, size, size, 0};
        // The drawing surface and the window have to be set up before Draw; 0 means success.
        EXPECT_EQ(gdi.vgGDIInitObject(box, window, false, 0), 0);
        map.Draw(gdi, prompter, options);
        box.endPainting();
        return box.image();
    }
};

TEST_F(BBMapDrawTest, MinorCodeColourLineLandsOnItsPixels)
{
    BbmWriter w;
    w.dataType = -100004;
    // The pair's second number is the colour, with red in its low byte: 255 is pure red.
    w.addLine({{2000, 10000}, {18000, 10000}}, {{1, 255}});
    const QImage image = draw(w);
    const QRect painted = paintedRect(image);
    EXPECT_EQ(painted.left(), 20);
    EXPECT_EQ(painted.right(), 179); // the end point is not drawn
    EXPECT_EQ(painted.height(), 1);
    EXPECT_EQ(pixel(image, 100, painted.top()), kRed);
}

// A line cut short by the end of the file draws the vertices it holds.
TEST_F(BBMapDrawTest, ALineCutShortDrawsTheVerticesItHolds)
{
    BbmWriter w;
    w.dataType = -100004;
    w.addLine({{2000, 10000}, {10000, 10000}, {10000, 18000}}, {{1, 255}});
    QByteArray bytes = w.bytes();
    // Without its last four bytes the third vertex no longer counts. What remains is the level
    // stretch from 20 to 100; a drawn third vertex would add 80 rows to the height checked below.
    bytes.chop(4);
    // Written by hand, because draw() would write the complete map again.
    QFile f(dir.filePath(QStringLiteral("map.bbm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    BBMap map;
    map.connect(f.fileName(), prompter);
    ASSERT_TRUE(map.isConnected());
    WorldWindow window{0, 200, 200, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(box, window, false, 0), 0);
    map.Draw(gdi, prompter, {});
    box.endPainting();
    const QRect painted = paintedRect(box.image());
    EXPECT_EQ(painted.left(), 20);
    EXPECT_EQ(painted.right(), 99);
    EXPECT_EQ(painted.height(), 1);
}

TEST_F(BBMapDrawTest, LinesWithoutPairsDrawOnlyInDrawAllMaps)
{
    BbmWriter w;
    // The same line without pairs is drawn or not by the data type alone: nothing for -100001, the
    // line for -100005.
    w.dataType = -100001;
    w.addLine({{2000, 10000}, {18000, 10000}});
    EXPECT_TRUE(paintedRect(draw(w)).isNull());
    box.clear();
    w.dataType = -100005;
    EXPECT_FALSE(paintedRect(draw(w)).isNull());
}

TEST_F(BBMapDrawTest, AreasAreFilledByTheirHydrographyCodes)
{
    BbmWriter w;
    w.dataType = -100004;
    // The two lines are the halves of a square from 50 to 150 and both start at its lower left
    // corner, so one of them has to be walked backwards to close the outline.
    w.addLine({{5000, 5000}, {15000, 5000}, {15000, 15000}}, {});
    w.addLine({{5000, 5000}, {5000, 15000}, {15000, 15000}}, {});
    // The boundary: line 1 forwards, then line 2 last vertex first.
    w.addArea({1, -2, 0, 2}, {{50, 101}, {50, 105}});
    const QImage image = draw(w);
    EXPECT_EQ(pixel(image, 100, 100), qRgb(192, 192, 0) & 0xFFFFFF);

    BbmWriter notHydro;
    notHydro.dataType = -100004;
    notHydro.addLine({{5000, 5000}, {15000, 5000}, {15000, 15000}}, {});
    // The first code is 20 here and not 50, so the area stays unfilled and the probed pixel keeps
    // the white background.
    notHydro.addArea({1}, {{20, 105}});
    box.clear();
    EXPECT_EQ(pixel(draw(notHydro), 100, 100), 0xFFFFFFu);
}

TEST_F(BBMapDrawTest, PointsAreMagentaCrosses)
{
    BbmWriter w;
    w.addPoint({10000, 10000}, {{1, 1}});
    const QImage image = draw(w);
    const QRect painted = paintedRect(image);
    ASSERT_FALSE(painted.isNull());
    EXPECT_TRUE(painted.contains(100, 100));
    // The strokes meet in the centre, so that pixel is painted whatever the size of the cross.
    EXPECT_EQ(pixel(image, painted.center().x(), painted.center().y()), qRgb(128, 0, 128) & 0xFFFFFF);
}

TEST_F(BBMapDrawTest, RailroadsFollowTheZoomLevel)
{
    struct Case
    {
        double size;           // window width: 200 pixels wide
        QList<BbmWriter::Pair> pairs;
        int height;            // painted height, 0 for nothing
    };
    // 3998 units over 200 pixels are 19.99 units a pixel, and 4000 are exactly 20. At 20 the plain
    // railroad disappears, while one that also carries the pair 180, 602 is still drawn, two
    // pixels thick.
    const Case cases[] = {
        {3998, {{180, 205}}, 1},
        {4000, {{180, 205}}, 0},
        {4000, {{180, 205}, {180, 602}}, 2},
    };
    for (const Case &c : cases) {
        BbmWriter w;
        w.dataType = -100000;
        // Half the window height in hundredths: for 4000 units 200000, which is 2000 units up.
        const std::int32_t y = std::int32_t(c.size * 50);
        w.addLine({{0, y}, {std::int32_t(c.size * 100), y}}, c.pairs);
        box.clear();
        const QImage image = draw(w, c.size);
        // An image with nothing painted gives a null rectangle, whose height is 0.
        EXPECT_EQ(paintedRect(image).height(), c.height) << c.size;
        if (c.height > 0) {
            EXPECT_EQ(pixel(image, 100, paintedRect(image).top()), qRgb(128, 128, 0) & 0xFFFFFF);
        }
    }
}

TEST_F(BBMapDrawTest, HydrographyCodesHideLines)
{
    BbmWriter w;
    w.dataType = -100000;
    w.description = "HYDR";
    // The line crosses the whole window, so an empty image can only mean that its codes hid it.
    w.addLine({{0, 10000}, {20000, 10000}}, {{50, 250}});
    EXPECT_TRUE(paintedRect(draw(w)).isNull());
}

TEST_F(BBMapDrawTest, ContourLabelsFollowTheMenuAndTheUnits)
{
    BbmWriter w;
    w.dataType = -100000;
    w.description = "HYPS";
    w.addLine({{2000, 10000}, {18000, 10000}}, {{22, 1000}});
    int enabled = 0;
    BbmDrawOptions options;
    // The options are copied into draw(), but the callback holds a reference, so every copy counts
    // in the same variable.
    options.enableHypsographyLabels = [&enabled] { ++enabled; };
    const QRect without = paintedRect(draw(w, 200, options));
    // The callback runs even though labels are still switched off: meeting a contour map is enough
    // to offer them.
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(without.height(), 1);
    options.hypsographyLabels = true;
    options.computeInMeters = true;
    box.clear();
    const QRect with = paintedRect(draw(w, 200, options));
    // The line alone is one pixel high, so the extra height can only come from the text; the
    // number it shows is not checked.
    EXPECT_GT(with.height(), 5); // the elevation text stands over the line
}

TEST_F(BBMapDrawTest, StreamsDrawPolylinesInPaletteColours)
{
    BbmWriter w;
    w.dataType = -100006;
    w.x1 = 0, w.y1 = 0, w.x2 = 20000, w.y2 = 20000;
    // Opcode 3 takes a palette index, 0 starts a polyline at a point, 1 draws on to the next point
    // and 999 ends the stream.
    w.addWords({3, 12, 0, 2000, 5000, 1, 18000, 5000, // light red at y 50
                3, 15, 0, 2000, 15000, 1, 18000, 15000, // white means black, at y 150
                5, 1000,                                // unknown opcodes have no operands
                999});
    const QImage image = draw(w);
    // World y 50 is row 200 - 50 = 150, so the first polyline is the lower one in the image.
    EXPECT_EQ(pixel(image, 100, 150), kRed);
    EXPECT_EQ(pixel(image, 100, 50), 0u);
}

// A pen width of none or below none (a damaged file, found by fuzzing: the
// negative width overflowed the pixel count) draws the thinnest line.
TEST_F(BBMapDrawTest, StreamPenWidthsBelowOnePixelDrawTheThinnestLine)
{
    for (const std::int32_t width : {0, -1, -2000000000}) {
        SCOPED_TRACE(width);
        BbmWriter w;
        w.dataType = -100006;
        w.x1 = 0, w.y1 = 0, w.x2 = 20000, w.y2 = 20000;
        // Opcode 2 sets the pen width, ahead of the colour and the line it applies to.
        w.addWords({2, width, 3, 12, 0, 2000, 5000, 1, 18000, 5000, 999});
        box.clear();
        const QRect painted = paintedRect(draw(w));
        EXPECT_EQ(painted.height(), 1);
        EXPECT_EQ(painted.left(), 20);
    }
}

TEST_F(BBMapDrawTest, StreamColourOutOfPaletteShowsTheErrorBox)
{
    BbmWriter w;
    w.dataType = -100006;
    // Index 16 is one past 15, the highest index drawn above.
    w.addWords({3, 16, 0, 0, 0, 1, 100, 100, 999});
    prompter.expectMessage(QString(), QStringLiteral("Error encountered in OpenDWG BBM file"));
    draw(w);
}

TEST_F(BBMapDrawTest, MapOfOneLonePointDrawsWithoutFailing)
{
    BbmWriter w;
    w.dataType = -100000;
    w.description = "ROAD";
    // The map's extent has neither width nor height, so a scale worked out by dividing by it would
    // fail.
    w.x1 = w.x2 = 10000;
    w.y1 = w.y2 = 10000;
    w.addLine({{10000, 10000}}, {{172, 94}}); // a route of one vertex
    w.addPoint({10000, 10000}, {{1, 1}});
    const QImage image = draw(w);
    EXPECT_FALSE(paintedRect(image).isNull());
}

} // namespace
} // namespace quarn::test
