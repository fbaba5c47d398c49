// Solve time, grid time and peak memory of a large quarn1 model: 2,000
// head-specified line-sink segments (20 rivers with bed resistance) and 200
// wells in an unconfined aquifer, then a 200 x 200 head grid, on all cores.
// Then the same model with 50 inhomogeneities of 20 to 40 sides (other
// conductivity and recharge, ten with their own base), solved and gridded
// again, and its inhomogeneity sections of the extract file written.
//
// `engine_solve drawn` compares the solve of a few zones and walls as drawn
// with the layout the engine chooses against one piece of order 3 an edge.
//
// `engine_solve N` runs only the river model with N segments (20 rivers of
// N/20 segments): the nonlinear solve and the grid, with their phases, the
// user/wall ratio and the peak memory.  Time the whole process from outside
// (farm-bench -- build/bench/engine_solve 8000).  A second argument, dense
// or iterative, overrides the choice of the solve path by size (auto keeps
// it); a third gives the number of wells (200).  A fourth, kept, adds on the
// iterative path what keeping its system between nonlinear iterations saves
// (after the totals, outside them).
//
// `engine_solve script N [wells] [grid]` prints the river model of N
// segments as the command file the program writes for F9 (a fresh solve,
// the extract of the wells and line sinks, a head grid of `grid` points a
// row, 0 for none), to time quarn1 as a whole process, start-up and files
// included:  engine_solve script 1000 > run/basefile.txt; cd run;
// farm-bench -- quarn1 3 basefile.txt
#include "EngineBenchModel.h"
#include "solver/IterativeSystem.h"
#include "solver/LineSink.h"
#include "solver/PolygonBuilder.h"
#include "solver/PolygonExtract.h"
#include "solver/Model.h"
#include "solver/ReferencePoint.h"
#include "solver/Script.h"
#include "solver/Solver.h"
#include "solver/SolverGrid.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

using namespace quarn::engine;
using namespace quarn::engine::bench;

namespace {

// 50 star-shaped polygons of 20 to 40 sides on a 10 x 5 lattice.
void addInhomogeneities(Model& model)
{
    Script script;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 50; ++i) {
        InhomogeneitySpec spec;
        const Complex centre(1000.0 + 2000.0 * (i % 10), 2000.0 + 4000.0 * (i / 10) + 300.0 * unit(random));
        const int sides = 20 + static_cast<int>(unit(random) * 21.0);
        const double radius = 350.0 + 300.0 * unit(random);
        for (int k = 0; k < sides; ++k) {
            const Complex p = centre + std::polar(radius * (0.85 + 0.3 * unit(random)), 2.0 * 3.141592653589793 * k / sides);
            spec.vertices.push_back(PolygonVertex{p.real(), p.imag(), "IN_" + std::to_string(i) + "_" + std::to_string(k)});
        }
        spec.conductivity = 1.0 + 49.0 * unit(random);
        spec.extraction = -0.0005 * unit(random);
        if (i % 5 == 0) {
            spec.base = 3.0 + 4.0 * unit(random);
            spec.averageHead = 38.0;
        }
        spec.label = "IN_" + std::to_string(i);
        script.setup.inhomogeneities.push_back(spec);
    }
    script.setup.reference = ModelSetup::Reference{60000.0, 60000.0, 45.0};
    std::vector<std::string> warnings;
    addPolygonElements(model, script, warnings);
}

