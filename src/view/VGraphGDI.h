#pragma once

// VGraphGDI: the drawing layer, the one place where world (base-map)
// coordinates become device pixels.
//
// Who owns what: the main window owns one VGraphGDI and passes it to every
// drawing routine (there is no global drawing state).  The redraw initialises
// it on a PictureBox (the map, or the hidden base-map picture) with
// vgGDIInitObject, or on a printer page with vgGDIInitPrinter, and then every
// element, base-map, grid and result drawing calls the primitives with world
// coordinates (doubles) or long coordinates (world x 100 as 32-bit integers).
// Marker symbols and text keep their size in device pixels, so they scale with
// the resolution of the device and not with the zoom.
//
// The transforms are integer transforms with exact rounding rules (see
// DrawMath.h) so that pictures, hit tests and stored windows agree to the
// pixel; a coordinate that leaves 32 bits is the Overflow failure (6), which
// reaches the caller unless an operation says otherwise.  Antialiasing is off
// everywhere, so a figure redrawn in the back colour leaves nothing behind, and
// a PictureBox in Invert raster mode flips exactly the pixels of a figure, so
// rubber bands are erased by drawing them again.
//
// Pens, brushes and fonts are made for each primitive and released after it.
// The owner keeps every PictureBox it initialises on alive for as long as the
// VGraphGDI may draw on it (the map and the hidden base-map picture live as
// long as the main window).
// Pen widths are device pixels, except vgGDIPolyline, which takes points.

#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "view/ColorRef.h"
#include "view/PrinterMetrics.h"
#include "view/WorldWindow.h"

#include <QFont>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;
class QPen;
class QBrush;
class QRect;

namespace quarn {

class PictureBox;

// Windows pen styles, by number.
enum PenStyle : int { PenSolid = 0, PenDash = 1, PenDot = 2, PenDashDot = 3, PenDashDotDot = 4 };

// The program's marker symbols; any other number draws nothing.
enum MarkerSymbol : int {
    FilledDiamond = 1,
    OpenDiamond = 2,
    CircleX = 3,
    CirclePlus = 4,
    Dot = 5,
    Cross = 6,
    Plus = 7,
    CirclesRay = 8,
    SmallCircle = 9,
    DiamondTriangle = 10,
    DiamondInDiamond = 11,
};

// Text alignment codes, all on the base line: 1 and 4 centre, 2 right, other left.
enum TextAlignment : int { AlignLeft = 0, AlignCentre = 1, AlignRight = 2, AlignCentreToo = 4 };

// Print margins in inches.
struct PrintMargins
{
    double left = 1.0;
    double right = 1.0;
    double top = 1.0;
    double bottom = 1.0;
};

// The drawing state.  Read-only outside VGraphGDI; exposed for the callers
// that need the scale (hit tolerances, base-map drawing) and for tests.
struct DrawState
{
    int initialised = 0;        // 1 once a picture box took a drawable window
    PictureBox *target = nullptr; // picture box of the last successful vgGDIInitObject
    std::int32_t devWidth = 0, devHeight = 0;
    std::int32_t devBottom = 0;
    std::int32_t devOffsetX = 0, devOffsetY = 0;
    WorldWindow world;
    std::int32_t originXL = 0, originYL = 0;
    std::int32_t x1L = 0, x2L = 0, y2L = 0, y1L = 0;
    std::int32_t widthL = 0, heightL = 0;
    std::int32_t symbolUnit = 0;  // 10 points in device pixels
    std::int32_t logPixelsX = 0, logPixelsY = 0;
    double gridSpacing = 0.0;     // of the editor grid last drawn
};

class VGraphGDI
{
public:
    explicit VGraphGDI(Prompter &prompter);
    ~VGraphGDI();
    VGraphGDI(const VGraphGDI &) = delete;
    VGraphGDI &operator=(const VGraphGDI &) = delete;

    const DrawState &state() const { return mState; }
    // The picture box being drawn on, null while the target is a printer page.
    const PictureBox *pictureTarget() const { return mBox; }
    // The painter of the current target (the picture box or the printer page),
    // null before any target: layers that render themselves draw through it.
    QPainter *targetPainter();

    // --- initialisation -------------------------------------------------
    // Fits the window to the picture's proportions (the caller's window is
    // widened in place around its centre) and draws the editor grid when asked.
    // 0: ready.  1: refused: the picture or the window has no width or height
    // (also a window under 0.005 units).
    // Overflow (a window beyond about +-21 million units) is reported in a box
    // and gives 0, as callers expect.
    // A refused or out-of-range window never becomes the window in effect: the
    // transforms keep the previous scale (the mouse still maps onto the picture
    // on the screen), the primitives draw nothing until the next good
    // initialisation, and badWindow() tells the zoom handling to go back to a
    // stored window instead of keeping this one.
    int vgGDIInitObject(PictureBox &box, WorldWindow &window, bool showGrid, double gridSpacing);
    // True when the last initialisation refused its window or found it out of range.
    bool badWindow() const { return mBadWindow; }

    // Starts the print document when needed and centres the window, in its own
    // proportions, on the printable area inside the margins; frame, clip and
    // grid.  0 ready; 1 refused (the state is kept and nothing is drawn on the
    // page until the next good initialisation).  Failures reach the caller.
    int vgGDIInitPrinter(QPaintDevice &printer, const PrinterMetrics &metrics, const WorldWindow &window,
                         const PrintMargins &margins, bool showGrid, double gridSpacing);
    int vgGDIInitPrinter(QPagedPaintDevice &printer, const WorldWindow &window, const PrintMargins &margins,
                         bool showGrid, double gridSpacing);
    // Ends the print document: the page goes to the printer.
    void vgGDIEndPrint();
    // Asks the target picture box to repaint itself from its picture.
    void vgGDIRefresh();

