/*
 * Builds the large river model in memory and offers three small measuring helpers that share no
 * state with it. buildModel takes its numbers from RiverModelLayout and adds elements in a fixed
 * order: the aquifer data, the reference point, the segments river by river, then the wells. The
 * caller owns the returned model, which has not been solved here.
 */
#pragma once
// What the quarn1 benchmarks share: the large model (2,000 head-specified
// line-sink segments in 20 rivers with bed resistance, 200 wells in an
// unconfined aquifer over a 20 km square) and the clocks.
#include "RiverModelLayout.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ReferencePoint.h"
#include "solver/Well.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace quarn::engine::bench {

inline double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline double cpuSeconds()
{
    // User plus system time of the whole process since it started, all threads together, so a
    // measurement is the difference of two calls.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec
           + usage.ru_stime.tv_usec * 1e-6;
}

inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // This is a high-water mark that does not fall, so a small run after a large one still reports
    // the large one's peak.
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// `segments` head-specified segments in 20 rivers (2,000: 100 a river) and
// `wells` wells, one in ten head-specified.
inline std::unique_ptr<Model> buildModel(int segments = 2000, int wells = 200)
{
    using Layout = quarn::bench::RiverModelLayout;
    // Whole-number division, with at least one segment a river: 2,010 segments give 100 a river,
    // 2,000 in all.
    const Layout layout(segments);
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{Layout::kBase, Layout::kThickness, Layout::kConductivity, Layout::kPorosity};
    model->addElement(std::make_unique<ReferencePoint>(Complex(Layout::kReferenceX, Layout::kReferenceY),
                                                       Layout::kReferenceHead));
    for (int r = 0; r < Layout::kRivers; ++r) {
        for (int s = 0; s < layout.perRiver; ++s) {
            // Segment s ends at the vertex where s + 1 starts, so a river has no gaps.
            auto at = [&](int k) { return Complex(layout.x(r, k), layout.y(r, k)); };
            model->addElement(std::make_unique<LineSink>(
                LineSink::Kind::Head, at(s), at(s + 1), layout.head(r, s),
                LineSink::Bed{Layout::kBedResistance, Layout::kBedWidth, Layout::kBedDepth, 1},
                "LS_" + std::to_string(r) + "_" + std::to_string(s)));
        }
    }
    int w = 0;
    for (const Layout::WellSite &site : Layout::wells(wells)) {
        const Complex at(site.x, site.y);
        if (site.headSpecified)
            model->addElement(std::make_unique<Well>(Well::Kind::Head, at, Layout::kWellRadius, Layout::kWellHead,
                                                     "WH" + std::to_string(w)));
        else
            model->addElement(std::make_unique<Well>(Well::Kind::Discharge, at, Layout::kWellRadius,
                                                     Layout::kWellDischarge, "WQ" + std::to_string(w)));
        // One counter serves both kinds: WH0, WQ1 to WQ9, WH10.
        ++w;
    }
    return model;
}

} // namespace quarn::engine::bench
