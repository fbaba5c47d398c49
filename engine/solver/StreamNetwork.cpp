/*
 * Finds from the geometry where each string's water goes, and routes the flows of a solution along
 * those links. The constructor does all the linking once and puts the strings in an order where,
 * loops aside, the givers come before the takers. route() makes a single pass in that order, and
 * the lake rows, the state updates and the reports all draw on its result. The network keeps plain
 * pointers, so the streams and lake polygons must outlive its use.
 */
#include "solver/StreamNetwork.h"

#include "solver/Aquifer.h"
#include "solver/LakePolygon.h"
#include "solver/NumberText.h"
#include "solver/PlaneGeometry.h"
#include "solver/Stream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn::engine {

namespace {

constexpr const char* kEol = "\r\n";

// Points of the network closer than this are one point: vertices the
// program shares between strings are written with seven digits.
double toleranceOf(const std::vector<Stream*>& streams)
{
    // Starting from 1 keeps the tolerance at 1e-6 or more when all coordinates are small. A
    // largest coordinate of 250000 gives 0.25.
    double largest = 1.0;
    for (const Stream* s : streams)
        for (const Complex v : s->vertices())
            largest = std::max({largest, std::fabs(v.real()), std::fabs(v.imag())});
    return 1e-6 * largest;
}

bool onString(const Stream& s, Complex p, double tolerance)
{
    const auto& v = s.vertices();
    // The string is walked as its vertices stand, with no closing side added; a string of fewer
    // than two vertices holds no point.
    for (std::size_t k = 0; k + 1 < v.size(); ++k)
        if (distanceToSegment(p, v[k], v[k + 1]) <= tolerance)
            return true;
    return false;
}

// Inside a lake polygon or on its edge.
bool inPolygon(const std::vector<Complex>& ring, Complex p, double tolerance)
{
    if (polygonContains(ring, p))
        return true;
    // An end written with rounded digits can fall just outside the ring, so a point near a side
    // counts as inside. The index wraps round to take in the side from the last vertex to the
    // first.
    for (std::size_t k = 0; k < ring.size(); ++k)
        if (distanceToSegment(p, ring[k], ring[(k + 1) % ring.size()]) <= tolerance)
            return true;
    return false;
}

std::string valueLine(double value)
{
    return fitText(value, 14);
}

} // namespace