    // --- transforms and queries ------------------------------------------
    QPoint vgGDIWorldToDevice(double x, double y) const;
    // Never fail: 0 when the state has no scale, the unsnapped value when no
    // grid spacing is known.  Rounded to hundredths.
    double vgGDIDeviceToWorldX(float x, bool snap) const;
    double vgGDIDeviceToWorldY(float y, bool snap) const;
    // Overflow shows the "Can't Zoom" box; a coordinate that fails keeps the
    // value it had in point.  Never throws.
    void vgGDILongToDevice(std::int32_t xL, std::int32_t yL, QPoint &point);
    double vgGDIUnitsPerPixel() const;
    double vgGDIWindowDiagonal() const;
    bool vgGDIRectVisible(std::int32_t minX, std::int32_t maxX, std::int32_t maxY, std::int32_t minY) const;

    // --- primitives (point i is x[i], y[i], i from 0 to count - 1) ---------
    // At most 5000 points (Subscript out of range beyond); width in points.
    void vgGDIPolyline(std::span<const double> x, std::span<const double> y, int count, ColorRef color,
                       double widthPoints, int penStyle);
    void vgGDIPolygon(std::span<const double> x, std::span<const double> y, int count, ColorRef penColor,
                      int penWidth, int penStyle, ColorRef brushColor);
    // Long coordinates; a point that cannot reach the device shows the "Can't
    // Zoom" box once for the figure and is left out of it.
    void vgGDIPolylineL(std::span<const std::int32_t> x, std::span<const std::int32_t> y, int count,
                        ColorRef color, int width, int penStyle);
    void vgGDIPolygonL(std::span<const std::int32_t> x, std::span<const std::int32_t> y, int count,
                       ColorRef penColor, int penWidth, int penStyle, ColorRef brushColor);
    void vgGDICircle(double x, double y, double radius, ColorRef penColor, int penWidth, int penStyle);
    void vgGDISetClipRegion(double x1, double y1, double x2, double y2);

    // --- device-level primitives (device pixels) --------------------------
    // A non-solid line whose first point lies at y <= 0 starts at y = 1.
    void vgGDIDrawPolyline(std::span<QPoint> points, ColorRef color, int width, int penStyle);
    // A negative brush colour leaves the polygon unfilled.
    void vgGDIDrawPolygon(std::span<const QPoint> points, ColorRef penColor, int penWidth, int penStyle,
                          ColorRef brushColor);
    // A negative brush colour draws the outline only.
    void vgGDIDrawCircle(QPoint centre, std::int32_t radius, ColorRef penColor, int penWidth, int penStyle,
                         ColorRef brushColor);

    // --- marker symbols and text -------------------------------------------
    void vgGDISymbol(double x, double y, int kind, ColorRef color, int width, double angle, double scale);
    void vgGDISymbolL(std::int32_t x, std::int32_t y, int kind, ColorRef color, int width, double angle,
                      double scale);
    void vgGDIDrawSymbol(QPoint centre, int kind, ColorRef color, int width, double angle, double scale);
    void vgGDIText(double x, double y, const QString &text, const QString &faceName, int size, ColorRef color,
                   double angle, int alignment, bool offset);
    // Failures inside end the text with a "DrawText" box; the caller goes on.
    void vgGDIDrawText(QPoint point, const QString &text, int size, double angle, int alignment, ColorRef color,
                       const QString &faceName, bool offset);

    // Cell height in pixels of text of `size` points on the current device.
    std::int32_t textCellHeight(int size) const;
    // The font of text with this cell height in pixels; a face name may carry
    // its style ("Verdana Bold").
    static QFont textFont(const QString &faceName, int cellHeight);
    // Line width in pixels that vgGDIPolyline uses for a width in points.
    std::int32_t pointsToPixels(double widthPoints) const;

private:
    int refuse();
    void drawGrid(double spacing, bool printer);
    void drawGridLine(double xa, double ya, double xb, double yb, ColorRef color, double width, int style);
    bool longToDevice(std::int32_t xL, std::int32_t yL, QPoint &point) const;
    // restore: the figure erases (kRestoreColor): its pixels get the base
    // picture back instead of a colour.
    void paintFigure(const QRect &bounds, const QPen &pen, const QBrush &brush,
                     const std::function<void(QPainter &)> &draw, bool restore = false);
    QPainter &painter();
    // Lines and outlines on a picture box, drawn pixel by pixel.
    void rasterFigure(std::span<const QPoint> points, bool closed, ColorRef color, int width, int style,
                      ColorRef brushColor);
    // A circle on a picture box, drawn pixel by pixel; false when it is too
    // large to walk and the painter must draw it.
    bool rasterCircle(QPoint centre, std::int32_t radius, ColorRef color, int width, int style, ColorRef brushColor);
    bool invertMode() const;
    void drawTextUnchecked(QPoint point, const QString &text, int size, double angle, int alignment,
                           ColorRef color, const QString &faceName, bool offset);

    Prompter &mPrompter;
    DrawState mState;
    PictureBox *mBox = nullptr;              // current picture-box device, or null for the printer
    std::unique_ptr<QPainter> mPrinterPainter;
    bool mBadWindow = false;
    // Set by a refused initialisation: nothing is drawn at the previous scale.
    bool mSuspended = false;
    // World polylines convert into this fixed buffer: no allocation per line.
    std::array<QPoint, 5001> mBuffer;
    std::vector<QPoint> mCirclePixels; // reused by every circle
};

} // namespace quarn
