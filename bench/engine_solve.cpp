// Solve time, grid time and peak memory of a large quarn1 model: 2,000
// head-specified line-sink segments (20 rivers with bed resistance) and 200
// wells in an unconfined aquifer, then a 200 x 200 head grid, on all cores.
#include "EngineBenchModel.h"
#include "solver/Script.h"
#include "solver/Solver.h"
#include "solver/SolverGrid.h"
#include "solver/ThreadPool.h"

#include <cstdio>

using namespace quarn::engine;
using namespace quarn::engine::bench;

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
