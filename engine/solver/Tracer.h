#pragma once
// Pathlines through a solved model.  A particle moves with the mean pore
// velocity Q / (n hs) (reversed when traced backward in time); its height is
// kept as the fraction zeta = (z - b) / hs of the saturated thickness, which
// three-dimensional Dupuit continuity conserves along a path without recharge
// and lowers by dzeta/dt = -zeta N / (n hs) under recharge N.
//
// The path is integrated by arc length s (dx/ds = v/|v|, dt/ds = 1/|v|) with
// an embedded Runge-Kutta pair and error control, so that steps shrink where
// the path bends or the travel time changes fast and output points fall one
// tracing step apart.  A path ends
//   - at a well that takes water in the traced direction, on its face (a
//     well without radius catches within a thousandth of a step);
//   - at a line sink that takes all the flow arriving there, or where the
//     particle is in the top part of the flow that a weak sink takes; below
//     that it passes under the sink and its fraction zeta is stretched over
//     the flow that goes on (a source pushes it down alike);
//   - at a barrier that no flow crosses there (inhomogeneity boundaries and
//     leaky barriers are crossed at the same fraction zeta);
//   - at the edge of the model window, at the maximum travel time, where the
//     aquifer is dry or the flow stands still, or after 5000 points (the most
//     a path of the pathline file may hold).

#include "solver/Element.h"
#include "solver/Model.h"
#include "solver/PointFlow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quarn::engine {

class ThreadPool;

struct TraceSettings {
    std::optional<double> maxTime; // none: no time limit
    double step = 1.0;             // output spacing along the path, the largest step
    Window window;                 // not valid: no edge
    int maxPoints = 5000;
};

struct TraceStart {
    Complex point;
    double z = 0.0;
    int direction = 1; // 1 forward in time, -1 backward
    std::string label;
    // A particle released from a well does not end at that well.
    int sourceWell = -1;
};

struct PathPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double time = 0.0;   // travel time from the start
    double length = 0.0; // distance travelled along the path
};

enum class PathEnd { Well, LineSink, WindowEdge, TimeLimit, PointLimit, Dry, Stagnation, Barrier };

struct Pathline {
    std::string label;
    int direction = 1;
    std::vector<PathPoint> points; // the start first
    PathEnd end = PathEnd::TimeLimit;
    std::string endElement; // the label of the well or line sink reached
};

// The field comes through the grouped far-field series of the model's line
// sinks and wells where it has many (FieldSum), and the wells and lines a
// step may meet are looked up in a grid of cells about one step wide, so a
// path costs about the same in a model of 10,000 segments as in one of 100.
class Tracer {
public:
    Tracer(const Model& model, TraceSettings settings, ThreadPool* pool = nullptr);

    Pathline trace(const TraceStart& start) const;
    // All paths, in the order of `starts`, on the pool's threads.
    std::vector<Pathline> traceAll(const std::vector<TraceStart>& starts, ThreadPool* pool) const;

    // Particles released evenly around the well at (x, y), on its face,
    // the first due east; a pumping well's particles go backward (its
    // capture zone), an injection well's forward.  `label` names the paths
    // when no model well stands there.
    std::vector<TraceStart> wellStarts(double x, double y, double z, int count, const std::string& label) const;

private:
    struct SinkWell {
        Complex centre;
        double radius = 0.0;
        double discharge = 0.0;
        std::string label;
    };
    // A line the path must not step over unseen: a line sink, the boundary
    // of an inhomogeneity (the flow across it is continuous, but not the
    // flow along it) or a barrier.
    struct SinkSegment {
        enum class Kind { Sink, Boundary, Barrier };
        Complex z1;
        Complex z2;
        std::string label;
        Kind kind = Kind::Sink;
    };
    struct State {
        Complex p;
        double t = 0.0;
        double zeta = 0.0;
    };
    struct Rate {
        Complex direction; // unit vector of travel
        double dtds = 0.0;
        double dzetads = 0.0;
        double base = 0.0;      // of the aquifer at the point
        double thickness = 0.0; // saturated
    };
    enum class Crossing { Captured, Passed };

    bool rate(const State& s, int direction, Rate& out) const;
    // One Cash-Karp step of arc length h from s, whose rate is `first`;
    // false where the field fails (dry, standing still) inside the step.
    bool step(const State& s, const Rate& first, int direction, double h, State& out, double& error) const;
    PathPoint point(const State& s, double length) const;
    int findWell(Complex point) const;
    Crossing cross(const SinkSegment& segment, Complex at, Complex travel, int direction, double& zeta) const;

    // Cells of the lookup grid: the wells by their centres, the lines by
    // the cells their boxes cover (a line over very many cells is kept
    // apart and always looked at).
    std::int64_t cellKey(long i, long j) const { return (static_cast<std::int64_t>(i) << 32) ^ (j & 0xffffffffL); }
    long cellOf(double v) const { return static_cast<long>(std::floor(v / mCell)); }
    template <typename F>
    void forCells(const std::unordered_map<std::int64_t, std::vector<int>>& grid, double x1, double y1, double x2,
                  double y2, F&& visit) const;

    const Model& mModel;
    TraceSettings mSettings;
    FieldSum mField;
    std::vector<SinkWell> mWells;
    std::vector<SinkSegment> mSegments;
    double mCell = 1.0;
    double mLargestCapture = 0.0;
    std::unordered_map<std::int64_t, std::vector<int>> mWellCells;
    std::unordered_map<std::int64_t, std::vector<int>> mSegmentCells;
    std::vector<int> mLongSegments;
};

} // namespace quarn::engine
