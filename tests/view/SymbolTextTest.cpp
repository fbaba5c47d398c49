#include "view/VGraphGDI.h"

#include "ImageProbe.h"
#include "ScriptedPrompter.h"
#include "view/PictureBox.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedPrompter;

constexpr ColorRef kRed = rgbColor(255, 0, 0);

// A picture of 200 x 200 pixels at the given resolution with its centre at
// world (0, 0); symbols are drawn at the centre (100, 100).
class SymbolTest : public ::testing::Test
{
protected:
    void setUpAt(int dpi, int size = 200)
    {
        box = std::make_unique<PictureBox>(QSize(size, size), dpi);
        WorldWindow w{-1, 1, 1, -1};
        ASSERT_EQ(gdi.vgGDIInitObject(*box, w, false, 0), 0);
    }
    // Extent of the symbol around the centre: left, up, right, down in pixels.
    QRect extent(int kind, double angle = 0, double scale = 1, int width = 1, ColorRef color = kRed)
    {
        box->clear();
        const int c = box->width() / 2;
        gdi.vgGDIDrawSymbol(QPoint(c, c), kind, color, width, angle, scale);
        const QRect r = test::paintedRect(box->image());
        if (r.isNull())
            return QRect();
        return QRect(QPoint(c - r.left(), c - r.top()), QPoint(r.right() - c, r.bottom() - c));
    }

    ScriptedPrompter prompter;
    VGraphGDI gdi{prompter};
    std::unique_ptr<PictureBox> box;
};

struct SymbolCase
{
    int dpi;
    int kind;
    double scale;
    double angle;
    int left, up, right, down; // extent from the centre, pixels
};

// Figures reach exactly their size e (the 2-pixel ray too: a pen covers the
// pixels whose centres lie within half its width, the far boundary excluded).
TEST_F(SymbolTest, SizesFollowTheSymbolUnitOfTheDevice)
{
    const SymbolCase cases[] = {
        // 96 pixels per inch: unit 13
        {96, FilledDiamond, 1, 0, 4, 4, 4, 4},      // 3.9 -> 4
        {96, FilledDiamond, 2, 0, 8, 8, 8, 8},      // scale doubles it
        {96, OpenDiamond, 2, 0, 4, 4, 4, 4},        // scale ignored
        {96, Dot, 1, 0, 2, 2, 2, 2},                // 1.95 -> 2
        {96, SmallCircle, 1, 0, 3, 3, 3, 3},        // 2.6 -> 3
        {96, CirclesRay, 1, 0, 12, 12, 24, 12},     // 6.5 -> 6: circles 6 and 12, ray 24 to the right
        {96, CirclesRay, 1, 90, 12, 24, 12, 12},    // ray straight up
        {96, DiamondTriangle, 1, 0, 11, 13, 11, 6}, // triangle radius 13: apex up, corners at +-11, +6
        {96, DiamondInDiamond, 1, 0, 8, 8, 8, 8},   // e 4, outline 2e
        // 600 pixels per inch: unit 83
        {600, FilledDiamond, 1, 0, 25, 25, 25, 25}, // 24.9 -> 25
        {600, SmallCircle, 1, 0, 17, 17, 17, 17},   // 16.6 -> 17
    };
    for (const SymbolCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.dpi << " scale " << c.scale
                                        << " angle " << c.angle);
        setUpAt(c.dpi);
        EXPECT_EQ(extent(c.kind, c.angle, c.scale), QRect(QPoint(c.left, c.up), QPoint(c.right, c.down)));
    }
}

// A 2-pixel pen covers one pixel beyond the left end of a line (boundary in)
// and none beyond the right or lower end (boundary out).
TEST_F(SymbolTest, TwoPixelSymbolsReachTheirSizeGivenThePen)
{
    struct Case
    {
        int dpi, kind, e;
    } cases[] = {
        {96, CircleX, 5}, {96, CirclePlus, 5}, {96, Cross, 5}, {96, Plus, 5}, {600, CircleX, 33}, // 33.2 -> 33
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.dpi);
        setUpAt(c.dpi);
        const QRect r = extent(c.kind);
        EXPECT_GE(r.left(), c.e);
        EXPECT_LE(r.left(), c.e + 1);
        EXPECT_GE(r.bottom(), c.e);
        EXPECT_LE(r.bottom(), c.e + 1);
    }
}

TEST_F(SymbolTest, UnknownKindsDrawNothing)
{
    setUpAt(96);
    EXPECT_TRUE(extent(0).isNull());
    EXPECT_TRUE(extent(12).isNull());
}

TEST_F(SymbolTest, DotWithNegativeColourIsAnOutline)
{
    setUpAt(96);
    box->clear();
    gdi.vgGDIDrawSymbol(QPoint(100, 100), Dot, kRed, 1, 0, 1);
    EXPECT_EQ(test::pixel(box->image(), 100, 100), 0xFF0000u);
    box->setBackColor(rgbColor(0, 0, 0));
    box->clear();
    gdi.vgGDIDrawSymbol(QPoint(100, 100), Dot, -1, 1, 0, 1);
    EXPECT_EQ(test::pixel(box->image(), 100, 100), 0x000000u);
    EXPECT_FALSE(test::paintedRect(box->image(), 0xFF000000u).isNull());
}

