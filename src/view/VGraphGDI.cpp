/*
 * Maps a rectangular window of world coordinates onto a picture box or a printer page and draws
 * lines, polygons, circles and a grid there. An init call has to come first: it works out the
 * scale, stores it in mState and chooses the target, with mBox set for a box and null for the
 * printer. World and long coordinates are then converted to device points and handed to the
 * device-level methods. For a box those write pixels straight into its image, or collect them in a
 * mask when they are to be inverted or erased; for a printer they go through QPainter. A refused
 * window sets mSuspended, and drawing calls return at once until a later init succeeds.
 */
#include "view/VGraphGDI.h"

#include "view/CircleRaster.h"
#include "view/DrawMath.h"
#include "view/LineRaster.h"
#include "view/PictureBox.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

constexpr ColorRef kScreenGridColor = rgbColor(192, 192, 192);
constexpr ColorRef kPrinterGridColor = rgbColor(111, 111, 111);
constexpr ColorRef kBlack = rgbColor(0, 0, 0);

// Raised by painter() when there is neither a picture box nor a printer painter to draw on.
QuarnError noDevice()
{
    return QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
}

// Windows pens: a pen wider than one pixel can only be solid, and has round
// ends and joins.  One-pixel lines get square caps so that every vertex of an
// outline is drawn whatever the direction of its segments.  The dash patterns are those of the classic cosmetic pens, in pixels.
QPen makePen(ColorRef color, int width, int style)
{
    QPen pen(toQColor(color));
    if (width > 1) {
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
    // Width 0 makes a cosmetic pen in Qt: one device pixel wide whatever the painter's transform.
    // The dash lengths below are therefore counted in pixels.
    pen.setWidth(0);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (style) {
    case PenDash: pen.setDashPattern({18, 6}); break;
    case PenDot: pen.setDashPattern({3, 3}); break;
    case PenDashDot: pen.setDashPattern({9, 6, 3, 6}); break;
    case PenDashDotDot: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    // The same value as kNullPen further down, which the raster methods test; the two have to
    // agree.
    case 5: pen.setStyle(Qt::NoPen); break; // the null pen
    // An unknown style keeps the solid line that QPen starts with.
    default: break;
    }
    return pen;
}

// A negative colour means "no fill"; vgGDICircle passes -1 for that purpose.
QBrush makeBrush(ColorRef color)
{
    if (color < 0)
        return Qt::NoBrush;
    return QBrush(toQColor(color), Qt::SolidPattern);
}

// Takes the smallest rectangle around the points and widens it for the pen. Points (10,20) and
// (30,5) with a one-pixel pen grow by 3 and give the corners (7,2) and (33,23). No points give a
// null rectangle, which callers see as empty.
QRect boundsOf(std::span<const QPoint> points, int penWidth)
{
    if (points.empty())
        return QRect();
    int minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (const QPoint &p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // The margin must cover whatever the pen plots beyond the points. rasterFigure prepares its
    // mask for this rectangle only, while its outline is clipped to the larger visible area, so a
    // margin that is too small would put marks outside the prepared part.
    const int grow = std::max(penWidth, 1) + 2;
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY)).adjusted(-grow, -grow, grow, grow);
}

} // namespace

VGraphGDI::VGraphGDI(Prompter &prompter) : mPrompter(prompter) {}

// Ends a print document that is still open, so the printer device has to outlive this object while
// printing is active.
VGraphGDI::~VGraphGDI()
{
    if (mPrinterPainter && mPrinterPainter->isActive())
        mPrinterPainter->end();
}

// ---------------------------------------------------------------------------
// Initialisation

