/*
 * Checks two ways of drawing on a PictureBox through VGraphGDI: the Invert raster mode, which
 * flips the pixels under a figure, and the erase colour kRestoreColor, which brings back an
 * underlay. The fixtures fill a 400 by 300 box with random blocks, keep a copy of the picture,
 * draw figures over it and compare pixels with the copy. The restore tests end painting on a box
 * before they read its image.
 */
#include "view/VGraphGDI.h"

#include "ImageProbe.h"
#include "ScriptedPrompter.h"
#include "view/PictureBox.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

namespace quarn {
namespace {

using test::ScriptedPrompter;

// A busy map: random coloured blocks, so an inversion that misses or doubles
// a pixel shows.
void paintScene(PictureBox &box)
{
    // The fixed seed yields the same number sequence in each run, so a failure can be repeated.
    std::mt19937 random(7);
    QPainter &p = box.painter();
    for (int i = 0; i < 60; ++i) {
        const QColor color(random() % 256, random() % 256, random() % 256);
        p.fillRect(int(random() % 400), int(random() % 300), 20 + int(random() % 120), 10 + int(random() % 90),
                   color);
    }
}

class InvertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // World y runs upwards: y 300 is the top row and device y is 300 - y, so world (200, 100)
        // falls on device (200, 200).
        WorldWindow w{0, 400, 300, 0}; // one unit a pixel
        ASSERT_EQ(gdi.vgGDIInitObject(box, w, false, 0), 0);
        paintScene(box);
    }

    void drawRubberBands()
    {
        const double xs[] = {20.5, 380, 200, 35, 300};
        const double ys[] = {20, 280, 150.5, 240, 10};
        gdi.vgGDIPolyline(xs, ys, 5, rgbColor(255, 0, 0), 0, PenDot);
        gdi.vgGDIPolyline(xs, ys, 3, rgbColor(0, 0, 255), 4, PenSolid);
        gdi.vgGDIPolygon(xs, ys, 5, 0, 2, PenSolid, rgbColor(0, 255, 0)); // self-crossing, filled
        gdi.vgGDICircle(200, 150, 60, 0, 3, PenSolid);
        gdi.vgGDICircle(120, 140, 37, rgbColor(255, 0, 0), 1, PenDot);
        gdi.vgGDICircle(390, 150, 25, 0, 1, PenSolid); // half outside
        for (int kind = FilledDiamond; kind <= DiamondInDiamond; ++kind)
            gdi.vgGDISymbol(30 * kind, 60, kind, rgbColor(0, 0, 128), 2, 45, 1);
        gdi.vgGDIText(200, 100, QStringLiteral("Moving well"), QStringLiteral("Arial"), 14, 0, 20, 1, false);
        box.line(QPoint(5, 5), QPoint(395, 5), 0);
        box.line(QPoint(395, 5), QPoint(395, 295), 0);
    }

    ScriptedPrompter prompter;
    VGraphGDI gdi{prompter};
    PictureBox box{QSize(400, 300)};
};

TEST_F(InvertTest, DrawingTwiceGivesBackTheExactPicture)
{
    const QImage before = box.image().copy();
    box.setRasterMode(PictureBox::RasterMode::Invert);
    drawRubberBands();
    // Without this check the test would also pass if the figures drew nothing at all.
    EXPECT_NE(box.image(), before);
    drawRubberBands();
    box.setRasterMode(PictureBox::RasterMode::Copy);
    EXPECT_EQ(box.image(), before);
}

TEST_F(InvertTest, FlipsThePixelsTheFigureCoversWhateverItsColour)
{
    const QImage before = box.image().copy();
    box.setRasterMode(PictureBox::RasterMode::Invert);
    box.line(QPoint(10, 200), QPoint(300, 200), rgbColor(255, 0, 0));
    // Flipping turns 0x102030 into 0xEFDFCF, and the red of the pen plays no part. The loop stops
    // at 299, so the end point x = 300 is left open.
    for (int x = 10; x < 300; ++x)
        ASSERT_EQ(test::pixel(box.image(), x, 200), test::pixel(before, x, 200) ^ 0xFFFFFFu) << x;
    EXPECT_EQ(box.image().copy(0, 0, 400, 199), before.copy(0, 0, 400, 199));
    EXPECT_EQ(box.image().copy(0, 201, 400, 99), before.copy(0, 201, 400, 99));
}

