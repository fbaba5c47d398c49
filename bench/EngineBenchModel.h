#pragma once
// What the quarn1 benchmarks share: the large model (2,000 head-specified
// line-sink segments in 20 rivers with bed resistance, 200 wells in an
// unconfined aquifer over a 20 km square) and the clocks.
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
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec
           + usage.ru_stime.tv_usec * 1e-6;
}

inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// `segments` head-specified segments in 20 rivers (2,000: 100 a river) and
// `wells` wells, one in ten head-specified.
inline std::unique_ptr<Model> buildModel(int segments = 2000, int wells = 200)
{
    auto model = std::make_unique<Model>();
    model->aquiferData() = Aquifer{0.0, 60.0, 15.0, 0.25};
    model->addElement(std::make_unique<ReferencePoint>(Complex(60000.0, 60000.0), 45.0));
    // 20 meandering rivers across a 20 km square.
    const int perRiver = std::max(1, segments / 20);
    const double step = 20000.0 / perRiver;
    for (int r = 0; r < 20; ++r) {
        const double y0 = 1000.0 * r;
        for (int s = 0; s < perRiver; ++s) {
            auto at = [&](int k) {
                const double x = step * k;
                return Complex(x, y0 + 150.0 * std::sin(x / 900.0 + r));
            };
            const double head = 40.0 - 0.0004 * step * s - 0.1 * r;
            model->addElement(std::make_unique<LineSink>(LineSink::Kind::Head, at(s), at(s + 1), head,
                                                         LineSink::Bed{2.0, 8.0, 1.0, 1},
                                                         "LS_" + std::to_string(r) + "_" + std::to_string(s)));
        }
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(500.0, 19500.0);
    for (int w = 0; w < wells; ++w) {
        const Complex at(place(random), place(random) + 400.0);
        if (w % 10 == 0)
            model->addElement(std::make_unique<Well>(Well::Kind::Head, at, 0.3, 30.0, "WH" + std::to_string(w)));
        else
            model->addElement(std::make_unique<Well>(Well::Kind::Discharge, at, 0.3, 300.0, "WQ" + std::to_string(w)));
    }
    return model;
}

} // namespace quarn::engine::bench
