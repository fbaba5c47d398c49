// Draws one sheet of every element kind in every style into
// elements_sheet.png in the build folder, for a person to look at.  The test
// checks only that each kind's cell holds a drawing.

#include "elements/Barriers.h"
#include "elements/Lakes.h"
#include "elements/Linesinks.h"
#include "elements/ModflowSelectionPolygon.h"
#include "elements/Particles.h"
#include "elements/TestPoints.h"
#include "elements/TextLabels.h"
#include "elements/Wells.h"

#include "ElementFixture.h"

#include <QDir>

namespace quarn {
namespace {

using ElementSheet = test::ElementFixture;

// Builds a zigzag of n vertices numbered from 1, with the odd steps raised by dy. For example,
// line(160, 540, 60, 15, 4) gives (160, 540), (220, 555), (280, 540), (340, 555).
QList<VertexRow> line(double x, double y, double dx, double dy, int n)
{
    QList<VertexRow> v;
    for (int i = 0; i < n; ++i)
        v.append(VertexRow{i + 1, 0, i, x + dx * i, y + dy * ((i % 2) ? 1 : 0)});
    return v;
}

TEST_F(ElementSheet, EveryKindAndStyle)
{
    // Replaces the 200 by 200 picture made in SetUp. This must come before ctx(), which takes its
    // view window from the fixture as it stands at that moment.
    initPicture(1000, 700);
    ElementDrawContext c = ctx();
    auto caption = [&](double x, double y, const QString &text) {
        gdi.vgGDIText(x, y, text, QStringLiteral("Arial"), 8, rgbColor(0, 0, 0), 0, AlignLeft, false);
    };
    QList<QRect> cells;
    // Takes the lower left and upper right corners in world units. World y points up and picture y
    // points down, so y2 goes with x1 to give the top left corner that QRect expects. The
    // rectangle is only recorded here; its pixels are looked at after the whole sheet is drawn.
    auto cell = [&](double x1, double y1, double x2, double y2) {
        const QPoint a = gdi.vgGDIWorldToDevice(x1, y2), b = gdi.vgGDIWorldToDevice(x2, y1);
        cells.append(QRect(a, b));
    };

    // Wells: normal kinds, selected, head below -1000, with setback and radius.
    caption(20, 680, QStringLiteral("Wells: plain, transient, partial, selected, head < -1000, setback+radius"));
    ElemDrawWell(c, 40, 640, 0, 0, 0, 0, DrawNormal);
    ElemDrawWell(c, 80, 640, 0, 0, 0, 1, DrawNormal);
    ElemDrawWell(c, 120, 640, 0, 0, 1, 1, DrawNormal);
    ElemDrawWell(c, 160, 640, 0, 0, 0, 0, DrawSelected);
    ElemDrawWell(c, 200, 640, 0, 0, 0, 0, DrawHeadBelowLimit);
    ElemDrawWell(c, 300, 620, 40, 15, 0, 0, DrawNormal);
    cell(20, 580, 350, 670);

    // Particles and vertex markers.
    caption(420, 680, QStringLiteral("Particles: normal, selected; vertex markers"));
    ModelDrawParticle(c, 440, 640, DrawNormal);
    ModelDrawParticle(c, 470, 640, DrawSelected);
    ElemDrawVertex(c, 520, 640, DrawNormal);
    ElemDrawVertex(c, 550, 640, 4);
    cell(420, 620, 560, 660);

    // Line-sink strings of every kind, then the modes and the markers.
    const struct
    {
        const char *name;
        int hs, drain, routing, farfield, gallery;
    } kinds[] = {{"head-specified", 1, 0, 0, 0, 0}, {"discharge-specified", 0, 0, 0, 0, 0},
                 {"drain", 1, 1, 0, 0, 0},          {"routed", 1, 0, 1, 0, 0},
                 {"far-field", 1, 0, 0, 1, 0},      {"gallery", 1, 0, 0, 0, 1}};
    // The six strings step down from 540 to 340 in steps of 40. With the zigzag's height of 15
    // they span 340 to 555, inside the cell from 300 to 560.
    double y = 540;
    // Set on the local context, so it holds for the later line sink strings as well.
    c.display.linesinkShadow = 6;
    for (const auto &k : kinds) {
        LinesinkStyle s;
        s.HeadSpecified = k.hs;
        s.Drain = k.drain;
        s.Routing = k.routing;
        s.Farfield = k.farfield;
        s.Gallery = k.gallery;
        caption(20, y + 8, QString::fromLatin1(k.name));
        drawLinesinkString(c, s, line(160, y, 60, 15, 4), DrawNormal, 0, nullptr);
        y -= 40;
    }
    cell(160, 300, 340, 560);
    LinesinkStyle plain;
    caption(420, 548, QStringLiteral("Line sink: markers, selected (picked segment yellow)"));
    c.display.showLinesinkVertices = true;
    drawLinesinkString(c, plain, line(440, 520, 60, 15, 4), DrawNormal, 0, nullptr);
    // The context is reused, so the markers must be switched off again before the selected string
    // is drawn.
    c.display.showLinesinkVertices = false;
    // The 3 is the id of the picked vertex, the third of the zigzag at (560, 470); the segment
    // that ends there, from (500, 485), is the yellow one.
    drawLinesinkString(c, plain, line(440, 470, 60, 15, 4), DrawSelected, 3, nullptr);
    cell(440, 460, 640, 540);

    // Barriers open, closed, selected; a lake; the selection polygon.
    caption(20, 280, QStringLiteral("Barriers: open, closed, selected"));
    const QList<VertexRow> tri{{0, 0, 0, 40, 180}, {0, 0, 0, 120, 180}, {0, 0, 0, 80, 250}};
    drawNoFlowString(c, tri, DrawNormal, false);
    QList<VertexRow> tri2 = tri;
    for (VertexRow &v : tri2)
        v.X += 110;
    drawNoFlowString(c, tri2, DrawNormal, true);
    // Moves the copy that was already shifted, so the selected triangle stands 220 right of the
    // first and ends at x = 340, the edge of the cell.
    for (VertexRow &v : tri2)
        v.X += 110;
    drawNoFlowString(c, tri2, DrawSelected, true);
    cell(40, 180, 340, 250);
    caption(420, 280, QStringLiteral("Lake (green), selected lake, selection polygon"));
    QList<VertexRow> lake{{0, 0, 0, 440, 180}, {0, 0, 0, 520, 190}, {0, 0, 0, 510, 250}, {0, 0, 0, 450, 240}};
    drawLake(c, lake, DrawNormal, false, rgbColor(0, 128, 0));
    for (VertexRow &v : lake)
        v.X += 110;
    drawLake(c, lake, DrawSelected, false, rgbColor(0, 128, 0));
    ElemDrawModflowSelectionPolygon(c, {{680, 180}, {760, 180}, {760, 250}, {700, 240}}, true);
    cell(440, 180, 760, 250);

    // Test points: the four display codes for each type, above and below the observation.
    caption(20, 140, QStringLiteral("Test points: codes 0-3; piezometer, gage, lake stage; above / below"));
    const char *types[] = {"Piezometer", "Gage", "Lake Stage"};
    for (int code = 0; code <= 3; ++code) {
        for (int t = 0; t < 3; ++t) {
            // Each code takes a block 230 wide with its three types 70 apart; the last one, code 3
            // with type 2, lands at 40 + 690 + 140 = 870. In the upper row 105 stands above the
            // observation of 100, in the lower row 96 stands below it.
            const double x = 40 + code * 230 + t * 70;
            ModelDrawTestPoint(c, x, 100, 105, 100, code, DrawNormal, QString::fromLatin1(types[t]));
            ModelDrawTestPoint(c, x, 50, 96, 100, code, DrawNormal, QString::fromLatin1(types[t]));
        }
    }
    cell(20, 40, 960, 120);

    // Text labels: permanent and hydrography.
    gdi.vgGDIText(700, 640, QStringLiteral("Permanent label"), QStringLiteral("Arial"), 12, labelColor(0), 0, AlignLeft, false);
    // Both labels are written directly with the text call, so only labelColor is taken from the
    // label code: 0 for permanent, 1 for hydrography.
    gdi.vgGDIText(700, 610, QStringLiteral("Hydrography label"), QStringLiteral("Arial"), 12, labelColor(1), 0, AlignLeft, false);
    cell(700, 600, 900, 660);

    // Painting must be ended before the image is saved or copied, just as the fixture does before
    // it reads pixels.
    box->endPainting();
    const QString path = QDir::cleanPath(QStringLiteral(QUARN_BIN_DIR "/../elements_sheet.png"));
    // A failed save is reported but does not stop the test, so the cells are still checked.
    EXPECT_TRUE(box->image().save(path));
    // A null rectangle means that the copied part is white throughout. The position printed on
    // failure is in picture pixels, not world units.
    for (const QRect &r : cells)
        EXPECT_FALSE(test::paintedRect(box->image().copy(r)).isNull()) << r.x() << "," << r.y();
}

} // namespace
} // namespace quarn
