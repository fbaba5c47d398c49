// Solve time, grid time and peak memory of quarn1 with a MODFLOW coupling
// grid of N x N cells of 100 m (default 30: 900 cells) under a confined
// aquifer with a river: the given leakage (the cells are known area sinks),
// then the leakage solved from the layer below (one unknown per cell), each
// with a 200 x 200 head grid over the model, on all cores.
// `engine_leakage N` sets the grid's size.
#include "EngineBenchModel.h"
#include "solver/LeakageGrid.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ReferencePoint.h"
#include "solver/Solver.h"
#include "solver/SolverGrid.h"
#include "solver/ThreadPool.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace quarn::engine;
using namespace quarn::engine::bench;

namespace {

std::unique_ptr<Model> model(int n, bool solve)
{
    auto m = std::make_unique<Model>();
    m->aquiferData() = Aquifer{0.0, 20.0, 10.0, 0.2};
    m->addElement(std::make_unique<ReferencePoint>(Complex(1e5, 0.0), 30.0));
    for (int j = 0; j < 40; ++j)
        m->addElement(std::make_unique<LineSink>(LineSink::Kind::Head, Complex(-200.0, 100.0 * j),
                                                 Complex(-200.0, 100.0 * (j + 1)), 25.0, LineSink::Bed{},
                                                 "LS_" + std::to_string(j)));
    auto grid = std::make_unique<LeakageGrid>(Complex(0.0, 0.0), std::vector<double>(static_cast<std::size_t>(n), 100.0),
                                              std::vector<double>(static_cast<std::size_t>(n), 100.0));
    for (std::size_t k = 0; k < static_cast<std::size_t>(n * n); ++k) {
        grid->given()[k] = 1e-4;
        grid->resistances()[k] = 200.0;
        grid->lowerHeads()[k] = 24.0 + 0.001 * static_cast<double>(k % static_cast<std::size_t>(n));
    }
    grid->hasResistances = grid->hasLowerHeads = true;
    LeakageSettings settings;
    settings.solve = solve;
    grid->configure(settings);
    grid->attach(m.get());
    m->addElement(std::move(grid));
    return m;
}

void measure(int n, bool solve, ThreadPool& pool)
{
    auto m = model(n, solve);
    const double cpu = cpuSeconds();
    auto start = std::chrono::steady_clock::now();
    SolveOptions options;
    options.iterations = 3;
    options.pool = &pool;
    const SolveReport report = Solver::solve(*m, options);
    std::printf("%s leakage, %d cells: solve (%d unknowns) %8.3f s wall, %8.3f s cpu\n", solve ? "solved" : "given",
                n * n, report.unknowns, seconds(start), cpuSeconds() - cpu);
    start = std::chrono::steady_clock::now();
    const SolverGrid grid = SolverGrid::compute(*m, Window{-500.0, -500.0, 100.0 * n + 500.0, 100.0 * n + 500.0}, 200,
                                                GridQuantity::Heads, &pool);
    std::printf("    200 x 200 head grid:                %8.3f s wall (%zu values)\n", seconds(start),
                grid.values.size());
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    ThreadPool pool;
    measure(n, false, pool);
    measure(n, true, pool);
    std::printf("peak memory: %.1f MB\n", peakMegabytes());
    return 0;
}
