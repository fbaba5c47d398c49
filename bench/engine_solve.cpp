// Solve time, grid time and peak memory of a large quarn1 model: 2,000
// head-specified line-sink segments (20 rivers with bed resistance) and 200
// wells in an unconfined aquifer, then a 200 x 200 head grid, on all cores.
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ReferencePoint.h"
#include "solver/Script.h"
#include "solver/Solver.h"
#include "solver/SolverGrid.h"
#include "solver/ThreadPool.h"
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
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

std::unique_ptr<Model> buildModel()
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 60.0, 15.0, 0.25};
    model->addElement(std::make_unique<ReferencePoint>(Complex(60000.0, 60000.0), 45.0));
    // 20 meandering rivers of 100 segments across a 20 km square.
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

} // namespace

int main()
{
    ThreadPool pool;
    std::printf("quarn1 solve benchmark: %u threads\n", pool.size());
    auto model = buildModel();

    double cpu = cpuSeconds();
    auto start = std::chrono::steady_clock::now();
    SolveOptions one;
    one.iterations = 1;
    one.pool = &pool;
    SolveReport report = Solver::solve(*model, one);
    std::printf("one solve (%d unknowns):          %8.3f s wall, %8.3f s cpu\n", report.unknowns, seconds(start),
                cpuSeconds() - cpu);
    cpu = cpuSeconds();

    start = std::chrono::steady_clock::now();
    SolveOptions more;
    more.iterations = 10;
    more.pool = &pool;
    report = Solver::solve(*model, more);
    std::printf("nonlinear iterations (%zu solves): %8.3f s wall, %8.3f s cpu (converged: %s)\n",
                report.iterations.size(), seconds(start), cpuSeconds() - cpu, report.converged ? "yes" : "no");
    cpu = cpuSeconds();

    start = std::chrono::steady_clock::now();
    const SolverGrid grid = SolverGrid::compute(*model, Window{0.0, -500.0, 20000.0, 19500.0}, 200,
                                                GridQuantity::Heads, &pool);
    std::printf("head grid %d x %d:                %8.3f s wall, %8.3f s cpu\n", grid.nx, grid.ny, seconds(start),
                cpuSeconds() - cpu);
    cpu = cpuSeconds();

    start = std::chrono::steady_clock::now();
    const SolverGrid serial = SolverGrid::compute(*model, Window{0.0, -500.0, 20000.0, 19500.0}, 200,
                                                  GridQuantity::Heads, nullptr);
    std::printf("same grid on one thread:          %8.3f s wall, %8.3f s cpu\n", seconds(start), cpuSeconds() - cpu);
    std::printf("peak resident memory:             %8.1f MB\n", peakMegabytes());
    return serial.values == grid.values ? 0 : 1;
}
