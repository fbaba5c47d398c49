#include "solver/PolygonBuilder.h"

#include "solver/AreaRecharge.h"
#include "solver/AreaSink.h"
#include "solver/LakePolygon.h"
#include "solver/DoubletString.h"
#include "solver/Gallery.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/PlaneGeometry.h"
#include "solver/Script.h"
#include "solver/SinkDisc.h"
#include "solver/Stream.h"
#include "solver/TheisWell.h"
#include "solver/Well.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <numeric>
#include <set>

namespace quarn::engine {

namespace {

constexpr Complex kI(0.0, 1.0);

struct Ring {
    std::vector<Complex> points;
    std::vector<std::string> labels;
};

// The vertices without repeats: consecutive equal vertices add no edge, and
// a ring needs no closing copy of its first vertex.
Ring cleanRing(const std::vector<PolygonVertex>& vertices, bool closed)
{
    Ring ring;
    for (const PolygonVertex& v : vertices) {
        const Complex p(v.x, v.y);
        if (!ring.points.empty() && ring.points.back() == p)
            continue;
        ring.points.push_back(p);
        ring.labels.push_back(v.label);
    }
    if (closed && ring.points.size() > 1 && ring.points.front() == ring.points.back()) {
        ring.points.pop_back();
        ring.labels.pop_back();
    }
    return ring;
}

// A point just inside a simple polygon, beside the middle of its first edge.
Complex insidePoint(const std::vector<Complex>& ring, bool counterClockwise)
{
    const Complex a = ring[0];
    const Complex b = ring[1];
    const Complex d = (b - a) / std::abs(b - a);
    return 0.5 * (a + b) + (counterClockwise ? kI : -kI) * d * (1e-6 * std::abs(b - a));
}

bool sameAquifer(const Aquifer& a, const Aquifer& b)
{
    return a.conductivity == b.conductivity && a.base == b.base && a.thickness == b.thickness;
}

std::array<double, 4> edgeKey(Complex a, Complex b)
{
    const auto less = [](Complex p, Complex q) {
        return p.real() < q.real() || (p.real() == q.real() && p.imag() < q.imag());
    };
    if (less(b, a))
        std::swap(a, b);
    return {a.real(), a.imag(), b.real(), b.imag()};
}

std::string lineOf(const Script& script, int line)
{
    return line > 0 && line <= static_cast<int>(script.lines.size()) ? script.lines[static_cast<std::size_t>(line - 1)]
                                                                      : std::string();
}

// The points near which the field bends: the other elements' positions
// and every vertex of a polygon or wall.
std::vector<Complex> featuresOf(const Model& model, const ModelSetup& setup)
{
    std::vector<Complex> features;
    for (const auto& element : model.elements()) {
        if (const auto* w = dynamic_cast<const Well*>(element.get())) {
            features.push_back(w->centre());
        } else if (const auto* t = dynamic_cast<const TheisWell*>(element.get())) {
            features.push_back(t->centre());
        } else if (const auto* d = dynamic_cast<const SinkDisc*>(element.get())) {
            for (int k = 0; k < 4; ++k)
                features.push_back(d->centre() + std::polar(d->radius(), 0.5 * std::numbers::pi * k));
        } else if (const auto* l = dynamic_cast<const LineSink*>(element.get())) {
            features.push_back(l->start());
            features.push_back(l->end());
        } else if (const auto* g = dynamic_cast<const Gallery*>(element.get())) {
            for (const LineSink& segment : g->segments()) {
                features.push_back(segment.start());
                features.push_back(segment.end());
            }
        } else if (const auto* r = dynamic_cast<const Stream*>(element.get())) {
            features.insert(features.end(), r->vertices().begin(), r->vertices().end());
        }
    }
    for (const InhomogeneitySpec& spec : setup.inhomogeneities)
        for (const PolygonVertex& v : spec.vertices)
            features.emplace_back(v.x, v.y);
    for (const BarrierSpec& spec : setup.barriers)
        for (const PolygonVertex& v : spec.vertices)
            features.emplace_back(v.x, v.y);
    std::sort(features.begin(), features.end(), [](Complex a, Complex b) {
        return a.real() < b.real() || (a.real() == b.real() && a.imag() < b.imag());
    });
    features.erase(std::unique(features.begin(), features.end()), features.end());
    return features;
}

void addRecharge(Model& model, const ModelSetup& setup)
{
    if (!setup.recharge || *setup.recharge == 0.0)
        return;
    Complex centre(0.0, 0.0);
    if (setup.rechargeCentre)
        centre = *setup.rechargeCentre;
    else if (setup.window)
        centre = Complex(0.5 * (setup.window->x1 + setup.window->x2), 0.5 * (setup.window->y1 + setup.window->y2));
    else if (setup.reference)
        centre = Complex(setup.reference->x, setup.reference->y);
    model.recharge = *setup.recharge;
    model.addElement(std::make_unique<AreaRecharge>(*setup.recharge, centre));
}

void addZones(Model& model, const Script& script, double startHead, std::vector<std::string>& warnings)
{
    const ModelSetup& setup = script.setup;
    const Aquifer& background = model.aquifer();
    std::vector<AquiferZone> zones;
    std::vector<const InhomogeneitySpec*> specs;
    for (const InhomogeneitySpec& spec : setup.inhomogeneities) {
        Ring ring = cleanRing(spec.vertices, true);
        if (ring.points.size() < 3 || signedArea(ring.points) == 0.0) {
            warnings.push_back("The inhomogeneity " + spec.label
                               + " has fewer than three distinct vertices and no area: it is left out.");
            continue;
        }
        AquiferZone zone;
        zone.label = spec.label;
        zone.polygon = std::move(ring.points);
        zone.vertexLabels = std::move(ring.labels);
        AquiferZones one;
        one.add(zone); // for the derived area, orientation and box
        zones.push_back(one.zones().front());
        specs.push_back(&spec);
    }
    // Larger zones first, so the zone around each one is settled before it.
    std::vector<std::size_t> order(zones.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return zones[a].area > zones[b].area; });
    std::vector<double> netExtraction(zones.size(), 0.0);
    for (std::size_t k = 0; k < order.size(); ++k) {
        AquiferZone& zone = zones[order[k]];
        const InhomogeneitySpec& spec = *specs[order[k]];
        const Complex probe = insidePoint(zone.polygon, zone.counterClockwise);
        const AquiferZone* parent = nullptr;
        for (std::size_t j = 0; j < k; ++j) {
            const AquiferZone& other = zones[order[j]];
            if (other.area > zone.area && AquiferZones::contains(other, probe) && (!parent || other.area < parent->area))
                parent = &other;
        }
        Aquifer a = parent ? parent->aquifer : background;
        if (spec.conductivity)
            a.conductivity = *spec.conductivity;
        if (spec.base) {
            a.base = *spec.base;
            a.thickness = background.top() - a.base;
            if (a.thickness <= 0.0)
                throw InputError("The base of the inhomogeneity " + spec.label + " lies at or above the aquifer top.",
                                 spec.line, lineOf(script, spec.line));
        }
        if (spec.porosity)
            a.porosity = *spec.porosity;
        zone.aquifer = a;
        zone.extraction = spec.extraction;
        zone.startHead = spec.averageHead ? *spec.averageHead : parent ? parent->startHead : startHead;
        // A lake's recharge and evapotranspiration reach the aquifer through
        // its water balance (LakePolygon), in place of the recharge around it.
        netExtraction[order[k]] = (spec.lake ? 0.0 : spec.extraction) - (parent ? parent->extraction : -model.recharge);
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (netExtraction[i] != 0.0)
            model.addElement(std::make_unique<AreaSink>(zones[i].polygon, netExtraction[i], zones[i].label));
        if (specs[i]->lake)
            model.addElement(std::make_unique<LakePolygon>(zones[i].polygon, zones[i].label, zones[i].aquifer,
                                                           -specs[i]->extraction, specs[i]->lakeResistance,
                                                           zones[i].startHead));
        model.zones.add(std::move(zones[i]));
    }
}

// The cuts of every edge of a string of nodes.  `previous` and `next` are
// the nodes before the first and after the last (the string's own ends
// for an open string that is the whole of its line); the string's nodes
// next to an edge do not count as its features: its grading serves them.
std::vector<std::vector<double>> stringBreaks(const std::vector<Complex>& nodes, bool closed, Complex previous,
                                              Complex next, bool wall, const std::vector<Complex>& features,
                                              const DoubletLayout& layout)
{
    const std::size_t n = nodes.size();
    const auto node = [&](long i) -> Complex {
        if (closed)
            return nodes[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
        if (i < 0)
            return previous;
        if (i >= static_cast<long>(n))
            return next;
        return nodes[static_cast<std::size_t>(i)];
    };
    std::vector<std::vector<double>> breaks;
    const std::size_t edges = closed ? n : n - 1;
    std::vector<Complex> others;
    for (std::size_t e = 0; e < edges; ++e) {
        const long i = static_cast<long>(e);
        const Complex a = node(i);
        const Complex b = node(i + 1);
        const bool startTip = wall && !closed && e == 0;
        const bool endTip = wall && !closed && e + 1 == edges;
        const int startLevels = endLevels(node(i - 1), a, b, wall, startTip, layout);
        const int endLevel = endLevels(a, b, node(i + 2), wall, endTip, layout);
        others.clear();
        for (const Complex f : features)
            if (f != node(i - 1) && f != node(i + 2))
                others.push_back(f);
        const bool tip = startTip || endTip;
        breaks.push_back(edgeBreaks(a, b, startLevels, endLevel, tip ? layout.tipGrading : layout.grading, others,
                                    layout));
    }
    return breaks;
}

// A string of doublets to be made once the layout is chosen.
struct StringPlan {
    DoubletString::Kind kind = DoubletString::Kind::Inhomogeneity;
    std::vector<Complex> nodes;
    bool closed = false;
    std::vector<std::string> labels;
    std::string label;
    DoubletString::Sides sides;
    DoubletString::Wall wall;
    double startHead = 0.0;
};

std::vector<std::vector<double>> breaksOf(const StringPlan& plan, const std::vector<Complex>& features,
                                          const DoubletLayout& layout)
{
    // An open run of a zone's edges ends at junctions with other zones.
    const bool wall = plan.kind == DoubletString::Kind::Barrier;
    const Complex before = plan.closed ? plan.nodes.back() : plan.nodes.front();
    const Complex after = plan.closed ? plan.nodes.front() : plan.nodes.back();
    return stringBreaks(plan.nodes, plan.closed, before, after, wall, features, layout);
}

void addBoundaries(Model& model, std::vector<StringPlan>& plans)
{
    struct Edge {
        bool present = false;
        int left = -1;
        int right = -1;
        bool same(const Edge& o) const { return present && o.present && left == o.left && right == o.right; }
    };
    const auto& zones = model.zones.zones();
    const auto aquiferOf = [&](int zone) -> const Aquifer& {
        return zone < 0 ? model.aquifer() : zones[static_cast<std::size_t>(zone)].aquifer;
    };
    std::set<std::array<double, 4>> done;
    for (const AquiferZone& zone : zones) {
        const auto& ring = zone.polygon;
        const int n = static_cast<int>(ring.size());
        std::vector<Edge> edges(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const Complex a = ring[static_cast<std::size_t>(i)];
            const Complex b = ring[static_cast<std::size_t>((i + 1) % n)];
            if (!done.insert(edgeKey(a, b)).second)
                continue; // a shared edge already has its doublets
            const Complex side = kI * (b - a) / std::abs(b - a) * (1e-6 * std::abs(b - a));
            Edge& e = edges[static_cast<std::size_t>(i)];
            e.left = model.zones.zoneAt(0.5 * (a + b) + side);
            e.right = model.zones.zoneAt(0.5 * (a + b) - side);
            e.present = !sameAquifer(aquiferOf(e.left), aquiferOf(e.right));
        }
        const auto edgeAt = [&](int i) -> const Edge& { return edges[static_cast<std::size_t>((i % n + n) % n)]; };
        bool whole = true;
        for (int i = 0; i < n; ++i)
            whole = whole && edgeAt(i).same(edgeAt(0));
        auto make = [&](int first, int count, bool closed) {
            std::vector<Complex> nodes;
            std::vector<std::string> labels;
            for (int k = 0; k < count + (closed ? 0 : 1); ++k)
                nodes.push_back(ring[static_cast<std::size_t>((first + k) % n)]);
            for (int k = 0; k < count; ++k)
                labels.push_back(zone.vertexLabels[static_cast<std::size_t>((first + k) % n)]);
            const Edge& e = edgeAt(first);
            StringPlan plan;
            plan.nodes = std::move(nodes);
            plan.closed = closed;
            plan.labels = std::move(labels);
            plan.label = zone.label;
            plan.sides = DoubletString::Sides{aquiferOf(e.left), aquiferOf(e.right)};
            plan.startHead = zone.startHead;
            plans.push_back(std::move(plan));
        };
        if (whole) {
            make(0, n, true);
            continue;
        }
        // Start where a run begins, so a run across the first vertex stays whole.
        int start = 0;
        while (start < n && edgeAt(start - 1).same(edgeAt(start)))
            ++start;
        for (int i = start; i < start + n;) {
            if (!edgeAt(i).present) {
                ++i;
                continue;
            }
            int count = 1;
            while (count < n && i + count < start + n && edgeAt(i + count).same(edgeAt(i)))
                ++count;
            make(i % n, count, false);
            i += count;
        }
    }
}

void addBarriers(const Model& model, const Script& script, double startHead, std::vector<std::string>& warnings,
                 std::vector<StringPlan>& plans)
{
    for (const BarrierSpec& spec : script.setup.barriers) {
        const bool ring = spec.kind != BarrierSpec::Kind::Open;
        Ring r = cleanRing(spec.vertices, ring);
        if (r.points.size() < 2) {
            warnings.push_back("The barrier " + spec.label + " has fewer than two distinct vertices: it is left out.");
            continue;
        }
        const bool closed = ring && r.points.size() >= 3;
        DoubletString::Wall wall;
        wall.conductivity = spec.conductivity;
        wall.thickness = spec.thickness;
        wall.porosity = spec.porosity;
        wall.bottom = spec.bottom;
        wall.aquifer = model.aquiferAt(0.5 * (r.points[0] + r.points[1]));
        StringPlan plan;
        plan.kind = DoubletString::Kind::Barrier;
        plan.nodes = std::move(r.points);
        plan.closed = closed;
        plan.labels = std::move(r.labels);
        plan.label = spec.label;
        plan.wall = wall;
        plan.startHead = startHead;
        plans.push_back(std::move(plan));
    }
}

// The open strings of zone boundaries end at junctions, where two or more
// meet at one vertex: the first of them ties their end values.
void tieJunctions(const std::vector<DoubletString*>& strings)
{
    struct End {
        DoubletString* string;
        bool atStart;
    };
    std::map<std::pair<double, double>, std::vector<End>> junctions;
    for (DoubletString* s : strings) {
        junctions[{s->nodes().front().real(), s->nodes().front().imag()}].push_back(End{s, true});
        junctions[{s->nodes().back().real(), s->nodes().back().imag()}].push_back(End{s, false});
    }
    for (auto& [point, ends] : junctions) {
        (void)point;
        if (ends.size() < 2)
            continue;
        std::vector<DoubletString::JunctionEnd> others;
        for (std::size_t k = 1; k < ends.size(); ++k)
            others.push_back(DoubletString::JunctionEnd{ends[k].string, ends[k].atStart});
        ends.front().string->setJunction(ends.front().atStart, std::move(others));
    }
}

// The layouts tried in turn, richest first, until the doublets' unknowns
// fit the budget: a model of many zones keeps a solve of the size it had
// with one piece an edge.
std::vector<DoubletLayout> fallbacks(const DoubletLayout& layout)
{
    std::vector<DoubletLayout> out = {layout};
    DoubletLayout ownGeometry = layout; // graded at the vertices only
    ownGeometry.reach = 0.0;
    out.push_back(ownGeometry);
    DoubletLayout modest = ownGeometry;
    modest.sharpCornerLevels = std::min(1, layout.sharpCornerLevels);
    modest.bentCornerLevels = 0;
    modest.tipLevels = std::min(2, layout.tipLevels);
    modest.wallVertexLevels = 0;
    out.push_back(modest);
    DoubletLayout plain = modest;
    plain.mostPieces = 1;
    out.push_back(plain);
    DoubletLayout least = plain;
    least.order = std::min(3, layout.order);
    out.push_back(least);
    return out;
}

} // namespace

int endLevels(Complex from, Complex at, Complex to, bool wall, bool wallTip, const DoubletLayout& layout)
{
    if (wallTip)
        return layout.tipLevels;
    // A wall holds no flow through it: even at a straight vertex the
    // strength's slope changes there, and a piece either side keeps the
    // flow along the wall.
    const int least = wall ? layout.wallVertexLevels : 0;
    if (at == from || at == to)
        return std::max(least, layout.sharpCornerLevels); // a junction with other zones
    const double turn = std::fabs(std::arg((to - at) / (at - from)));
    if (turn >= std::numbers::pi / 3.0)
        return std::max(least, layout.sharpCornerLevels);
    if (turn >= std::numbers::pi / 9.0)
        return std::max(least, layout.bentCornerLevels);
    return least;
}

std::vector<double> edgeBreaks(Complex a, Complex b, int startLevels, int endLevels, double grading,
                               const std::vector<Complex>& features, const DoubletLayout& layout)
{
    const double length = std::abs(b - a);
    if (!(length > 0.0) || layout.mostPieces <= 1)
        return {};
    std::vector<double> cuts = {-1.0, 1.0};
    // Graded towards each end, as far as it asks.
    double share = 1.0;
    for (int k = 1; k <= std::max(startLevels, endLevels); ++k) {
        share *= grading;
        if (share >= 0.5)
            continue;
        if (k <= startLevels)
            cuts.push_back(-1.0 + 2.0 * share);
        if (k <= endLevels)
            cuts.push_back(1.0 - 2.0 * share);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // Pieces stop halving where the feature is as far as they are long; a
    // feature on the edge itself (a vertex of another zone) is bounded by
    // this.
    const double shortest = 1e-2 * length;
    // The features that can matter: within `length / reach` of the edge,
    // and not the edge's own ends.
    const double tolerance = 1e-9 * length;
    const double reachOut = layout.reach > 0.0 ? length / layout.reach : 0.0;
    std::vector<Complex> near;
    for (const Complex f : features) {
        if (std::abs(f - a) <= tolerance || std::abs(f - b) <= tolerance)
            continue;
        if (distanceToSegment(f, a, b) <= reachOut)
            near.push_back(f);
    }
    const auto at = [&](double t) { return 0.5 * (a + b) + 0.5 * t * (b - a); };
    std::vector<double> out;
    int pieces = static_cast<int>(cuts.size()) - 1;
    // Halve a piece while a feature lies nearer to it than its length.
    const auto split = [&](auto&& self, double t0, double t1, int depth) -> void {
        const double piece = 0.5 * (t1 - t0) * length;
        double distance = HUGE_VAL;
        for (const Complex f : near)
            distance = std::min(distance, distanceToSegment(f, at(t0), at(t1)));
        if (depth < 12 && pieces < layout.mostPieces && piece > layout.reach * distance && 0.5 * piece >= shortest) {
            ++pieces;
            const double m = 0.5 * (t0 + t1);
            self(self, t0, m, depth + 1);
            out.push_back(m);
            self(self, m, t1, depth + 1);
        }
    };
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        if (k > 0)
            out.push_back(cuts[k]);
        split(split, cuts[k], cuts[k + 1], 0);
    }
    return out;
}

void addPolygonElements(Model& model, const Script& script, std::vector<std::string>& warnings,
                        const DoubletLayout& layout)
{
    const ModelSetup& setup = script.setup;
    const double startHead = setup.reference ? setup.reference->head : model.aquifer().top();
    addRecharge(model, setup);
    addZones(model, script, startHead, warnings);
    std::vector<StringPlan> plans;
    addBoundaries(model, plans);
    addBarriers(model, script, startHead, warnings, plans);
    if (plans.empty())
        return;
    // Only the elements given in the file are features: those added above
    // (recharge, zones) are none of the kinds featuresOf looks for.
    const std::vector<Complex> features = featuresOf(model, setup);
    // The budget: a solve of about twice the time it took with one piece
    // of order 3 an edge (a quarter more unknowns in all, the dense
    // factorisation growing with their cube), never less than that one
    // piece twice over, and never less than kDoubletBudget unknowns, which
    // any solve takes in a few milliseconds.
    std::size_t edges = 0;
    for (const StringPlan& plan : plans)
        edges += plan.closed ? plan.nodes.size() : plan.nodes.size() - 1;
    std::size_t others = 0;
    for (const auto& element : model.elements())
        if (element->unknown())
            others += static_cast<std::size_t>(element->parameterCount());
    const std::size_t before = 3 * edges;
    const std::size_t budget = std::max({kDoubletBudget, 2 * before,
                                         before + static_cast<std::size_t>(0.26 * static_cast<double>(others + before))});
    std::vector<std::vector<std::vector<double>>> breaks;
    DoubletLayout chosen = layout;
    for (const DoubletLayout& candidate : fallbacks(layout)) {
        chosen = candidate;
        breaks.clear();
        std::size_t unknowns = 0;
        for (const StringPlan& plan : plans) {
            breaks.push_back(breaksOf(plan, features, candidate));
            std::size_t pieces = 0;
            for (const auto& b : breaks.back())
                pieces += b.size() + 1;
            unknowns += pieces * static_cast<std::size_t>(candidate.order);
        }
        if (unknowns <= budget || layout.mostPieces <= 1 || !layout.budgeted)
            break;
    }
    std::vector<DoubletString*> boundaries;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        StringPlan& plan = plans[i];
        auto string = std::make_unique<DoubletString>(plan.kind, std::move(plan.nodes), plan.closed, chosen.order,
                                                      std::move(plan.labels), plan.label, std::move(breaks[i]));
        if (plan.kind == DoubletString::Kind::Barrier) {
            string->setWall(plan.wall, plan.startHead);
        } else {
            string->setSides(plan.sides, plan.startHead);
            if (!plan.closed)
                boundaries.push_back(string.get());
        }
        model.addElement(std::move(string));
    }
    tieJunctions(boundaries);
}

} // namespace quarn::engine
