/*
 * Checks drawing on a printer page: where the picture lands, what is refused, and that drawing is
 * clipped to the window. vgGDIInitPrinter takes the page, its metrics, the world window and the
 * margins in inches, and returns 0 or, when no picture is possible, 1. Drawing calls follow, and
 * vgGDIEndPrint closes the page. Most pages are plain images, so that pixels can be read back; the
 * last test writes a real PDF.
 */
#include "view/VGraphGDI.h"

#include "ImageProbe.h"
#include "ScriptedPrompter.h"
#include "view/PictureBox.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedPrompter;

// A printer page of 8 x 11 inches at 600 pixels per inch, printable to the edge.
const PrinterMetrics kLetter600{4800, 6600, 600, 600, 0, 0};

QImage pageImage(int width, int height, int dpi)
{
    QImage page(width, height, QImage::Format_RGB32);
    // QImage keeps its resolution per metre, so 600 per inch becomes 600 / 0.0254 = 23622,
    // rounded.
    page.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    page.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    page.fill(Qt::white);
    return page;
}

TEST(Printer, CentresTheWindowInsideTheMargins)
{
    struct Case
    {
        PrintMargins margins;
    } cases[] = {{{1, 1, 1, 1}}, {{2, 0, 1, 1}}}; // unequal margins do not move the picture
    // Left and right margins add up to 2 inches in both cases: 4800 - 1200 = 3600 pixels of width.
    // The square window takes the same height, and (4800 - 3600) / 2 = 600 and 600 + (5400 - 3600)
    // / 2 = 1500 place it. Device y grows downward, so world y = 0 is at 1500 + 3600 = 5100.
    for (const Case &c : cases) {
        ScriptedPrompter prompter;
        VGraphGDI gdi(prompter);
        QImage page = pageImage(16, 16, 600); // metrics come from kLetter600; drawing is clipped away
        const WorldWindow window{0, 100, 100, 0};
        ASSERT_EQ(gdi.vgGDIInitPrinter(page, kLetter600, window, c.margins, false, 0), 0);
        const DrawState &s = gdi.state();
        EXPECT_EQ(s.devWidth, 3600);
        EXPECT_EQ(s.devHeight, 3600);
        EXPECT_EQ(s.devOffsetX, 600);
        EXPECT_EQ(s.devOffsetY, 1500);
        EXPECT_EQ(s.devBottom, 6600);
        EXPECT_EQ(s.symbolUnit, 83);
        EXPECT_EQ(s.world, window);
        EXPECT_EQ(gdi.vgGDIWorldToDevice(0, 0), QPoint(600, 5100));
        EXPECT_EQ(gdi.vgGDIWorldToDevice(100, 100), QPoint(4200, 1500));
        QPoint p;
        gdi.vgGDILongToDevice(10000, 10000, p);
        EXPECT_EQ(p, QPoint(4200, 1500));
        gdi.vgGDIEndPrint();
    }
}