int VGraphGDI::vgGDIInitObject(PictureBox &box, WorldWindow &window, bool showGrid, double gridSpacing)
{
    mBadWindow = false;
    // Stays 0 to the end: only refuse() returns 1. An error caught below also returns 0 and shows
    // in mBadWindow, or only in the message box.
    int result = 0;
    try {
        const std::int32_t devWidth = box.width();
        const std::int32_t devHeight = box.height();
        const int logX = box.logPixelsX();
        const int logY = box.logPixelsY();
        const double wIn = double(devWidth) / logX;
        const double hIn = double(devHeight) / logY;
        // Ten points in pixels, at 72 points to the inch: 96 dpi gives 960 / 72, about 13.
        const std::int32_t symbolUnit = divLong(mulLong(logY, 10), 72);

        // Tested before the divisions by wIn and hIn below, which are zero for a box without width
        // or height.
        if (devWidth == 0 || devHeight == 0 || window.X2 == window.X1 || window.Y2 == window.Y1)
            return refuse();

        WorldWindow w = window;
        const double sx = std::fabs(w.X2 - w.X1) / wIn;
        const double sy = std::fabs(w.Y2 - w.Y1) / hIn;
        // The axis with more world units per inch keeps its range, and the other is widened around
        // its centre until both scales match. A box of 8 x 4 inches with the window 0..80 by 0..20
        // has sx = 10 and sy = 5; c is 10 and half is 20, so Y becomes -10..30, which is also 10
        // units per inch.
        if (sx > sy) {
            const double c = (w.Y1 + w.Y2) * 0.5;
            const double half = (w.X2 - w.X1) * 0.5 * hIn / wIn;
            w.Y2 = half + c;
            w.Y1 = c - half;
        } else {
            const double c = (w.X1 + w.X2) * 0.5;
            const double half = (w.Y2 - w.Y1) * 0.5 * wIn / hIn;
            w.X2 = half + c;
            w.X1 = c - half;
        }

        // Long coordinates are hundredths of a world unit held in 32 bits, so 12.34 becomes 1234.
        const std::int32_t originXL = roundToLong(w.X1 * 100.0);
        const std::int32_t originYL = roundToLong(w.Y1 * 100.0);
        const std::int32_t widthL = roundToLong(std::fabs(w.X2 - w.X1) * 100.0);
        const std::int32_t heightL = roundToLong(std::fabs(w.Y2 - w.Y1) * 100.0);
        // The sums are not kept. The two calls serve as range checks on the far edges, so that an
        // overflow goes to the handler below before anything is stored.
        addLong(widthL, originXL);
        addLong(heightL, originYL);
        const std::int32_t x2L = roundToLong(w.X2 * 100.0);
        const std::int32_t y2L = roundToLong(w.Y2 * 100.0);
        // Under half a hundredth wide or high: no scale either.
        if (widthL == 0 || heightL == 0)
            return refuse();

        // State is written only once every value above has been computed. An error or a refusal up
        // to here leaves the previous window's numbers whole instead of mixing two scales.
        mState.devWidth = devWidth;
        mState.devHeight = devHeight;
        mState.logPixelsX = logX;
        mState.logPixelsY = logY;
        mState.symbolUnit = symbolUnit;
        mState.originXL = originXL;
        mState.originYL = originYL;
        mState.devOffsetX = 0;
        mState.devOffsetY = 0;
        // World Y grows upwards and device Y downwards, so heights are measured from this bottom
        // row. A box uses its full height and needs no offsets.
        mState.devBottom = devHeight;
        mState.widthL = widthL;
        mState.heightL = heightL;
        mState.world = w;
        mState.x1L = originXL;
        mState.y1L = originYL;
        mState.x2L = x2L;
        mState.y2L = y2L;
        // Together with target this enables vgGDIRefresh. Printer initialisation touches neither,
        // so a refresh still reaches the last box set up.
        mState.initialised = 1;
        mState.target = &box;
        mBox = &box;
        // Has to be cleared before the grid is drawn, since vgGDIPolyline does nothing while
        // drawing is suspended.
        mSuspended = false;
        // A clip rectangle belongs to the window it was computed for.
        box.setClipRect(std::nullopt);
        // The caller gets the widened window back, so its own copy matches what is shown. After a
        // refusal its window is unchanged.
        window = w;

        if (showGrid) {
            // A spacing of zero or less would give drawGrid a step that never advances. The window
            // itself is already in effect and stays so; only the grid is missing.
            if (gridSpacing <= 0.0) {
                mPrompter.message(QStringLiteral("Internal Error in vgGDIInitObject -- illegal grid spacing!"),
                                  MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Illegal Value"));
                return result;
            }
            // Also the spacing that vgGDIDeviceToWorldX and vgGDIDeviceToWorldY snap to. It is
            // stored only when a grid is shown; otherwise the earlier spacing remains.
            mState.gridSpacing = gridSpacing;
            drawGrid(gridSpacing, false);
        }
    } catch (const QuarnError &e) {
        // The overflow can come from the conversions, or from drawGrid after the new state was
        // stored. Suspending the drawing covers both cases.
        if (e.number() == drawerr::Overflow) {
            mPrompter.message(QStringLiteral("Error while initializing new window: Window out of range!\r\n"
                                             "Likely cause: One or more imported test points or wells with "
                                             "incorrect coordinates."),
                              MsgButtons::Ok, MsgIcon::Critical);
            mBadWindow = true;
            mSuspended = true;
        } else {
            mPrompter.message(QStringLiteral("Error in vgGDIInitObject, error number = %1\r\nError Description = %2")
                                  .arg(e.number())
                                  .arg(e.description()),
                              MsgButtons::Ok, MsgIcon::Critical);
        }
    }
    return result;
}

// Reads the metrics from the device itself; the overload below takes them as an argument and so
// works with any paint device.
int VGraphGDI::vgGDIInitPrinter(QPagedPaintDevice &printer, const WorldWindow &window, const PrintMargins &margins,
                                bool showGrid, double gridSpacing)
{
    return vgGDIInitPrinter(printer, PrinterMetrics::of(printer), window, margins, showGrid, gridSpacing);
}

// Unlike the box version, this keeps the window as given and fits the size of the picture to the
// page. Errors raised by the conversions are not caught here but reach the caller.
int VGraphGDI::vgGDIInitPrinter(QPaintDevice &printer, const PrinterMetrics &m, const WorldWindow &window,
                                const PrintMargins &margins, bool showGrid, double gridSpacing)
{
    // Beginning the painter starts the print document.
    if (!mPrinterPainter || mPrinterPainter->device() != &printer || !mPrinterPainter->isActive()) {
        // A painter still active on another device is ended first. One already active on this
        // device is used again, so repeated calls go on within the same document.
        if (mPrinterPainter && mPrinterPainter->isActive())
            mPrinterPainter->end();
        mPrinterPainter = std::make_unique<QPainter>(&printer);
        mPrinterPainter->setRenderHint(QPainter::Antialiasing, false);
        mPrinterPainter->setRenderHint(QPainter::TextAntialiasing, false);
    }
    if (m.logPixelsX <= 0 || m.logPixelsY <= 0)
        return refuse();
    // Paper width in inches: the printable width plus the unprintable strip, counted once for each
    // side. With 4800 dots, an offset of 150 and 600 dpi this is 5100 / 600 = 8.5.
    const double pw = double(2 * m.physicalOffsetX + m.horzRes) / m.logPixelsX;
    const double ph = double(m.vertRes + 2 * m.physicalOffsetY) / m.logPixelsY;
    const std::int32_t symbolUnit = divLong(mulLong(m.logPixelsY, 10), 72);

    if (m.horzRes == 0 || m.vertRes == 0 || window.X2 == window.X1 || window.Y2 == window.Y1)
        return refuse();
    const double aw = pw - margins.left - margins.right;
    const double ah = ph - margins.top - margins.bottom;
    // Margins that leave no room on the page give no picture.
    if (!(aw > 0.0) || !(ah > 0.0))
        return refuse();
    const double sx = std::fabs(window.X2 - window.X1) / aw;
    const double sy = std::fabs(window.Y2 - window.Y1) / ah;
    // The larger scale, in world units per inch, is the one at which both directions fit. A window
    // of 100 x 50 in a 5 x 5 inch area gives 20 and 10, so s is 20; at 600 dpi the picture is 3000
    // x 1500 dots.
    const double s = sx > sy ? sx : sy;
    const std::int32_t devWidth = roundToLong(std::fabs(window.X2 - window.X1) * m.logPixelsX / s);
    const std::int32_t devHeight = roundToLong(std::fabs(window.Y2 - window.Y1) * m.logPixelsY / s);

    const std::int32_t originXL = roundToLong(window.X1 * 100.0);
    const std::int32_t originYL = roundToLong(window.Y1 * 100.0);
    const std::int32_t widthL = roundToLong(std::fabs(window.X2 - window.X1) * 100.0);
    const std::int32_t heightL = roundToLong(std::fabs(window.Y2 - window.Y1) * 100.0);
    addLong(widthL, originXL);
    addLong(heightL, originYL);
    const std::int32_t x2L = roundToLong(window.X2 * 100.0);
    const std::int32_t y2L = roundToLong(window.Y2 * 100.0);
    if (widthL == 0 || heightL == 0 || devWidth == 0 || devHeight == 0)
        return refuse();
    // Centres the picture in the printable area. The margins limit its size but do not move it.
    const std::int32_t offsetX = roundToLong((m.horzRes - devWidth) * 0.5);
    const std::int32_t offsetY = roundToLong((m.vertRes - devHeight) * 0.5);

    mState.devWidth = devWidth;
    mState.devHeight = devHeight;
    mState.logPixelsX = m.logPixelsX;
    mState.logPixelsY = m.logPixelsY;
    mState.symbolUnit = symbolUnit;
    mState.originXL = originXL;
    mState.originYL = originYL;
    mState.widthL = widthL;
    mState.heightL = heightL;
    // The full printable height, not the picture's: vgGDIWorldToDevice subtracts the height above
    // the lower edge and then the offset.
    mState.devBottom = m.vertRes;
    mState.devOffsetX = offsetX;
    mState.devOffsetY = offsetY;
    mState.world = window;
    mState.x1L = originXL;
    mState.y1L = originYL;
    mState.x2L = x2L;
    mState.y2L = y2L;
    // The drawing methods look at mBox first, so it must be null for output to reach the printer
    // painter.
    mBox = nullptr;
    mSuspended = false;
    mBadWindow = false;
    // Lifts the clip left by an earlier picture, so that the whole frame can be drawn before the
    // new clip is set.
    mPrinterPainter->setClipping(false);

    // Five points, the last equal to the first, because a polyline does not close itself.
    const double frameX[] = {window.X1, window.X1, window.X2, window.X2, window.X1};
    const double frameY[] = {window.Y1, window.Y2, window.Y2, window.Y1, window.Y1};
    vgGDIPolyline(frameX, frameY, 5, kBlack, 0.0, PenSolid);
    // Set after the first frame: the region leaves out its right and bottom edges and would cut
    // those two sides off.
    vgGDISetClipRegion(window.X1, window.Y1, window.X2, window.Y2);
    if (showGrid) {
        if (gridSpacing <= 0.0) {
            mPrompter.message(QStringLiteral("Internal Error in vgGDIInitObject -- illegal grid spacing!"),
                              MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Illegal Value"));
        } else {
            mState.gridSpacing = gridSpacing;
            drawGrid(gridSpacing, true);
        }
    }
    // Drawn again because the grid may have run over the left and top sides, which lie inside the
    // clip region.
    vgGDIPolyline(frameX, frameY, 5, kBlack, 0.0, PenSolid);
    return 0;
}

int VGraphGDI::refuse()
{
    // A window without width or height has no scale.  Drawing it with the
    // previous scale, or taking it as the window in effect, would show a
    // picture that does not match it: it is refused as a whole.
    mBadWindow = true;
    // Both flags hold until an init succeeds. mState is left alone, so queries such as
    // vgGDIUnitsPerPixel still answer for the previous window.
    mSuspended = true;
    return 1;
}

// The painter object is kept but is no longer active. Later figures for the printer are dropped in
// paintFigure, and the next printer init creates a new painter.
void VGraphGDI::vgGDIEndPrint()
{
    if (mPrinterPainter && mPrinterPainter->isActive())
        mPrinterPainter->end();
}

void VGraphGDI::vgGDIRefresh()
{
    if (mState.initialised == 1 && mState.target)
        mState.target->refresh();
}

void VGraphGDI::drawGridLine(double xa, double ya, double xb, double yb, ColorRef color, double width, int style)
{
    const double xs[] = {xa, xb};
    const double ys[] = {ya, yb};
    vgGDIPolyline(xs, ys, 2, color, width, style);
}

// Draws the vertical lines with the Y axis, then the horizontal lines with the X axis. The screen
// grid is dotted and one pixel wide, the printed one solid with widths in points.
void VGraphGDI::drawGrid(double s, bool printer)
{
    const WorldWindow &w = mState.world;
    const ColorRef color = printer ? kPrinterGridColor : kScreenGridColor;
    const int lineStyle = printer ? PenSolid : PenDot;
    const double lineWidth = printer ? 0.2 : 0.0;
    // A width that is not positive becomes one pixel in pointsToPixels.
    const double axisWidth = printer ? 0.5 : -1.0;
    // Lines closer than a pixel would only grey the picture, and a tiny spacing
    // over a wide window would take hours: such a family of lines is left out.
    const auto tooDense = [](double extent, double spacing, int pixels) {
        // On a picture 800 pixels wide the limit is 1602 spacings, roughly two lines to a pixel.
        return extent / spacing > 2.0 * pixels + 2.0;
    };
    if (!tooDense(w.X2 - w.X1, s, mState.devWidth)) {
        // Starts at the multiple of the spacing at or below the left edge, so that lines fall on
        // round coordinates and not on the window's corner. With X1 = -25 and a spacing of 10 the
        // first is at -30, and the next, at -20, lies inside.
        for (double x = std::floor(w.X1 / s) * s; x <= w.X2; x += s)
            drawGridLine(x, w.Y1, x, w.Y2, color, lineWidth, lineStyle);
    }
    // The axis is drawn only when zero lies strictly inside the window, and even when its family
    // of lines was left out as too dense.
    if (w.X1 < 0.0 && w.X2 > 0.0)
        drawGridLine(0.0, w.Y1, 0.0, w.Y2, color, axisWidth, PenSolid);
    if (!tooDense(w.Y2 - w.Y1, s, mState.devHeight)) {
        for (double y = std::floor(w.Y1 / s) * s; y <= w.Y2; y += s)
            drawGridLine(w.X1, y, w.X2, y, color, lineWidth, lineStyle);
    }
    if (w.Y1 < 0.0 && w.Y2 > 0.0)
        drawGridLine(w.X1, 0.0, w.X2, 0.0, color, axisWidth, PenSolid);
}

// ---------------------------------------------------------------------------
// Transforms and queries

QPoint VGraphGDI::vgGDIWorldToDevice(double x, double y) const
{
    const DrawState &s = mState;
    // widthL is in hundredths, hence the factor 100. For a window from 0 to 80 on 800 pixels
    // widthL is 8000, and x = 20 gives 20 * 100 * 800 / 8000 = 200.
    const std::int32_t dx = roundToLong(divide((x - s.world.X1) * 100.0 * s.devWidth, s.widthL));
    const std::int32_t dy = roundToLong(divide((y - s.world.Y1) * 100.0 * s.devHeight, s.heightL));
    // Subtracting from the bottom turns the Y direction round. With 400 pixels for Y from -10 to
    // 30, y = 0 gives dy = 100 and lands on row 300.
    return QPoint(addLong(dx, s.devOffsetX), subLong(subLong(s.devBottom, dy), s.devOffsetY));
}

namespace {

double snapToGrid(double value, double spacing)
{
    if (spacing == 0.0 || !std::isfinite(value / spacing))
        return value;
    return std::floor(value / spacing + 0.5) * spacing;
}

} // namespace

// Reverses vgGDIWorldToDevice and rounds to hundredths before any snapping. The device offsets do
// not enter, so the result holds for a picture box, where they are 0. A device width of zero gives
// 0.
double VGraphGDI::vgGDIDeviceToWorldX(float x, bool snap) const
{
    const DrawState &s = mState;
    if (s.devWidth == 0)
        return 0.0;
    const double v = roundDecimals(double(x) * s.widthL / (double(s.devWidth) * 100.0) + s.world.X1, 2);
    return snap ? snapToGrid(v, s.gridSpacing) : v;
}

// Counts from the bottom row upwards: with 400 pixels for Y from -10 to 30, row 300 is 100 pixels
// up, which is 10 units above -10 and so 0.
double VGraphGDI::vgGDIDeviceToWorldY(float y, bool snap) const
{
    const DrawState &s = mState;
    if (s.devHeight == 0)
        return 0.0;
    const double v =
        roundDecimals((double(s.devBottom) - double(y)) * s.heightL / (double(s.devHeight) * 100.0) + s.world.Y1, 2);
    return snap ? snapToGrid(v, s.gridSpacing) : v;
}

// Returns false only when a coordinate overflows. It truncates where vgGDIWorldToDevice rounds, so
// the two can differ by a pixel: at 10 long units per pixel from origin 0, 1999 gives 199 here,
// while 19.99 gives 200 there.
bool VGraphGDI::longToDevice(std::int32_t xL, std::int32_t yL, QPoint &point) const
{
    const DrawState &s = mState;
    bool overflow = false;
    // Each coordinate on its own: one that fails keeps its previous value.
    try {
        const double d = subLong(xL, s.originXL);
        const double v = std::trunc(divide(d, divide(s.widthL, s.devWidth))) + s.devOffsetX;
        point.setX(roundToLong(v));
    } catch (const QuarnError &e) {
        overflow = overflow || e.number() == drawerr::Overflow;
    }
    try {
        const double d = subLong(yL, s.originYL);
        // The fraction is cut after subtracting from the bottom, so a point 100.1 pixels above row
        // 400 lands on row 299.
        const double v = std::trunc(s.devBottom - divide(d, divide(s.heightL, s.devHeight))) - s.devOffsetY;
        point.setY(roundToLong(v));
    } catch (const QuarnError &e) {
        overflow = overflow || e.number() == drawerr::Overflow;
    }
    return !overflow;
}

namespace {

void showCantZoom(Prompter &prompter)
{
    prompter.message(QStringLiteral("Can't zoom in any further!\r\r\n\tOverflow"), MsgButtons::Ok,
                     MsgIcon::Information, QStringLiteral("Can't Zoom"));
}

} // namespace

// On overflow the caller's point keeps its old value in the coordinate that failed, and the
// message appears on every such call.
void VGraphGDI::vgGDILongToDevice(std::int32_t xL, std::int32_t yL, QPoint &point)
{
    if (!longToDevice(xL, yL, point))
        showCantZoom(mPrompter);
}

// In long units, that is hundredths: 8000 across 800 pixels gives 10, or 0.1 world unit.
double VGraphGDI::vgGDIUnitsPerPixel() const
{
    return divide(mState.widthL, mState.devWidth);
}

// Multiplies as double, because the square of a 32-bit length can exceed 32 bits. Sides of 3000
// and 4000 long units give 5000 / 100 = 50 world units.
double VGraphGDI::vgGDIWindowDiagonal() const
{
    return std::sqrt(double(mState.widthL) * mState.widthL + double(mState.heightL) * mState.heightL) / 100.0;
}

// Overlap test in long coordinates in which touching edges count as visible. Mind the argument
// order: for Y the maximum comes before the minimum.
bool VGraphGDI::vgGDIRectVisible(std::int32_t minX, std::int32_t maxX, std::int32_t maxY, std::int32_t minY) const
{
    return minX <= mState.x2L && maxX >= mState.x1L && maxY >= mState.y1L && minY <= mState.y2L;
}

// ---------------------------------------------------------------------------
// Primitives

std::int32_t VGraphGDI::pointsToPixels(double widthPoints) const
{
    // 1.5 points at 96 dpi give 144 / 72 = 2 pixels. A very thin pen can come out as 0, which the
    // drawing code treats like 1 because it only asks whether the width exceeds 1.
    if (widthPoints > 0.0)
        return divLong(roundToLong(mState.logPixelsY * widthPoints), 72);
    return 1;
}

// Converts the points into mBuffer, which vgGDIPolygon shares, and draws only when all are
// converted; an error on the way leaves nothing half drawn. The width is in points.
void VGraphGDI::vgGDIPolyline(std::span<const double> x, std::span<const double> y, int count, ColorRef color,
                              double widthPoints, int penStyle)
{
    if (mSuspended)
        return;
    const std::int16_t n = roundToInt(count);
    for (int i = 0; i < n; ++i) {
        // Slot 0 of the buffer is not used, so point i goes to slot i + 1 and 5000 points are the
        // limit. A count beyond either input span raises the same error.
        if (i + 1 > 5000 || std::size_t(i) >= x.size() || std::size_t(i) >= y.size())
            throw drawerr::subscript();
        mBuffer[i + 1] = vgGDIWorldToDevice(x[i], y[i]);
    }
    const std::int32_t width = pointsToPixels(widthPoints);
    if (n > 0)
        vgGDIDrawPolyline(std::span<QPoint>(mBuffer.data() + 1, n), color, width, penStyle);
}

// Works like vgGDIPolyline, but the pen width is already in pixels.
void VGraphGDI::vgGDIPolygon(std::span<const double> x, std::span<const double> y, int count, ColorRef penColor,
                             int penWidth, int penStyle, ColorRef brushColor)
{
    if (mSuspended)
        return;
    const std::int16_t n = roundToInt(count);
    for (int i = 0; i < n; ++i) {
        if (i + 1 > 5000 || std::size_t(i) >= x.size() || std::size_t(i) >= y.size())
            throw drawerr::subscript();
        mBuffer[i + 1] = vgGDIWorldToDevice(x[i], y[i]);
    }
    if (n > 0)
        vgGDIDrawPolygon(std::span<const QPoint>(mBuffer.data() + 1, n), penColor, penWidth, penStyle, brushColor);
}

namespace {

// The device points of a figure given in long coordinates.  A point that
// cannot reach the device is left out rather than drawn at the edge of the
// picture, and the "can't zoom" box says so once.
template<typename Convert>
QList<QPoint> convertLong(std::span<const std::int32_t> x, std::span<const std::int32_t> y, int count,
                          Prompter &prompter, Convert convert)
{
    bool overflow = false;
    const std::int16_t n = roundToInt(count);
    // A count below 1 is an error here, whereas vgGDIPolyline and vgGDIPolygon draw nothing for a
    // count of zero.
    if (n < 1 || std::size_t(n) > x.size() || std::size_t(n) > y.size())
        throw drawerr::subscript();
    QList<QPoint> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        QPoint p;
        // The neighbours of a point left out are joined directly to each other.
        if (convert(x[i], y[i], p))
            points.append(p);
        else
            overflow = true;
    }
    if (overflow)
        showCantZoom(prompter);
    return points;
}

} // namespace

// The pen width is in pixels. The suspension test comes first, so a figure that would not be drawn
// cannot bring up the zoom message.
void VGraphGDI::vgGDIPolylineL(std::span<const std::int32_t> x, std::span<const std::int32_t> y, int count,
                               ColorRef color, int width, int penStyle)
{
    if (mSuspended)
        return;
    QList<QPoint> points = convertLong(x, y, count, mPrompter, [this](std::int32_t a, std::int32_t b, QPoint &p) {
        return longToDevice(a, b, p);
    });
    if (!points.isEmpty())
        vgGDIDrawPolyline(std::span<QPoint>(points.data(), points.size()), color, width, penStyle);
}

void VGraphGDI::vgGDIPolygonL(std::span<const std::int32_t> x, std::span<const std::int32_t> y, int count,
                              ColorRef penColor, int penWidth, int penStyle, ColorRef brushColor)
{
    if (mSuspended)
        return;
    QList<QPoint> points = convertLong(x, y, count, mPrompter, [this](std::int32_t a, std::int32_t b, QPoint &p) {
        return longToDevice(a, b, p);
    });
    if (!points.isEmpty())
        vgGDIDrawPolygon(std::span<const QPoint>(points.data(), points.size()), penColor, penWidth, penStyle,
                         brushColor);
}

void VGraphGDI::vgGDICircle(double x, double y, double radius, ColorRef penColor, int penWidth, int penStyle)
{
    if (mSuspended)
        return;
    const QPoint centre = vgGDIWorldToDevice(x, y);
    // The horizontal scale serves for both directions: a radius of 5 at 8000 long units on 800
    // pixels gives 50 pixels.
    const std::int32_t r = roundToLong(divide(radius * 100.0 * mState.devWidth, mState.widthL));
    vgGDIDrawCircle(centre, r, penColor, penWidth, penStyle, -1);
}

void VGraphGDI::vgGDISetClipRegion(double x1, double y1, double x2, double y2)
{
    if (mSuspended)
        return;
    // The corners may come in any order, and the flipped Y axis swaps them anyway, hence the min
    // and max below. Device corners (0,400) and (800,0) give columns 0..799 and rows 0..399.
    const QPoint a = vgGDIWorldToDevice(x1, y1);
    const QPoint b = vgGDIWorldToDevice(x2, y2);
    // A rectangular region holds its left and top edges, not its right and bottom.
    const QRect rect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    if (mBox)
        mBox->setClipRect(rect);
    else if (mPrinterPainter)
        mPrinterPainter->setClipRect(rect);
}

// ---------------------------------------------------------------------------
// Device level

QPainter *VGraphGDI::targetPainter()
{
    // Gives null when there is nothing to draw on, including a print document that has ended;
    // painter() throws or returns the ended painter instead.
    if (mBox)
        return &mBox->painter();
    if (mPrinterPainter && mPrinterPainter->isActive())
        return mPrinterPainter.get();
    return nullptr;
}

// The printer painter may already have ended, so a caller has to test isActive() before drawing,
// as paintFigure does.
QPainter &VGraphGDI::painter()
{
    if (mBox)
        return mBox->painter();
    if (mPrinterPainter)
        return *mPrinterPainter;
    throw noDevice();
}

bool VGraphGDI::invertMode() const
{
    return mBox && mBox->rasterMode() == PictureBox::RasterMode::Invert;
}

void VGraphGDI::paintFigure(const QRect &bounds, const QPen &pen, const QBrush &brush,
                            const std::function<void(QPainter &)> &draw, bool restore)
{
    // Erasing needs a box with a base picture. Beyond the plain branch below mBox is certain to be
    // set, because both restore and invertMode() require it.
    restore = restore && mBox;
    if (!invertMode() && !restore) {
        QPainter &p = painter();
        // After the end of a print document the printer stays the target but
        // takes no more drawing.
        if (!p.isActive())
            return;
        p.setPen(pen);
        p.setBrush(brush);
        draw(p);
        return;
    }
    // Inversion: the figure is drawn in white into a mask with the same pen
    // geometry, then every pixel it covers is flipped.  Each pixel flips once
    // per figure, so drawing the figure again restores the picture exactly.
    // An erase (kRestoreColor) takes the same mask and gives the pixels back
    // their base picture.
    QRect rect = bounds & mBox->image().rect();
    if (mBox->clipRect())
        rect &= *mBox->clipRect();
    if (rect.isEmpty())
        return;
    QImage &mask = mBox->scratchMask(rect);
    {
        // The inner block ends this painter before the mask is read. The mask shares the image's
        // coordinates, so the figure is drawn without any shift.
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing, false);
        mp.setRenderHint(QPainter::TextAntialiasing, false);
        mp.setClipRect(rect);
        QPen maskPen = pen;
        maskPen.setColor(Qt::white);
        mp.setPen(maskPen);
        // A figure without fill must stay hollow in the mask, or its inside would be flipped or
        // erased too.
        mp.setBrush(brush.style() == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
        draw(mp);
    }
    // Inversion takes precedence: in that mode even the erase colour flips pixels.
    if (restore && !invertMode())
        mBox->restoreMasked(mask, rect);
    else
        mBox->invertMasked(mask, rect);
}

namespace {

// These lengths repeat the patterns in makePen, so that dashes on screen and printer agree; change
// both together.
constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// The second number is the length of one full pattern, for example 9 + 6 + 3 + 6 = 24, and must
// follow any change to the array. The empty default stands for a solid line.
DashPattern dashFor(int style)
{
    switch (style) {
    case PenDash: return {kDash, 24};
    case PenDot: return {kDot, 6};
    case PenDashDot: return {kDashDot, 24};
    case PenDashDotDot: return {kDashDotDot, 24};
    default: return {};
    }
}

constexpr int kNullPen = 5;

} // namespace

// Needs mBox, which both callers test beforehand. Outlines are plotted pixel by pixel through a
// callback, so the same walk can write colours into the image or marks into the mask.
void VGraphGDI::rasterFigure(std::span<const QPoint> points, bool closed, ColorRef color, int width, int style,
                             ColorRef brushColor)
{
    const bool outline = style != kNullPen;
    const bool fill = brushColor >= 0;
    QRect clip = mBox->image().rect();
    if (mBox->clipRect())
        clip &= *mBox->clipRect();
    if (clip.isEmpty())
        return;
    // A pen wider than one pixel is always solid.
    const DashPattern dash = width > 1 ? DashPattern{} : dashFor(style);
    const auto walk = [&](auto &&plot) {
        if (width > 1) {
            for (std::size_t i = 1; i < points.size(); ++i)
                rasterWideSegment(points[i - 1], points[i], width, clip, plot);
            if (closed && points.size() > 1)
                rasterWideSegment(points.back(), points.front(), width, clip, plot);
            // A polygon of one point leaves a dot with a wide pen; with a one-pixel pen it plots
            // no outline.
            if (points.size() == 1)
                rasterWideSegment(points[0], points[0], width, clip, plot);
            return;
        }
        // Carried through all segments, so that the dash pattern runs on round corners instead of
        // starting afresh at each vertex.
        std::int64_t pos = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            rasterSegment(points[i - 1], points[i], false, dash, pos, clip, plot);
        if (closed && points.size() > 1)
            rasterSegment(points.back(), points.front(), false, dash, pos, clip, plot);
    };
    const auto fillInto = [&](QPainter &p, const QBrush &brush) {
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        p.drawPolygon(points.data(), int(points.size()), Qt::OddEvenFill);
    };

    const bool restoreOutline = outline && color == kRestoreColor;
    const bool restoreFill = fill && brushColor == kRestoreColor;
    if (!invertMode()) {
        // The fill comes before the outline so that the outline stays on top.
        if (fill && !restoreFill)
            fillInto(painter(), makeBrush(brushColor));
        if (outline && !restoreOutline) {
            QImage &image = mBox->image();
            uchar *bits = image.bits();
            const qsizetype stride = image.bytesPerLine();
            // The alpha byte is forced to opaque. The plot below stores whole 32-bit pixels and
            // checks no bounds, so it depends on clip lying within the image.
            const QRgb rgb = 0xFF000000u | QRgb(toQColor(color).rgb());
            walk([bits, stride, rgb](int x, int y) { reinterpret_cast<QRgb *>(bits + y * stride)[x] = rgb; });
        }
        if (!restoreOutline && !restoreFill)
            return;
    }
    // An erase gives what the figure covers its base picture back; inverted,
    // outline and fill go into one mask, so each pixel flips once.
    const QRect rect = boundsOf(points, width) & clip;
    if (rect.isEmpty())
        return;
    const bool inverted = invertMode();
    QImage &mask = mBox->scratchMask(rect);
    // Inversion takes outline and fill whatever their colours; otherwise only the parts in
    // kRestoreColor enter the mask. A red fill with an erasing outline is thus painted above, and
    // only its outline is given back here.
    if (inverted ? fill : restoreFill) {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing, false);
        mp.setClipRect(rect);
        fillInto(mp, QBrush(Qt::white));
    }
    if (inverted ? outline : restoreOutline) {
        uchar *bits = mask.bits();
        const qsizetype stride = mask.bytesPerLine();
        // The mask holds one byte per pixel, and 0xFF marks it as covered.
        walk([bits, stride](int x, int y) { bits[y * stride + x] = 0xFF; });
    }
    if (inverted)
        mBox->invertMasked(mask, rect);
    else
        mBox->restoreMasked(mask, rect);
}

