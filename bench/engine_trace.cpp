// Tracing time of the large quarn1 model of the solve benchmark (2,000
// head-specified line-sink segments with bed resistance, 200 wells):
// 1,000 forward pathlines from a grid of points and the capture zones of 20
// wells with 50 particles each, traced backward, at a step of 50 (the
// default step of a 20 km window), on all cores and on one.
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/PathlineFile.h"
#include "solver/ReferencePoint.h"
#include "solver/Solver.h"
#include "solver/ThreadPool.h"
#include "solver/Tracer.h"
#include "solver/Well.h"

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

using namespace quarn::engine;

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec
           + usage.ru_stime.tv_usec * 1e-6;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The model of the solve benchmark.
std::unique_ptr<Model> buildModel()
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 60.0, 15.0, 0.25};
    model->addElement(std::make_unique<ReferencePoint>(Complex(60000.0, 60000.0), 45.0));
    for (int r = 0; r < 20; ++r) {
        const double y0 = 1000.0 * r;
        for (int s = 0; s < 100; ++s) {
            auto at = [&](int k) {
                const double x = 200.0 * k;
                return Complex(x, y0 + 150.0 * std::sin(x / 900.0 + r));
            };
            const double head = 40.0 - 0.0004 * 200.0 * s - 0.1 * r;
            model->addElement(std::make_unique<LineSink>(LineSink::Kind::Head, at(s), at(s + 1), head,
                                                         LineSink::Bed{2.0, 8.0, 1.0, 1},
                                                         "LS_" + std::to_string(r) + "_" + std::to_string(s)));
        }
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(500.0, 19500.0);
    for (int w = 0; w < 200; ++w) {
        const Complex at(place(random), place(random) + 400.0);
        if (w % 10 == 0)
            model->addElement(std::make_unique<Well>(Well::Kind::Head, at, 0.3, 30.0, "WH" + std::to_string(w)));
        else
            model->addElement(std::make_unique<Well>(Well::Kind::Discharge, at, 0.3, 300.0, "WQ" + std::to_string(w)));
    }
    return model;
}

struct Figures {
    double wall = 0.0;
    double cpu = 0.0;
    std::size_t points = 0;
    int ends[7] = {};
};

Figures run(const Tracer& tracer, const std::vector<TraceStart>& starts, ThreadPool* pool)
{
    Figures f;
    const double cpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Pathline> paths = tracer.traceAll(starts, pool);
    const std::string text = PathlineFile::text(paths);
    f.wall = seconds(start);
    f.cpu = cpuSeconds() - cpu;
    for (const Pathline& p : paths) {
        f.points += p.points.size();
        ++f.ends[static_cast<int>(p.end)];
    }
    return f;
}

void report(const char* what, const Figures& f, std::size_t paths)
{
    std::printf("%-34s %8.3f s wall, %8.3f s cpu, %7zu points (%.1f per path); ends: well %d, line sink %d, "
                "edge %d, time %d, points %d, dry %d, stagnation %d\n",
                what, f.wall, f.cpu, f.points, static_cast<double>(f.points) / static_cast<double>(paths), f.ends[0],
                f.ends[1], f.ends[2], f.ends[3], f.ends[4], f.ends[5], f.ends[6]);
}

} // namespace

int main()
{
    ThreadPool pool;
    std::printf("quarn1 tracing benchmark: %u threads\n", pool.size());
    auto model = buildModel();
    SolveOptions options;
    options.iterations = 3;
    options.pool = &pool;
    Solver::solve(*model, options);

    TraceSettings settings;
    settings.step = 50.0;
    settings.maxTime = 36500.0;
    settings.window = Window{0.0, -500.0, 20000.0, 19500.0};
    const Tracer tracer(*model, settings);

    std::vector<TraceStart> points;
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
        if (!well || w >= 20 || well->kind() != Well::Kind::Discharge)
            continue;
        ++w;
        const auto released = tracer.wellStarts(well->centre().real(), well->centre().imag(), 30.0, 50, "WP");
        wells.insert(wells.end(), released.begin(), released.end());
    }

    report("1,000 forward pathlines:", run(tracer, points, &pool), points.size());
    report("1,000 capture-zone particles:", run(tracer, wells, &pool), wells.size());
    report("1,000 forward pathlines, 1 thread:", run(tracer, points, nullptr), points.size());
    std::printf("peak resident memory:              %8.1f MB\n", peakMegabytes());
    return 0;
}