TEST(Printer, PrinterDoesNotBecomeThePictureBoxTarget)
{
    ScriptedPrompter prompter;
    VGraphGDI gdi(prompter);
    PictureBox map(QSize(200, 100));
    WorldWindow w{0, 200, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    QImage page = pageImage(16, 16, 600);
    ASSERT_EQ(gdi.vgGDIInitPrinter(page, kLetter600, {0, 50, 50, 0}, {}, false, 0), 0);
    // Printing has to leave the screen target set up by vgGDIInitObject in place, or later drawing
    // would miss the map.
    EXPECT_EQ(gdi.state().target, &map);
    EXPECT_EQ(gdi.state().initialised, 1);
    gdi.vgGDIEndPrint();
}

TEST(Printer, RefusesWhatGivesNoPicture)
{
    struct Case
    {
        // Each case leaves no width: a page 0 pixels wide, a window from 5 to 5, and side margins
        // of 4 + 4.5 inches on 8 inches of paper.
        const char *what;
        PrinterMetrics metrics;
        WorldWindow window;
        PrintMargins margins;
    } cases[] = {
        {"no printable width", {0, 6600, 600, 600, 0, 0}, {0, 100, 100, 0}, {}},
        {"collinear window", kLetter600, {5, 5, 100, 0}, {}},
        {"margins fill the page", kLetter600, {0, 100, 100, 0}, {4, 4.5, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompter;
        VGraphGDI gdi(prompter);
        QImage page = pageImage(16, 16, 600);
        EXPECT_EQ(gdi.vgGDIInitPrinter(page, c.metrics, c.window, c.margins, false, 0), 1);
        EXPECT_EQ(gdi.state().devWidth, 0);
        EXPECT_TRUE(gdi.badWindow());
        const double xs[] = {0, 100};
        gdi.vgGDIPolyline(xs, xs, 2, 0, 1, PenSolid); // nothing to draw with, and no failure
        gdi.vgGDIEndPrint();
        EXPECT_TRUE(test::paintedRect(page).isNull());
    }
}

TEST(Printer, FrameAndClipKeepTheDrawingInsideTheWindow)
{
    // A small page: 8 x 11 inches at 60 pixels per inch, 1-inch margins.
    const PrinterMetrics metrics{480, 660, 60, 60, 0, 0};
    QImage page = pageImage(480, 660, 60);
    ScriptedPrompter prompter;
    VGraphGDI gdi(prompter);
    ASSERT_EQ(gdi.vgGDIInitPrinter(page, metrics, {0, 100, 100, 0}, {1, 1, 1, 1}, true, 25), 0);
    // The line runs 50 world units past both sides of the window, so only the clip keeps it off
    // the margins.
    const double xs[] = {-50, 150};
    const double ys[] = {50, 50};
    gdi.vgGDIPolyline(xs, ys, 2, rgbColor(255, 0, 0), 3, PenSolid);
    gdi.vgGDIEndPrint();
    // Picture 360 x 360 at (60, 150); the frame is its outline.
    EXPECT_EQ(test::paintedRect(page), QRect(QPoint(60, 150), QPoint(420, 510)));
    EXPECT_EQ(test::pixel(page, 60, 300), 0x000000u);  // frame drawn again over the grid
    // World y = 50 is pixel 150 + 180 = 330, which is also a grid line, so the red line lies over
    // the grid.
    EXPECT_EQ(test::pixel(page, 200, 330), 0xFF0000u); // the line inside
    // Grid lines are solid grey on paper.
    EXPECT_EQ(test::pixel(page, 150, 200), 0x6F6F6Fu);
    // A grid step of 25 is 90 pixels, so x = 150 is the first line inside the frame. Two grey
    // pixels in a row rule out a dotted line.
    EXPECT_EQ(test::pixel(page, 150, 201), 0x6F6F6Fu);
}

TEST(Printer, WritesAPdfPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("map.pdf"));
    {
        // The inner block ends the painting and then the writer, so the file is complete before it
        // is read.
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        const PrinterMetrics m = PrinterMetrics::of(writer);
        EXPECT_EQ(m.horzRes, 5100);
        EXPECT_EQ(m.vertRes, 6600);
        EXPECT_EQ(m.logPixelsY, 600);
        ScriptedPrompter prompter;
        VGraphGDI gdi(prompter);
        // Without a metrics argument they are taken from the writer: 8.5 x 600 = 5100 by 11 x 600
        // = 6600 pixels.
        ASSERT_EQ(gdi.vgGDIInitPrinter(writer, {0, 100, 100, 0}, {}, true, 10), 0);
        gdi.vgGDISymbol(50, 50, CircleX, rgbColor(0, 0, 128), 1, 0, 1);
        gdi.vgGDIText(50, 50, QStringLiteral("W1"), QStringLiteral("Arial"), 10, 0, 0, 0, true);
        gdi.vgGDIEndPrint();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 500);
}

} // namespace
} // namespace quarn
