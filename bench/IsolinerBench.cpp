// Speed of the contouring program on a 1000 x 1000 grid of a head-like
// surface (a regional slope with wells drawn down into it), 50 levels.
#include "ContourFile.h"
#include "ContourTracer.h"
#include "IsolinerProgram.h"
#include "SurferGrid.h"

#include "HeadSurfaceGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace quarn::engine;

namespace {

constexpr int kSize = 1000;

// The text is made on the first call and kept for the whole run, so the benchmarks share one copy.
const std::string &gridText()
{
    static const std::string text = quarn::bench::headSurfaceGrid(kSize);
    return text;
}

// The 50 levels are 50, 51 and so on up to 99.
std::vector<double> levels()
{
    std::vector<double> out;
    for (int k = 0; k < 50; ++k)
        out.push_back(50.0 + k);
    return out;
}

void BM_ReadGrid(benchmark::State &state)
{
    // Fetched before the loop, so making the text is not timed.
    const std::string &text = gridText();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSurferGrid(text, "bench.GRD"));
    // Bytes of one text times the passes made, from which the library reports a reading rate.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_Trace50Levels(benchmark::State &state)
{
    const SurferGrid grid = parseSurferGrid(gridText(), "bench.GRD");
    std::size_t points = 0;
    for (auto _ : state) {
        // A new tracer each pass, so its construction is timed along with the tracing, and no pass
        // starts from the state of the one before.
        ContourTracer tracer(grid);
        const auto lines = tracer.traceAll(levels());
        // Reset each pass, so the counter reports the points of one trace and not their sum over
        // the iterations.
        points = 0;
        for (const auto &line : lines)
            points += line.points.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}

void BM_FormatFile(benchmark::State &state)
{
    const SurferGrid grid = parseSurferGrid(gridText(), "bench.GRD");
    ContourTracer tracer(grid);
    // Tracing is done once, before the loop; only the formatting is timed.
    const auto lines = tracer.traceAll(levels());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = formatContourFile(lines);
        bytes = file.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_WholeRun(benchmark::State &state)
{
    const auto folder = std::filesystem::temp_directory_path() / "isoliner-bench";
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the stream, so the grid is completely written before the program
        // looks for it.
        std::ofstream out(folder / "BENCH.GRD", std::ios::binary);
        out << gridText();
    }
    std::ostringstream err;
    for (auto _ : state) {
        // A result other than 0 counts as failure, and the text gathered in err becomes the
        // message.
        if (runIsoliner({"BENCH", "50", "1", "99"}, folder, err) != 0)
            state.SkipWithError(err.str().c_str());
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_ReadGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trace50Levels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