TEST_F(InvertTest, StaysInsideTheClipRectangle)
{
    const QImage before = box.image().copy();
    gdi.vgGDISetClipRegion(100, 200, 300, 100); // device x 100..299, y 100..199
    box.setRasterMode(PictureBox::RasterMode::Invert);
    // The line spans the full width at device row 150, so the pixels on both sides of each clip
    // edge (99 and 100, 299 and 300) tell whether an edge is off by one.
    const double xs[] = {0, 400};
    const double ys[] = {150, 150};
    gdi.vgGDIPolyline(xs, ys, 2, 0, 0, PenSolid);
    EXPECT_EQ(test::pixel(box.image(), 99, 150), test::pixel(before, 99, 150));
    EXPECT_EQ(test::pixel(box.image(), 100, 150), test::pixel(before, 100, 150) ^ 0xFFFFFFu);
    EXPECT_EQ(test::pixel(box.image(), 299, 150), test::pixel(before, 299, 150) ^ 0xFFFFFFu);
    EXPECT_EQ(test::pixel(box.image(), 300, 150), test::pixel(before, 300, 150));
}

// An erase (kRestoreColor) gives back what lies under the element layers:
// every figure drawn over the base picture and then erased with the same
// geometry leaves the base picture exactly as it was.
class RestoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WorldWindow w{0, 400, 300, 0};
        ASSERT_EQ(gdi.vgGDIInitObject(base, w, false, 0), 0);
        paintScene(base);
        base.endPainting();
        // The map is initialised second, so that gdi draws the elements on it and leaves base as
        // it is.
        ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
        map.endPainting();
        // Both boxes start with the same picture, which lets the tests compare map with the
        // unchanged base.
        map.image() = base.image();
        map.setUnderlay(&base);
    }

    // One colour serves for lines, outlines, fill and text, so a second call with kRestoreColor
    // covers the same geometry as the first.
    void drawElements(ColorRef c)
    {
        const double xs[] = {20.5, 380, 200, 35, 300};
        const double ys[] = {20, 280, 150.5, 240, 10};
        gdi.vgGDIPolyline(xs, ys, 5, c, 0, PenDot);
        gdi.vgGDIPolyline(xs, ys, 3, c, 4, PenSolid);
        gdi.vgGDIPolygon(xs, ys, 5, c, 2, PenSolid, c);
        gdi.vgGDICircle(200, 150, 60, c, 3, PenSolid);
        for (int kind = FilledDiamond; kind <= DiamondInDiamond; ++kind)
            gdi.vgGDISymbol(30 * kind, 60, kind, c, 2, 45, 1);
        gdi.vgGDIText(200, 100, QStringLiteral("Moved well"), QStringLiteral("Arial"), 14, c, 20, 1, false);
        map.line(QPoint(5, 5), QPoint(395, 5), c);
    }

    ScriptedPrompter prompter;
    VGraphGDI gdi{prompter};
    PictureBox base{QSize(400, 300)};
    PictureBox map{QSize(400, 300)};
};

TEST_F(RestoreTest, AnEraseGivesBackTheBasePicture)
{
    const QImage before = base.image().copy();
    drawElements(rgbColor(255, 0, 0));
    map.endPainting();
    EXPECT_NE(map.image(), before);
    drawElements(kRestoreColor);
    map.endPainting();
    EXPECT_EQ(map.image(), before);
}

TEST_F(RestoreTest, WithoutAnUnderlayAnErasePaintsTheBackColour)
{
    map.setUnderlay(nullptr);
    drawElements(rgbColor(255, 0, 0));
    drawElements(kRestoreColor);
    map.endPainting();
    // Of the elements, the line at device row 5 covers this pixel; with no underlay it turns
    // white, whatever the scene had there.
    EXPECT_EQ(test::pixel(map.image(), 200, 5), 0xFFFFFFu);
    // Printed, the erase colour is the back colour white.
    EXPECT_EQ(toQColor(kRestoreColor), QColor(255, 255, 255));
}

} // namespace
} // namespace quarn
