// Drawing the results of a solve on a 1920 x 1080 map picture: the contour
// file that isoliner writes for a 1000 x 1000 grid of a head-like surface at
// 50 levels, and a pathline file of 100 paths of 100 points (10,000 points)
// with time-of-travel tics, both read from their files as the redraw does.

#include "ContourFile.h"
#include "ContourTracer.h"
#include "SurferGrid.h"

#include "HeadSurfaceGrid.h"
#include "SilentPrompter.h"
#include "results/display/ResultDrawing.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

using quarn::bench::SilentPrompter;
constexpr int kSize = 1000;

// Produces the contour file's text in memory by parsing the generated grid, tracing all levels and
// formatting the result. This is slow set-up work that has to stay out of the timed loops.
std::string contourText()
{
    std::vector<double> levels;
    // Levels run from 50 to 99 in steps of 1.
    for (int k = 0; k < 50; ++k)
        levels.push_back(50.0 + k);
    const auto surface = quarn::engine::parseSurferGrid(quarn::bench::headSurfaceGrid(kSize), "bench.GRD");
    quarn::engine::ContourTracer tracer(surface);
    return quarn::engine::formatContourFile(tracer.traceAll(levels));
}

// 100 paths spiralling in towards the wells, 100 points each, in the fixed
// columns the pathline readers cut.
QByteArray pathlineText()
{
    QByteArray out;
    // Formats one record: six blanks, then five fields of 13 characters with a blank between them,
    // holding x, y, 0, time and 0. The widths must stay fixed because the readers cut by column.
    const auto point = [](double x, double y, double t) {
        return QStringLiteral("      %1 %2 %3 %4 %5\r\n")
            .arg(x, 13, 'E', 5)
            .arg(y, 13, 'E', 5)
            .arg(0.0, 13, 'E', 5)
            .arg(t, 13, 'E', 5)
            .arg(0.0, 13, 'E', 5)
            .toLatin1();
    };
    for (int p = 0; p < 100; ++p) {
        const double cx = 1000 + 80 * p, cy = 5000;
        QByteArray path;
        double x0 = 0, y0 = 0;
        for (int k = 0; k < 100; ++k) {
            // The radius shrinks from 2,000 to 119 over a little more than three turns, and p
            // shifts the starting angle. With centres from x = 1,000 to 8,920, the outer paths
            // partly leave the window: path 0 reaches x below 0.
            const double r = 2000 - 19 * k, a = 0.2 * k + p;
            const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
            // Keeps the first point for the START record, which comes before the path in the
            // output.
            if (k == 0) {
                x0 = x;
                y0 = y;
            }
            // Times run from 0 to 4,950, so a tic spacing of 365 fits 13 whole times into a path
            // (13 x 365 = 4,745).
            path += point(x, y, 50.0 * k);
        }
        // START replaces the first five of the six leading blanks, so the numbers stay in the same
        // columns as in the other records.
        out += "START" + point(x0, y0, 0).mid(5);
        out += path;
        out += "END  reached the end\r\n";
    }
    return out;
}

// Writes both files on construction. The QFile objects close at the end of the constructor, so the
// files are complete before a benchmark opens them, and dir keeps them on disk as long as this
// object lives.
struct Files
{
    QTemporaryDir dir;
    QString contours, pathlines;
    Files()
    {
        contours = dir.filePath(QStringLiteral("BENCH.CTR"));
        pathlines = dir.filePath(QStringLiteral("BENCH.PTH"));
        QFile c(contours);
        c.open(QIODevice::WriteOnly);
        c.write(QByteArray::fromStdString(contourText()));
        QFile p(pathlines);
        p.open(QIODevice::WriteOnly);
        p.write(pathlineText());
    }
};

// Built on the first call and shared by both benchmarks. That call is made while a request is
// being filled in, before the timed loop, so generating the files is not measured.
Files &files()
{
    static Files f;
    return f;
}

const quarn::WorldWindow kWindow{0, 10000, 10000, 0};

void BM_DrawContours(benchmark::State &state)
{
    SilentPrompter prompter;
    quarn::VGraphGDI gdi(prompter);
    quarn::PictureBox box(QSize(1920, 1080));
    // A copy of its own for the drawing set-up; the request below takes its view straight from
    // kWindow.
    quarn::WorldWindow window = kWindow;
    gdi.vgGDIInitObject(box, window, false, 0);
    quarn::ContourDrawRequest request;
    request.file = files().contours;
    request.frame = quarn::ModelFrame{1.0, quarn::MapPoint{0, 0}};
    request.viewWindow = kWindow;
    request.style = quarn::LineStyle{quarn::rgbColor(0, 0, 128), 1, 0};
    for (auto _ : state) {
        // Each pass starts on a cleared picture, not on top of the last drawing.
        box.clear();
        quarn::ModelDrawContours(gdi, request, prompter);
        benchmark::DoNotOptimize(box.image().constBits());
    }
}

void BM_DrawPathlines(benchmark::State &state)
{
    SilentPrompter prompter;
    quarn::VGraphGDI gdi(prompter);
    quarn::PictureBox box(QSize(1920, 1080));
    quarn::WorldWindow window = kWindow;
    gdi.vgGDIInitObject(box, window, false, 0);
    quarn::PathlineDrawRequest request;
    request.file = files().pathlines;
    // QTemporaryDir::path() has no trailing slash, so one is added.
    request.ticFolder = files().dir.path() + QLatin1Char('/');
    request.frame = quarn::ModelFrame{1.0, quarn::MapPoint{0, 0}};
    request.viewWindow = kWindow;
    request.style = quarn::LineStyle{quarn::rgbColor(128, 0, 0), 1, 0};
    request.timeTics = true;
    request.timeTicSpacing = 365;
    // Keeps the count from the last pass for the report; the file holds 100 paths.
    int paths = 0;
    for (auto _ : state) {
        box.clear();
        paths = quarn::ModelDrawPathlines(gdi, request, prompter).paths;
        benchmark::DoNotOptimize(box.image().constBits());
    }
    state.counters["paths"] = paths;
}

} // namespace

BENCHMARK(BM_DrawContours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPathlines)->Unit(benchmark::kMillisecond);