// The steps build on each other: polygon inlets and outlets, source lakes, the polygons' outlet
// tables, links, feeders, order. Rating tables must be set on the streams before this, because
// whether a table is empty is decided here. The other members take their sizes from mStreams and
// mPolygons, which therefore have to be initialised ahead of them.
StreamNetwork::StreamNetwork(std::vector<Stream*> streams, std::vector<LakePolygon*> lakePolygons)
    : mStreams(std::move(streams)), mLinks(mStreams.size()), mSourceLake(mStreams.size(), -1),
      mOutletCount(mStreams.size(), 0), mPolygons(std::move(lakePolygons)), mPolygonTarget(mStreams.size(), -1),
      mPolygonSource(mStreams.size(), -1), mPolygonFeeders(mPolygons.size())
{
    const double tolerance = toleranceOf(mStreams);
    const int count = static_cast<int>(mStreams.size());
    // Inlets and outlets of lake polygons, by their flags.
    for (int i = 0; i < count; ++i) {
        const Stream& s = *mStreams[static_cast<std::size_t>(i)];
        if (s.isLake() || s.vertices().empty())
            continue;
        for (std::size_t p = 0; p < mPolygons.size(); ++p) {
            const auto& ring = mPolygons[p]->polygon();
            // An inlet is judged by its last vertex and an outlet by its first. The test for a
            // negative index keeps the first polygon that matches when several do.
            if (s.routing().inlet && mPolygonTarget[static_cast<std::size_t>(i)] < 0
                && inPolygon(ring, s.vertices().back(), tolerance))
                mPolygonTarget[static_cast<std::size_t>(i)] = static_cast<int>(p);
            if (s.routing().outlet && mPolygonSource[static_cast<std::size_t>(i)] < 0
                && inPolygon(ring, s.vertices().front(), tolerance))
                mPolygonSource[static_cast<std::size_t>(i)] = static_cast<int>(p);
        }
    }
    // Outlets first: a stream that starts on a lake's string leaves it.
    for (int i = 0; i < count; ++i) {
        const Stream& s = *mStreams[static_cast<std::size_t>(i)];
        if (s.isLake() || s.vertices().empty())
            continue;
        for (int l = 0; l < count; ++l) {
            const Stream& lake = *mStreams[static_cast<std::size_t>(l)];
            if (l != i && lake.isLake() && onString(lake, s.vertices().front(), tolerance)) {
                mSourceLake[static_cast<std::size_t>(i)] = l;
                // The lake's string outranks the polygon, so that one stream does not draw water
                // from both.
                mPolygonSource[static_cast<std::size_t>(i)] = -1;
                // The count is the divisor by which route() shares out the lake's outflow: 90 over
                // three outlets is 30 each. The break lets a stream count for one lake only.
                ++mOutletCount[static_cast<std::size_t>(l)];
                break;
            }
        }
    }
    // Runs after the source lakes are known, since they can take outlets away from a polygon. An
    // outlet with its own table releases by it; the others are only counted, as they share what
    // the polygon lets out.
    for (std::size_t p = 0; p < mPolygons.size(); ++p) {
        std::vector<const RatingTable*> tables;
        int withoutTable = 0;
        for (std::size_t i = 0; i < mStreams.size(); ++i) {
            if (mPolygonSource[i] != static_cast<int>(p))
                continue;
            if (mStreams[i]->rating().empty())
                ++withoutTable;
            else
                tables.push_back(&mStreams[i]->rating());
        }
        mPolygons[p]->setOutlets(std::move(tables), withoutTable);
    }
    for (int i = 0; i < count; ++i) {
        const Stream& s = *mStreams[static_cast<std::size_t>(i)];
        // An inlet's water goes to its lake polygon, whatever else its end touches.
        if (s.isLake() || mPolygonTarget[static_cast<std::size_t>(i)] >= 0 || s.routing().end || s.vertices().empty())
            continue;
        const Complex p = s.vertices().back();
        // The best target: the start of another stream, then any vertex of
        // one, then a point on one of its segments; a lake takes the water
        // wherever the end touches its string.
        Link best;
        // Ranks: 0 the start of a stream, 1 a lake, 2 a later vertex, 3 a point along a segment, 4
        // nothing found. A lower rank wins, the earlier string keeps a tie, and the search stops
        // at 0.
        int rank = 4;
        for (int t = 0; t < count && rank > 0; ++t) {
            if (t == i)
                continue;
            const Stream& target = *mStreams[static_cast<std::size_t>(t)];
            if (target.isLake()) {
                if (rank > 1 && onString(target, p, tolerance)) {
                    // A segment of -1 marks a link into a lake; the feeder search and route() both
                    // test for it.
                    best = Link{t, -1};
                    rank = 1;
                }
                continue;
            }
            const auto& v = target.vertices();
            for (std::size_t k = 0; k < v.size(); ++k) {
                if (std::abs(v[k] - p) > tolerance)
                    continue;
                const int r = k == 0 ? 0 : 2;
                if (r < rank) {
                    // k may be the last vertex, one past the last segment. Water joining there
                    // passes no segment of the target and only adds to what leaves its end.
                    best = Link{t, static_cast<int>(k)};
                    rank = r;
                }
            }
            for (std::size_t k = 0; rank > 2 && k + 1 < v.size(); ++k) {
                if (distanceToSegment(p, v[k], v[k + 1]) <= tolerance) {
                    // Water meeting segment k partway along is taken to join at its upstream
                    // vertex, so the whole segment can draw on it.
                    best = Link{t, static_cast<int>(k)};
                    rank = 3;
                }
            }
        }
        mLinks[static_cast<std::size_t>(i)] = best;
    }
    // The feeders of each lake: follow every stream down its links until
    // it reaches a lake or leaves.
    mFeeders.assign(mStreams.size(), {});
    for (int i = 0; i < count; ++i) {
        if (mStreams[static_cast<std::size_t>(i)]->isLake())
            continue;
        int at = i;
        // The bound on hops ends the walk when the links form a loop; the streams caught in it
        // then feed no lake.
        for (int hops = 0; hops <= count && at >= 0; ++hops) {
            const Link& l = mLinks[static_cast<std::size_t>(at)];
            if (l.stream < 0) {
                const int target = mPolygonTarget[static_cast<std::size_t>(at)];
                if (target >= 0)
                    mPolygonFeeders[static_cast<std::size_t>(target)].push_back(i);
                break;
            }
            if (l.segment < 0) {
                // It is the stream at the top of the walk that is entered, not the last one. If A
                // joins B and B ends in the lake, both A and B are feeders.
                mFeeders[static_cast<std::size_t>(l.stream)].push_back(i);
                break;
            }
            at = l.stream;
        }
    }
    // Headwaters first (Kahn); a loop, which no network should hold, keeps
    // the order of the file for what is left.
    std::vector<int> pending(mStreams.size(), 0);
    auto downstream = [&](int i, auto&& visit) {
        const Link& l = mLinks[static_cast<std::size_t>(i)];
        if (l.stream >= 0)
            visit(l.stream);
        // A lake hands its water to its outlets, so they count as downstream of it and their share
        // is known when they are routed. Lake polygons need no such tie, as their release follows
        // from their stage.
        if (mStreams[static_cast<std::size_t>(i)]->isLake())
            for (int o = 0; o < count; ++o)
                if (mSourceLake[static_cast<std::size_t>(o)] == i)
                    visit(o);
    };
    for (int i = 0; i < count; ++i)
        downstream(i, [&](int t) { ++pending[static_cast<std::size_t>(t)]; });
    std::vector<bool> done(mStreams.size(), false);
    std::vector<int> ready;
    // Filled from the back because the next string is taken from the end, so the lowest index goes
    // first.
    for (int i = count - 1; i >= 0; --i)
        if (pending[static_cast<std::size_t>(i)] == 0)
            ready.push_back(i);
    while (mOrder.size() < mStreams.size()) {
        // Nothing is ready but strings are left: they sit in a loop or below one. Taking the first
        // of them breaks the deadlock, and the count always reaches its end.
        if (ready.empty()) {
            for (int i = 0; i < count; ++i)
                if (!done[static_cast<std::size_t>(i)]) {
                    ready.push_back(i);
                    break;
                }
        }
        const int i = ready.back();
        ready.pop_back();
        if (done[static_cast<std::size_t>(i)])
            continue;
        done[static_cast<std::size_t>(i)] = true;
        mOrder.push_back(i);
        downstream(i, [&](int t) {
            // A string forced in early can still see its count fall to zero later; the test of
            // done keeps it from being queued again.
            if (--pending[static_cast<std::size_t>(t)] == 0 && !done[static_cast<std::size_t>(t)])
                ready.push_back(t);
        });
    }
}