// A few zones and walls as users draw them (three zones of 4 to 6
// vertices, two walls of 3 segments) in the river model: the solve with the
// layout the engine chooses against one piece of order 3 an edge (the size
// of the solve before the engine chose its own).
int runDrawn()
{
    ThreadPool pool;
    Script script;
    const std::vector<std::vector<Complex>> zones = {
        {{3000, 3000}, {6000, 3000}, {6000, 6500}, {3000, 6500}},
        {{9000, 9000}, {12000, 8500}, {13500, 11000}, {11000, 13000}, {8500, 11500}},
        {{14000, 2500}, {17000, 2500}, {18000, 4500}, {17000, 6500}, {14000, 6500}, {13000, 4500}}};
    for (std::size_t i = 0; i < zones.size(); ++i) {
        InhomogeneitySpec spec;
        for (const Complex p : zones[i])
            spec.vertices.push_back(PolygonVertex{p.real(), p.imag(), "IN"});
        spec.conductivity = i == 1 ? 2.0 : 45.0;
        spec.label = "IN_" + std::to_string(i);
        script.setup.inhomogeneities.push_back(spec);
    }
    for (int w = 0; w < 2; ++w) {
        BarrierSpec wall;
        wall.label = "HB_" + std::to_string(w);
        wall.bottom = -1000.0;
        wall.thickness = 1.0;
        for (int k = 0; k <= 3; ++k)
            wall.vertices.push_back(PolygonVertex{4000.0 + 10000.0 * w + 600.0 * k, 14500.0 + 150.0 * (k % 2), "HB"});
        script.setup.barriers.push_back(wall);
    }
    script.setup.reference = ModelSetup::Reference{60000.0, 60000.0, 45.0};
    DoubletLayout before;
    before.order = 3;
    before.mostPieces = 1;
    for (const auto& [name, layout] : {std::make_pair("as the engine lays them out", DoubletLayout{}),
                                       std::make_pair("one piece of order 3 an edge", before)}) {
        auto model = buildModel();
        std::vector<std::string> warnings;
        addPolygonElements(*model, script, warnings, layout);
        SolveOptions options;
        options.iterations = 10;
        options.pool = &pool;
        const double cpu = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const SolveReport report = Solver::solve(*model, options);
        std::printf("zones and walls %-28s %5d unknowns, %zu solves: %8.3f s wall, %8.3f s cpu\n", name,
                    report.unknowns, report.iterations.size(), seconds(start), cpuSeconds() - cpu);
    }
    return 0;
}

// One solve, the nonlinear iterations and a 200 x 200 head grid.
SolverGrid measure(Model& model, ThreadPool& pool, const char* title)
{
    std::printf("%s\n", title);
    double cpu = cpuSeconds();
    auto start = std::chrono::steady_clock::now();
    SolveOptions one;
    one.iterations = 1;
    one.pool = &pool;
    SolveReport report = Solver::solve(model, one);
    std::printf("one solve (%d unknowns):          %8.3f s wall, %8.3f s cpu\n", report.unknowns, seconds(start),
                cpuSeconds() - cpu);
    cpu = cpuSeconds();
    start = std::chrono::steady_clock::now();
    SolveOptions more;
    more.iterations = 10;
    more.pool = &pool;
    report = Solver::solve(model, more);
    std::printf("nonlinear iterations (%zu solves): %8.3f s wall, %8.3f s cpu (converged: %s)\n",
                report.iterations.size(), seconds(start), cpuSeconds() - cpu, report.converged ? "yes" : "no");
    cpu = cpuSeconds();
    start = std::chrono::steady_clock::now();
    SolverGrid grid = SolverGrid::compute(model, Window{0.0, -500.0, 20000.0, 19500.0}, 200, GridQuantity::Heads,
                                          &pool);
    std::printf("head grid %d x %d:                %8.3f s wall, %8.3f s cpu\n", grid.nx, grid.ny, seconds(start),
                cpuSeconds() - cpu);
    return grid;
}

// What the iterative path keeps from one nonlinear iteration to the next,
// measured on the solved model's own rows: building its system (the tree,
// the near field, the blocks and the coarse level), building the blocks and
// the coarse level again (what a row that changes its kind costs), and
// taking the next iteration's rows with all of it kept.
void measureKeptSystem(Model& model, ThreadPool& pool)
{
    std::vector<std::pair<Element*, int>> unknowns;
    std::vector<Element*> known;
    int columns = 0;
    for (auto& element : model.elements()) {
        if (element->unknown()) {
            unknowns.emplace_back(element.get(), columns);
            columns += element->parameterCount();
        } else {
            known.push_back(element.get());
        }
    }
    std::vector<Condition> conditions;
    std::vector<int> firsts;
    for (const auto& [element, first] : unknowns) {
        element->conditions(model.aquifer(), conditions);
        firsts.resize(conditions.size(), first);
    }
    auto rowsOf = [&](std::vector<Condition>& of) {
        std::vector<IterativeSystem::Row> rows;
        for (std::size_t r = 0; r < of.size(); ++r)
            rows.push_back({&of[r], firsts[r]});
        return rows;
    };
    auto start = std::chrono::steady_clock::now();
    double cpu = cpuSeconds();
    IterativeSystem system(unknowns, known, rowsOf(conditions), &pool);
    std::printf("iterative system built (tree, near field, blocks, coarse level): %8.3f s wall, %8.3f s cpu\n",
                seconds(start), cpuSeconds() - cpu);
    std::vector<Condition> next = conditions;
    auto rows = rowsOf(next);
    start = std::chrono::steady_clock::now();
    cpu = cpuSeconds();
    const bool kept = system.reuse(rows);
    std::printf("next iteration's rows, blocks and coarse level kept (%s):        %8.3f s wall, %8.3f s cpu\n",
                kept ? "yes" : "no", seconds(start), cpuSeconds() - cpu);
    // A reach that runs dry: its row stops looking at the field, and the
    // preconditioner is made anew from the new rows.
    std::vector<Condition> dry = conditions;
    for (Condition& c : dry)
        if (c.kind == Condition::Kind::Potential) {
            c = Condition::linear(0, 1.0, 0.0);
            break;
        }
    rows = rowsOf(dry);
    start = std::chrono::steady_clock::now();
    cpu = cpuSeconds();
    system.reuse(rows);
    std::printf("blocks and coarse level made anew (a row changed its kind):      %8.3f s wall, %8.3f s cpu\n",
                seconds(start), cpuSeconds() - cpu);
}

