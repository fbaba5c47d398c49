// Exporting a large contour file: the file isoliner writes for a 1000 x 1000
// grid of a head-like surface at 50 levels, written as a DXF drawing (two
// passes over the file for the vertex counts, and a dry run for the handle
// seed) and as a Surfer boundary-line file.

#include "ContourFile.h"
#include "ContourTracer.h"
#include "SurferGrid.h"

#include "HeadSurfaceGrid.h"
#include "SilentPrompter.h"
#include "export/cad/CadExports.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using quarn::bench::SilentPrompter;

struct Files
{
    QTemporaryDir dir;
    qint64 points = 0;
    Files()
    {
        std::vector<double> levels;
        for (int k = 0; k < 50; ++k)
            levels.push_back(50.0 + k);
        const auto surface = quarn::engine::parseSurferGrid(quarn::bench::headSurfaceGrid(1000), "bench.GRD");
        quarn::engine::ContourTracer tracer(surface);
        const std::string text = quarn::engine::formatContourFile(tracer.traceAll(levels));
        QFile c(dir.filePath(QStringLiteral("BENCH.CTR")));
        c.open(QIODevice::WriteOnly);
        c.write(QByteArray::fromStdString(text));
        for (const char ch : text)
            points += ch == '\n';
    }
};

Files &files()
{
    static Files f;
    return f;
}

quarn::CadExportModel model()
{
    quarn::CadExportModel m;
    m.solutionFolder = files().dir.path() + QLatin1Char('/');
    m.solutionName = QStringLiteral("BENCH");
    m.validSolution = true;
    m.frame = quarn::ModelFrame{1.0, quarn::MapPoint{500000, 4000000}};
    m.viewWindow = quarn::WorldWindow{500000, 510000, 4010000, 4000000};
    return m;
}

void BM_ContoursToDxf(benchmark::State &state)
{
    SilentPrompter prompter;
    const QString out = files().dir.filePath(QStringLiteral("out.dxf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(quarn::writeDxfDrawing(0, out, model(), prompter));
    state.counters["lines"] = double(files().points);
    state.counters["MB"] = double(QFileInfo(out).size()) / 1e6;
}

void BM_ContoursToBln(benchmark::State &state)
{
    SilentPrompter prompter;
    const QString out = files().dir.filePath(QStringLiteral("out.bln"));
    for (auto _ : state)
        benchmark::DoNotOptimize(quarn::writeBlnFile(0, out, model(), prompter));
    state.counters["lines"] = double(files().points);
    state.counters["MB"] = double(QFileInfo(out).size()) / 1e6;
}

} // namespace

BENCHMARK(BM_ContoursToDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContoursToBln)->Unit(benchmark::kMillisecond);