// The stage at which a lake spills is that of its lowest outlet: outlets starting at 101.2 and
// 100.8 give 100.8. NaN means that no stream leaves the lake. It is tested first because a
// comparison with NaN is false and would never let a stage in.
double StreamNetwork::sill(int lake) const
{
    double lowest = std::nan("");
    for (std::size_t i = 0; i < mStreams.size(); ++i)
        if (mSourceLake[i] == lake && !mStreams[i]->segments().empty()) {
            const double stage = mStreams[i]->segments().front().value();
            if (std::isnan(lowest) || stage < lowest)
                lowest = stage;
        }
    return lowest;
}

int StreamNetwork::indexOf(const LakePolygon* lake) const
{
    const auto it = std::find(mPolygons.begin(), mPolygons.end(), lake);
    return it == mPolygons.end() ? -1 : static_cast<int>(it - mPolygons.begin());
}

// A result of -1 means the stream is not in this network, and Stream then settles itself as if it
// had none.
int StreamNetwork::indexOf(const Stream* stream) const
{
    const auto it = std::find(mStreams.begin(), mStreams.end(), stream);
    return it == mStreams.end() ? -1 : static_cast<int>(it - mStreams.begin());
}

// Reads the strengths and stages of the latest solution and changes nothing in the network. For a
// stream, in[i][j] is the flow at the upstream end of segment j and out[i][j] the flow after it.
StreamNetwork::Flows StreamNetwork::route(const Aquifer& aquifer) const
{
    const std::size_t count = mStreams.size();
    Flows f;
    f.in.resize(count);
    f.out.resize(count);
    f.lakeInflow.assign(count, 0.0);
    f.lakeOutflow.assign(count, 0.0);
    f.fromLakes.assign(count, 0.0);
    f.polygonInflow.assign(mPolygons.size(), 0.0);
    f.polygonFromLakes.assign(mPolygons.size(), 0.0);
    // Water joining each stream at each vertex (the last one: past its end),
    // and of it what came over a lake's outlet.
    std::vector<std::vector<double>> joins(count);
    std::vector<double> lakeWater(count, 0.0); // carried by each stream from lakes upstream
    // Of it, what a lake polygon released into a stream whose water reaches
    // another lake polygon: that lake's balance holds it as a term in the
    // releasing lake's stage, so it does not follow the iterations.
    std::vector<double> polygonWater(count, 0.0);
    // One place more than there are segments, for the water that joins at the last vertex.
    for (std::size_t i = 0; i < count; ++i)
        joins[i].assign(static_cast<std::size_t>(mStreams[i]->segmentCount()) + 1, 0.0);
    for (const int i : mOrder) {
        const auto si = static_cast<std::size_t>(i);
        const Stream& s = *mStreams[si];
        const int n = s.segmentCount();
        f.in[si].assign(static_cast<std::size_t>(n), 0.0);
        f.out[si].assign(static_cast<std::size_t>(n), 0.0);
        double leaving = 0.0;
        if (s.isLake()) {
            double outflow = 0.0;
            const double stage = aquifer.headAtPotential(s.stagePotential());
            if (!s.rating().empty()) {
                // The outflow follows the table at the solved stage, while the lake's row used a
                // straight line about the last one. The two meet as the iterations settle.
                outflow = s.rating().discharge(stage);
            } else if (s.spilling()) {
                // At its sill the lake passes on all it gains.
                double length = 0.0;
                double gained = 0.0;
                for (int j = 0; j < n; ++j) {
                    length += s.segments()[static_cast<std::size_t>(j)].length();
                    gained += s.segmentStrength(j) * s.segments()[static_cast<std::size_t>(j)].length();
                }
                // lakeInflow is complete by now because the feeders come earlier in the order. A
                // shortfall gives zero, since an outlet cannot bring water back.
                outflow = std::max(0.0, gained + f.lakeInflow[si] + s.routing().overland * length
                                            - s.routing().inflow * s.lakeArea());
            }
            // Without an outlet stream the outflow leaves the model.
            f.lakeOutflow[si] = outflow;
            // A lake has no flow along its string, so each segment is given the whole inflow.
            for (int j = 0; j < n; ++j) {
                f.in[si][static_cast<std::size_t>(j)] = f.lakeInflow[si];
                f.out[si][static_cast<std::size_t>(j)] = f.lakeInflow[si];
            }
            continue;
        }
        double q = s.routing().inflow;
        const int lake = mSourceLake[si];
        if (lake >= 0) {
            const auto sl = static_cast<std::size_t>(lake);
            // Lakes come before their outlets in the order.
            const double share = f.lakeOutflow[sl] / std::max(1, mOutletCount[sl]);
            q += share;
            // Kept apart from q because a lake further down holds its feeders' gains in its own
            // row, and only this part has to follow the iterations.
            lakeWater[si] += share;
        }
        if (const int polygon = mPolygonSource[si]; polygon >= 0) {
            // Its own table at the lake's stage, or its share of the lake's.
            const LakePolygon& lp = *mPolygons[static_cast<std::size_t>(polygon)];
            const double stage = lp.stage();
            const double share = s.rating().empty() ? lp.sharedOutflow(stage) : s.rating().discharge(stage);
            q += share;
            lakeWater[si] += share;
            polygonWater[si] += share;
        }
        for (int j = 0; j < n; ++j) {
            const auto sj = static_cast<std::size_t>(j);
            // Joining water is added before in is noted, so the segment below the junction can
            // lose it. With q = 10, 5 joining, a strength of -0.1, no overland flow and length
            // 100, in is 15 and out is 5.
            q += joins[si][sj];
            f.in[si][sj] = q;
            q += (s.segmentStrength(j) + s.routing().overland) * s.segments()[sj].length();
            // In the conjunctive solution a negative q is carried on, so that updateState() can
            // subtract the stream's own gains from in exactly. Otherwise it is cut to zero and the
            // segment is counted in losing.
            if (!mConjunctive && q < 0.0) {
                // It loses more than reaches it: reported dry, not negative.
                ++f.losing;
                q = 0.0;
            }
            f.out[si][sj] = std::max(0.0, q);
        }
        // Tributaries at the last vertex add to what leaves, and they may make up for a negative q
        // before the floor is applied.
        leaving = std::max(0.0, q + joins[si][static_cast<std::size_t>(n)]);
        if (const int polygon = mPolygonTarget[si]; polygon >= 0) {
            f.polygonInflow[static_cast<std::size_t>(polygon)] += leaving;
            f.polygonFromLakes[static_cast<std::size_t>(polygon)] += lakeWater[si] - polygonWater[si];
            continue;
        }
        const Link& l = mLinks[si];
        // A stream with no link takes its water out of the model.
        if (l.stream < 0)
            continue;
        const auto st = static_cast<std::size_t>(l.stream);
        if (l.segment < 0) {
            f.lakeInflow[st] += leaving;
            f.fromLakes[st] += lakeWater[si];
        } else {
            joins[st][static_cast<std::size_t>(std::min(l.segment, mStreams[st]->segmentCount()))] += leaving;
            // Lake water is passed on whole even where segments lose water. Those losses are in
            // the streams' strengths, which the balance of the receiving lake already counts.
            lakeWater[st] += lakeWater[si];
            polygonWater[st] += polygonWater[si];
        }
    }
    return f;
}

