// Solve time, iterations and peak memory of a routed surface-water network:
// 50 streams of 40 segments (2,000 segments) with bed resistance in five
// basins, each of eight tributaries into a main stem that ends in a lake
// (16 sides) whose stage comes from its water balance and which spills over
// a stage table into an outlet stream; 100 pumping wells make losing and
// dry reaches.  Solved on all cores until the network settles.
#include "EngineBenchModel.h"
#include "solver/Model.h"
#include "solver/RatingTable.h"
#include "solver/ReferencePoint.h"
#include "solver/Solver.h"
#include "solver/Stream.h"
#include "solver/StreamNetwork.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

using namespace quarn::engine;
using namespace quarn::engine::bench;

namespace {

// addStream() turns this into 41 vertices, and the tributary joins below are laid on those
// vertices, so the two depend on the same number. The lake keeps its own count of 16 sides.
constexpr int kSegments = 40;
constexpr double kPi = 3.141592653589793;

// Lays a straight stream of equal segments and hands it to the model, which owns it from then on.
// The pointer returned, like the one added to streams, is only borrowed and lives as long as the
// model.
Stream* addStream(Model& model, std::vector<Stream*>& streams, int pid, Complex from, Complex to, double stageFrom,
                  double stageTo, const Stream::Routing& routing)
{
    std::vector<Complex> vertices;
    std::vector<double> heads;
    std::vector<std::string> labels;
    for (int k = 0; k <= kSegments; ++k)
        vertices.push_back(from + (to - from) * (static_cast<double>(k) / kSegments));
    for (int k = 0; k < kSegments; ++k) {
        // The stage is taken at the segment's middle. For a main stem falling from 47 to 44.5 the
        // first segment gets 46.96875 and the last 44.53125.
        heads.push_back(stageFrom + (stageTo - stageFrom) * (k + 0.5) / kSegments);
        // The suffix runs from 2 to 41, so the first segment of pid 1 is LS_1_2.
        labels.push_back("LS_" + std::to_string(pid) + "_" + std::to_string(k + 2));
    }
    auto stream = std::make_unique<Stream>(routing, LineSink::Bed{3.0, 6.0, 1.0, 1}, vertices, heads, labels);
    // Must come before the move below, which leaves the unique_ptr empty.
    streams.push_back(stream.get());
    model.addElement(std::move(stream));
    return streams.back();
}

std::unique_ptr<Model> buildNetwork()
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 60.0, 15.0, 0.25};
    model->addElement(std::make_unique<ReferencePoint>(Complex(60000.0, 60000.0), 50.0));
    std::vector<Stream*> streams;
    int pid = 1;
    // Each basin takes 11 pids: stem, eight tributaries, lake and outlet. The basins stand 4,000
    // apart, at x = 2,000 to 18,000.
    for (int g = 0; g < 5; ++g) {
        const double cx = 2000.0 + 4000.0 * g;
        const Complex lakeCentre(cx, 15000.0);
        const double radius = 300.0;
        // The main stem ends on the lake's southern vertex.
        const Complex mouth = lakeCentre - Complex(0.0, radius);
        const Complex source(cx, 1000.0);
        Stream::Routing stem;
        stem.inflow = 500.0;
        addStream(*model, streams, pid++, source, mouth, 47.0, 44.5, stem);
        for (int t = 0; t < 8; ++t) {
            // The same expression as in addStream(), so each tributary ends exactly on a stem
            // vertex: vertex 4 for t = 0, vertex 32 for t = 7. Other fractions would put the join
            // inside a segment.
            const Complex end = source + (mouth - source) * ((4.0 + 4.0 * t) / kSegments);
            const double side = t % 2 == 0 ? -1.0 : 1.0;
            Stream::Routing trib;
            trib.inflow = 50.0 * t;
            trib.overland = 0.01;
            // The stem's stage at the join, 46.75 for t = 0 and 45.0 for t = 7. The 2.5 is the
            // stem's fall from 47 to 44.5 and has to change with it.
            const double endStage = 47.0 - 2.5 * (4.0 + 4.0 * t) / kSegments;
            // The tributary starts 1,800 to the side, within the 2,000 that is half the basin
            // spacing.
            addStream(*model, streams, pid++, end + Complex(1800.0 * side, -1500.0), end, endStage + 1.5, endStage,
                      trib);
        }
        // The lake, and its outlet from the northern vertex.
        Stream::Routing lake;
        lake.lake = true;
        lake.end = true;
        lake.inflow = 0.002;
        std::vector<Complex> vertices;
        std::vector<double> heads;
        std::vector<std::string> labels;
        // The remainder makes vertex 16 repeat vertex 0 exactly, so the ring closes without a
        // rounding gap. The quarter turn back puts vertex 0 at the stem's mouth and vertex 8 at
        // the outlet.
        for (int k = 0; k <= 16; ++k)
            vertices.push_back(lakeCentre + std::polar(radius, 2.0 * kPi * (k % 16) / 16 - kPi / 2));
        for (int k = 0; k < 16; ++k) {
            heads.push_back(44.0);
            labels.push_back("LS_" + std::to_string(pid) + "_" + std::to_string(k + 2));
        }
        auto made = std::make_unique<Stream>(lake, LineSink::Bed{1.0, 2.0, 0.0, 0}, vertices, heads, labels);
        // Stage and flow in pairs. The lake's starting stage of 44 is the end of the table without
        // flow.
        made->setRating(RatingTable({{44.0, 0.0}, {45.0, 2000.0}, {47.0, 20000.0}}));
        streams.push_back(made.get());
        model->addElement(std::move(made));
        // Raised only here, since all 16 labels above use the same pid.
        ++pid;
        Stream::Routing outlet;
        outlet.end = true;
        addStream(*model, streams, pid++, lakeCentre + Complex(0.0, radius), Complex(cx, 19500.0), 44.0, 42.0,
                  outlet);
    }
    // Built once the list is complete; every stream, lakes included, then shares this one network.
    auto network = std::make_shared<StreamNetwork>(streams);
    for (Stream* s : streams)
        s->setNetwork(network);
    // A fixed seed gives the same wells on every run of a build, so its timings can be compared.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> place(500.0, 19500.0);
    for (int w = 0; w < 100; ++w)
        model->addElement(std::make_unique<Well>(Well::Kind::Discharge, Complex(place(random), place(random)), 0.3,
                                                 150.0, "WQ" + std::to_string(w)));
    return model;
}

} // namespace