// Returns false only for a radius above the limit, telling vgGDIDrawCircle to use the painter.
// True also covers a circle that is wholly out of sight. The radius must not be negative.
bool VGraphGDI::rasterCircle(QPoint centre, std::int32_t radius, ColorRef color, int width, int style,
                             ColorRef brushColor)
{
    // Walking the outline costs its length; a circle far larger than any
    // picture (a setback seen at a close zoom) is left to the painter, which
    // clips it first.
    constexpr std::int32_t kLargestWalked = 16384;
    if (radius > kLargestWalked)
        return false;
    const bool outline = style != kNullPen;
    const bool fill = brushColor >= 0;
    QRect clip = mBox->image().rect();
    if (mBox->clipRect())
        clip &= *mBox->clipRect();
    const int reach = radius + std::max(width, 1);
    // 64 bits keep the sums from overflowing for a centre far outside the picture. The casts back
    // to int happen only after the circle is known to reach the clip area.
    const std::int64_t cx = centre.x(), cy = centre.y();
    const QRect bounds = clip.isEmpty() || cx + reach < clip.left() || cx - reach > clip.right()
                                 || cy + reach < clip.top() || cy - reach > clip.bottom()
                             ? QRect()
                             : QRect(QPoint(int(cx - reach), int(cy - reach)), QPoint(int(cx + reach), int(cy + reach)))
                                   & clip;
    if (bounds.isEmpty())
        return true; // nothing of it shows
    const DashPattern dash = width > 1 ? DashPattern{} : dashFor(style);
    // An inner radius of -1 leaves no hole, so the annulus serves as a full disk. Spans exclude
    // their end: 10 to 13 plots 10, 11 and 12.
    const auto disk = [&](auto &&plot) {
        circleraster::annulusSpans(centre, -1.0, double(radius), bounds, [&plot](int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x)
                plot(x, y);
        });
    };
    const auto ring = [&](auto &&plot) {
        rasterCircleOutline(centre, radius, width, dash, bounds, mCirclePixels, plot);
    };

    const bool restoreOutline = outline && color == kRestoreColor;
    const bool restoreFill = fill && brushColor == kRestoreColor;
    if (!invertMode()) {
        QImage &image = mBox->image();
        uchar *bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        const auto setter = [bits, stride](QRgb rgb) {
            return [bits, stride, rgb](int x, int y) { reinterpret_cast<QRgb *>(bits + y * stride)[x] = rgb; };
        };
        if (fill && !restoreFill)
            disk(setter(0xFF000000u | QRgb(toQColor(brushColor).rgb())));
        if (outline && !restoreOutline)
            ring(setter(0xFF000000u | QRgb(toQColor(color).rgb())));
        if (!restoreOutline && !restoreFill)
            return true;
    }
    // An erase gives what the circle covers its base picture back; inverted,
    // outline and fill go into one mask, so each pixel flips once.
    const bool inverted = invertMode();
    // Disk and ring may mark the same pixel twice; since a mark is a fixed value and not a toggle,
    // the overlap still counts once.
    QImage &mask = mBox->scratchMask(bounds);
    uchar *bits = mask.bits();
    const qsizetype stride = mask.bytesPerLine();
    const auto mark = [bits, stride](int x, int y) { bits[y * stride + x] = 0xFF; };
    if (inverted ? fill : restoreFill)
        disk(mark);
    if (inverted ? outline : restoreOutline)
        ring(mark);
    if (inverted)
        mBox->invertMasked(mask, bounds);
    else
        mBox->restoreMasked(mask, bounds);
    return true;
}

