/*
 * Draws the toolbar pictures in code, choosing the figure by a key. toolbarImage makes a
 * transparent square, opens a painter on it and runs the one branch whose key matches exactly; an
 * unknown key gets a plain frame. Positions are mostly fractions of the side, so a figure scales
 * with the size asked for. The helpers leave their pen and brush on the painter, so code that
 * draws after one has to set its own, and later shapes cover earlier ones.
 */
#include "ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace quarn {

namespace {

const QColor kInk(40, 40, 40);
const QColor kWater(30, 90, 200);
const QColor kGreen(20, 140, 60);
const QColor kRed(200, 40, 40);

void page(QPainter &p, double s)
{
    // A sheet with its upper right corner cut off: at s = 20 the cut runs from (12, 2) to (15.6,
    // 5.6).
    QPolygonF sheet({QPointF(0.25 * s, 0.1 * s), QPointF(0.6 * s, 0.1 * s), QPointF(0.78 * s, 0.28 * s),
                     QPointF(0.78 * s, 0.9 * s), QPointF(0.25 * s, 0.9 * s)});
    p.setBrush(Qt::white);
    p.setPen(QPen(kInk, 1.2));
    p.drawPolygon(sheet);
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &color, double s)
{
    p.setPen(QPen(color, 0.09 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    // With both ends on one point there is no direction, and dividing by the length would fail, so
    // the head is left off.
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    // u points along the arrow and n across it; the head is built from these two, so it turns with
    // the arrow.
    const QPointF u = d / len, n(-u.y(), u.x());
    const double h = 0.22 * s;
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    // At s = 20, an arrow to the right ending at (18, 10) has h = 4.4: the tip lies at x = 19, one
    // pixel past the end, and the base at x = 13.6, reaching 2.64 above and below the shaft.
    p.drawPolygon(QPolygonF({to + u * 0.05 * s, to - u * h + n * h * 0.6, to - u * h - n * h * 0.6}));
}

void magnifier(QPainter &p, double s, const QString &sign)
{
    p.setPen(QPen(kInk, 0.09 * s));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(QPointF(0.42 * s, 0.42 * s), 0.27 * s, 0.27 * s);
    p.setPen(QPen(kInk, 0.14 * s, Qt::SolidLine, Qt::RoundCap));
    // On the diagonal the rim of the lens lies at 0.42 + 0.27 x 0.707 = 0.61, so the handle starts
    // right beside it.
    p.drawLine(QPointF(0.62 * s, 0.62 * s), QPointF(0.88 * s, 0.88 * s));
    p.setPen(QPen(kInk, 0.08 * s));
    // The horizontal bar serves both signs and a plus adds the upright; an empty sign leaves the
    // lens bare.
    if (sign.contains(QLatin1Char('-')) || sign.contains(QLatin1Char('+')))
        p.drawLine(QPointF(0.3 * s, 0.42 * s), QPointF(0.54 * s, 0.42 * s));
    if (sign.contains(QLatin1Char('+')))
        p.drawLine(QPointF(0.42 * s, 0.3 * s), QPointF(0.42 * s, 0.54 * s));
}

void vertexString(QPainter &p, const QPolygonF &points, const QColor &color, double width, bool closed)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (closed)
        p.drawPolygon(points);
    else
        p.drawPolyline(points);
}

} // namespace

QImage toolbarImage(const QString &key, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // Turns fractions of the side into pixels: at size 24, P(0.5, 0.25) is (12, 6).
    const auto P = [s](double x, double y) { return QPointF(x * s, y * s); };

    if (key == QLatin1String("FILENEW")) {
        page(p, s);
    } else if (key == QLatin1String("FILEOPEN") || key == QLatin1String("MODELLOADSOLUTION")) {
        // Both keys draw the same folder; MODELLOADSOLUTION adds an arrow pointing down into it.
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({P(0.08, 0.25), P(0.38, 0.25), P(0.45, 0.35), P(0.9, 0.35), P(0.9, 0.85), P(0.08, 0.85)}));
        if (key == QLatin1String("MODELLOADSOLUTION"))
            arrow(p, P(0.5, 0.05), P(0.5, 0.6), kGreen, s);
    } else if (key == QLatin1String("FILESAVEAS")) {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(70, 90, 160));
        p.drawRect(QRectF(P(0.12, 0.12), P(0.88, 0.88)));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(P(0.28, 0.12), P(0.72, 0.42)));
    } else if (key == QLatin1String("FILEPRINT")) {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(P(0.28, 0.1), P(0.72, 0.4)));
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(QRectF(P(0.1, 0.4), P(0.9, 0.75)));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(P(0.28, 0.62), P(0.72, 0.9)));
    } else if (key == QLatin1String("EDITDELETE")) {
        p.setPen(QPen(kRed, 0.14 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(P(0.22, 0.22), P(0.78, 0.78));
        p.drawLine(P(0.78, 0.22), P(0.22, 0.78));
    } else if (key == QLatin1String("EDITMOVEVERTEX")) {
        arrow(p, P(0.5, 0.5), P(0.5, 0.08), kInk, s);
        arrow(p, P(0.5, 0.5), P(0.5, 0.92), kInk, s);
        arrow(p, P(0.5, 0.5), P(0.08, 0.5), kInk, s);
        arrow(p, P(0.5, 0.5), P(0.92, 0.5), kInk, s);
    } else if (key == QLatin1String("EDITREFINE")) {
        const QPolygonF line({P(0.1, 0.8), P(0.35, 0.3), P(0.65, 0.65), P(0.9, 0.2)});
        vertexString(p, line, kWater, 0.07 * s, false);
        p.setBrush(kRed);
        p.setPen(Qt::NoPen);
        for (const QPointF &v : line)
            p.drawEllipse(v, 0.07 * s, 0.07 * s);
        // This dot sits halfway between the second and third vertex, at (0.5, 0.475), and its
        // green sets it apart from the red vertices.
        p.setBrush(kGreen);
        p.drawEllipse((line[1] + line[2]) / 2, 0.07 * s, 0.07 * s);
    } else if (key == QLatin1String("EDITPROPERTIES")) {
        page(p, s);
        // page() leaves its 1.2 pixel pen behind, so the lines on the sheet set one that scales.
        p.setPen(QPen(kInk, 0.06 * s));
        for (double y : {0.35, 0.5, 0.65, 0.8})
            p.drawLine(P(0.33, y), P(0.7, y));
    } else if (key == QLatin1String("ELEMWELL")) {
        p.setPen(QPen(kInk, 0.07 * s));
        p.setBrush(QColor(230, 230, 250));
        p.drawEllipse(P(0.5, 0.5), 0.3 * s, 0.3 * s);
        p.setBrush(kInk);
        p.drawEllipse(P(0.5, 0.5), 0.08 * s, 0.08 * s);
    } else if (key == QLatin1String("ELEMLINESINK")) {
        vertexString(p, QPolygonF({P(0.08, 0.75), P(0.3, 0.45), P(0.55, 0.6), P(0.92, 0.22)}), kWater, 0.1 * s, false);
    } else if (key == QLatin1String("ELEMNOFLOW")) {
        vertexString(p, QPolygonF({P(0.1, 0.8), P(0.45, 0.35), P(0.9, 0.25)}), kInk, 0.14 * s, false);
    } else if (key == QLatin1String("ELEMINHO")) {
        p.setBrush(QColor(250, 220, 160));
        vertexString(p, QPolygonF({P(0.15, 0.3), P(0.55, 0.12), P(0.88, 0.45), P(0.7, 0.88), P(0.2, 0.75)}),
                     QColor(160, 90, 20), 0.07 * s, true);
    } else if (key == QLatin1String("MODELPARTICLE")) {
        QPainterPath path(P(0.1, 0.85));
        path.cubicTo(P(0.3, 0.2), P(0.6, 0.9), P(0.85, 0.25));
        p.setPen(QPen(kGreen, 0.08 * s));
        // No brush has been set yet, so the curve stays an open stroke; the green brush that
        // follows is for the dot at its start.
        p.drawPath(path);
        p.setBrush(kGreen);
        p.drawEllipse(P(0.1, 0.85), 0.09 * s, 0.09 * s);
    } else if (key == QLatin1String("MODELTESTPOINT")) {
        p.setPen(QPen(kInk, 0.06 * s));
        p.setBrush(QColor(250, 230, 60));
        p.drawPolygon(QPolygonF({P(0.5, 0.12), P(0.88, 0.82), P(0.12, 0.82)}));
    } else if (key == QLatin1String("MODELFLUXINSPECT")) {
        vertexString(p, QPolygonF({P(0.1, 0.9), P(0.9, 0.1)}), kInk, 0.06 * s, false);
        // The arrow crosses the diagonal, on which x + y is 1: the sum goes from 0.5 at its tail
        // to 1.2 at its end.
        arrow(p, P(0.2, 0.3), P(0.55, 0.65), kWater, s);
    } else if (key == QLatin1String("MODELCAPZONE")) {
        p.setPen(QPen(kRed, 0.06 * s));
        p.setBrush(QColor(250, 190, 190));
        p.drawEllipse(QRectF(P(0.1, 0.3), P(0.9, 0.7)));
        p.setBrush(kInk);
        p.drawEllipse(P(0.75, 0.5), 0.07 * s, 0.07 * s);
    } else if (key == QLatin1String("MODELCALC")) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // A bar above a dot, both without outline, form an exclamation mark.
        p.drawRoundedRect(QRectF(P(0.4, 0.08), P(0.6, 0.62)), 0.05 * s, 0.05 * s);
        p.drawEllipse(P(0.5, 0.82), 0.1 * s, 0.1 * s);
    } else if (key == QLatin1String("MODELSETTINGS")) {
        p.setPen(QPen(kInk, 0.1 * s, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            // The rows lie at 0.2, 0.4, 0.6 and 0.8; the knobs below repeat this formula, so the
            // two must change together.
            const double y = 0.2 + 0.2 * i;
            p.drawLine(P(0.12, y), P(0.88, y));
        }
        p.setBrush(kWater);
        p.setPen(Qt::NoPen);
        const double knobs[] = {0.3, 0.7, 0.45, 0.6};
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(P(knobs[i], 0.2 + 0.2 * i), 0.08 * s, 0.08 * s);
    } else if (key == QLatin1String("SEARCH")) {
        magnifier(p, s, QString());
    } else if (key == QLatin1String("WINDOWZOOMIN")) {
        magnifier(p, s, QStringLiteral("+"));
    } else if (key == QLatin1String("WINDOWZOOMOUT")) {
        magnifier(p, s, QStringLiteral("-"));
    } else if (key == QLatin1String("WINDOWZOOMWIN")) {
        p.setPen(QPen(kInk, 0.06 * s, Qt::DashLine));
        p.drawRect(QRectF(P(0.12, 0.12), P(0.75, 0.7)));
        arrow(p, P(0.45, 0.45), P(0.9, 0.9), kInk, s);
    } else if (key == QLatin1String("WINDOWZOOMEXTENTS")) {
        p.setPen(QPen(kInk, 0.07 * s));
        p.drawRect(QRectF(P(0.1, 0.1), P(0.9, 0.9)));
        p.setBrush(kWater);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(P(0.3, 0.3), P(0.7, 0.7)));
    } else if (key == QLatin1String("WINDOWSCROLLLEFT")) {
        // In the four scroll figures y grows downwards, so the up arrow runs from 0.9 to 0.1.
        arrow(p, P(0.9, 0.5), P(0.1, 0.5), kInk, s);
    } else if (key == QLatin1String("WINDOWSCROLLRIGHT")) {
        arrow(p, P(0.1, 0.5), P(0.9, 0.5), kInk, s);
    } else if (key == QLatin1String("WINDOWSCROLLUP")) {
        arrow(p, P(0.5, 0.9), P(0.5, 0.1), kInk, s);
    } else if (key == QLatin1String("WINDOWSCROLLDOWN")) {
        arrow(p, P(0.5, 0.1), P(0.5, 0.9), kInk, s);
    } else if (key == QLatin1String("WINDOWRECENTER")) {
        p.setPen(QPen(kInk, 0.07 * s));
        p.drawEllipse(P(0.5, 0.5), 0.3 * s, 0.3 * s);
        p.drawLine(P(0.5, 0.05), P(0.5, 0.95));
        p.drawLine(P(0.05, 0.5), P(0.95, 0.5));
    } else if (key == QLatin1String("lt")) {
        // Shorter than the WINDOWSCROLLLEFT arrow: 0.6 of the side instead of 0.8.
        arrow(p, P(0.8, 0.5), P(0.2, 0.5), kInk, s);
    } else {
        // An unknown key still gives a visible picture: at size 16 a frame from 1 to 15, one pixel
        // in from each edge.
        p.setPen(QPen(kInk, 1));
        p.drawRect(QRectF(1, 1, s - 2, s - 2));
    }
    return image;
}

} // namespace quarn
