// Tracing time of the large quarn1 model of the solve benchmark (2,000
// head-specified line-sink segments with bed resistance, 200 wells):
// 1,000 forward pathlines from a grid of points and the capture zones of 20
// wells with 50 particles each, traced backward, at a step of 50 (the
// default step of a 20 km window), on all cores and on one.
//
// `engine_trace large`: the model of 10,000 segments and 1,000 wells, solved,
// then 5,000 forward pathlines from a grid of points at the same step.
#include "EngineBenchModel.h"
#include "solver/PathlineFile.h"
#include "solver/Solver.h"
#include "solver/ThreadPool.h"
#include "solver/Tracer.h"
#include "solver/Well.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace quarn::engine;
using namespace quarn::engine::bench;

namespace {

// What one call of run() measured, summed over its pathlines.
struct Figures {
    double wall = 0.0;
    double cpu = 0.0;
    std::size_t points = 0;
    // Indexed by the numeric value of a pathline's end; report() prints the eight slots in that
    // order, so the enumeration, this array and the text there must agree.
    int ends[8] = {};
};

// Traces all starts and forms their output text under the clock, then counts points and ends with
// the clock stopped. A null pool gives the run on one thread.
Figures run(const Tracer& tracer, const std::vector<TraceStart>& starts, ThreadPool* pool)
{
    Figures f;
    const double cpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Pathline> paths = tracer.traceAll(starts, pool);
    // Formatting the pathlines belongs to the time measured; the string itself is dropped
    // afterwards.
    const std::string text = PathlineFile::text(paths);
    f.wall = seconds(start);
    f.cpu = cpuSeconds() - cpu;
    for (const Pathline& p : paths) {
        f.points += p.points.size();
        ++f.ends[static_cast<int>(p.end)];
    }
    return f;
}

// paths is the divisor of the average and must not be 0.
void report(const char* what, const Figures& f, std::size_t paths)
{
    std::printf("%-34s %8.3f s wall, %8.3f s cpu, %7zu points (%.1f per path); ends: well %d, line sink %d, "
                "edge %d, time %d, points %d, dry %d, stagnation %d, barrier %d\n",
                what, f.wall, f.cpu, f.points, static_cast<double>(f.points) / static_cast<double>(paths), f.ends[0],
                f.ends[1], f.ends[2], f.ends[3], f.ends[4], f.ends[5], f.ends[6], f.ends[7]);
}

} // namespace

// The larger variant: builds, solves, sets up the tracer and traces forward only, with a separate
// time for the set-up.
int large(ThreadPool& pool)
{
    // Taken before buildModel(), so the time printed as solved also holds the building of the
    // model.
    const auto begin = std::chrono::steady_clock::now();
    auto model = buildModel(10000, 1000);
    SolveOptions options;
    options.iterations = 10;
    options.pool = &pool;
    const SolveReport solved = Solver::solve(*model, options);
    std::printf("10,000 segments and 1,000 wells: %d unknowns solved in %.3f s wall (%zu iterations)\n",
                solved.unknowns, seconds(begin), solved.iterations.size());
    TraceSettings settings;
    settings.step = 50.0;
    settings.maxTime = 36500.0;
    settings.window = Window{0.0, -500.0, 20000.0, 19500.0};
    const auto built = std::chrono::steady_clock::now();
    // Given the pool here, unlike the tracer in main(), which is built without one.
    const Tracer tracer(*model, settings, &pool);
    std::printf("tracer set up:                     %8.3f s wall\n", seconds(built));
    std::vector<TraceStart> points;
    // 100 by 50 points: x runs from 100 to 19,900 and y from -400 to 19,053, all inside the window
    // set above.
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 50; ++j) {
            TraceStart s;
            s.point = Complex(100.0 + 200.0 * i, -400.0 + 397.0 * j);
            s.z = 30.0;
            // The size is read before the push, so labels start at PT_1.
            s.label = "PT_" + std::to_string(points.size() + 1);
            points.push_back(s);
        }
    report("5,000 forward pathlines:", run(tracer, points, &pool), points.size());
    std::printf("peak resident memory:              %8.1f MB\n", peakMegabytes());
    return 0;
}

int main(int argc, char** argv)
{
    ThreadPool pool;
    // Any other argument falls through to the standard run.
    if (argc > 1 && std::string(argv[1]) == "large")
        return large(pool);
    std::printf("quarn1 tracing benchmark: %u threads\n", pool.size());
    auto model = buildModel();
    SolveOptions options;
    options.iterations = 3;
    options.pool = &pool;
    // The solve has to come before the tracer is made from the model. Its report is not needed
    // here.
    Solver::solve(*model, options);

    TraceSettings settings;
    settings.step = 50.0;
    settings.maxTime = 36500.0;
    settings.window = Window{0.0, -500.0, 20000.0, 19500.0};
    const Tracer tracer(*model, settings);

    std::vector<TraceStart> points;
    // 40 by 25 points, from (250, 130) to (19,750, 18,850), inside the window.
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 25; ++j) {
            TraceStart s;
            s.point = Complex(250.0 + 500.0 * i, 130.0 + 780.0 * j);
            s.z = 30.0;
            s.label = "PT_" + std::to_string(points.size() + 1);
            points.push_back(s);
        }
    }
    std::vector<TraceStart> wells;
    int w = 0;
    for (const auto& element : model->elements()) {
        const auto* well = dynamic_cast<const Well*>(element.get());
        // Takes the first 20 discharge wells in the model's order. The null test comes first
        // because the cast fails for every other element, and kind() may not be called then.
        if (!well || w >= 20 || well->kind() != Well::Kind::Discharge)
            continue;
        ++w;
        // 50 particles for each of up to 20 wells make the 1,000 starts reported below.
        const auto released = tracer.wellStarts(well->centre().real(), well->centre().imag(), 30.0, 50, "WP");
        wells.insert(wells.end(), released.begin(), released.end());
    }

    report("1,000 forward pathlines:", run(tracer, points, &pool), points.size());
    report("1,000 capture-zone particles:", run(tracer, wells, &pool), wells.size());
    // The same points as the first line, so the two wall times show what the pool gains.
    report("1,000 forward pathlines, 1 thread:", run(tracer, points, nullptr), points.size());
    std::printf("peak resident memory:              %8.1f MB\n", peakMegabytes());
    return 0;
}
