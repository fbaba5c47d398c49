/*
 * Reads two fixed-column text files line by line and turns them into polylines, labels and symbols
 * on the drawing layer. Both drawing routines work alike: they strip the line end, act on a
 * keyword line, and otherwise cut the coordinates out with columnNumber, convert them from model
 * to world and collect them until drawPolyline sends off the complete line. Labels and tic marks
 * go out while points are still being collected, so before the line they belong to. The reading
 * loops run inside trapFailures, so a failure ends the drawing but keeps what is already out.
 */
#include "results/display/ResultDrawing.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "solver/run/RunFiles.h"
#include "view/VGraphGDI.h"

#include <QFile>
#include "base/SaveFile.h"

#include <cmath>

namespace quarn {

namespace {

// The drawing layer takes at most this many points in one polyline.
constexpr int kMaxPolylinePoints = 5000;
// More time marks on one segment than any map can show.
constexpr double kMaxTicsPerSegment = 100000;

// Fewer than two points draw nothing, so callers may pass an empty or one-point line without
// testing it first.
void drawPolyline(VGraphGDI &gdi, const std::vector<double> &x, const std::vector<double> &y,
                  const LineStyle &style)
{
    const int count = int(x.size());
    if (count < 2)
        return;
    // Longer lines go in pieces that share their joining points.
    for (int start = 0; start < count - 1; start += kMaxPolylinePoints - 1) {
        // Each piece starts 4999 points after the one before, on that piece's last point, so no
        // gap shows. 5001 points give pieces 0 to 4999 and 4999 to 5000; exactly 5000 points give
        // a single piece. The loop stops short of the last point, so each piece has at least two.
        const int n = std::min(kMaxPolylinePoints, count - start);
        gdi.vgGDIPolyline(std::span<const double>(x.data() + start, n), std::span<const double>(y.data() + start, n),
                          n, style.color, style.widthPoints, style.penStyle);
    }
}

} // namespace

double columnNumber(const QString &line, int first, int last)
{
    if (line.size() < first)
        return 0;
    // Columns 7 to 20 become mid(6, 14). A line that ends inside the field gives the characters it
    // has.
    return valNumber(line.mid(first - 1, last - first + 1));
}

QString contourLevelText(double level)
{
    return formatNumber(level, QStringLiteral("###0.0"));
}

double contourLabelAngle(double x1, double y1, double x2, double y2)
{
    if (x2 != x1) {
        // The arctangent lies between -90 and 90, so the text reads left to right whichever way
        // the segment runs. From (0, 0) to (10, -10) it is -45, returned as 315, and the reversed
        // segment gives the same.
        double angle = std::atan((y2 - y1) / (x2 - x1)) * 180 / 3.14159265358979;
        if (angle < 0)
            angle += 360;
        return angle;
    }
    // A vertical segment has no slope to divide by; two equal points give 0.
    return y2 > y1 ? 90 : (y2 < y1 ? -90 : 0);
}

void ModelDrawContours(VGraphGDI &gdi, const ContourDrawRequest &request, Prompter &prompter)
{
    QFile file(request.file);
    if (!file.open(QIODevice::ReadOnly))
        return; // no contours on the map, no message
    // A label needs a segment midpoint strictly inside this rectangle, 4 percent in from the left,
    // right and bottom and 10 percent from the top. For a window of 0 to 1000 both ways that is 40
    // to 960 across and 40 to 900 up.
    const WorldWindow &w = request.viewWindow;
    const double left = w.X1 + 0.04 * (w.X2 - w.X1);
    const double right = w.X2 - 0.04 * (w.X2 - w.X1);
    const double bottom = w.Y1 + 0.04 * (w.Y2 - w.Y1);
    const double top = w.Y2 - 0.1 * (w.Y2 - w.Y1);
    const LineStyle style =
        request.streamFunction ? LineStyle{rgbColor(255, 0, 0), 0, PenSolid} : request.style;

    trapFailures(prompter, QStringLiteral("ModelDrawContours"), FailureForm::Long, [&] {
        double level = 0;
        bool labelled = false;
        std::vector<double> xs, ys;
        while (!file.atEnd()) {
            QString line = QString::fromLatin1(file.readLine());
            while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            // A LEVEL line also ends the contour before it, so the collected points must be drawn
            // before the lists are cleared. At the first LEVEL line the lists are empty and
            // nothing is drawn.
            if (line.startsWith(QLatin1String("LEVEL"))) {
                drawPolyline(gdi, xs, ys, style);
                xs.clear();
                ys.clear();
                labelled = false;
                level = valNumber(line.mid(5));
                continue;
            }
            xs.push_back(MToW_X(request.frame, columnNumber(line, 7, 20)));
            ys.push_back(MToW_Y(request.frame, columnNumber(line, 21, 34)));
            // Each new segment is tried until one takes the label; a contour with no midpoint
            // inside the rectangle stays unlabelled.
            const std::size_t n = xs.size();
            if (labelled || n < 2)
                continue;
            const double xm = (xs[n - 2] + xs[n - 1]) / 2;
            const double ym = (ys[n - 2] + ys[n - 1]) / 2;
            if (left < xm && xm < right && bottom < ym && ym < top) {
                gdi.vgGDIText(xm, ym, contourLevelText(level), QStringLiteral("Arial"), 10, paletteColor(1),
                              contourLabelAngle(xs[n - 2], ys[n - 2], xs[n - 1], ys[n - 1]), AlignLeft, false);
                labelled = true;
            }
        }
        // No LEVEL line follows the last contour, so it is drawn here.
        drawPolyline(gdi, xs, ys, style);
    });
}

PathlineDrawResult ModelDrawPathlines(VGraphGDI &gdi, const PathlineDrawRequest &request, Prompter &prompter)
{
    PathlineDrawResult result;
    QFile file(request.file);
    // Returning before TicFiles exists leaves the tic-mark files of an earlier drawing as they
    // are.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    trapFailures(prompter, QStringLiteral("ModelDrawPathlines"), FailureForm::Long, [&] {
        // Both tic-mark files describe the last drawing only; they are
        // replaced whole when the drawing ends, a failure included.
        QString timeText, elevationText;
        // The destructor does the writing, so it also runs when an exception leaves the block. The
        // object must stay declared after the two texts: it is then destroyed before them, while
        // its references still hold. A kind of mark that is switched off has an empty text, which
        // empties its file.
        struct TicFiles
        {
            const PathlineDrawRequest &request;
            QString &timeText;
            QString &elevationText;
            ~TicFiles()
            {
                for (const auto &[name, text] : {std::pair{QStringLiteral("TICMARKST.TIC"), &timeText},
                                                 std::pair{QStringLiteral("TICMARKSZ.TIC"), &elevationText}}) {
                    SaveFile out(findRunFile(request.ticFolder, name));
                    if (out.open(QIODevice::WriteOnly)) {
                        out.write(text->toLatin1());
                        out.commit();
                    }
                }
            }
        } ticFiles{request, timeText, elevationText};

        const WorldWindow &w = request.viewWindow;
        // A spacing of 0 or less switches the marks off here, which also keeps the divisions by dz
        // below from meeting a zero.
        const bool elevationTics = request.elevationTics && request.elevationTicSpacing > 0;
        const double dz = request.elevationTicSpacing;
        // The four lists run in step: one index is one kept point's x, y, elevation and travel
        // time.
        std::vector<double> xs, ys, zs, ts;
        double nextTic = request.timeTicSpacing;
        const auto countTic = [&] {
            // Both kinds of mark share one limit, tested before a mark is made, so exactly maxTics
            // marks can be drawn. The counts live outside the trapped block and survive the
            // failure.
            if (result.timeTics + result.elevationTics >= request.maxTics)
                throw QuarnError(6, QStringLiteral("Overflow"));
        };
        while (!file.atEnd()) {
            QString line = QString::fromLatin1(file.readLine());
            while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            // The first time mark is due one spacing after time 0, and each path starts that count
            // afresh.
            if (line.startsWith(QLatin1String("STA"))) {
                xs.clear();
                ys.clear();
                zs.clear();
                ts.clear();
                nextTic = request.timeTicSpacing;
                continue;
            }
            if (line.startsWith(QLatin1String("END"))) {
                if (xs.size() >= 2)
                    ++result.paths;
                drawPolyline(gdi, xs, ys, request.style);
                continue;
            }
            const double x = MToW_X(request.frame, columnNumber(line, 7, 19));
            const double y = MToW_Y(request.frame, columnNumber(line, 21, 33));
            if (x < w.X1 || x > w.X2 || y < w.Y1 || y > w.Y2)
                continue; // outside the window: the next kept point joins the last one
            xs.push_back(x);
            ys.push_back(y);
            zs.push_back(columnNumber(line, 35, 47));
            ts.push_back(columnNumber(line, 49, 61));
            const std::size_t n = xs.size();
            if (n < 2)
                continue;
            // Interpolates linearly along the newest segment to where q reaches v. The callers
            // make sure that q differs at the two ends, as f divides by that difference.
            auto at = [&](const std::vector<double> &q, double v, double &px, double &py) {
                const double f = (v - q[n - 2]) / (q[n - 1] - q[n - 2]);
                px = xs[n - 2] + f * (xs[n - 1] - xs[n - 2]);
                py = ys[n - 2] + f * (ys[n - 1] - ys[n - 2]);
            };
            if (request.timeTics && request.timeTicSpacing > 0 && ts[n - 1] != ts[n - 2]) {
                // A damaged file's travel time must not make marks without end.
                if ((ts[n - 1] - nextTic) / request.timeTicSpacing > kMaxTicsPerSegment)
                    throw QuarnError(6, QStringLiteral("Overflow"));
                // With a spacing of 365 and times 300 and 800, marks fall at 365 (f = 0.13) and
                // 730 (f = 0.86), and nextTic moves on to 1095. A mark due exactly at a point's
                // time waits for the next segment, where f is 0.
                while (ts[n - 1] > nextTic) {
                    countTic();
                    double px = 0, py = 0;
                    at(ts, nextTic, px, py);
                    gdi.vgGDISymbol(px, py, SmallCircle, paletteColor(4), 1, 0, 1.0);
                    timeText += printNumber(px) + printNumber(py) + QStringLiteral("\r\n");
                    ++result.timeTics;
                    nextTic += request.timeTicSpacing;
                }
            }
            if (elevationTics) {
                // Levels are whole multiples of dz. With dz = 10, falling from 34 to 12 gives k1 =
                // 3 and k2 = 1 and marks 30 and 20; rising from 12 to 34 starts at k1 + 1 and
                // marks 20 and 30.
                const double k1 = std::floor(zs[n - 2] / dz);
                const double k2 = std::floor(zs[n - 1] / dz);
                // Bounds the loop below to at most 65534 steps for one segment.
                if (std::fabs(k1) > 32767 || std::fabs(k2) > 32767)
                    throw QuarnError(6, QStringLiteral("Overflow"));
                const bool falling = k2 < k1 && zs[n - 1] != zs[n - 2];
                const bool rising = k2 > k1;
                // A level that falls exactly on a point is marked once in passing: rising, 25 to
                // 30 marks it and 30 to 35 does not; falling, 35 to 30 does not and 30 to 25 does.
                for (double k = falling ? k1 : k1 + 1; falling ? k > k2 : (rising && k <= k2); k += falling ? -1 : 1) {
                    countTic();
                    double px = 0, py = 0;
                    at(zs, k * dz, px, py);
                    elevationText += printNumber(px) + printNumber(py) + printNumber(falling ? -1 : 1) +
                                     QStringLiteral("\r\n");
                    gdi.vgGDISymbol(px, py, SmallCircle, paletteColor(falling ? 9 : 10), 1, 0, 1.0);
                    ++result.elevationTics;
                }
            }
        }
    });
    return result;
}

} // namespace quarn