void VGraphGDI::vgGDIDrawPolyline(std::span<QPoint> points, ColorRef color, int width, int penStyle)
{
    if (mSuspended)
        return;
    // A polyline needs two points: fewer draw nothing, whatever the pen
    // (a wide pen would otherwise leave a dot).
    if (points.size() < 2)
        return;
    // Changes the caller's first point, which is why this span is not const. A styled line that
    // begins at or above row 0 begins at row 1 instead.
    if (penStyle != PenSolid && points[0].y() <= 0)
        points[0].setY(1);
    if (mBox) {
        rasterFigure(points, false, color, width, penStyle, -1);
        return;
    }
    const QPen pen = makePen(color, width, penStyle);
    paintFigure(boundsOf(points, width), pen, Qt::NoBrush, [&points](QPainter &p) {
        p.drawPolyline(points.data(), int(points.size()));
    });
}

// Unlike a polyline, a single point is accepted here.
void VGraphGDI::vgGDIDrawPolygon(std::span<const QPoint> points, ColorRef penColor, int penWidth, int penStyle,
                                 ColorRef brushColor)
{
    if (mSuspended)
        return;
    if (points.empty())
        return;
    if (mBox) {
        rasterFigure(points, true, penColor, penWidth, penStyle, brushColor);
        return;
    }
    const QPen pen = makePen(penColor, penWidth, penStyle);
    paintFigure(boundsOf(points, penWidth), pen, makeBrush(brushColor), [&points](QPainter &p) {
        // Alternate filling, as polygons are filled by default on the platform.
        p.drawPolygon(points.data(), int(points.size()), Qt::OddEvenFill);
    });
}

