// Marker symbols and text of the drawing layer.

#include "view/VGraphGDI.h"

#include "view/DrawMath.h"
#include "view/PictureBox.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace quarn {

namespace {

constexpr double kPi = 3.14159265358979;

} // namespace

// The position goes through the zoom transform but the sizes do not, so a marker keeps its pixel
// size at every zoom. The conversion runs only after the mSuspended test: a refused window leaves
// the previous scale in mState, and a symbol placed with it would not match the picture.
void VGraphGDI::vgGDISymbol(double x, double y, int kind, ColorRef color, int width, double angle, double scale)
{
    if (mSuspended)
        return;
    vgGDIDrawSymbol(vgGDIWorldToDevice(x, y), kind, color, width, angle, scale);
}

void VGraphGDI::vgGDISymbolL(std::int32_t x, std::int32_t y, int kind, ColorRef color, int width, double angle,
                             double scale)
{
    if (mSuspended)
        return;
    QPoint centre;
    // longToDevice reports failure only through its result. The second conversion,
    // vgGDILongToDevice, is called for its message box; the centre it leaves behind is not used.
    if (!longToDevice(x, y, centre)) {
        // A symbol whose point cannot reach the device would land at a made-up
        // place; it is far outside the picture, so it is not drawn.
        vgGDILongToDevice(x, y, centre);
        return;
    }
    vgGDIDrawSymbol(centre, kind, color, width, angle, scale);
}

