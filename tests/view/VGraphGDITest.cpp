#include "view/VGraphGDI.h"

#include "ImageProbe.h"
#include "ScriptedPrompter.h"
#include "view/PictureBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarn {
namespace {

using test::ScriptedPrompter;

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kGridGrey = 0xC0C0C0;

// Up to floating-point rounding of the fit.
void expectWindow(const WorldWindow &actual, const WorldWindow &expected)
{
    EXPECT_NEAR(actual.X1, expected.X1, 1e-9);
    EXPECT_NEAR(actual.X2, expected.X2, 1e-9);
    EXPECT_NEAR(actual.Y2, expected.Y2, 1e-9);
    EXPECT_NEAR(actual.Y1, expected.Y1, 1e-9);
}

class ScreenTest : public ::testing::Test
{
protected:
    ScriptedPrompter prompter;
    VGraphGDI gdi{prompter};
    PictureBox map{QSize(1000, 500)};
};

TEST_F(ScreenTest, FitsWindowToPictureAndMapsItsCorners)
{
    WorldWindow w{0, 100, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    // The y extent rules (9.6 < 19.2 units per inch): x is widened about its centre.
    expectWindow(w, {-50, 150, 100, 0});
    const DrawState &s = gdi.state();
    EXPECT_EQ(s.widthL, 20000);
    EXPECT_EQ(s.heightL, 10000);
    EXPECT_EQ(s.originXL, -5000);
    EXPECT_EQ(s.originYL, 0);
    EXPECT_EQ(s.symbolUnit, 13);
    EXPECT_EQ(s.initialised, 1);
    EXPECT_EQ(s.target, &map);
    EXPECT_EQ(gdi.vgGDIWorldToDevice(0, 0), QPoint(250, 500));
    EXPECT_EQ(gdi.vgGDIWorldToDevice(150, 100), QPoint(1000, 0));
    QPoint p;
    gdi.vgGDILongToDevice(0, 0, p);
    EXPECT_EQ(p, QPoint(250, 500));
    gdi.vgGDILongToDevice(15000, 10000, p);
    EXPECT_EQ(p, QPoint(1000, 0));
    EXPECT_DOUBLE_EQ(gdi.vgGDIUnitsPerPixel(), 20.0);
    EXPECT_DOUBLE_EQ(gdi.vgGDIWindowDiagonal(), std::sqrt(20000.0 * 20000.0 + 10000.0 * 10000.0) / 100.0);
}

TEST_F(ScreenTest, FitKeepsProportionalWindowAndWidensTheOtherWay)
{
    struct Case
    {
        QSize picture;
        WorldWindow in, out;
    } cases[] = {
        {{1000, 500}, {0, 200, 100, 0}, {0, 200, 100, 0}},    // proportional: the y branch, unchanged
        {{500, 1000}, {0, 100, 100, 0}, {0, 100, 150, -50}},  // x rules: y widened
        {{1000, 500}, {0, 100, 0, 100}, {150, -50, 0, 100}},  // an inverted window stays inverted
    };
    for (const Case &c : cases) {
        PictureBox box(c.picture);
        WorldWindow w = c.in;
        ASSERT_EQ(gdi.vgGDIInitObject(box, w, false, 0), 0);
        expectWindow(w, c.out);
    }
}

TEST_F(ScreenTest, WindowWithoutWidthOrHeightIsRefusedAndPreviousStateKept)
{
    WorldWindow good{0, 100, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, good, true, 10), 0);
    const DrawState before = gdi.state();
    PictureBox other(QSize(300, 300));
    PictureBox empty(QSize(0, 300));
    struct Case
    {
        const char *what;
        PictureBox *box;
        WorldWindow window;
    } cases[] = {
        {"collinear in x", &other, {500, 500, 100, 0}},
        {"collinear in y", &other, {0, 100, 7, 7}},
        {"picture without width", &empty, {0, 100, 100, 0}},
        {"under half a hundredth", &other, {0, 0.004, 0.004, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = c.box->image();
        WorldWindow w = c.window;
        EXPECT_EQ(gdi.vgGDIInitObject(*c.box, w, true, 10), 1);
        EXPECT_EQ(w, c.window);
        const DrawState &s = gdi.state();
        EXPECT_EQ(s.world, before.world);
        EXPECT_EQ(s.widthL, before.widthL);
        EXPECT_EQ(s.heightL, before.heightL);
        EXPECT_EQ(s.devWidth, before.devWidth);
        EXPECT_EQ(s.target, before.target);
        EXPECT_TRUE(gdi.badWindow());
        // The mouse still maps onto the picture on the screen ...
        EXPECT_EQ(gdi.vgGDIWorldToDevice(0, 0), QPoint(250, 500));
        EXPECT_EQ(c.box->image(), picture); // no grid drawn on it
        // ... but nothing is drawn at the old scale, on either picture.
        const QImage mapBefore = map.image().copy();
        const double xs[] = {0, 150};
        const double ys[] = {0, 100};
        gdi.vgGDIPolyline(xs, ys, 2, 0, 1, PenSolid);
        gdi.vgGDISymbol(50, 50, FilledDiamond, 0, 1, 0, 1);
        gdi.vgGDIText(50, 50, QStringLiteral("W"), QStringLiteral("Arial"), 10, 0, 0, 0, false);
        EXPECT_EQ(map.image(), mapBefore);
        EXPECT_EQ(c.box->image(), picture);
    }
    // The next good window draws again.
    EXPECT_EQ(gdi.vgGDIInitObject(map, good, false, 0), 0);
    EXPECT_FALSE(gdi.badWindow());
    const double xs[] = {0, 150};
    const double ys[] = {0, 100};
    const QImage mapBefore = map.image().copy();
    gdi.vgGDIPolyline(xs, ys, 2, 0, 1, PenSolid);
    EXPECT_NE(map.image(), mapBefore);
}

TEST_F(ScreenTest, WindowBeyond32BitHundredthsIsReportedAndNotTaken)
{
    WorldWindow good{0, 100, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, good, false, 0), 0);
    prompter.expectMessage(QString(),
                           QStringLiteral("Error while initializing new window: Window out of range!\r\n"
                                          "Likely cause: One or more imported test points or wells with "
                                          "incorrect coordinates."),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    WorldWindow far{0, 3e7, 1.5e7, 0};
    EXPECT_EQ(gdi.vgGDIInitObject(map, far, false, 0), 0);
    EXPECT_TRUE(gdi.badWindow());
    EXPECT_EQ(gdi.state().world, good);
    EXPECT_EQ(gdi.vgGDIWorldToDevice(0, 0), QPoint(250, 500));
    // The next good window clears the flag.
    EXPECT_EQ(gdi.vgGDIInitObject(map, good, false, 0), 0);
    EXPECT_FALSE(gdi.badWindow());
}

TEST_F(ScreenTest, IllegalGridSpacingIsReportedAndWindowStillTaken)
{
    prompter.expectMessage(QStringLiteral("Illegal Value"),
                           QStringLiteral("Internal Error in vgGDIInitObject -- illegal grid spacing!"),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    WorldWindow w{0, 200, 100, 0};
    EXPECT_EQ(gdi.vgGDIInitObject(map, w, true, 0), 0);
    EXPECT_EQ(gdi.state().initialised, 1);
    EXPECT_TRUE(test::paintedRect(map.image()).isNull());
}

// Device columns that hold grid grey in four consecutive rows away from the
// horizontal lines (a dotted line has at least one dot in any four rows).
std::vector<int> gridColumns(const QImage &image, int row)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = row; y < row + 4; ++y)
            if (test::pixel(image, x, y) == kGridGrey) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// Row 0 is left out: a line's last pixel is not drawn.
bool solidColumn(const QImage &image, int x)
{
    for (int y = 1; y < image.height(); ++y)
        if (test::pixel(image, x, y) != kGridGrey)
            return false;
    return true;
}

TEST_F(ScreenTest, EditorGridLinesAndAxes)
{
    PictureBox box(QSize(620, 620));
    WorldWindow w{-25, 37, 37, -25}; // 10 pixels a unit
    ASSERT_EQ(gdi.vgGDIInitObject(box, w, true, 10), 0);
    ASSERT_EQ(w, (WorldWindow{-25, 37, 37, -25}));
    EXPECT_DOUBLE_EQ(gdi.state().gridSpacing, 10);
    // Lines at -20 ... 30 (-30 lies outside), 100 pixels apart from x = 50.
    const std::vector<int> expected{50, 150, 250, 350, 450, 550};
    EXPECT_EQ(gridColumns(box.image(), gdi.vgGDIWorldToDevice(0, 5).y()), expected);
    // The y axis is drawn solid over the dotted line at 0; the others are dotted.
    EXPECT_TRUE(solidColumn(box.image(), 250));
    EXPECT_FALSE(solidColumn(box.image(), 350));

    PictureBox edge(QSize(620, 620));
    WorldWindow fromZero{0, 62, 62, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(edge, fromZero, true, 10), 0);
    EXPECT_FALSE(solidColumn(edge.image(), 0)); // no axis at X1 = 0
}

TEST_F(ScreenTest, TooDenseGridIsLeftOutInsteadOfHanging)
{
    WorldWindow w{0, 2e6, 1e6, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, true, 1e-3), 0);
    EXPECT_TRUE(test::paintedRect(map.image()).isNull());
}

TEST_F(ScreenTest, DeviceToWorldRoundsAndSnapsToTheLastGrid)
{
    PictureBox box(QSize(100, 100));
    WorldWindow w{-20, 20, 20, -20}; // 0.4 units a pixel
    // Before any grid: no spacing, values come back unsnapped.
    ASSERT_EQ(gdi.vgGDIInitObject(box, w, false, 0), 0);
    EXPECT_DOUBLE_EQ(gdi.vgGDIDeviceToWorldX(87.475f, true), 14.99);
    ASSERT_EQ(gdi.vgGDIInitObject(box, w, true, 10), 0);
    struct Case
    {
        float device;
        double world, snapped;
    } cases[] = {
        {87.475f, 14.99, 10},
        {87.5f, 15, 20},
        {12.5f, -15, -10},
        {0.0f, -20, -20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_DOUBLE_EQ(gdi.vgGDIDeviceToWorldX(c.device, false), c.world);
        EXPECT_DOUBLE_EQ(gdi.vgGDIDeviceToWorldX(c.device, true), c.snapped);
        // y runs the other way: device 100 - d is the same world value.
        EXPECT_DOUBLE_EQ(gdi.vgGDIDeviceToWorldY(100.0f - c.device, true), c.snapped);
    }
    // A window drawn without a grid keeps snapping to the last grid drawn.
    ASSERT_EQ(gdi.vgGDIInitObject(box, w, false, 0), 0);
    EXPECT_DOUBLE_EQ(gdi.vgGDIDeviceToWorldX(87.5f, true), 20);
}

TEST(VGraphGDIState, NothingConvertsBeforeTheFirstInitialisation)
{
    ScriptedPrompter prompter;
    VGraphGDI gdi(prompter);
    EXPECT_DOUBLE_EQ(gdi.vgGDIDeviceToWorldX(10, false), 0.0);
    EXPECT_DOUBLE_EQ(gdi.vgGDIDeviceToWorldY(10, true), 0.0);
    EXPECT_THROW(gdi.vgGDIWorldToDevice(1, 1), QuarnError);
    const double xs[] = {0, 1};
    EXPECT_THROW(gdi.vgGDIPolyline(xs, xs, 2, 0, 1, 0), QuarnError);
    gdi.vgGDIRefresh(); // does nothing, fails nothing
}

TEST_F(ScreenTest, RefreshRepaintsOnlyAnInitialisedTarget)
{
    int repaints = 0;
    map.setRepaintHandler([&repaints] { ++repaints; });
    gdi.vgGDIRefresh();
    EXPECT_EQ(repaints, 0);
    WorldWindow w{0, 200, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    gdi.vgGDIRefresh();
    EXPECT_EQ(repaints, 1);
}

TEST_F(ScreenTest, LongPointBeyondTheDeviceShowsCantZoomAndKeepsTheCoordinate)
{
    WorldWindow w{0, 0.2, 0.1, 0}; // deeply zoomed: 50 pixels a hundredth
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    prompter.expectMessage(QStringLiteral("Can't Zoom"), QStringLiteral("Can't zoom in any further!\r\r\n\tOverflow"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    QPoint p(-7, -7);
    gdi.vgGDILongToDevice(2000000000, 5, p);
    EXPECT_EQ(p.x(), -7);
    EXPECT_EQ(p.y(), 250);
    // The same point in a figure is left out, with one box for the figure.
    prompter.expectMessage(QStringLiteral("Can't Zoom"), QStringLiteral("Can't zoom in any further!\r\r\n\tOverflow"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    const std::int32_t xs[] = {0, 2000000000, 2000000000, 20};
    const std::int32_t ys[] = {0, 5, 6, 10};
    gdi.vgGDIPolylineL(xs, ys, 4, rgbColor(255, 0, 0), 1, PenSolid);
    // One segment from (0, 500) to (1000, 0); nothing runs to the left edge at y 250.
    const QRect painted = test::paintedRect(map.image());
    EXPECT_LE(painted.left(), 2);
    EXPECT_GE(painted.right(), 998);
    EXPECT_EQ(test::pixel(map.image(), 0, 250), kWhite);
    EXPECT_EQ(test::pixel(map.image(), 1, 250), kWhite);
}

TEST_F(ScreenTest, RectVisibleCountsTouchingEdges)
{
    WorldWindow w{0, 200, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    struct Case
    {
        std::int32_t minX, maxX, maxY, minY;
        bool visible;
    } cases[] = {
        {-500, 0, 50, 10, true},        // max x on X1L
        {-500, -1, 50, 10, false},
        {20000, 30000, 50, 10, true},   // min x on X2L
        {20001, 30000, 50, 10, false},
        {10, 20, 0, -50, true},         // max y on Y1L
        {10, 20, 10001, 10000, true},   // min y on Y2L
        {10, 20, 10002, 10001, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gdi.vgGDIRectVisible(c.minX, c.maxX, c.maxY, c.minY), c.visible)
            << c.minX << " " << c.maxX << " " << c.maxY << " " << c.minY;
}

TEST(VGraphGDIWidths, PolylineWidthInPointsBecomesDevicePixels)
{
    ScriptedPrompter prompter;
    VGraphGDI gdi(prompter);
    PictureBox screen(QSize(100, 100), 96);
    PictureBox printer(QSize(100, 100), 600);
    WorldWindow w{0, 1, 1, 0};
    struct Case
    {
        PictureBox *box;
        double points;
        int pixels;
    } cases[] = {
        {&screen, 1.0, 1}, {&screen, 0.5, 0}, {&screen, 1.5, 2}, {&screen, 0.74, 0},
        {&screen, 0.0, 1}, {&screen, -1.0, 1}, {&printer, 0.2, 1}, {&printer, 0.5, 4},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(gdi.vgGDIInitObject(*c.box, w, false, 0), 0);
        EXPECT_EQ(gdi.pointsToPixels(c.points), c.pixels) << c.points << " at " << c.box->logPixelsY();
    }
}

TEST_F(ScreenTest, PolylineBufferHolds5000Points)
{
    WorldWindow w{0, 200, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    std::vector<double> xs(5001), ys(5001);
    for (int i = 0; i < 5001; ++i) {
        xs[i] = i % 200;
        ys[i] = (i * 7) % 100;
    }
    EXPECT_NO_THROW(gdi.vgGDIPolyline(xs, ys, 5000, 0, 1, PenSolid));
    try {
        gdi.vgGDIPolyline(xs, ys, 5001, 0, 1, PenSolid);
        ADD_FAILURE() << "5001 points drawn";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.number(), 9);
        EXPECT_EQ(e.description(), QStringLiteral("Subscript out of range"));
    }
    EXPECT_THROW(gdi.vgGDIPolygon(xs, ys, 5001, 0, 1, PenSolid, 0), QuarnError);
    // A count beyond the arrays is the same failure, never a read past them.
    EXPECT_THROW(gdi.vgGDIPolyline(std::span<const double>(xs.data(), 3), ys, 4, 0, 1, PenSolid), QuarnError);
}

TEST_F(ScreenTest, NonSolidLineStartingAboveThePictureStartsOnRowOne)
{
    WorldWindow w{0, 200, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    QPoint dotted[] = {QPoint(10, -5), QPoint(100, 50)};
    gdi.vgGDIDrawPolyline(dotted, 0, 1, PenDot);
    EXPECT_EQ(dotted[0], QPoint(10, 1));
    QPoint solid[] = {QPoint(10, -5), QPoint(100, 50)};
    gdi.vgGDIDrawPolyline(solid, 0, 1, PenSolid);
    EXPECT_EQ(solid[0], QPoint(10, -5));
}

TEST_F(ScreenTest, CircleRadiusFollowsTheScaleAndOverflowReachesTheCaller)
{
    WorldWindow w{0, 200, 100, 0}; // 5 pixels a unit
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    gdi.vgGDICircle(100, 50, 10, rgbColor(0, 0, 255), 1, PenSolid);
    EXPECT_EQ(test::paintedRect(map.image()), QRect(QPoint(450, 200), QPoint(550, 300)));
    EXPECT_EQ(test::pixel(map.image(), 500, 250), kWhite); // never filled
    try {
        gdi.vgGDICircle(1e9, 50, 1, 0, 1, PenSolid);
        ADD_FAILURE() << "no overflow";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.number(), 6);
    }
}

// However large or far off, a circle shows just where it crosses the picture.
TEST_F(ScreenTest, CircleShowsOnlyWhereItCrossesThePicture)
{
    WorldWindow w{0, 200, 100, 0}; // 5 pixels a unit
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    gdi.vgGDICircle(500, 50, 20, rgbColor(0, 0, 255), 1, PenSolid); // wholly to the right
    gdi.vgGDICircle(100, 500, 20, rgbColor(0, 0, 255), 3, PenDot);  // wholly above
    EXPECT_TRUE(test::paintedRect(map.image()).isNull());
    // 100,000 pixels across: its top crosses the picture through the middle
    // row, falling 2.5 pixels to either side.
    gdi.vgGDICircle(100, 50 - 10000, 10000, rgbColor(0, 0, 255), 1, PenSolid);
    const QRect painted = test::paintedRect(map.image());
    EXPECT_EQ(painted.left(), 0);
    EXPECT_EQ(painted.right(), 999);
    EXPECT_GE(painted.top(), 249);
    EXPECT_LE(painted.bottom(), 253);
    EXPECT_EQ(test::pixel(map.image(), 500, 250), 0x0000FFu);
}

TEST_F(ScreenTest, RedrawingInTheBackColourLeavesNothingBehind)
{
    WorldWindow w{0, 200, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    const auto drawAll = [this](ColorRef c) {
        const double xs[] = {10, 60, 35, 190, 120};
        const double ys[] = {10, 90, 40, 20, 70};
        for (int style = PenSolid; style <= PenDashDotDot; ++style)
            gdi.vgGDIPolyline(xs, ys, 5, c, style == PenSolid ? 3.0 : 0.0, style);
        gdi.vgGDIPolygon(xs, ys, 5, c, 2, PenSolid, c);
        const std::int32_t xl[] = {1000, 9000, 15000};
        const std::int32_t yl[] = {500, 9500, 3000};
        gdi.vgGDIPolygonL(xl, yl, 3, c, 1, PenDash, c);
        gdi.vgGDICircle(150, 50, 20.3, c, 3, PenSolid);
        for (int kind = FilledDiamond; kind <= DiamondInDiamond; ++kind)
            gdi.vgGDISymbol(10 + kind * 15, 80, kind, c, 1, 30, 1.5);
        gdi.vgGDIText(100, 50, QStringLiteral("Well_12"), QStringLiteral("Arial"), 10, c, 30, 1, true);
    };
    drawAll(rgbColor(200, 0, 0));
    EXPECT_FALSE(test::paintedRect(map.image()).isNull());
    drawAll(map.backColor());
    EXPECT_TRUE(test::paintedRect(map.image()).isNull()) << "left over: " << test::paintedRect(map.image()).x();
}

// A polyline needs two points: one point (or none) leaves the picture as it
// was, thin or wide, solid or dashed, in world or long coordinates.
TEST_F(ScreenTest, PolylineOfFewerThanTwoPointsDrawsNothing)
{
    WorldWindow w{0, 200, 100, 0};
    ASSERT_EQ(gdi.vgGDIInitObject(map, w, false, 0), 0);
    const QImage before = map.image().copy();
    const double xs[] = {50, 60};
    const double ys[] = {50, 60};
    const std::int32_t xl[] = {5000, 6000};
    const std::int32_t yl[] = {5000, 6000};
    for (const double width : {0.0, 1.0, 8.0, 30.0}) {
        for (const int style : {int(PenSolid), int(PenDash)}) {
            for (const int count : {0, 1}) {
                gdi.vgGDIPolyline(xs, ys, count, 0, width, style);
                EXPECT_EQ(map.image(), before) << width << " " << style << " " << count;
            }
        }
    }
    for (const int width : {1, 5, 20}) {
        gdi.vgGDIPolylineL(xl, yl, 1, 0, width, PenSolid);
        EXPECT_EQ(map.image(), before) << width;
    }
    // Two points do draw.
    gdi.vgGDIPolyline(xs, ys, 2, 0, 8.0, PenSolid);
    EXPECT_NE(map.image(), before);
}

} // namespace
} // namespace quarn