void VGraphGDI::vgGDIDrawCircle(QPoint centre, std::int32_t radius, ColorRef penColor, int penWidth, int penStyle,
                                ColorRef brushColor)
{
    if (mSuspended)
        return;
    // Checked arithmetic: a circle whose box leaves the 32-bit range raises an error before
    // anything is drawn.
    const std::int32_t left = subLong(centre.x(), radius);
    const std::int32_t top = subLong(centre.y(), radius);
    const std::int32_t right = addLong(centre.x(), radius);
    const std::int32_t bottom = addLong(centre.y(), radius);
    const QRect box = QRect(QPoint(left, top), QPoint(right, bottom)).normalized();
    // A negative radius draws the same circle as its positive value, here and in the painter path
    // below.
    if (mBox && rasterCircle(centre, std::abs(radius), penColor, penWidth, penStyle, brushColor))
        return;
    const QPen pen = makePen(penColor, penWidth, penStyle);
    const int grow = std::max(penWidth, 1) + 2;
    // Reached for the printer, or for a circle too large for rasterCircle. The last argument asks
    // for an erase, which paintFigure heeds only on a box.
    paintFigure(
        box.adjusted(-grow, -grow, grow, grow), pen, makeBrush(brushColor),
        [centre, radius](QPainter &p) {
            const int r = std::abs(radius);
            p.drawEllipse(centre, r, r);
        },
        penColor == kRestoreColor || brushColor == kRestoreColor);
}

} // namespace quarn