// The river model of `segments` segments: the run quarn1 makes of it.
int runSize(int segments, SolveMethod method, int wells, bool keptSystem)
{
    const auto begin = std::chrono::steady_clock::now();
    const double cpuBegin = cpuSeconds();
    ThreadPool pool;
    auto model = buildModel(segments, wells);
    auto start = std::chrono::steady_clock::now();
    double cpu = cpuSeconds();
    SolveOptions options;
    options.iterations = 10;
    options.pool = &pool;
    options.method = method;
    const SolveReport report = Solver::solve(*model, options);
    std::printf("%d segments, %d wells, %d unknowns, %u threads, %s\n", segments, wells, report.unknowns, pool.size(),
                report.iterative ? "iterative" : "dense");
    if (report.iterative)
        std::printf("GMRES products A x:     %d\n", report.products);
    std::printf("solve (%zu iterations):  %8.3f s wall, %8.3f s cpu\n", report.iterations.size(), seconds(start),
                cpuSeconds() - cpu);
    start = std::chrono::steady_clock::now();
    cpu = cpuSeconds();
    const SolverGrid grid = SolverGrid::compute(*model, Window{0.0, -500.0, 20000.0, 19500.0}, 200,
                                                GridQuantity::Heads, &pool);
    std::printf("head grid %d x %d:      %8.3f s wall, %8.3f s cpu\n", grid.nx, grid.ny, seconds(start),
                cpuSeconds() - cpu);
    const double wall = seconds(begin);
    std::printf("total in process:       %8.3f s wall, cpu/wall %.2f\n", wall, (cpuSeconds() - cpuBegin) / wall);
    std::printf("peak resident memory:   %8.1f MB\n", peakMegabytes());
    if (report.iterative && keptSystem)
        measureKeptSystem(*model, pool);
    return report.converged ? 0 : 1;
}

} // namespace

