#pragma once
// The layout of the large river model the solve benchmarks share: 20
// meandering rivers across a 20 km square, each of segments/20 head-specified
// segments with bed resistance, and wells placed from a fixed seed, one in
// ten head-specified.  The engine benchmarks build it as engine elements
// (EngineBenchModel.h), the program's benchmarks as project rows
// (RiverProject.h); both read it from here so they solve the same model.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace quarn::bench {

struct RiverModelLayout
{
    static constexpr int kRivers = 20;
    static constexpr double kExtent = 20000.0; // metres, both ways

    // Aquifer: base, thickness, hydraulic conductivity, porosity.
    static constexpr double kBase = 0.0, kThickness = 60.0, kConductivity = 15.0, kPorosity = 0.25;
    // The reference point, far outside the rivers.
    static constexpr double kReferenceX = 60000.0, kReferenceY = 60000.0, kReferenceHead = 45.0;
    // The river bed of every segment.
    static constexpr double kBedResistance = 2.0, kBedWidth = 8.0, kBedDepth = 1.0;
    static constexpr double kWellRadius = 0.3, kWellHead = 30.0, kWellDischarge = 300.0;

    explicit RiverModelLayout(int segments = 2000) : perRiver(std::max(1, segments / kRivers)) {}

    int perRiver;
    double step() const { return kExtent / perRiver; }

    // Vertex k (0..perRiver) of river r.
    double x(int, int k) const { return step() * k; }
    double y(int r, int k) const { return 1000.0 * r + 150.0 * std::sin(x(r, k) / 900.0 + r); }
    // The head of segment s of river r (at its first vertex).
    double head(int r, int s) const { return 40.0 - 0.0004 * step() * s - 0.1 * r; }

    struct WellSite
    {
        double x, y;
        bool headSpecified;
    };
    static std::vector<WellSite> wells(int count)
    {
        std::vector<WellSite> sites;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> place(500.0, 19500.0);
        for (int w = 0; w < count; ++w) {
            // The second draw is x: the sites the engine benchmarks have
            // always solved (their arguments were drawn right to left).
            const double first = place(random);
            const double second = place(random);
            sites.push_back({second, first + 400.0, w % 10 == 0});
        }
        return sites;
    }
};

} // namespace quarn::bench