void VGraphGDI::vgGDIDrawSymbol(QPoint centre, int kind, ColorRef c, int w, double angle, double s)
{
    if (mSuspended)
        return;
    if (kind < FilledDiamond || kind > DiamondInDiamond)
        return;
    const std::int32_t x = centre.x();
    const std::int32_t y = centre.y();
    // The unit is 10 points in device pixels and every symbol size below is a fraction of it. With
    // a unit of 13, the open diamond reaches 0.3 * 13 = 3.9, rounded to 4 pixels, from its centre.
    const double u = mState.symbolUnit;
    const auto size = [](double v) { return roundToLong(v); };
    // vgGDIDrawPolyline takes a writable span because it may move the first point of a non-solid
    // line, so each call gets its own array and the caller's points stay as they were.
    const auto line = [this](QPoint a, QPoint b, ColorRef color, int width) {
        QPoint pts[] = {a, b};
        vgGDIDrawPolyline(pts, color, width, PenSolid);
    };
    // e is the distance from the centre to each corner. The fifth point repeats the first to close
    // the outline drawn as a polyline; the filled form passes only the first four, since a polygon
    // closes itself.
    const auto diamond = [&](std::int32_t e, bool filled, int width) {
        QPoint pts[] = {QPoint(addLong(x, e), y), QPoint(x, addLong(y, e)), QPoint(subLong(x, e), y),
                        QPoint(x, subLong(y, e)), QPoint(addLong(x, e), y)};
        if (filled)
            vgGDIDrawPolygon(std::span<const QPoint>(pts, 4), c, width, PenSolid, c);
        else
            vgGDIDrawPolyline(pts, c, width, PenSolid);
    };

    // The parameters do not act on every symbol. The scale s changes only FilledDiamond, Plus and
    // the triangle of DiamondTriangle, the angle only turns the ray of CirclesRay, and w applies
    // only to diamonds; circles, crosses and rays have fixed widths of 1 or 2 pixels.
    switch (kind) {
    case FilledDiamond:
        diamond(size(0.3 * u * s), true, w);
        break;
    case OpenDiamond:
        diamond(size(0.3 * u), false, w);
        break;
    case CircleX: {
        const std::int32_t e = size(0.4 * u);
        vgGDIDrawCircle(centre, e, c, 2, PenSolid, -1);
        line(QPoint(subLong(x, e), addLong(y, e)), QPoint(addLong(x, e), subLong(y, e)), c, 2);
        line(QPoint(subLong(x, e), subLong(y, e)), QPoint(addLong(x, e), addLong(y, e)), c, 2);
        break;
    }
    case CirclePlus: {
        const std::int32_t e = size(0.4 * u);
        vgGDIDrawCircle(centre, e, c, 2, PenSolid, -1);
        line(QPoint(subLong(x, e), y), QPoint(addLong(x, e), y), c, 2);
        line(QPoint(x, subLong(y, e)), QPoint(x, addLong(y, e)), c, 2);
        break;
    }
    case Dot:
        // Passing the symbol's own colour as the brush makes this a solid disc; the other circles
        // pass -1 and stay outlines.
        vgGDIDrawCircle(centre, size(0.15 * u), c, 1, PenSolid, c);
        break;
    case Cross: {
        const std::int32_t e = size(0.4 * u);
        line(QPoint(subLong(x, e), subLong(y, e)), QPoint(addLong(x, e), addLong(y, e)), c, 2);
        line(QPoint(addLong(x, e), subLong(y, e)), QPoint(subLong(x, e), addLong(y, e)), c, 2);
        break;
    }
    case Plus: {
        const std::int32_t e = size(0.4 * u * s);
        line(QPoint(subLong(x, e), y), QPoint(addLong(x, e), y), c, 2);
        line(QPoint(x, subLong(y, e)), QPoint(x, addLong(y, e)), c, 2);
        break;
    }
    case CirclesRay: {
        const std::int32_t e = size(0.5 * u);
        vgGDIDrawCircle(centre, e, c, 1, PenSolid, -1);
        vgGDIDrawCircle(centre, mulLong(2, e), c, 1, PenSolid, -1);
        const double theta = angle * kPi / 180.0;
        // The ray is twice as long as the outer circle's radius of 2 * e, so half of it shows
        // outside. The sine is subtracted because device y grows downward: with e = 10 and an
        // angle of 90, it ends 40 pixels straight above the centre.
        const double len = 4.0 * e;
        line(centre, QPoint(roundToLong(len * std::cos(theta) + x), roundToLong(y - len * std::sin(theta))), c, 2);
        break;
    }
    case SmallCircle:
        vgGDIDrawCircle(centre, size(0.2 * u), c, 1, PenSolid, -1);
        break;
    case DiamondTriangle: {
        diamond(size(0.18 * u), true, w);
        // The negative sign puts the apex above the centre. With u = 20 and s = 1, t is -20: the
        // apex lies 20 pixels up and the two base corners 17 pixels to either side and 10 down.
        // The path begins at the centre, so it also draws a line from there to the apex.
        const double t = -u * s;
        QPoint pts[] = {centre, QPoint(x, roundToLong(y + t)),
                        QPoint(roundToLong(x - 0.866025 * t), roundToLong(y - 0.5 * t)),
                        QPoint(roundToLong(x + 0.866025 * t), roundToLong(y - 0.5 * t)),
                        QPoint(x, roundToLong(y + t))};
        vgGDIDrawPolyline(pts, c, 1, PenSolid);
        break;
    }
    case DiamondInDiamond: {
        const std::int32_t e = size(0.3 * u);
        diamond(e, true, w);
        diamond(mulLong(2, e), false, w);
        break;
    }
    default:
        break;
    }
}

std::int32_t VGraphGDI::textCellHeight(int size) const
{
    // A point is 1/72 inch, so 12 points at 96 pixels per inch give 1152 / 72 = 16 pixels.
    // Multiplying before dividing keeps the precision that an integer pixels-per-point factor
    // would lose.
    return divLong(mulLong(size, mState.logPixelsY), 72);
}

void VGraphGDI::vgGDIText(double x, double y, const QString &text, const QString &faceName, int size,
                          ColorRef color, double angle, int alignment, bool offset)
{
    if (mSuspended)
        return;
    // The conversion happens before vgGDIDrawText enters its try block, so an overflow here goes
    // to the caller instead of the "DrawText" box.
    vgGDIDrawText(vgGDIWorldToDevice(x, y), text, size, angle, alignment, color, faceName, offset);
}

