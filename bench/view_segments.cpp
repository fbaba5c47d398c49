// 100,000 line segments drawn through the drawing layer into a 1920 x 1080
// map picture, as a base map of many short features is drawn: each segment is
// its own world-coordinate polyline call with its own pen.

#include "SilentPrompter.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using quarn::bench::SilentPrompter;

struct Segments
{
    std::vector<double> x, y;
};

// Segments of 1 to 200 units in a 19,200 x 10,800 window (10 units a pixel),
// some reaching beyond the window.
Segments makeSegments(int count)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> px(-500, 19700), py(-500, 11300), d(-100, 100);
    Segments s;
    s.x.reserve(2 * count);
    s.y.reserve(2 * count);
    for (int i = 0; i < count; ++i) {
        const double x = px(random), y = py(random);
        s.x.insert(s.x.end(), {x, x + d(random) * 10});
        s.y.insert(s.y.end(), {y, y + d(random) * 10});
    }
    return s;
}

void drawSegments(benchmark::State &state, double widthPoints, int style)
{
    SilentPrompter prompter;
    quarn::VGraphGDI gdi(prompter);
    quarn::PictureBox box(QSize(1920, 1080));
    quarn::WorldWindow window{0, 19200, 10800, 0};
    gdi.vgGDIInitObject(box, window, false, 0);
    const Segments s = makeSegments(100000);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i)
            gdi.vgGDIPolyline(std::span<const double>(&s.x[2 * i], 2), std::span<const double>(&s.y[2 * i], 2), 2,
                              quarn::rgbColor(0, 0, i % 256), widthPoints, style);
        benchmark::DoNotOptimize(box.image().constBits());
    }
    state.counters["segments/s"] = benchmark::Counter(100000.0 * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

void BM_Segments1px(benchmark::State &state) { drawSegments(state, 0, quarn::PenSolid); }
void BM_Segments1pxDotted(benchmark::State &state) { drawSegments(state, 0, quarn::PenDot); }
void BM_Segments3px(benchmark::State &state) { drawSegments(state, 2.25, quarn::PenSolid); }

BENCHMARK(BM_Segments1px)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Segments1pxDotted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Segments3px)->Unit(benchmark::kMillisecond);

} // namespace
