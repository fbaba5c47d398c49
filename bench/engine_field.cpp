// The field of many line sinks and wells at many points: the fast multipole
// tree (FieldTree) against the grouped series point by point (FarField), on
// the river model of the solve benchmark.  For each: building, new
// strengths, a product at the segments' centres (the iterative solve's
// step), and the potential and the discharge on a 200 x 200 grid (grids and
// paths).  `engine_field N [wells] [threads]` (threads 1: on the calling
// thread only, the work without the pool).
#include "EngineBenchModel.h"
#include "solver/FarField.h"
#include "solver/FieldTree.h"
#include "solver/ThreadPool.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace quarn::engine;
using namespace quarn::engine::bench;

namespace {

// Times two ways of computing the same field, one after the other, on one shared set of sources,
// strengths, centres and grid points. Each way has its own block, so the first field object is
// destroyed before the second is built. Within a block the order is build, strengths, plan,
// products, then the grid, and each Clock report prints the time since the last one and restarts
// after printing. A checksum, added to by the first block and subtracted from by the second, ends
// near zero when the two agree.
struct Clock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double cpu = cpuSeconds();
    void report(const char* what)
    {
        std::printf("  %-34s %8.4f s wall %8.4f s cpu\n", what, seconds(start), cpuSeconds() - cpu);
        start = std::chrono::steady_clock::now();
        cpu = cpuSeconds();
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int segments = argc > 1 ? std::stoi(argv[1]) : 10000;
    const int wells = argc > 2 ? std::stoi(argv[2]) : 1000;
    const unsigned threads = argc > 3 ? static_cast<unsigned>(std::stoul(argv[3])) : 0;
    ThreadPool poolObject(threads);
    // A null pool is what keeps the work on the calling thread; poolObject is still constructed
    // but goes unused.
    ThreadPool* pool = threads == 1 ? nullptr : &poolObject;
    auto model = buildModel(segments, wells);
    std::vector<const Element*> sources;
    std::vector<FieldTree::Unit> units;
    std::vector<Complex> centres;
    std::vector<double> strengths;
    // sources, units and strengths grow together, so strengths[k] belongs to the same element in
    // both methods. centres takes line sinks only and is shorter when there are wells, so a
    // product has fewer results than strengths.
    for (const auto& e : model->elements())
        if (FarField::isSource(*e)) {
            sources.push_back(e.get());
            units.push_back(FieldTree::Unit{e.get(), 0, e.get()});
            strengths.push_back(dynamic_cast<const Well*>(e.get()) ? 300.0 : 0.01);
            if (const auto* s = dynamic_cast<const LineSink*>(e.get()))
                centres.push_back(s->centre());
        }
    std::vector<Complex> grid;
    // The x index is the outer one: point (i, j) sits at 200 * i + j, with x from 0 to 19900 and y
    // from -500 to 19400.
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j)
            grid.emplace_back(100.0 * i, -500.0 + 100.0 * j);
    std::printf("%zu sources, %zu centres, %zu grid points, %s\n", sources.size(), centres.size(), grid.size(),
                pool ? "on the pool" : "one thread");
    const int products = 10;
    double checksum = 0.0;
    {
        std::printf("grouped series point by point (FarField):\n");
        Clock clock;
        FarField field(sources, pool);
        clock.report("build");
        field.setStrengths(strengths, pool);
        clock.report("strengths");
        const FarField::Plan plan = field.plan(centres, pool);
        clock.report("plan of the centres");
        std::vector<double> out(centres.size());
        // The plan depends on the centres, which stay put, so one plan serves all ten products and
        // only the strengths are set again.
        for (int p = 0; p < products; ++p) {
            field.setStrengths(strengths, pool);
            field.evaluate(plan, out.data(), pool);
        }
        clock.report("10 products");
        std::vector<double> g(grid.size());
        // Each index is written by one chunk only, so the chunks share g without a lock.
        forEachChunk(pool, grid.size(), [&](std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e; ++i)
                g[i] = field.potential(grid[i]);
        });
        clock.report("grid potentials");
        forEachChunk(pool, grid.size(), [&](std::size_t b, std::size_t e) {
            // Declared inside the lambda so that each chunk has its own pair to write to.
            double phi = 0.0;
            Complex q;
            for (std::size_t i = b; i < e; ++i) {
                field.potentialAndDischarge(grid[i], phi, q);
                g[i] = phi + q.real();
            }
        });
        clock.report("grid potential and discharge");
        // g now holds potential plus real discharge, from the second grid loop. The middle index,
        // 20000, is the point i = 100, j = 0, at (10000, -500).
        checksum += g[grid.size() / 2] + out[0];
    }
    {
        std::printf("fast multipole tree (FieldTree):\n");
        Clock clock;
        FieldTree tree(units, pool);
        clock.report("build");
        const FieldTree::Counts c = tree.counts();
        // The cast comes before the division, so the average keeps its fraction until printing
        // rounds it: 910 near sources over 40 leaves gives 22.75, shown as 23.
        std::printf("  %zu boxes, %zu leaves, %zu translations, %.0f near sources a leaf\n", c.boxes, c.leaves,
                    c.translations, static_cast<double>(c.nearSources) / static_cast<double>(c.leaves));
        // Restarts the timing so that counting and printing stay out of the strengths figure.
        clock = Clock();
        tree.setStrengths(strengths, pool);
        clock.report("strengths");
        const FieldTree::Plan plan = tree.plan(centres, pool);
        clock.report("plan of the centres");
        std::vector<double> out(centres.size());
        // Each product of a solve brings new strengths: the same ones again
        // would leave the tree's series as they are.
        std::vector<double> varied = strengths;
        for (int p = 0; p < products; ++p) {
            // Product p scales one entry, wrapping round if there are fewer than ten sources. The
            // changes add up, but at 1e-9 each they barely move the results.
            varied[static_cast<std::size_t>(p) % varied.size()] *= 1.0 + 1e-9;
            tree.setStrengths(varied, pool);
            tree.evaluate(plan, out.data(), pool);
        }
        // Puts back the unscaled strengths so the grid is computed from the same values as in the
        // first block. Its time counts within the products figure.
        tree.setStrengths(strengths, pool);
        clock.report("10 products");
        std::vector<double> g(grid.size());
        forEachChunk(pool, grid.size(), [&](std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e; ++i)
                g[i] = tree.potential(grid[i]);
        });
        clock.report("grid potentials");
        forEachChunk(pool, grid.size(), [&](std::size_t b, std::size_t e) {
            double phi = 0.0;
            Complex q;
            for (std::size_t i = b; i < e; ++i) {
                tree.potentialAndDischarge(grid[i], phi, q);
                g[i] = phi + q.real();
            }
        });
        clock.report("grid potential and discharge");
        // out[0] still comes from the last scaled strengths, so a tiny part of the printed
        // difference is due to the scaling and not to the methods.
        checksum -= g[grid.size() / 2] + out[0];
    }
    std::printf("difference of the two at two points: %.3e\n", checksum);
    // Read once after both blocks, so it does not tell which method reached the peak.
    std::printf("peak resident memory: %.1f MB\n", peakMegabytes());
    return 0;
}
