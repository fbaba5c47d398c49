/*
 * Follows water particles through the flow field of a model, forward or backward in time, and
 * records each path as points about one step length apart with the reason it ended. The
 * constructor gathers the wells and lines that can stop or alter a path and sorts them into a
 * lookup grid, so it has to run once strengths and model time are set. A trace then advances a
 * state of position, elapsed time and relative height by adaptive Runge-Kutta steps, shortening
 * them at wells and lines and cutting them at the time limit and the window's edge. The tracing
 * methods are const and keep their state in locals, which lets many paths run side by side on the
 * thread pool.
 */
#include "solver/Tracer.h"

#include "solver/DoubletString.h"
#include "solver/Gallery.h"
#include "solver/LineSink.h"
#include "solver/PointFlow.h"
#include "solver/ThreadPool.h"
#include "solver/SinkDisc.h"
#include "solver/Stream.h"
#include "solver/TheisWell.h"
#include "solver/Well.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace quarn::engine {

namespace {

// Internal steps of one path before it is given up as caught in a loop.
constexpr int kMaxInternalSteps = 200000;

double dot(Complex a, Complex b)
{
    return (a * std::conj(b)).real();
}

// Positive when b points counter-clockwise from a, zero when the two are parallel. Inside Tracer's
// methods the member of the same name hides this function, so a call there means the line-crossing
// decision instead.
double cross(Complex a, Complex b)
{
    return a.real() * b.imag() - a.imag() * b.real();
}

// Where the chord a -> b first meets the segment c -> d, as the fraction of
// the chord; nothing when it does not.
std::optional<double> chordCrossing(Complex a, Complex b, Complex c, Complex d)
{
    // Boxes that do not overlap rule out a crossing cheaply, before any division; most candidates
    // from the grid can be dropped this way.
    if (std::max(a.real(), b.real()) < std::min(c.real(), d.real())
        || std::min(a.real(), b.real()) > std::max(c.real(), d.real())
        || std::max(a.imag(), b.imag()) < std::min(c.imag(), d.imag())
        || std::min(a.imag(), b.imag()) > std::max(c.imag(), d.imag()))
        return std::nullopt;
    const Complex r = b - a;
    const Complex s = d - c;
    const double denominator = cross(r, s);
    // Parallel, collinear and zero-length pairs count as not meeting, so a path running exactly
    // along a line does not cross it.
    if (denominator == 0.0)
        return std::nullopt;
    // Solves a + u r = c + v s by crossing both sides with s and with r. For the chord 0 to 4 and
    // a segment from 1-i to 1+i, the denominator is 8, u = 2/8 = 0.25 and v = 4/8 = 0.5.
    const double u = cross(c - a, s) / denominator;
    const double v = cross(c - a, r) / denominator;
    // Both ends are included, so a chord through a vertex shared by two edges meets both of them
    // and leaves no gap between.
    if (u < 0.0 || u > 1.0 || v < 0.0 || v > 1.0)
        return std::nullopt;
    return u;
}

// Cash-Karp coefficients of the embedded 5(4) Runge-Kutta pair.
constexpr double kA[6][5] = {{0, 0, 0, 0, 0},
                             {1.0 / 5, 0, 0, 0, 0},
                             {3.0 / 40, 9.0 / 40, 0, 0, 0},
                             {3.0 / 10, -9.0 / 10, 6.0 / 5, 0, 0},
                             {-11.0 / 54, 5.0 / 2, -70.0 / 27, 35.0 / 27, 0},
                             {1631.0 / 55296, 175.0 / 512, 575.0 / 13824, 44275.0 / 110592, 253.0 / 4096}};
// Weights of the fifth-order result. The fifth stage has weight 0 here but still counts in the
// error weights below, so it cannot be left out.
constexpr double kC[6] = {37.0 / 378, 0, 250.0 / 621, 125.0 / 594, 0, 512.0 / 1771};
// Fifth-order less fourth-order weights: summing the stages with these gives the error estimate
// directly, without forming the second solution.
constexpr double kErr[6] = {37.0 / 378 - 2825.0 / 27648, 0, 250.0 / 621 - 18575.0 / 48384,
                            125.0 / 594 - 13525.0 / 55296, -277.0 / 14336, 512.0 / 1771 - 1.0 / 4};

// Pads to three digits so that labels sort in order: base "W" and 7 give "W_007", while 1234 stays
// as it is.
std::string numbered(const std::string& base, int number)
{
    std::string digits = std::to_string(number);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return base + "_" + digits;
}

} // namespace

