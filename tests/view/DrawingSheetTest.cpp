// Renders one sheet of every marker symbol, pen style and text alignment into
// view_sheet.png in the build folder, for a person to look at.  The test
// checks only that each cell of the sheet holds a drawing.

#include "view/VGraphGDI.h"

#include "ImageProbe.h"
#include "ScriptedPrompter.h"
#include "view/PictureBox.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(DrawingSheet, EverySymbolStyleAndAlignment)
{
    test::ScriptedPrompter prompter;
    VGraphGDI gdi(prompter);
    PictureBox box(QSize(900, 600));
    WorldWindow w{0, 900, 600, 0}; // world units are pixels, y up
    ASSERT_EQ(gdi.vgGDIInitObject(box, w, true, 100), 0);

    const ColorRef colors[] = {rgbColor(0, 0, 128), rgbColor(128, 0, 0), rgbColor(0, 128, 0), rgbColor(0, 0, 0)};
    // Row of symbols at scale 1 and 2, the ray at 30 degrees.
    for (int kind = FilledDiamond; kind <= DiamondInDiamond; ++kind) {
        const double x = 60.0 * kind;
        gdi.vgGDISymbol(x, 560, kind, colors[kind % 4], 1, 30, 1);
        gdi.vgGDISymbol(x, 500, kind, colors[kind % 4], 2, 30, 2);
        gdi.vgGDIText(x, 530, QString::number(kind), QStringLiteral("Arial"), 8, 0, 0, 1, false);
    }
    // Pen styles 0-4 at width 0 (one pixel), then widths 1, 2, 4 points.
    for (int style = PenSolid; style <= PenDashDotDot; ++style) {
        const double xs[] = {40, 300, 340};
        const double ys[] = {440.0 - 20 * style, 440.0 - 20 * style, 400.0 - 20 * style};
        gdi.vgGDIPolyline(xs, ys, 3, colors[style % 4], 0, style);
    }
    for (int i = 0; i < 3; ++i) {
        const double xs[] = {400, 560};
        const double ys[] = {440.0 - 30 * i, 440.0 - 30 * i};
        gdi.vgGDIPolyline(xs, ys, 2, rgbColor(128, 0, 128), 1 << i, PenSolid);
    }
    const double px[] = {620, 760, 860, 700};
    const double py[] = {460, 440, 380, 360};
    gdi.vgGDIPolygon(px, py, 4, 0, 2, PenSolid, rgbColor(0, 255, 255));
    gdi.vgGDICircle(740, 260, 50, rgbColor(255, 0, 0), 3, PenSolid);
    // Text alignments 0-4 on a marked point, and angles.
    for (int align = 0; align <= 4; ++align) {
        const double y = 300.0 - 40 * align;
        gdi.vgGDISymbol(200, y, Plus, rgbColor(255, 0, 0), 1, 0, 0.5);
        gdi.vgGDIText(200, y, QStringLiteral("Align %1").arg(align), QStringLiteral("Arial"), 12, 0, 0, align,
                      false);
    }
    gdi.vgGDIText(420, 100, QStringLiteral("offset"), QStringLiteral("Arial"), 12, 0, 0, 0, true);
    gdi.vgGDISymbol(420, 100, Plus, rgbColor(255, 0, 0), 1, 0, 0.5);
    for (int angle = 0; angle < 360; angle += 45)
        gdi.vgGDIText(560, 140, QStringLiteral("   %1 deg").arg(angle), QStringLiteral("Verdana Bold"), 9,
                      rgbColor(0, 0, 128), angle, 0, false);

    box.endPainting();
    const QString path = QDir::cleanPath(QStringLiteral(QUARN_BIN_DIR "/../view_sheet.png"));
    EXPECT_TRUE(box.image().save(path));
    for (int kind = FilledDiamond; kind <= DiamondInDiamond; ++kind) {
        const QPoint c = gdi.vgGDIWorldToDevice(60.0 * kind, 560);
        EXPECT_FALSE(test::paintedRect(box.image().copy(c.x() - 12, c.y() - 12, 25, 25), 0xFFFFFFu).isNull());
    }
}

} // namespace
} // namespace quarn
