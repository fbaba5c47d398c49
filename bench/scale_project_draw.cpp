// The first draw of the scale project (scale_project.cpp): the wells and
// line-sink layers into a 1920 x 1080 map of the whole model.

#include "ScaleProject.h"
#include "SilentPrompter.h"

#include "elements/ElementDraw.h"
#include "elements/Linesinks.h"
#include "elements/Wells.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <benchmark/benchmark.h>

quarn::Database &scaleProjectDatabase();

namespace {

using namespace quarn;

void BM_DrawElements(benchmark::State &state)
{
    bench::SilentPrompter prompter;
    VGraphGDI gdi(prompter);
    PictureBox box(QSize(1920, 1080));
    WorldWindow window{0, bench::kScaleExtent, bench::kScaleExtent, 0};
    gdi.vgGDIInitObject(box, window, false, 0);
    ElementDrawContext ctx{gdi, scaleProjectDatabase(), prompter, {}, 1.0, window, rgbColor(255, 255, 255)};
    ctx.display.linesinkShadow = 0;
    for (auto _ : state) {
        box.clear();
        ElemDrawAllWells(ctx);
        ElemDrawAllLinesinks(ctx);
        box.endPainting();
        benchmark::DoNotOptimize(box.image().constBits());
    }
}
BENCHMARK(BM_DrawElements)->Unit(benchmark::kMillisecond);

} // namespace