// Which lines and transient wells are listed depends on their strengths at this moment; a later
// change of model time or strengths needs a new Tracer. Wells and discs are listed even at zero
// discharge: trace skips them by sign, and findWell can still match them.
Tracer::Tracer(const Model& model, TraceSettings settings, ThreadPool* pool)
    : mModel(model), mSettings(settings), mField(model, pool)
{
    for (const auto& element : model.elements()) {
        if (const auto* w = dynamic_cast<const Well*>(element.get())) {
            mWells.push_back(SinkWell{w->centre(), w->radius(), w->discharge(), w->label()});
        } else if (const auto* t = dynamic_cast<const TheisWell*>(element.get())) {
            // A transient well pumping at the model time takes its particles
            // like any other well (each line of a cyclic well on its own).
            if (t->discharge() != 0.0)
                mWells.push_back(SinkWell{t->centre(), t->radius(), t->discharge(), t->label()});
        } else if (const auto* disc = dynamic_cast<const SinkDisc*>(element.get())) {
            // A particle that reaches the rim of an extracting disc is taken
            // out of the aquifer there.
            mWells.push_back(SinkWell{disc->centre(), disc->radius(), disc->discharge(), disc->label()});
        } else if (const auto* s = dynamic_cast<const LineSink*>(element.get())) {
            // A line without strength makes no jump in the flow, so paths need not stop at it.
            if (s->strength() != 0.0)
                mSegments.push_back(SinkSegment{s->start(), s->end(), s->label()});
        } else if (const auto* d = dynamic_cast<const DoubletString*>(element.get())) {
            // Edges are listed whatever their strength, since the kind alone decides what happens
            // there: a barrier can end a path, a boundary lets it through but still splits the
            // step.
            const auto kind = d->kind() == DoubletString::Kind::Barrier ? SinkSegment::Kind::Barrier
                                                                       : SinkSegment::Kind::Boundary;
            for (int e = 0; e < d->edgeCount(); ++e)
                mSegments.push_back(SinkSegment{d->edgeStart(e), d->edgeEnd(e), d->edgeLabel(e), kind});
        } else if (const auto* r = dynamic_cast<const Stream*>(element.get())) {
            for (int j = 0; j < r->segmentCount(); ++j)
                if (r->segmentStrength(j) != 0.0)
                    mSegments.push_back(SinkSegment{r->segments()[static_cast<std::size_t>(j)].start(),
                                                    r->segments()[static_cast<std::size_t>(j)].end(),
                                                    r->segments()[static_cast<std::size_t>(j)].label()});
        } else if (const auto* g = dynamic_cast<const Gallery*>(element.get())) {
            for (std::size_t j = 0; j < g->segments().size(); ++j)
                if (g->segmentStrength(j) != 0.0)
                    mSegments.push_back(SinkSegment{g->segments()[j].start(), g->segments()[j].end(),
                                                    g->segments()[j].label()});
        }
    }
    // The lookup grid: cells about one step wide, not more than 4,096 along
    // the model's extent.
    double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
    const auto extend = [&](Complex z) {
        x1 = std::min(x1, z.real());
        x2 = std::max(x2, z.real());
        y1 = std::min(y1, z.imag());
        y2 = std::max(y2, z.imag());
    };
    for (const SinkWell& w : mWells) {
        extend(w.centre);
        mLargestCapture = std::max(mLargestCapture, w.radius);
    }
    for (const SinkSegment& segment : mSegments) {
        extend(segment.z1);
        extend(segment.z2);
    }
    const double extent = std::max(x2 - x1, y2 - y1);
    // With a step of 10 and an extent of 100,000 the cell is 100,000 / 4,096, about 24.4, rather
    // than 10. Without wells or lines the extent is minus infinity and the fallback of 1 applies;
    // the last term keeps the width above zero.
    mCell = std::max({mSettings.step, extent > 0.0 ? extent / 4096.0 : 1.0, 1e-9});
    for (std::size_t i = 0; i < mWells.size(); ++i)
        mWellCells[cellKey(cellOf(mWells[i].centre.real()), cellOf(mWells[i].centre.imag()))].push_back(
            static_cast<int>(i));
    // Wells are filed under the cell of their centre only, so a search has to reach out by the
    // largest radius. Lines are filed under each cell of their bounding box, so a search needs no
    // margin for them.
    for (std::size_t k = 0; k < mSegments.size(); ++k) {
        const SinkSegment& segment = mSegments[k];
        const long i1 = cellOf(std::min(segment.z1.real(), segment.z2.real()));
        const long i2 = cellOf(std::max(segment.z1.real(), segment.z2.real()));
        const long j1 = cellOf(std::min(segment.z1.imag(), segment.z2.imag()));
        const long j2 = cellOf(std::max(segment.z1.imag(), segment.z2.imag()));
        // A long slanting line would fill a whole block of cells: 70 by 70 is 4,900, over the
        // limit. Such lines go on a list that is tested at every step instead.
        if ((i2 - i1 + 1) * (j2 - j1 + 1) > 4096) {
            mLongSegments.push_back(static_cast<int>(k));
            continue;
        }
        for (long i = i1; i <= i2; ++i)
            for (long j = j1; j <= j2; ++j)
                mSegmentCells[cellKey(i, j)].push_back(static_cast<int>(k));
    }
}