// Gives the flow after the nearest segment, or the outflow if that segment belongs to a lake. Of
// segments equally near, the first is kept. With no segments it returns false, leaves flow
// untouched and sets distance to infinity.
bool StreamNetwork::flowNear(const Aquifer& aquifer, Complex point, double& flow, double& distance) const
{
    distance = std::numeric_limits<double>::infinity();
    int bestStream = -1;
    int bestSegment = -1;
    for (std::size_t i = 0; i < mStreams.size(); ++i) {
        const auto& segments = mStreams[i]->segments();
        for (std::size_t j = 0; j < segments.size(); ++j) {
            const double d = distanceToSegment(point, segments[j].start(), segments[j].end());
            if (d < distance) {
                distance = d;
                bestStream = static_cast<int>(i);
                bestSegment = static_cast<int>(j);
            }
        }
    }
    if (bestStream < 0)
        return false;
    // Routed only once a segment is found, as this works through the whole network.
    const Flows f = route(aquifer);
    flow = mStreams[static_cast<std::size_t>(bestStream)]->isLake()
               ? f.lakeOutflow[static_cast<std::size_t>(bestStream)]
               : f.out[static_cast<std::size_t>(bestStream)][static_cast<std::size_t>(bestSegment)];
    return true;
}

// The first lake whose polygon holds the point decides; when none does, stage keeps its old value.
bool StreamNetwork::lakeStageAt(const Aquifer& aquifer, Complex point, double& stage) const
{
    for (const Stream* s : mStreams) {
        if (s->isLake() && s->vertices().size() >= 3 && polygonContains(s->vertices(), point)) {
            stage = aquifer.headAtPotential(s->stagePotential());
            return true;
        }
    }
    return false;
}