// The river model as a quarn1 command file, lines in the writer's forms.
int printScript(int segments, int wells, int gridPoints)
{
    using Layout = quarn::bench::RiverModelLayout;
    const Layout layout(segments);
    std::string text;
    auto line = [&](const std::string& l) { text += l + "\r\n"; };
    auto sci = [](double v, int decimals) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*E", decimals, v);
        return std::string(buffer);
    };
    for (const char* l : {"* Written by QUARN", " error error.log", " yes", " message message.log", " yes",
                          " echo echo.log", " yes", " picture off", " quit", " ", " bfname  basefile",
                          " modelorigin  0   0   2 ", " title basefile", " aquifer", " base .00000E+00"})
        line(l);
    line(" permeability " + sci(Layout::kConductivity, 7));
    line(" thickness " + sci(Layout::kThickness, 7));
    line(" porosity " + sci(Layout::kPorosity, 7));
    line(" reference    " + sci(Layout::kReferenceX, 7) + " " + sci(Layout::kReferenceY, 7) + " "
         + sci(Layout::kReferenceHead, 7) + " ");
    const std::string window = " window 0.00 -500.00 20000.00 19500.00 ";
    for (const std::string& l : {std::string(" quit "), std::string(" layout "), window, std::string(" quit "),
                                 std::string(" linesink "), std::string(" head ")})
        line(l);
    line(" resistance " + sci(Layout::kBedResistance, 6) + " ");
    line(" width " + sci(Layout::kBedWidth, 6) + "  1");
    line(" depth " + sci(Layout::kBedDepth, 6) + " ");
    for (int r = 0; r < Layout::kRivers; ++r)
        for (int s = 0; s < layout.perRiver; ++s)
            line("  " + sci(layout.x(r, s), 6) + " " + sci(layout.y(r, s), 6) + " " + sci(layout.x(r, s + 1), 6) + " "
                 + sci(layout.y(r, s + 1), 6) + " " + sci(layout.head(r, s), 5) + " LS_" + std::to_string(r) + "_"
                 + std::to_string(s));
    line(" quit ");
    int w = 0;
    for (const Layout::WellSite& site : Layout::wells(wells)) {
        line(" well ");
        line(site.headSpecified ? " head " : " discharge ");
        line("  " + sci(site.x, 6) + " " + sci(site.y, 6) + " "
             + (site.headSpecified ? sci(Layout::kWellHead, 6) + " " + sci(Layout::kWellRadius, 6) + " WH"
                                   : sci(Layout::kWellDischarge, 5) + " " + sci(Layout::kWellRadius, 5) + " WQ")
             + std::to_string(w++));
        line(" quit ");
    }
    for (const std::string& l : {std::string(" layout "), window, std::string(" quit "), std::string(" time 0"),
                                 std::string(" solve 10 3 0 1"), std::string(" "), std::string(" save basefile"),
                                 std::string("y"), std::string(" time          0 "), std::string(" extract"),
                                 std::string(" file basefile"), std::string(" y"), std::string(" well discharge"),
                                 std::string(" well head"), std::string(" linesink discharge"),
                                 std::string(" linesink head"), std::string(" quit"), std::string(" quit")})
        line(l);
    if (gridPoints > 0)
        for (const std::string& l : {std::string(" grid"), window, std::string(" dotmap off"),
                                     " horizontalpoints  " + std::to_string(gridPoints), std::string(" plot heads"),
                                     std::string(" go"), std::string(" save basefile"), std::string(" y"),
                                     std::string(" surfer basefile"), std::string(" y "), std::string(" quit")})
            line(l);
    line(" stop");
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "drawn")
        return runDrawn();
    if (argc > 2 && std::string(argv[1]) == "script")
        return printScript(std::stoi(argv[2]), argc > 3 ? std::stoi(argv[3]) : 200,
                           argc > 4 ? std::stoi(argv[4]) : 200);
    if (argc > 1) {
        const std::string path = argc > 2 ? argv[2] : "";
        const SolveMethod method = path == "dense"       ? SolveMethod::Dense
                                   : path == "iterative" ? SolveMethod::Iterative
                                                         : SolveMethod::Automatic;
        return runSize(std::stoi(argv[1]), method, argc > 3 ? std::stoi(argv[3]) : 200,
                       argc > 4 && std::string(argv[4]) == "kept");
    }
    ThreadPool pool;
    std::printf("quarn1 solve benchmark: %u threads\n", pool.size());
    auto model = buildModel();
    const SolverGrid grid = measure(*model, pool, "2,000 line-sink segments and 200 wells:");
    double cpu = cpuSeconds();
    auto start = std::chrono::steady_clock::now();
    const SolverGrid serial = SolverGrid::compute(*model, Window{0.0, -500.0, 20000.0, 19500.0}, 200,
                                                  GridQuantity::Heads, nullptr);
    std::printf("same grid on one thread:          %8.3f s wall, %8.3f s cpu\n", seconds(start), cpuSeconds() - cpu);
    std::printf("peak resident memory:             %8.1f MB\n", peakMegabytes());
    if (serial.values != grid.values)
        return 1;

    auto zoned = buildModel();
    addInhomogeneities(*zoned);
    measure(*zoned, pool, "with 50 inhomogeneities of 20 to 40 sides:");
    const double cpuBefore = cpuSeconds();
    const auto extractStart = std::chrono::steady_clock::now();
    const std::string sections = PolygonExtract::sections(*zoned);
    std::printf("trans section (%zu characters):  %8.3f s wall, %8.3f s cpu\n", sections.size(),
                seconds(extractStart), cpuSeconds() - cpuBefore);
    std::printf("peak resident memory:             %8.1f MB\n", peakMegabytes());
    return 0;
}