// Visits what is filed under the cells of a box, which needs x1 <= x2 and y1 <= y2. A line filed
// under several cells is visited several times, so the visitor must tolerate repeats. Looking up
// with find adds no empty cells, which keeps the grid unchanged while paths run in parallel.
template <typename F>
void Tracer::forCells(const std::unordered_map<std::int64_t, std::vector<int>>& grid, double x1, double y1, double x2,
                      double y2, F&& visit) const
{
    const long i1 = cellOf(x1), i2 = cellOf(x2), j1 = cellOf(y1), j2 = cellOf(y2);
    for (long i = i1; i <= i2; ++i)
        for (long j = j1; j <= j2; ++j) {
            const auto at = grid.find(cellKey(i, j));
            if (at != grid.end())
                for (const int k : at->second)
                    visit(k);
        }
}

// Gives the derivatives by path length rather than by time, so a step covers a known distance
// however slow the water is. False means dry, or a speed that is zero or not finite; callers look
// at the point again to tell these apart.
bool Tracer::rate(const State& s, int direction, Rate& out) const
{
    const PointFlow f = pointFlow(mModel, s.p, &mField);
    if (f.dry())
        return false;
    const Complex v = static_cast<double>(direction) * f.velocity;
    const double speed = std::abs(v);
    // Written as a negated comparison so that a speed that is not a number fails too.
    if (!(speed > 0.0) || !std::isfinite(speed))
        return false;
    out.direction = v / speed;
    // Positive in both directions: the time of a path is the time elapsed since its start, also
    // when tracing backward.
    out.dtds = 1.0 / speed;
    // Backward in time the recharge lifts the particle instead.
    out.dzetads = -direction * s.zeta * f.local.recharge
                  / (f.local.aquifer.porosity * f.saturatedThickness) / speed;
    out.base = f.local.aquifer.base;
    out.thickness = f.saturatedThickness;
    return true;
}