TEST_F(SymbolTest, LongSymbolOutsideTheDeviceIsReportedAndNotDrawn)
{
    box = std::make_unique<PictureBox>(QSize(200, 200), 96);
    WorldWindow w{0, 0.02, 0.02, 0}; // 100 pixels a hundredth
    ASSERT_EQ(gdi.vgGDIInitObject(*box, w, false, 0), 0);
    prompter.expectMessage(QStringLiteral("Can't Zoom"), QStringLiteral("Can't zoom in any further!\r\r\n\tOverflow"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    gdi.vgGDISymbolL(1000000000, 1, FilledDiamond, kRed, 1, 0, 1);
    EXPECT_TRUE(test::paintedRect(box->image()).isNull());
}

// --- text --------------------------------------------------------------------

TEST_F(SymbolTest, TextCellHeightFollowsTheDevice)
{
    struct Case
    {
        int dpi, points, pixels;
    } cases[] = {{96, 10, 13}, {96, 8, 10}, {600, 10, 83}, {600, 12, 100}};
    for (const Case &c : cases) {
        setUpAt(c.dpi, 20);
        EXPECT_EQ(gdi.textCellHeight(c.points), c.pixels);
        const QFontMetrics metrics(VGraphGDI::textFont(QStringLiteral("Arial"), c.pixels));
        EXPECT_NEAR(metrics.height(), c.pixels, 1) << c.dpi << " dpi, " << c.points << " points";
    }
}

TEST(TextFont, FaceNameCarriesTheStyle)
{
    EXPECT_TRUE(VGraphGDI::textFont(QStringLiteral("Verdana Bold"), 13).bold());
    EXPECT_FALSE(VGraphGDI::textFont(QStringLiteral("Verdana Bold"), 13).italic());
    EXPECT_TRUE(VGraphGDI::textFont(QStringLiteral("Arial Bold Italic"), 13).italic());
    EXPECT_FALSE(VGraphGDI::textFont(QStringLiteral("Arial"), 13).bold());
}

class TextTest : public SymbolTest
{
protected:
    void SetUp() override { setUpAt(96, 300); }
    QRect drawn(int alignment, double angle = 0, bool offset = false)
    {
        box->clear();
        gdi.vgGDIDrawText(QPoint(150, 150), QStringLiteral("Lake Mendota"), 10, angle, alignment, kRed,
                          QStringLiteral("Arial"), offset);
        return test::paintedRect(box->image());
    }
};

TEST_F(TextTest, AlignmentIsOnTheBaseLine)
{
    const QRect left = drawn(0);
    ASSERT_FALSE(left.isNull());
    EXPECT_GE(left.left(), 150);
    EXPECT_LE(left.left(), 152);
    EXPECT_LE(left.bottom(), 153);   // descenders only below the base line
    EXPECT_GE(left.top(), 150 - 13); // within one cell above it
    const QRect right = drawn(2);
    EXPECT_LE(right.right(), 150);
    EXPECT_GE(right.right(), 147);
    EXPECT_EQ(right.width(), left.width());
    const QRect centre = drawn(1);
    EXPECT_NEAR(centre.center().x(), 150, 2);
    EXPECT_EQ(drawn(4), centre);
    EXPECT_EQ(drawn(3), left); // 3 is not a code: left
}

TEST_F(TextTest, OffsetMovesHalfACellRightAndDown)
{
    EXPECT_EQ(drawn(0, 0, true), drawn(0).translated(6, 6));
}

TEST_F(TextTest, EscapementRoundsToWholeDegreesHalfToEven)
{
    const QImage at44 = (drawn(0, 44), box->image().copy());
    const QImage at45 = (drawn(0, 45), box->image().copy());
    const QImage at46 = (drawn(0, 46), box->image().copy());
    EXPECT_EQ((drawn(0, 44.5), box->image()), at44);
    EXPECT_EQ((drawn(0, 45.5), box->image()), at46);
    EXPECT_NE(at44, at45);
    const QRect up = drawn(0, 90);
    EXPECT_GT(up.height(), up.width()); // counter-clockwise: the text runs up
    EXPECT_LE(up.bottom(), 152);
}

TEST_F(TextTest, FailureEndsTheTextWithADrawTextBox)
{
    prompter.expectMessage(QStringLiteral("DrawText"), QStringLiteral("Overflow"), MsgButtons::Ok, MsgIcon::Critical,
                           MsgAnswer::Ok);
    box->clear();
    gdi.vgGDIDrawText(QPoint(10, 10), QStringLiteral("x"), 30000000, 0, 0, kRed, QStringLiteral("Arial"), false);
    EXPECT_TRUE(test::paintedRect(box->image()).isNull());
    prompter.expectMessage(QStringLiteral("DrawText"), QStringLiteral("Overflow"), MsgButtons::Ok, MsgIcon::Critical,
                           MsgAnswer::Ok);
    gdi.vgGDIDrawText(QPoint(10, 10), QString(32768, QLatin1Char('x')), 10, 0, 0, kRed, QStringLiteral("Arial"),
                      false);
    EXPECT_TRUE(test::paintedRect(box->image()).isNull());
}

} // namespace
} // namespace quarn