int main(int argc, char** argv)
{
    // hardware_concurrency() may return 0 when the count is unknown, and the pool then gets one
    // thread.
    ThreadPool pool(std::max(1u, std::thread::hardware_concurrency()));
    auto model = buildNetwork();
    // Both clocks start after the model is built, so they leave out its construction.
    const double cpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    SolveOptions options;
    options.iterations = argc > 1 ? std::atoi(argv[1]) : 200;
    options.pool = &pool;
    const SolveReport report = Solver::solve(*model, options);
    const double wall = seconds(start);
    // Wells and the reference point fail the cast and are passed over.
    int dry = 0;
    for (const auto& element : model->elements())
        if (const auto* s = dynamic_cast<const Stream*>(element.get()))
            for (const auto& state : s->states())
                dry += state.dry ? 1 : 0;
    std::printf("routed network: 50 streams, 2000 segments, 5 lakes, 100 wells (%d unknowns)\n", report.unknowns);
    std::printf("solve: %8.3f s wall, %8.3f s cpu, %zu iterations, %s, %d dry segments\n", wall, cpuSeconds() - cpu,
                report.iterations.size(), report.converged ? "converged" : "NOT converged", dry);
    // The early iterations are printed one by one up to 12, then only 20, 40, 60 and so on.
    for (const IterationReport& it : report.iterations)
        if (it.iteration <= 12 || it.iteration % 20 == 0)
            std::printf("  iteration %3d: changes %4d, switches %4d, dry %4d, percolating %4d, lake balance %.3g %%\n",
                        it.iteration, it.stateChanges, it.switches, it.dryReaches, it.percolating, it.lakeBalance);
    // Read from the last iteration, so it is the balance the solve ended with, not the worst on
    // the way. back() needs at least one report.
    std::printf("largest lake balance error: %.3g %%\n", report.iterations.back().lakeBalance);
    std::printf("peak memory: %.1f MB\n", peakMegabytes());
    return 0;
}