// Each segment names the one its water enters next: the following segment of its stream or, for
// the last, the one its link points to. Lakes get no records of their own but can be named as
// receivers.
std::string StreamNetwork::linkageRecords() const
{
    std::string out;
    for (std::size_t i = 0; i < mStreams.size(); ++i) {
        const Stream& s = *mStreams[i];
        if (s.isLake())
            continue;
        const auto& segments = s.segments();
        for (std::size_t j = 0; j < segments.size(); ++j) {
            std::string into;
            if (j + 1 < segments.size()) {
                into = segments[j + 1].label();
            } else if (mLinks[i].stream >= 0) {
                const Stream& t = *mStreams[static_cast<std::size_t>(mLinks[i].stream)];
                // The clamp turns the -1 of a lake into its first segment, and a link to the last
                // vertex into the last segment: vertex 4 of a stream of four segments gives
                // segment 3.
                const int k = std::clamp(mLinks[i].segment, 0, t.segmentCount() - 1);
                into = t.segments().empty() ? std::string() : t.segments()[static_cast<std::size_t>(k)].label();
            }
            if (!into.empty())
                out += " " + segments[j].label() + "," + into + kEol;
        }
    }
    return out;
}

// The flows must come from route() for the same solution as the strengths read here, or the error
// says nothing about the solve.
StreamNetwork::Balance StreamNetwork::lakeBalance(int lake, const Flows& flows) const
{
    const auto sl = static_cast<std::size_t>(lake);
    const Stream& s = *mStreams[sl];
    Balance b;
    double length = 0.0;
    for (int j = 0; j < s.segmentCount(); ++j) {
        // Gains and losses are summed apart, both as positive amounts, so that a lake fed on one
        // side and leaking on the other shows both.
        const double q = s.segmentStrength(j) * s.segments()[static_cast<std::size_t>(j)].length();
        (q > 0.0 ? b.groundwaterIn : b.groundwaterOut) += std::fabs(q);
        length += s.segments()[static_cast<std::size_t>(j)].length();
    }
    b.streamIn = flows.lakeInflow[sl];
    b.streamOut = flows.lakeOutflow[sl];
    b.overlandIn = s.routing().overland * length;
    // Turned round in sign, so that precipitation above evaporation counts as water gained.
    b.net = -s.routing().inflow * s.lakeArea();
    b.error = b.groundwaterIn + b.streamIn + b.overlandIn + b.net - b.groundwaterOut - b.streamOut;
    const double in = b.groundwaterIn + b.streamIn + b.overlandIn + std::max(0.0, b.net);
    const double out = b.groundwaterOut + b.streamOut + std::max(0.0, -b.net);
    // The error is set against the larger side, with the net term on whichever side its sign puts
    // it. With 200 in and 198 out the error is 2, or 1 percent; a lake with no flows gives 0.
    const double scale = std::max(in, out);
    b.percent = scale > 0.0 ? 100.0 * b.error / scale : 0.0;
    return b;
}

// Each lake gives the labels of its first and last segments and then nine values, one to a line,
// in a fixed order. The net of rain and evaporation is not written, though the error includes it.
// One routing serves all lakes.
std::string StreamNetwork::lakesText(const Aquifer& aquifer) const
{
    const Flows flows = route(aquifer);
    std::string out;
    for (std::size_t i = 0; i < mStreams.size(); ++i) {
        const Stream& s = *mStreams[i];
        if (!s.isLake() || s.segments().empty())
            continue;
        const Balance b = lakeBalance(static_cast<int>(i), flows);
        out += s.segments().front().label() + kEol;
        out += s.segments().back().label() + kEol;
        for (const double v : {aquifer.headAtPotential(s.stagePotential()), s.lakeArea(), b.groundwaterIn,
                               b.groundwaterOut, b.streamIn, b.streamOut, b.overlandIn, b.error, b.percent})
            out += valueLine(v) + kEol;
    }
    return out;
}

} // namespace quarn::engine