void VGraphGDI::vgGDIDrawText(QPoint point, const QString &text, int size, double angle, int alignment,
                              ColorRef color, const QString &faceName, bool offset)
{
    if (mSuspended)
        return;
    try {
        drawTextUnchecked(point, text, size, angle, alignment, color, faceName, offset);
    } catch (const QuarnError &e) {
        mPrompter.message(e.description(), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("DrawText"));
    }
}

namespace {

// Face names carry the style ("Verdana Bold"): the family is what is left.
QFont fontForFace(const QString &faceName)
{
    QString family = faceName.trimmed();
    bool bold = false;
    bool italic = false;
    // Styles are stripped from the end until a pass finds none, so their order does not matter:
    // "Verdana Bold Italic" loses " Italic" first, then " Bold", and leaves "Verdana". The leading
    // space in each suffix keeps a family named just "Bold" whole.
    for (bool found = true; found;) {
        found = false;
        if (family.endsWith(QLatin1String(" Bold"), Qt::CaseInsensitive)) {
            bold = true;
            family.chop(5);
            found = true;
        } else if (family.endsWith(QLatin1String(" Italic"), Qt::CaseInsensitive)) {
            italic = true;
            family.chop(7);
            found = true;
        }
    }
    QFont font(family);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

QFont VGraphGDI::textFont(const QString &faceName, int cellHeight)
{
    // The height is the cell height (ascent plus descent), not the em size.
    QFont font = fontForFace(faceName);
    font.setPixelSize(std::max(1, cellHeight));
    const int cell = QFontMetrics(font).height();
    // Scales the pixel size by wanted over measured height. If 16 is wanted and size 16 measures
    // 19, the new size is 16 * 16 / 19 = 13.47, rounded to 13. The result is not measured again,
    // so the cell can still differ by rounding. The lower limit of 1 is there because Qt accepts
    // only sizes above 0.
    if (cell > 0 && cell != cellHeight)
        font.setPixelSize(std::max(1, int(std::lround(double(cellHeight) * cellHeight / cell))));
    return font;
}

void VGraphGDI::drawTextUnchecked(QPoint point, const QString &text, int size, double angle, int alignment,
                                  ColorRef color, const QString &faceName, bool offset)
{
    const std::int32_t h = textCellHeight(size);
    // Moves the text right and down by half its cell height, 8 pixels for a height of 16, before
    // any rotation, so the shift is the same at every angle.
    if (offset)
        point = QPoint(addLong(point.x(), h / 2), addLong(point.y(), h / 2));
    // The angle is rounded to whole degrees before it becomes tenths: 30.4 turns into 30 and then
    // 300.
    const std::int32_t escapement = mulLong(roundToLong(angle), 10);
    roundToInt(double(text.size())); // the length is a 16-bit count
    if (text.isEmpty() || h <= 0)
        return;

    const QFont font = textFont(faceName, h);
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(text);
    // The shift is applied inside the rotated painter, so it runs along the base line and not
    // along the screen's x axis. An advance of 61 centres with -30, as integer division drops the
    // half.
    int dx = 0;
    if (alignment == AlignCentre || alignment == AlignCentreToo)
        dx = -advance / 2;
    else if (alignment == AlignRight)
        dx = -advance;

    QPen pen(toQColor(color));
    pen.setWidth(0);
    // On a picture box the bounds are the whole image, not the text's own extent; for a printer
    // page they stay a null rectangle.
    QRect bounds;
    if (mBox)
        bounds = mBox->image().rect();
    paintFigure(
        bounds, pen, Qt::NoBrush,
        [&](QPainter &p) {
            // Saving and restoring keeps the font, shift and rotation from leaking into later
            // figures on the same painter. The translation must come before the rotation, so that
            // the text turns about its own point and not about the device origin.
            p.save();
            p.setFont(font);
            p.translate(point);
            // Escapement counts tenths of a degree counter-clockwise; device y is down.
            if (escapement != 0)
                p.rotate(-escapement / 10.0);
            p.drawText(QPoint(dx, 0), text);
            p.restore();
        },
        color == kRestoreColor);
}

} // namespace quarn