// Tries one step of length h from s without changing it. The first stage is passed in because it
// stays the same when the step is retried with another h. An error of 1 or less means the step is
// accurate enough.
bool Tracer::step(const State& s, const Rate& first, int direction, double h, State& out, double& error) const
{
    std::array<Rate, 6> k;
    k[0] = first;
    for (int i = 1; i < 6; ++i) {
        State at = s;
        for (int j = 0; j < i; ++j) {
            at.p += h * kA[i][j] * k[static_cast<std::size_t>(j)].direction;
            at.t += h * kA[i][j] * k[static_cast<std::size_t>(j)].dtds;
            at.zeta += h * kA[i][j] * k[static_cast<std::size_t>(j)].dzetads;
        }
        // One stage on dry or still ground spoils the whole step; trace then tries a quarter of
        // the length.
        if (!rate(at, direction, k[static_cast<std::size_t>(i)]))
            return false;
    }
    out = s;
    Complex errorP = 0.0;
    double errorT = 0.0;
    double errorZeta = 0.0;
    for (std::size_t i = 0; i < 6; ++i) {
        out.p += h * kC[i] * k[i].direction;
        out.t += h * kC[i] * k[i].dtds;
        out.zeta += h * kC[i] * k[i].dzetads;
        errorP += h * kErr[i] * k[i].direction;
        errorT += h * kErr[i] * k[i].dtds;
        errorZeta += h * kErr[i] * k[i].dzetads;
    }
    // Rounding or a coarse trial can push the relative height slightly past the base or the top,
    // where the elevation would leave the saturated zone.
    out.zeta = std::clamp(out.zeta, 0.0, 1.0);
    const double dt = std::fabs(out.t - s.t);
    // Position to 1e-6 of the step, so that curves near wells and sinks
    // are followed as closely as straight runs.
    error = std::max({std::abs(errorP) / (1e-6 * h),
                      std::fabs(errorT) / (1e-8 * (std::fabs(s.t) + dt) + 1e-300), std::fabs(errorZeta) / 1e-7});
    return std::isfinite(out.p.real()) && std::isfinite(out.p.imag()) && std::isfinite(out.t);
}

// Turns the relative height back into an elevation: base 10, thickness 20 and zeta 0.75 give z =
// 25. It evaluates the field again, so trace avoids it where the rate at the point is already
// known.
PathPoint Tracer::point(const State& s, double length) const
{
    const PointFlow f = pointFlow(mModel, s.p, &mField);
    const double z = f.local.aquifer.base + s.zeta * f.saturatedThickness;
    return PathPoint{s.p.real(), s.p.imag(), z, s.t, length};
}

// Returns the nearest well within its tolerance, or -1. At a coordinate of 200,000 the tolerance
// is 2 units, or half the radius if that is larger. Of wells at one place the first listed wins.
int Tracer::findWell(Complex point) const
{
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < mWells.size(); ++i) {
        const double d = std::abs(point - mWells[i].centre);
        // The request repeats the well's coordinates with other rounding.
        const double tolerance =
            std::max(1e-5 * std::max({1.0, std::fabs(point.real()), std::fabs(point.imag())}), 0.5 * mWells[i].radius);
        if (d <= tolerance && d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

// Decides whether the particle ends at a line or goes on, by comparing the flow normal to the line
// just before and just behind it. Zeta is changed only when a sink line is passed.
Tracer::Crossing Tracer::cross(const SinkSegment& segment, Complex at, Complex travel, int direction,
                               double& zeta) const
{
    const Complex along = segment.z2 - segment.z1;
    const double length = std::abs(along);
    // A unit normal turned to the side the particle is heading for, so that positive flow means
    // onward whichever way the line was drawn.
    Complex normal(along.imag() / length, -along.real() / length);
    if (dot(normal, travel) < 0.0)
        normal = -normal;
    // The flow jumps on the line itself, so it is sampled a little to each side. The second term
    // keeps the offset from vanishing in rounding at large coordinates.
    const double eps = std::max(1e-7 * length, 1e-12 * std::abs(at));
    const double leaving = direction * dot(mField.discharge(at + eps * normal), normal);
    if (segment.kind != SinkSegment::Kind::Sink)
        return segment.kind == SinkSegment::Kind::Barrier && !(leaving > 0.0) ? Crossing::Captured
                                                                              : Crossing::Passed;
    const double arriving = direction * dot(mField.discharge(at - eps * normal), normal);
    // Without onward flow on both sides the line draws water from both, and nothing passes beneath
    // it.
    if (!(arriving > 0.0) || !(leaving > 0.0))
        return Crossing::Captured;
    // A sink takes the top of the arriving flow (a river or drain draws from
    // the water table); what passes beneath fills the thickness again.
    const double passing = leaving / arriving;
    // With 4 arriving and 3 leaving, passing is 0.75: a particle at 0.9 is taken, one at 0.6 goes
    // on at 0.6 / 0.75 = 0.8. Where the line adds water, passing exceeds 1 and the particle is
    // pressed down: 2 arriving and 4 leaving take 0.5 to 0.25.
    if (passing < 1.0 && zeta > passing)
        return Crossing::Captured;
    zeta = std::min(1.0, zeta / passing);
    return Crossing::Passed;
}

// Each turn of the main loop either accepts a step, crosses a line, retries from the same state
// with a shorter step, or ends the path. The state s changes only in the first two cases, and the
// rate at s must be renewed whenever it does.
Pathline Tracer::trace(const TraceStart& start) const
{
    Pathline path;
    path.label = start.label;
    path.direction = start.direction;
    const int direction = start.direction < 0 ? -1 : 1;
    const double stepLength = mSettings.step;
    const Window& w = mSettings.window;
    const double edgeTolerance = 1e-9 * (std::fabs(w.x2 - w.x1) + std::fabs(w.y2 - w.y1));
    auto inside = [&](Complex p) {
        // An invalid window sets no limit. The tolerance keeps a start exactly on the edge from
        // ending at once through rounding.
        return !w.valid()
               || (p.real() >= w.x1 - edgeTolerance && p.real() <= w.x2 + edgeTolerance
                   && p.imag() >= w.y1 - edgeTolerance && p.imag() <= w.y2 + edgeTolerance);
    };
    auto captureRadius = [&](const SinkWell& well) {
        // A well without radius still needs a rim to be caught at, since the speed grows without
        // bound toward its centre.
        return well.radius > 0.0 ? well.radius : 1e-3 * stepLength;
    };

    State s{start.point, 0.0, 0.0};
    {
        const PointFlow f = pointFlow(mModel, s.p, &mField);
        // Checked before the height is scaled, because that divides by the saturated thickness;
        // the start elevation is reported as given.
        if (f.dry()) {
            path.points.push_back(PathPoint{s.p.real(), s.p.imag(), start.z, 0.0, 0.0});
            path.end = PathEnd::Dry;
            return path;
        }
        s.zeta = std::clamp((start.z - f.local.aquifer.base) / f.saturatedThickness, 0.0, 1.0);
    }
    double length = 0.0;
    path.points.push_back(point(s, length));
    // Adds the end point unless it repeats the last output point, then sets the reason. The length
    // must already be brought up to the end point by the caller.
    auto finish = [&](PathEnd end, const State& at, std::string element = {}) {
        const PathPoint last = point(at, length);
        const PathPoint& previous = path.points.back();
        if (last.x != previous.x || last.y != previous.y || last.time != previous.time)
            path.points.push_back(last);
        path.end = end;
        path.endElement = std::move(element);
        return path;
    };
    if (!inside(s.p))
        return finish(PathEnd::WindowEdge, s);
    if (mSettings.maxTime && *mSettings.maxTime <= 0.0)
        return finish(PathEnd::TimeLimit, s);

    const double hMin = 1e-9 * stepLength;
    double hTry = stepLength;
    double hToSink = std::numeric_limits<double>::infinity();
    double nextOutput = stepLength;
    Rate first;
    bool firstValid = false;
    double fastest = 0.0; // the largest speed met along the path
    // Retries count toward the limit as well as accepted steps, so the loop ends even if no step
    // succeeds.
    for (int count = 0;; ++count) {
        if (count >= kMaxInternalSteps)
            return finish(PathEnd::PointLimit, s);
        // The nearest well that takes water in the traced direction, among
        // those a step can reach.
        double gap = std::numeric_limits<double>::infinity();
        int wellIndex = -1;
        // No step is longer than the step length, so a well whose centre lies outside this box
        // cannot be reached from here.
        const double around = stepLength + mLargestCapture + 1e-3 * stepLength;
        forCells(mWellCells, s.p.real() - around, s.p.imag() - around, s.p.real() + around, s.p.imag() + around,
                 [&](int i) {
                     const SinkWell& well = mWells[static_cast<std::size_t>(i)];
                     if (i == start.sourceWell || direction * well.discharge <= 0.0)
                         return;
                     const double d = std::abs(s.p - well.centre) - captureRadius(well);
                     if (d < gap) {
                         gap = d;
                         wellIndex = i;
                     }
                 });
        if (wellIndex >= 0 && gap <= 1e-9 * stepLength + 1e-7 * captureRadius(mWells[wellIndex]))
            return finish(PathEnd::Well, s, mWells[static_cast<std::size_t>(wellIndex)].label);

        // The rate at the particle serves every step tried from here.
        if (!firstValid) {
            if (!rate(s, direction, first))
                return finish(pointFlow(mModel, s.p, &mField).dry() ? PathEnd::Dry : PathEnd::Stagnation, s);
            firstValid = true;
        }
        fastest = std::max(fastest, 1.0 / first.dtds);
        // The particle moves no farther than h, so capping h by the distance to the rim keeps it
        // from jumping across a well.
        const double hMax = std::min(gap, hToSink);
        const double h = std::min(hTry, hMax);
        State next;
        double error = 0.0;
        if (!step(s, first, direction, h, next, error)) {
            if (h > hMin) {
                hTry = 0.25 * h;
                continue;
            }
            // The field fails at or just ahead of the particle.
            return finish(pointFlow(mModel, s.p, &mField).dry() ? PathEnd::Dry : PathEnd::Stagnation, s);
        }
        // A line sink inside the step: the jump of the flow across it spoils
        // the step, so the particle first goes up to the line, then crosses.
        // A particle that stands on a line (a vertex where two edges meet,
        // reached along a path through it) crosses it at once.
        const SinkSegment* sink = nullptr;
        double sinkAt = 2.0;
        const auto crossing = [&](int k) {
            const SinkSegment& segment = mSegments[static_cast<std::size_t>(k)];
            const auto u = chordCrossing(s.p, next.p, segment.z1, segment.z2);
            // The strict comparison keeps the first line met and makes repeated visits of one line
            // harmless.
            if (u && *u >= 0.0 && *u < sinkAt) {
                sinkAt = *u;
                sink = &segment;
            }
        };
        forCells(mSegmentCells, std::min(s.p.real(), next.p.real()), std::min(s.p.imag(), next.p.imag()),
                 std::max(s.p.real(), next.p.real()), std::max(s.p.imag(), next.p.imag()), crossing);
        for (const int k : mLongSegments)
            crossing(k);
        // With h = 10 and a line at 0.4 the step is retried with 3.9999996, just short of the
        // line. The next step then meets the line almost at once and falls through to the crossing
        // below.
        if (sink && sinkAt * h > 1e-6 * stepLength) {
            hToSink = sinkAt * h * (1.0 - 1e-7);
            continue;
        }
        // Steps that cannot be made accurate any more: the particle is
        // creeping into a point where the flow stands still.  Where the
        // water still moves (at a corner of a zone the speed has a cusp that
        // no small step smooths), a step this short is taken as it is.
        const bool moving = 1.0 / first.dtds > 1e-6 * fastest;
        if (error > 1.0 && !sink && !(moving && h <= 1e-5 * stepLength)) {
            if (h <= hMin)
                return finish(PathEnd::Stagnation, s);
            // An error of 16 gives 0.9 / 2 = 0.45 of the step; the factor stays at 0.1 or above so
            // that one bad estimate does not collapse it.
            hTry = std::max(h * std::max(0.1, 0.9 * std::pow(error, -0.25)), hMin);
            continue;
        }

        // The earliest event along the step: the time limit, the window's
        // edge or a line sink.
        hToSink = std::numeric_limits<double>::infinity();
        double eventAt = 2.0;
        enum class Event { None, Time, Edge, Sink } event = Event::None;
        if (sink) {
            eventAt = sinkAt;
            event = Event::Sink;
        }
        // Events are compared by their fraction of the step, and at a tie the one found earlier
        // stands: line, then time, then edge.
        if (mSettings.maxTime && next.t > *mSettings.maxTime && (*mSettings.maxTime - s.t) / (next.t - s.t) < eventAt) {
            eventAt = (*mSettings.maxTime - s.t) / (next.t - s.t);
            event = Event::Time;
        }
        if (!inside(next.p)) {
            double u = 1.0;
            const Complex d = next.p - s.p;
            if (next.p.real() > w.x2)
                u = std::min(u, (w.x2 - s.p.real()) / d.real());
            if (next.p.real() < w.x1)
                u = std::min(u, (w.x1 - s.p.real()) / d.real());
            if (next.p.imag() > w.y2)
                u = std::min(u, (w.y2 - s.p.imag()) / d.imag());
            if (next.p.imag() < w.y1)
                u = std::min(u, (w.y1 - s.p.imag()) / d.imag());
            // A particle within the tolerance outside the edge gives a negative fraction, which
            // becomes 0.
            u = std::clamp(u, 0.0, 1.0);
            if (u < eventAt) {
                eventAt = u;
                event = Event::Edge;
            }
        }
        auto between = [&](double u) {
            State at;
            at.p = s.p + u * (next.p - s.p);
            at.t = s.t + u * (next.t - s.t);
            at.zeta = s.zeta + u * (next.zeta - s.zeta);
            return at;
        };
        switch (event) {
        case Event::Time: {
            // Shorten the step until it ends at the limit.
            const double limit = *mSettings.maxTime;
            double hLast = h * eventAt;
            State last = between(eventAt);
            // Time is not linear along the step, so the length is rescaled by wanted over obtained
            // time, each trial starting again from s. If 10 units took 5 days and 4 are left, the
            // next trial is 8 units. Equal times stop the loop before a division by zero.
            for (int i = 0; i < 4 && hLast > 0.0; ++i) {
                State trial;
                double unused = 0.0;
                if (!step(s, first, direction, hLast, trial, unused))
                    break;
                last = trial;
                if (std::fabs(trial.t - limit) <= 1e-12 * limit || trial.t == s.t)
                    break;
                hLast *= (limit - s.t) / (trial.t - s.t);
            }
            last.t = limit;
            length += hLast;
            return finish(PathEnd::TimeLimit, last);
        }
        case Event::Edge: {
            const State at = between(eventAt);
            length += h * eventAt;
            return finish(PathEnd::WindowEdge, at);
        }
        case Event::Sink: {
            State at = between(eventAt);
            length += h * eventAt;
            const Complex travel = next.p - s.p;
            if (cross(*sink, at.p, travel, direction, at.zeta) == Crossing::Captured)
                return finish(sink->kind == SinkSegment::Kind::Sink ? PathEnd::LineSink : PathEnd::Barrier, at,
                              sink->label);
            // Go on just beyond the sink.
            at.p += (1e-6 * std::max(1e-3 * stepLength, std::abs(sink->z2 - sink->z1))) * travel / std::abs(travel);
            s = at;
            // The flow jumps across the line, so the rate from before it no longer holds.
            firstValid = false;
            continue;
        }
        case Event::None: break;
        }

        const State previous = s;
        const Rate previousRate = first;
        const double previousLength = length;
        s = next;
        length += h;
        // If this fails, the points of this step are still written, by straight interpolation, and
        // the next turn of the loop finds the reason and ends the path.
        firstValid = rate(s, direction, first);
        if (error > 1.0)
            hTry = std::min(stepLength, 2.0 * h); // past a cusp: let the steps grow again
        else if (h >= hTry)
            hTry = std::min(stepLength, h * std::min(5.0, 0.9 * std::pow(std::max(error, 1e-10), -0.2)));
        // Output points one step length apart along the path, between the
        // ends of this step by cubic Hermite interpolation of the state.
        while (length >= nextOutput - 1e-9 * stepLength) {
            PathPoint out;
            if (nextOutput >= length - 1e-9 * stepLength) {
                out = firstValid ? PathPoint{s.p.real(), s.p.imag(), first.base + s.zeta * first.thickness, s.t, length}
                                 : point(s, length);
            } else {
                const double u = (nextOutput - previousLength) / h;
                // Hermite weights; the two for the rates carry h because the rates are per unit
                // length. With 17 behind, h = 6 and output due at 20, u is 0.5: the states weigh
                // 0.5 each, the rates 0.75 and -0.75.
                const double h00 = (2 * u - 3) * u * u + 1;
                const double h10 = ((u - 2) * u + 1) * u * h;
                const double h01 = (3 - 2 * u) * u * u;
                const double h11 = (u - 1) * u * u * h;
                State at;
                if (firstValid) {
                    at.p = h00 * previous.p + h10 * previousRate.direction + h01 * s.p + h11 * first.direction;
                    at.t = h00 * previous.t + h10 * previousRate.dtds + h01 * s.t + h11 * first.dtds;
                    at.zeta = h00 * previous.zeta + h10 * previousRate.dzetads + h01 * s.zeta + h11 * first.dzetads;
                } else {
                    at.p = previous.p + u * (s.p - previous.p);
                    at.t = previous.t + u * (s.t - previous.t);
                    at.zeta = previous.zeta + u * (s.zeta - previous.zeta);
                }
                out = point(at, nextOutput);
            }
            path.points.push_back(out);
            nextOutput += stepLength;
            // The start point counts too, so a limit of 100 leaves room for 99 output points.
            if (static_cast<int>(path.points.size()) >= mSettings.maxPoints) {
                path.end = PathEnd::PointLimit;
                return path;
            }
        }
    }
}

std::vector<Pathline> Tracer::traceAll(const std::vector<TraceStart>& starts, ThreadPool* pool) const
{
    std::vector<Pathline> paths(starts.size());
    auto body = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            paths[i] = trace(starts[i]);
    };
    // Chunks of one path, since paths differ widely in cost. Each writes only its own slot, so no
    // lock is needed and results keep the order of the starts.
    forEachChunk(pool, starts.size(), body, 1);
    return paths;
}

// Spreads starts evenly over the rim of the well at this place, or over a tiny circle round the
// given point if there is none. Paths run backward, to where the water comes from, unless the well
// injects.
std::vector<TraceStart> Tracer::wellStarts(double x, double y, double z, int count, const std::string& label) const
{
    const Complex centre(x, y);
    const int index = findWell(centre);
    double radius = 1e-3 * mSettings.step;
    int direction = -1;
    std::string base = label;
    Complex at = centre;
    if (index >= 0) {
        const SinkWell& well = mWells[static_cast<std::size_t>(index)];
        at = well.centre;
        if (well.radius > 0.0)
            radius = well.radius;
        if (well.discharge < 0.0)
            direction = 1;
        if (!well.label.empty())
            base = well.label;
    }
    std::vector<TraceStart> starts;
    for (int k = 0; k < count; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / count;
        TraceStart s;
        // Counter-clockwise from the positive x axis: four starts lie at 0, 90, 180 and 270
        // degrees.
        s.point = at + std::polar(radius, angle);
        s.z = z;
        s.direction = direction;
        s.label = numbered(base, k + 1);
        // Lets trace ignore this well, on whose rim the path begins; -1 excludes none.
        s.sourceWell = index;
        starts.push_back(s);
    }
    return starts;
}

} // namespace quarn::engine
