#include "solver/FieldTree.h"

#include "solver/AreaSink.h"
#include "solver/Gallery.h"
#include "solver/GaussRule.h"
#include "solver/LineSink.h"
#include "solver/Stream.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <thread>
#include <typeinfo>

namespace quarn::engine {

namespace {

constexpr int kTerms = FieldTree::kOrder + 1;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kSqrt2 = 1.4142135623730951;
// A box is split no further than this depth or below this share of the
// root's size (sources on one point).
constexpr int kDeepest = 48;
constexpr double kSmallest = 1e-12;
// The root box is this many times the extent of the sources, so that the
// points of a grid or a path around the sources fall inside it.
constexpr double kRootMargin = 2.0;
// A leaf whose near boxes hold more sources than this many leaves' worth is
// split (where the boxes near it are smaller), so that no point sums very
// many sources exactly.
constexpr int kNearLeaves = 16;

// Binomial coefficients up to 2 kOrder, exact to rounding.
const auto kBinomial = [] {
    std::vector<std::array<double, kTerms>> c(2 * kTerms);
    for (std::size_t n = 0; n < c.size(); ++n) {
        c[n].fill(0.0);
        c[n][0] = 1.0;
        for (std::size_t k = 1; k <= std::min<std::size_t>(n, kTerms - 1); ++k)
            c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0.0);
    }
    return c;
}();

const auto kInverse = [] {
    std::array<double, kTerms> c{};
    for (int k = 1; k < kTerms; ++k)
        c[static_cast<std::size_t>(k)] = 1.0 / k;
    return c;
}();

// What a series leaves out after p terms at ratio q, and the fewest terms
// that keep it under its value at q = kRatio, p = kOrder.
double tailBound(double q, int p)
{
    return std::pow(q, p + 1) / ((p + 1) * (1.0 - q));
}

const auto kLargestRatio = [] {
    std::array<double, kTerms> largest{};
    const double target = tailBound(FieldTree::kRatio, FieldTree::kOrder);
    for (int p = 0; p < kTerms; ++p) {
        double lo = 0.0;
        double hi = FieldTree::kRatio;
        for (int step = 0; step < 60; ++step) {
            const double mid = 0.5 * (lo + hi);
            (tailBound(mid, p) <= target ? lo : hi) = mid;
        }
        largest[static_cast<std::size_t>(p)] = p == FieldTree::kOrder ? FieldTree::kRatio : lo;
    }
    return largest;
}();

int termsFor(double q)
{
    return static_cast<int>(std::lower_bound(kLargestRatio.begin(), kLargestRatio.end(), q) - kLargestRatio.begin());
}

enum class Shape : std::uint8_t { Point, Segment, Area };
// A unit whose type is exactly a line sink or a well has its influence
// called directly, the same function the virtual call reaches.
enum class Kernel : std::uint8_t { Other, LineSink, Well };

struct Source {
    Shape shape = Shape::Point;
    Complex z1;
    Complex z2;
    Complex key;          // where it is sorted into the boxes
    double radius = 0.0;  // a well's
    double mass = 1.0;    // a segment's length, an area's area, 1 for a point
    const Element* unit = nullptr;
    const AreaSink* area = nullptr;
    std::uint32_t index = 0; // construction order
    Kernel kernel = Kernel::Other;
};

struct Node {
    Complex centre;
    double half = 0.0;  // half the box's side
    double reach = 0.0; // the sources' farthest extent from the centre
    double scale = 1.0; // R of the multipole series
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    int child = -1; // the first of four, -1 for a leaf
    int parent = -1;
    int level = 0;
    int degree = -1; // the highest term of its local series, -1: none
    bool leaf() const { return child < 0; }
    std::uint32_t count() const { return end - begin; }
    double radius() const { return half * kSqrt2; }
};

struct Translation {
    int box = 0;       // the source box
    int terms = 0;     // of its series
    int localTerms = 0; // of the Taylor series made of them
};

// What a translation takes from the places of the two boxes alone, d the
// offset of the source box's centre from the target's:
// sigma = -R_S / d, rho = R_T / d, and log(-d).
struct Reach {
    Complex sigma;
    Complex rho;
    Complex logOffset;
};

Reach reachOf(const Node& source, Complex centre, double radius)
{
    const Complex d = source.centre - centre;
    const Complex inverse = std::conj(d) / std::norm(d);
    return Reach{-source.scale * inverse, radius * inverse, std::log(-d)};
}

// The steps of one pass of new strengths over the tree, two a box: its
// multipole series (from its sources or its children's) and its local
// series (its parent's, then the series it takes).
enum class Step : std::uint8_t { Multipole, Local };

// The farthest point of a source from c.
double extentFrom(const Source& s, Complex c)
{
    switch (s.shape) {
    case Shape::Point: return std::abs(s.z1 - c) + s.radius;
    case Shape::Segment: return std::max(std::abs(s.z1 - c), std::abs(s.z2 - c));
    case Shape::Area: {
        double far = 0.0;
        for (const Complex v : s.area->polygon())
            far = std::max(far, std::abs(v - c));
        return far;
    }
    }
    return 0.0;
}

} // namespace

struct FieldTree::Data {
    std::vector<Unit> units;
    std::vector<Source> sources; // tree order
    std::vector<std::uint32_t> position; // construction index -> tree order
    std::vector<Node> nodes;
    std::vector<std::vector<int>> levels;
    std::vector<Complex> moments; // per source, kTerms, about its leaf
    std::vector<double> strength; // tree order
    std::vector<Complex> multipole; // per node, kTerms
    std::vector<Complex> local;     // per node, kTerms
    std::vector<std::size_t> translationStart; // per node
    std::vector<Translation> translations;
    std::vector<std::size_t> nearStart; // per node (leaves only hold any)
    std::vector<int> nearBoxes;
    int leafSize = kLeafSize;

    // Kept from one set of strengths to the next, none of them depending
    // on the strengths: each translation's reach and the order of the
    // pass's steps.
    std::vector<Reach> reaches;               // per translation
    std::vector<Complex> shifted;             // per node, kTerms: its multipole series about its parent's centre
    std::vector<Complex> overK;               // per node, kTerms: a_k / k, as the series' potential takes them
    std::vector<int> waiting;                 // per step (Step x nodes): the steps it waits for
    std::vector<int> firstSteps;              // those waiting for none
    std::vector<std::size_t> userStart;       // per node, into users
    std::vector<int> users;                   // the boxes that translate its series, once a translation
    std::size_t stepCount = 0;
    bool seriesSet = false;                   // the series hold the strengths of `strength`

    void schedule(ThreadPool* pool);
    void runStep(int step);

    void build(ThreadPool* pool);
    void split(int node);
    void balance(ThreadPool* pool);
    void measure(ThreadPool* pool);
    void interactions(ThreadPool* pool);
    bool separated(const Node& target, const Node& source, int& terms, int& localTerms) const;
    void unitMoments(const Source& s, const Node& leaf, Complex* out) const;
    void shiftUp(int child, Complex* out) const;
    void translationTerms(const Translation& t, const Reach& reach, Complex* out) const;
    void translateTo(const Translation& t, Complex centre, double radius, Complex* into) const;
    void shiftDown(int parent, const Node& child, Complex* into) const;

    int leafAt(Complex z) const;
    double sourcePotential(std::uint32_t k, Complex z) const;
    Complex sourceDischarge(std::uint32_t k, Complex z) const;
    // What the sum of a box's series at z starts from, with as many terms
    // as z's distance asks for.
    struct Series {
        double a0 = 0.0;
        const Complex* b = nullptr; // a_k / k
        double w2 = 0.0;            // |z - c|^2
        Complex u;                  // R / (z - c)
        int terms = 0;
    };
    Series seriesAt(int node, Complex z, int mostTerms) const;
    // Re F and F' of a box's series at z (of two boxes' at once).
    double seriesPotential(int node, Complex z, int mostTerms = kOrder) const;
    void seriesPotentials(int first, int second, Complex z, double& one, double& two) const;
    Complex seriesDerivative(int node, Complex z) const;
    template <typename Near, typename Far>
    void visit(Complex z, Near&& near, Far&& far, int root = 0) const;
    // A near box's sources at z: its series where z lies far enough from it.
    template <typename Near, typename Far>
    void nearBox(int box, Complex z, Near&& near, Far&& far) const;
};

std::vector<FieldTree::Unit> FieldTree::unitsOf(const Element& element)
{
    std::vector<Unit> out;
    // Exact types: a subclass (a partially penetrating well) changes the
    // near field the series do not see.
    if (typeid(element) == typeid(LineSink) || typeid(element) == typeid(Well)
        || typeid(element) == typeid(AreaSink)) {
        out.push_back(Unit{&element, 0, &element});
    } else if (const auto* stream = dynamic_cast<const Stream*>(&element)) {
        for (int j = 0; j < stream->segmentCount(); ++j)
            out.push_back(Unit{&element, j, &stream->segments()[static_cast<std::size_t>(j)]});
    } else if (const auto* gallery = dynamic_cast<const Gallery*>(&element)) {
        for (std::size_t j = 0; j < gallery->segments().size(); ++j)
            out.push_back(Unit{&element, static_cast<int>(j), &gallery->segments()[j]});
    }
    return out;
}

bool FieldTree::takes(const Element& element)
{
    return typeid(element) == typeid(LineSink) || typeid(element) == typeid(Well)
           || typeid(element) == typeid(AreaSink) || dynamic_cast<const Stream*>(&element)
           || dynamic_cast<const Gallery*>(&element);
}

FieldTree::FieldTree(std::vector<Unit> units, ThreadPool* pool, int leafSize) : mData(std::make_unique<Data>())
{
    Data& d = *mData;
    d.leafSize = std::max(1, leafSize);
    d.units = std::move(units);
    d.sources.reserve(d.units.size());
    for (std::size_t i = 0; i < d.units.size(); ++i) {
        Source s;
        s.unit = d.units[i].unit;
        s.index = static_cast<std::uint32_t>(i);
        if (typeid(*s.unit) == typeid(LineSink))
            s.kernel = Kernel::LineSink;
        else if (typeid(*s.unit) == typeid(Well))
            s.kernel = Kernel::Well;
        if (const auto* sink = dynamic_cast<const LineSink*>(s.unit)) {
            s.shape = Shape::Segment;
            s.z1 = sink->start();
            s.z2 = sink->end();
            s.mass = sink->length();
            s.key = sink->centre();
        } else if (const auto* well = dynamic_cast<const Well*>(s.unit)) {
            s.z1 = s.z2 = s.key = well->centre();
            s.radius = well->radius();
        } else if (const auto* area = dynamic_cast<const AreaSink*>(s.unit)) {
            s.shape = Shape::Area;
            s.area = area;
            s.z1 = s.z2 = s.key = area->centroid();
            s.mass = area->area();
        }
        d.sources.push_back(s);
    }
    d.build(pool);
}

FieldTree::~FieldTree() = default;
FieldTree::FieldTree(FieldTree&&) noexcept = default;
FieldTree& FieldTree::operator=(FieldTree&&) noexcept = default;

std::size_t FieldTree::size() const
{
    return mData->units.size();
}

const FieldTree::Unit& FieldTree::unit(std::size_t index) const
{
    return mData->units[index];
}

void FieldTree::Data::build(ThreadPool* pool)
{
    nodes.clear();
    if (sources.empty())
        return;
    double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
    for (const Source& s : sources) {
        x1 = std::min(x1, s.key.real());
        x2 = std::max(x2, s.key.real());
        y1 = std::min(y1, s.key.imag());
        y2 = std::max(y2, s.key.imag());
    }
    Node root;
    root.centre = Complex(0.5 * (x1 + x2), 0.5 * (y1 + y2));
    const double extent = std::max({x2 - x1, y2 - y1, 1e-9 * std::max({std::fabs(x1), std::fabs(x2), std::fabs(y1),
                                                                        std::fabs(y2), 1.0})});
    root.half = 0.5 * kRootMargin * extent;
    root.end = static_cast<std::uint32_t>(sources.size());
    nodes.push_back(root);
    // Split every box of more than leafSize sources, breadth first, so that
    // the nodes of one level lie together.
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (static_cast<int>(nodes[n].count()) > leafSize && nodes[n].level < kDeepest
            && nodes[n].half > kSmallest * nodes[0].half)
            split(static_cast<int>(n));
    balance(pool);
    measure(pool);
    interactions(pool);
}

// Four children of a leaf, its sources sorted into them by quadrant
// (x >= centre: east; y >= centre: north).
void FieldTree::Data::split(int index)
{
    const Node parent = nodes[static_cast<std::size_t>(index)];
    const Complex c = parent.centre;
    auto quadrant = [c](const Source& s) {
        return (s.key.real() >= c.real() ? 1 : 0) + (s.key.imag() >= c.imag() ? 2 : 0);
    };
    auto first = sources.begin() + parent.begin;
    auto last = sources.begin() + parent.end;
    std::array<std::vector<Source>::iterator, 5> cut{};
    cut[0] = first;
    cut[4] = last;
    // Stable, so the order of sources never depends on anything but their places.
    cut[2] = std::stable_partition(first, last, [&](const Source& s) { return quadrant(s) < 2; });
    cut[1] = std::stable_partition(first, cut[2], [&](const Source& s) { return quadrant(s) == 0; });
    cut[3] = std::stable_partition(cut[2], last, [&](const Source& s) { return quadrant(s) == 2; });
    const int child = static_cast<int>(nodes.size());
    nodes[static_cast<std::size_t>(index)].child = child;
    const double h = 0.5 * parent.half;
    for (int q = 0; q < 4; ++q) {
        Node n;
        n.centre = c + Complex((q & 1) ? h : -h, (q & 2) ? h : -h);
        n.half = h;
        n.begin = static_cast<std::uint32_t>(cut[static_cast<std::size_t>(q)] - sources.begin());
        n.end = static_cast<std::uint32_t>(cut[static_cast<std::size_t>(q) + 1] - sources.begin());
        n.parent = index;
        n.level = parent.level + 1;
        nodes.push_back(n);
    }
}

// A leaf next to much smaller boxes would sum all their sources exactly at
// each of its points: it is split (with its sources, or empty) until the
// boxes near it are no smaller than it or hold few sources.
void FieldTree::Data::balance(ThreadPool* pool)
{
    // Reaches are needed for the test of separation: the exact ones of the
    // boxes as they are now (splitting a leaf changes only its own).
    measure(pool);
    for (int pass = 0; pass < kDeepest; ++pass) {
        std::vector<int> leaves;
        for (std::size_t n = 0; n < nodes.size(); ++n)
            if (nodes[n].leaf() && nodes[n].level < kDeepest && nodes[n].half > kSmallest * nodes[0].half)
                leaves.push_back(static_cast<int>(n));
        std::vector<char> splitIt(leaves.size(), 0);
        forEachChunk(pool, leaves.size(), [&](std::size_t begin, std::size_t end) {
            std::vector<int> stack;
            for (std::size_t i = begin; i < end; ++i) {
                const Node& t = nodes[static_cast<std::size_t>(leaves[i])];
                std::size_t near = 0;
                bool smaller = false;
                stack.assign(1, 0);
                while (!stack.empty()) {
                    const Node& s = nodes[static_cast<std::size_t>(stack.back())];
                    stack.pop_back();
                    int terms = 0;
                    int localTerms = 0;
                    if (s.count() == 0 || separated(t, s, terms, localTerms))
                        continue;
                    if (s.leaf()) {
                        near += s.count();
                        smaller = smaller || s.half < t.half;
                    } else {
                        for (int q = 0; q < 4; ++q)
                            stack.push_back(s.child + q);
                    }
                }
                splitIt[i] = near > static_cast<std::size_t>(kNearLeaves * leafSize) && smaller ? 1 : 0;
            }
        });
        bool any = false;
        for (std::size_t i = 0; i < leaves.size(); ++i)
            if (splitIt[i]) {
                split(leaves[i]);
                any = true;
            }
        if (!any)
            break;
        measure(pool);
    }
}

// Each box's reach and scale from its sources.
void FieldTree::Data::measure(ThreadPool* pool)
{
    forEachChunk(pool, nodes.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end; ++n) {
            Node& node = nodes[n];
            double reach = 0.0;
            for (std::uint32_t k = node.begin; k < node.end; ++k)
                reach = std::max(reach, extentFrom(sources[k], node.centre));
            node.reach = reach;
            node.scale = reach > 0.0 ? reach : node.half;
        }
    });
}

bool FieldTree::Data::separated(const Node& target, const Node& source, int& terms, int& localTerms) const
{
    const double d = std::abs(target.centre - source.centre);
    if (!(d > 0.0))
        return false;
    const double a = source.reach / d;
    const double b = target.radius() / d;
    if (a + b >= 1.0)
        return false;
    const double qm = a / (1.0 - b);
    const double ql = b / (1.0 - a);
    if (qm > kRatio || ql > kRatio)
        return false;
    terms = termsFor(qm);
    localTerms = termsFor(ql);
    return true;
}

// The interaction lists, box by box from the root down: the boxes whose
// series a box takes, and for a leaf the boxes summed exactly near it.  A
// box passes to its children what it can take from neither.
void FieldTree::Data::interactions(ThreadPool* pool)
{
    levels.clear();
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const auto level = static_cast<std::size_t>(nodes[n].level);
        if (levels.size() <= level)
            levels.resize(level + 1);
        levels[level].push_back(static_cast<int>(n));
    }
    std::vector<std::vector<Translation>> translate(nodes.size());
    std::vector<std::vector<int>> near(nodes.size());
    std::vector<std::vector<int>> candidates(nodes.size());
    candidates[0].push_back(0);
    for (const std::vector<int>& level : levels) {
        forEachChunk(pool, level.size(), [&](std::size_t begin, std::size_t end) {
            std::vector<int> stack;
            for (std::size_t i = begin; i < end; ++i) {
                const int t = level[i];
                const Node& target = nodes[static_cast<std::size_t>(t)];
                std::vector<int> down;
                stack.assign(candidates[static_cast<std::size_t>(t)].rbegin(),
                             candidates[static_cast<std::size_t>(t)].rend());
                while (!stack.empty()) {
                    const int s = stack.back();
                    stack.pop_back();
                    const Node& source = nodes[static_cast<std::size_t>(s)];
                    Translation tr{s, 0, 0};
                    if (source.count() == 0)
                        continue;
                    if (separated(target, source, tr.terms, tr.localTerms)) {
                        translate[static_cast<std::size_t>(t)].push_back(tr);
                    } else if (target.leaf() && source.leaf()) {
                        near[static_cast<std::size_t>(t)].push_back(s);
                    } else if (!target.leaf() && (source.leaf() || target.half >= source.half)) {
                        down.push_back(s);
                    } else {
                        for (int q = 3; q >= 0; --q)
                            stack.push_back(source.child + q);
                    }
                }
                if (!target.leaf())
                    for (int q = 0; q < 4; ++q)
                        candidates[static_cast<std::size_t>(target.child + q)] = down;
                candidates[static_cast<std::size_t>(t)].clear();
                candidates[static_cast<std::size_t>(t)].shrink_to_fit();
            }
        });
    }
    translationStart.assign(nodes.size() + 1, 0);
    nearStart.assign(nodes.size() + 1, 0);
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        translationStart[n + 1] = translationStart[n] + translate[n].size();
        nearStart[n + 1] = nearStart[n] + near[n].size();
    }
    translations.clear();
    nearBoxes.clear();
    translations.reserve(translationStart.back());
    nearBoxes.reserve(nearStart.back());
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        translations.insert(translations.end(), translate[n].begin(), translate[n].end());
        nearBoxes.insert(nearBoxes.end(), near[n].begin(), near[n].end());
    }
    // The degree of each local series: the most terms of what it takes,
    // its parent's included.
    for (const std::vector<int>& level : levels)
        for (const int t : level) {
            Node& node = nodes[static_cast<std::size_t>(t)];
            int degree = node.parent >= 0 ? nodes[static_cast<std::size_t>(node.parent)].degree : -1;
            for (std::size_t e = translationStart[static_cast<std::size_t>(t)];
                 e < translationStart[static_cast<std::size_t>(t) + 1]; ++e)
                degree = std::max(degree, translations[e].localTerms);
            node.degree = degree;
        }

    position.assign(sources.size(), 0);
    for (std::size_t k = 0; k < sources.size(); ++k)
        position[sources[k].index] = static_cast<std::uint32_t>(k);
    // Each source's moments about its leaf.
    std::vector<int> leafOf(sources.size(), -1);
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (nodes[n].leaf())
            for (std::uint32_t k = nodes[n].begin; k < nodes[n].end; ++k)
                leafOf[k] = static_cast<int>(n);
    moments.assign(sources.size() * kTerms, Complex(0.0, 0.0));
    forEachChunk(pool, sources.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            unitMoments(sources[k], nodes[static_cast<std::size_t>(leafOf[k])], &moments[k * kTerms]);
    });
    strength.assign(sources.size(), 0.0);
    multipole.assign(nodes.size() * kTerms, Complex(0.0, 0.0));
    local.assign(nodes.size() * kTerms, Complex(0.0, 0.0));
    schedule(pool);
}

// The steps of a pass and what each waits for: a box's multipole series
// for those of its children that hold sources; its local series for its
// parent's and for the multipole series of every box it translates.  Each
// step adds its terms in the order the boxes and the translations are
// listed, whichever thread takes it, so the series are the same on any
// number of threads.
void FieldTree::Data::schedule(ThreadPool* pool)
{
    const std::size_t count = nodes.size();
    reaches.resize(translations.size());
    forEachChunk(pool, count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end; ++n)
            for (std::size_t e = translationStart[n]; e < translationStart[n + 1]; ++e)
                reaches[e] = reachOf(nodes[static_cast<std::size_t>(translations[e].box)], nodes[n].centre,
                                     nodes[n].radius());
    });
    shifted.assign(count * kTerms, Complex(0.0, 0.0));
    overK.assign(count * kTerms, Complex(0.0, 0.0));

    waiting.assign(2 * count, 0);
    firstSteps.clear();
    stepCount = 0;
    userStart.assign(count + 1, 0);
    for (const Translation& t : translations)
        ++userStart[static_cast<std::size_t>(t.box) + 1];
    for (std::size_t n = 0; n < count; ++n)
        userStart[n + 1] += userStart[n];
    users.assign(translations.size(), 0);
    std::vector<std::size_t> at(userStart.begin(), userStart.end() - 1);
    for (std::size_t n = 0; n < count; ++n)
        for (std::size_t e = translationStart[n]; e < translationStart[n + 1]; ++e)
            users[at[static_cast<std::size_t>(translations[e].box)]++] = static_cast<int>(n);
    for (std::size_t n = 0; n < count; ++n) {
        const Node& node = nodes[n];
        if (node.count() > 0) {
            ++stepCount;
            if (!node.leaf())
                for (int q = 0; q < 4; ++q)
                    if (nodes[static_cast<std::size_t>(node.child + q)].count() > 0)
                        ++waiting[n];
            if (waiting[n] == 0)
                firstSteps.push_back(static_cast<int>(n));
        }
        ++stepCount;
        waiting[count + n] =
            (node.parent >= 0 ? 1 : 0) + static_cast<int>(translationStart[n + 1] - translationStart[n]);
        if (waiting[count + n] == 0)
            firstSteps.push_back(static_cast<int>(count + n));
    }
}

// The integrals of ((zeta - c) / R)^k over a unit source.  A segment a -> b
// (scaled offsets) of length L gives L S_k / (k+1), S_k = a S_(k-1) + b^k;
// an area (1 / 2i) times the integral of conj(w) w^k dw round its edges.
void FieldTree::Data::unitMoments(const Source& s, const Node& leaf, Complex* out) const
{
    const Complex a = (s.z1 - leaf.centre) / leaf.scale;
    const Complex b = (s.z2 - leaf.centre) / leaf.scale;
    switch (s.shape) {
    case Shape::Point: {
        Complex power = 1.0;
        for (int k = 0; k < kTerms; ++k) {
            out[k] = power;
            power *= a;
        }
        return;
    }
    case Shape::Segment: {
        Complex sum = 1.0;
        Complex bk = 1.0;
        out[0] = s.mass;
        for (int k = 1; k < kTerms; ++k) {
            bk *= b;
            sum = a * sum + bk;
            out[k] = s.mass * sum / static_cast<double>(k + 1);
        }
        return;
    }
    case Shape::Area: {
        static const std::vector<std::pair<double, double>> rule = [] {
            std::vector<std::pair<double, double>> r = gaussLegendre(kTerms / 2 + 2);
            for (auto& [x, w] : r) {
                x = 0.5 * (x + 1.0);
                w *= 0.5;
            }
            return r;
        }();
        const std::vector<Complex>& polygon = s.area->polygon();
        const double orientation = signedArea(polygon) >= 0.0 ? 1.0 : -1.0;
        std::fill(out, out + kTerms, Complex(0.0, 0.0));
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Complex u = (polygon[i] - leaf.centre) / leaf.scale;
            const Complex d = (polygon[(i + 1) % polygon.size()] - polygon[i]) / leaf.scale;
            for (const auto& [t, weight] : rule) {
                const Complex w = u + t * d;
                Complex power = std::conj(w) * d * weight;
                for (int k = 0; k < kTerms; ++k) {
                    out[k] += power;
                    power *= w;
                }
            }
        }
        // Scaled back from offsets in units of R: the area is in R^2.
        const double factor = orientation * leaf.scale * leaf.scale;
        for (int k = 0; k < kTerms; ++k)
            out[k] *= factor / Complex(0.0, 2.0);
        return;
    }
    }
}

// A child's series moved to its parent's centre and scale.
void FieldTree::Data::shiftUp(int child, Complex* out) const
{
    const Node& c = nodes[static_cast<std::size_t>(child)];
    const Node& p = nodes[static_cast<std::size_t>(c.parent)];
    const Complex* a = &multipole[static_cast<std::size_t>(child) * kTerms];
    const Complex d = (c.centre - p.centre) / p.scale;
    const double r = c.scale / p.scale;
    std::array<Complex, kTerms> e;
    std::array<Complex, kTerms> dPower;
    double rk = 1.0;
    Complex dk = 1.0;
    for (int m = 0; m < kTerms; ++m) {
        e[static_cast<std::size_t>(m)] = rk * a[m];
        dPower[static_cast<std::size_t>(m)] = dk;
        rk *= r;
        dk *= d;
    }
    const auto term = [&](int k, int m) {
        return kBinomial[static_cast<std::size_t>(k)][static_cast<std::size_t>(m)]
               * dPower[static_cast<std::size_t>(k - m)] * e[static_cast<std::size_t>(m)];
    };
    // Two sums side by side, each over m rising as before: two chains of
    // additions the processor overlaps.
    int k = 0;
    for (; k + 1 < kTerms; k += 2) {
        Complex sum = 0.0;
        Complex next = 0.0;
        for (int m = 0; m <= k; ++m) {
            sum += term(k, m);
            next += term(k + 1, m);
        }
        next += term(k + 1, k + 1);
        out[k] = sum;
        out[k + 1] = next;
    }
    for (; k < kTerms; ++k) {
        Complex sum = 0.0;
        for (int m = 0; m <= k; ++m)
            sum += term(k, m);
        out[k] = sum;
    }
}

// C(k+l-1, l) by rows of l, each contiguous in k = 1 .. kOrder, for the
// translation's inner sums.
const auto kTranslation = [] {
    std::vector<std::array<double, kTerms>> c(kTerms);
    for (int l = 1; l < kTerms; ++l) {
        c[static_cast<std::size_t>(l)].fill(0.0);
        for (int k = 1; k < kTerms; ++k)
            c[static_cast<std::size_t>(l)][static_cast<std::size_t>(k)] =
                kBinomial[static_cast<std::size_t>(k + l - 1)][static_cast<std::size_t>(l)];
    }
    return c;
}();

// Where the processor has them, the translations' inner sums run in its
// wide registers: the same products and sums, lane by lane, in the same
// order, so the same bits (no fused multiply-add).  The choice is made
// while the program loads, before the thread checker could follow it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define QUARN_WIDE_LANES __attribute__((target_clones("avx", "default")))
#else
#define QUARN_WIDE_LANES
#endif

namespace {

// L_1 .. L_localTerms of a translation from the b_k (k = 1 .. last, real
// and imaginary parts apart, zero beyond last and padded by three): each
// inner sum in four lanes (lane j takes k = 1 + j mod 4), the rest of the
// terms in the first lane.
QUARN_WIDE_LANES
void localTerms(const double* re, const double* im, int last, int localTerms, Complex rho, double a0, Complex* out)
{
    using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
    // One term's inner sum in four lanes and the rest of the terms in the
    // first, into L_l.
    const auto finish = [&](int l, Complex rl, Lanes r, Lanes i, int k) {
        const double* c = kTranslation[static_cast<std::size_t>(l)].data();
        double r0 = r[0];
        double i0 = i[0];
        for (; k <= last; ++k) {
            r0 += c[k] * re[k];
            i0 += c[k] * im[k];
        }
        const Complex sum((r0 + r[1]) + (r[2] + r[3]), (i0 + i[1]) + (i[2] + i[3]));
        out[l] = rl * (-a0 * kInverse[static_cast<std::size_t>(l)] - sum);
    };
    Complex rl = 1.0;
    int l = 1;
    // Two terms at a time: their sums share the loads of the b_k and run
    // as separate chains.
    for (; l + 1 <= localTerms; l += 2) {
        rl *= rho;
        const Complex first = rl;
        rl *= rho;
        const double* c = kTranslation[static_cast<std::size_t>(l)].data();
        const double* d = kTranslation[static_cast<std::size_t>(l) + 1].data();
        Lanes r = {0.0, 0.0, 0.0, 0.0};
        Lanes i = {0.0, 0.0, 0.0, 0.0};
        Lanes s = {0.0, 0.0, 0.0, 0.0};
        Lanes j = {0.0, 0.0, 0.0, 0.0};
        int k = 1;
        for (; k + 3 <= last; k += 4) {
            Lanes ck;
            Lanes dk;
            Lanes rk;
            Lanes ik;
            std::memcpy(&ck, c + k, sizeof ck);
            std::memcpy(&dk, d + k, sizeof dk);
            std::memcpy(&rk, re + k, sizeof rk);
            std::memcpy(&ik, im + k, sizeof ik);
            r += ck * rk;
            i += ck * ik;
            s += dk * rk;
            j += dk * ik;
        }
        finish(l, first, r, i, k);
        finish(l + 1, rl, s, j, k);
    }
    for (; l <= localTerms; ++l) {
        rl *= rho;
        const double* c = kTranslation[static_cast<std::size_t>(l)].data();
        Lanes r = {0.0, 0.0, 0.0, 0.0};
        Lanes i = {0.0, 0.0, 0.0, 0.0};
        int k = 1;
        for (; k + 3 <= last; k += 4) {
            Lanes ck;
            Lanes rk;
            Lanes ik;
            std::memcpy(&ck, c + k, sizeof ck);
            std::memcpy(&rk, re + k, sizeof rk);
            std::memcpy(&ik, im + k, sizeof ik);
            r += ck * rk;
            i += ck * ik;
        }
        finish(l, rl, r, i, k);
    }
}

} // namespace

// The series of box t.box about the target's centre as a Taylor series in
// u = (z - c_T) / R_T:
//   L_0 = a0 log(-d) - sum_k b_k,
//   L_l = rho^l (-a0 / l - sum_k C(k+l-1, l) b_k),
// b_k = a_k / k (-R_S / d)^k, rho = R_T / d, d = c_S - c_T: the terms
// L_0 .. L_localTerms, to be added to the target's series.
void FieldTree::Data::translationTerms(const Translation& t, const Reach& reach, Complex* out) const
{
    const Complex* a = &multipole[static_cast<std::size_t>(t.box) * kTerms];
    const Complex sigma = reach.sigma;
    // The b_k as real and imaginary parts, zero beyond the terms taken and
    // padded to a multiple of four, so the inner sums run in four lanes.
    alignas(32) std::array<double, kTerms + 3> re{};
    alignas(32) std::array<double, kTerms + 3> im{};
    Complex power = 1.0;
    Complex sum0 = 0.0;
    for (int k = 1; k <= t.terms; ++k) {
        power *= sigma;
        const Complex b = a[k] * power * kInverse[static_cast<std::size_t>(k)];
        re[static_cast<std::size_t>(k)] = b.real();
        im[static_cast<std::size_t>(k)] = b.imag();
        sum0 += b;
    }
    const double a0 = a[0].real();
    out[0] = a0 * reach.logOffset - sum0;
    localTerms(re.data(), im.data(), std::min(kTerms - 1, t.terms), t.localTerms, reach.rho, a0, out);
}

// The same for a disc of any centre and radius, added into its series.
void FieldTree::Data::translateTo(const Translation& t, Complex centre, double radius, Complex* into) const
{
    std::array<Complex, kTerms> terms;
    translationTerms(t, reachOf(nodes[static_cast<std::size_t>(t.box)], centre, radius), terms.data());
    for (int l = 0; l <= t.localTerms; ++l)
        into[l] += terms[static_cast<std::size_t>(l)];
}

// The parent's Taylor series about the child's centre: P(alpha u + beta),
// alpha = R_child / R_parent, beta = (c_child - c_parent) / R_parent, by
// repeated synthetic division.
void FieldTree::Data::shiftDown(int parent, const Node& child, Complex* into) const
{
    const Node& p = nodes[static_cast<std::size_t>(parent)];
    const int degree = p.degree;
    if (degree < 0)
        return;
    std::array<Complex, kTerms> c;
    const Complex* l = &local[static_cast<std::size_t>(parent) * kTerms];
    for (int k = 0; k <= degree; ++k)
        c[static_cast<std::size_t>(k)] = l[k];
    const Complex beta = (child.centre - p.centre) / p.radius();
    // Pass i of the division takes c[j] += beta c[j + 1] for j from the
    // top down to i.  The step (i, j) waits only for (i - 1, j) and
    // (i, j + 1), so the steps of one diagonal t = i + (degree - 1 - j) do
    // not wait for each other: taken diagonal by diagonal (j rising along
    // each, so that c[j + 1] is read before pass i + 1 changes it) they
    // overlap in the processor, each step on the same values as before.
    for (int t = 0; t < degree; ++t)
        for (int i = 0, j = degree - 1 - t; i <= t; ++i, ++j)
            c[static_cast<std::size_t>(j)] += beta * c[static_cast<std::size_t>(j) + 1];
    const double alpha = child.radius() / p.radius();
    double ak = 1.0;
    for (int k = 0; k <= degree; ++k) {
        into[k] += ak * c[static_cast<std::size_t>(k)];
        ak *= alpha;
    }
}

void FieldTree::Data::runStep(int step)
{
    const std::size_t count = nodes.size();
    const auto n = static_cast<std::size_t>(step) % count;
    const Node& node = nodes[n];
    switch (static_cast<Step>(static_cast<std::size_t>(step) / count)) {
    case Step::Multipole: {
        Complex* a = &multipole[n * kTerms];
        std::fill(a, a + kTerms, Complex(0.0, 0.0));
        if (node.leaf()) {
            for (std::uint32_t k = node.begin; k < node.end; ++k) {
                const double s = strength[k];
                if (s == 0.0)
                    continue;
                const Complex* m = &moments[static_cast<std::size_t>(k) * kTerms];
                for (int t = 0; t < kTerms; ++t)
                    a[t] += s * m[t];
            }
        } else {
            for (int q = 0; q < 4; ++q) {
                const auto c = static_cast<std::size_t>(node.child + q);
                if (nodes[c].count() == 0)
                    continue;
                const Complex* from = &shifted[c * kTerms];
                for (int t = 0; t < kTerms; ++t)
                    a[t] += from[t];
            }
        }
        Complex* b = &overK[n * kTerms];
        for (int t = 1; t < kTerms; ++t)
            b[t] = a[t] * kInverse[static_cast<std::size_t>(t)];
        if (node.parent >= 0)
            shiftUp(static_cast<int>(n), &shifted[n * kTerms]);
        return;
    }
    case Step::Local: {
        Complex* l = &local[n * kTerms];
        std::fill(l, l + kTerms, Complex(0.0, 0.0));
        if (node.parent >= 0)
            shiftDown(node.parent, node, l);
        std::array<Complex, kTerms> terms;
        for (std::size_t e = translationStart[n]; e < translationStart[n + 1]; ++e) {
            translationTerms(translations[e], reaches[e], terms.data());
            for (int j = 0; j <= translations[e].localTerms; ++j)
                l[j] += terms[static_cast<std::size_t>(j)];
        }
        return;
    }
    }
}

void FieldTree::setStrengths(const std::vector<double>& strengths, ThreadPool* pool)
{
    Data& d = *mData;
    if (d.nodes.empty())
        return;
    // The same strengths again (the field asked for once more after the
    // last solve) leave every series as it is.
    bool same = d.seriesSet;
    for (std::size_t k = 0; k < d.sources.size(); ++k) {
        const double s = strengths[d.sources[k].index];
        same = same && std::bit_cast<std::uint64_t>(s) == std::bit_cast<std::uint64_t>(d.strength[k]);
        d.strength[k] = s;
    }
    if (same)
        return;
    d.seriesSet = false;
    // Each step runs as soon as what it waits for is done, on every thread
    // of the pool at once: one start of the pool for the whole pass, where
    // a pass level by level would start it twice a level and wait at each
    // for the slowest box.
    const std::size_t count = d.nodes.size();
    std::vector<int> waiting = d.waiting;
    // The steps free to run, by kind: multipole series first (every local
    // series waits for some), then local series.
    std::array<std::vector<int>, 2> ready;
    for (std::vector<int>& r : ready)
        r.reserve(count);
    for (auto s = d.firstSteps.rbegin(); s != d.firstSteps.rend(); ++s)
        ready[static_cast<std::size_t>(*s) / count].push_back(*s);
    const auto readyCount = [&] { return ready[0].size() + ready[1].size(); };
    std::mutex mutex;
    std::atomic<std::size_t> available{readyCount()};
    std::atomic<std::size_t> remaining{d.stepCount};
    // Under the lock: the steps that waited for `step` and are now free.
    const auto release = [&](int step) {
        const auto n = static_cast<std::size_t>(step) % count;
        const Node& node = d.nodes[n];
        const auto free = [&](std::size_t next) {
            if (--waiting[next] == 0)
                ready[next / count].push_back(static_cast<int>(next));
        };
        switch (static_cast<Step>(static_cast<std::size_t>(step) / count)) {
        case Step::Multipole:
            if (node.parent >= 0)
                free(static_cast<std::size_t>(node.parent));
            for (std::size_t u = d.userStart[n]; u < d.userStart[n + 1]; ++u)
                free(count + static_cast<std::size_t>(d.users[u]));
            break;
        case Step::Local:
            if (!node.leaf())
                for (int q = 0; q < 4; ++q)
                    free(count + static_cast<std::size_t>(node.child + q));
            break;
        }
    };
    const auto work = [&](std::size_t, std::size_t) {
        int step = -1;
        int idle = 0;
        for (;;) {
            if (step < 0 && available.load(std::memory_order_acquire) == 0) {
                if (remaining.load(std::memory_order_acquire) == 0)
                    return;
                // Waiting for a step another thread is running: briefly.
                if (++idle % 64 == 0)
                    std::this_thread::yield();
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
                else
                    __builtin_ia32_pause();
#endif
                continue;
            }
            idle = 0;
            {
                const std::lock_guard lock(mutex);
                if (step >= 0) {
                    release(step);
                    remaining.fetch_sub(1, std::memory_order_release);
                }
                step = -1;
                for (std::vector<int>& r : ready)
                    if (!r.empty()) {
                        step = r.back();
                        r.pop_back();
                        break;
                    }
                available.store(readyCount(), std::memory_order_release);
            }
            if (step >= 0)
                d.runStep(step);
        }
    };
    if (pool)
        pool->parallelFor(pool->size(), work, 1);
    else
        work(0, 1);
    d.seriesSet = true;
}

void FieldTree::takeStrengths(ThreadPool* pool)
{
    std::vector<double> strengths(mData->units.size());
    for (std::size_t i = 0; i < strengths.size(); ++i) {
        const Unit& u = mData->units[i];
        strengths[i] = u.owner->strengths()[static_cast<std::size_t>(u.parameter)];
    }
    setStrengths(strengths, pool);
}

int FieldTree::Data::leafAt(Complex z) const
{
    if (nodes.empty())
        return -1;
    const Node& root = nodes[0];
    if (!(std::fabs(z.real() - root.centre.real()) <= root.half && std::fabs(z.imag() - root.centre.imag()) <= root.half))
        return -1;
    int n = 0;
    while (!nodes[static_cast<std::size_t>(n)].leaf()) {
        const Node& node = nodes[static_cast<std::size_t>(n)];
        n = node.child + (z.real() >= node.centre.real() ? 1 : 0) + (z.imag() >= node.centre.imag() ? 2 : 0);
    }
    return n;
}

inline double FieldTree::Data::sourcePotential(std::uint32_t k, Complex z) const
{
    const Source& s = sources[k];
    double v = 0.0;
    switch (s.kernel) {
    case Kernel::LineSink: static_cast<const LineSink*>(s.unit)->LineSink::potentialInfluence(z, &v); break;
    case Kernel::Well: static_cast<const Well*>(s.unit)->Well::potentialInfluence(z, &v); break;
    case Kernel::Other: s.unit->potentialInfluence(z, &v); break;
    }
    return v;
}

Complex FieldTree::Data::sourceDischarge(std::uint32_t k, Complex z) const
{
    Complex v = 0.0;
    sources[k].unit->dischargeInfluence(z, &v);
    return v;
}

FieldTree::Data::Series FieldTree::Data::seriesAt(int node, Complex z, int mostTerms) const
{
    const Node& n = nodes[static_cast<std::size_t>(node)];
    Series s;
    s.a0 = multipole[static_cast<std::size_t>(node) * kTerms].real();
    s.b = &overK[static_cast<std::size_t>(node) * kTerms];
    const Complex w = z - n.centre;
    s.w2 = std::norm(w);
    s.u = n.scale * std::conj(w) / s.w2;
    s.terms = std::min(mostTerms, termsFor(n.reach / std::sqrt(s.w2)));
    return s;
}

double FieldTree::Data::seriesPotential(int node, Complex z, int mostTerms) const
{
    const Series s = seriesAt(node, z, mostTerms);
    Complex sum = 0.0;
    for (int k = s.terms; k >= 1; --k)
        sum = (sum + s.b[k]) * s.u;
    return s.a0 * 0.5 * std::log(s.w2) - sum.real();
}

// Two series at one point, the steps of their sums taken in turn: each
// sum is a chain of steps that wait for each other, and two chains keep
// the processor busy where one leaves it waiting.
void FieldTree::Data::seriesPotentials(int first, int second, Complex z, double& one, double& two) const
{
    const Series s = seriesAt(first, z, kOrder);
    const Series t = seriesAt(second, z, kOrder);
    Complex sum = 0.0;
    Complex tum = 0.0;
    int k = s.terms;
    int m = t.terms;
    for (; k > m; --k)
        sum = (sum + s.b[k]) * s.u;
    for (; m > k; --m)
        tum = (tum + t.b[m]) * t.u;
    for (; k >= 1; --k) {
        sum = (sum + s.b[k]) * s.u;
        tum = (tum + t.b[k]) * t.u;
    }
    one = s.a0 * 0.5 * std::log(s.w2) - sum.real();
    two = t.a0 * 0.5 * std::log(t.w2) - tum.real();
}

// F'(z) = a0 / w + sum_k a_k R^k / w^(k+1) = (1/w) sum_k a_k (R/w)^k.
Complex FieldTree::Data::seriesDerivative(int node, Complex z) const
{
    const Node& n = nodes[static_cast<std::size_t>(node)];
    const Complex* a = &multipole[static_cast<std::size_t>(node) * kTerms];
    const Complex w = z - n.centre;
    const double w2 = std::norm(w);
    const Complex inverse = std::conj(w) / w2;
    const Complex u = n.scale * inverse;
    // One term more keeps the discharge's tail under the same bound.
    const int terms = std::min(kTerms - 1, termsFor(n.reach / std::sqrt(w2)) + 1);
    Complex sum = 0.0;
    for (int k = terms; k >= 0; --k)
        sum = sum * u + a[k];
    return sum * inverse;
}

template <typename Near, typename Far>
void FieldTree::Data::visit(Complex z, Near&& near, Far&& far, int root) const
{
    if (nodes.empty())
        return;
    std::array<int, 4 * kDeepest + 8> stack;
    int top = 0;
    stack[static_cast<std::size_t>(top++)] = root;
    while (top > 0) {
        const int n = stack[static_cast<std::size_t>(--top)];
        const Node& node = nodes[static_cast<std::size_t>(n)];
        if (node.count() == 0)
            continue;
        const double distance2 = std::norm(z - node.centre);
        if (node.reach * node.reach <= kRatio * kRatio * distance2 && distance2 > 0.0 && node.count() > 2) {
            far(n);
        } else if (node.leaf()) {
            for (std::uint32_t k = node.begin; k < node.end; ++k)
                near(k);
        } else {
            for (int q = 3; q >= 0; --q)
                stack[static_cast<std::size_t>(top++)] = node.child + q;
        }
    }
}

template <typename Near, typename Far>
void FieldTree::Data::nearBox(int box, Complex z, Near&& near, Far&& far) const
{
    const Node& node = nodes[static_cast<std::size_t>(box)];
    const double distance2 = std::norm(z - node.centre);
    if (node.reach * node.reach <= kRatio * kRatio * distance2 && distance2 > 0.0 && node.count() > 2) {
        far(box);
        return;
    }
    for (std::uint32_t k = node.begin; k < node.end; ++k)
        near(k);
}

namespace {

// Re of the local series at u alone.
double localValue(const Complex* l, int degree, Complex u)
{
    Complex value = 0.0;
    for (int k = degree; k >= 0; --k)
        value = value * u + l[k];
    return value.real();
}

// Re of the local series at u and its derivative in u.
void localSeries(const Complex* l, int degree, Complex u, double* potential, Complex* derivative)
{
    Complex value = 0.0;
    Complex slope = 0.0;
    for (int k = degree; k >= 0; --k) {
        slope = slope * u + value;
        value = value * u + l[k];
    }
    if (potential)
        *potential = value.real();
    if (derivative)
        *derivative = slope;
}

} // namespace

double FieldTree::potential(Complex z) const
{
    const Data& d = *mData;
    double sum = 0.0;
    double series = 0.0;
    const auto near = [&](std::uint32_t k) {
        if (d.strength[k] != 0.0)
            sum += d.strength[k] * d.sourcePotential(k, z);
    };
    const auto far = [&](int node) { series += d.seriesPotential(node, z); };
    const int leaf = d.leafAt(z);
    if (leaf < 0) {
        d.visit(z, near, far);
        return sum + series / kTwoPi;
    }
    const Node& node = d.nodes[static_cast<std::size_t>(leaf)];
    double value = 0.0;
    if (node.degree >= 0)
        value = localValue(&d.local[static_cast<std::size_t>(leaf) * kTerms], node.degree,
                           (z - node.centre) / node.radius());
    // The near boxes' series two at a time, added in their order.
    int waitingBox = -1;
    const auto pair = [&](int box) {
        if (waitingBox < 0) {
            waitingBox = box;
            return;
        }
        double one = 0.0;
        double two = 0.0;
        d.seriesPotentials(waitingBox, box, z, one, two);
        series += one;
        series += two;
        waitingBox = -1;
    };
    for (std::size_t e = d.nearStart[static_cast<std::size_t>(leaf)];
         e < d.nearStart[static_cast<std::size_t>(leaf) + 1]; ++e)
        d.nearBox(d.nearBoxes[e], z, near, pair);
    if (waitingBox >= 0)
        series += d.seriesPotential(waitingBox, z);
    return sum + (value + series) / kTwoPi;
}

void FieldTree::potentialAndDischarge(Complex z, double& potential, Complex& discharge) const
{
    const Data& d = *mData;
    double sum = 0.0;
    Complex flow = 0.0;
    double series = 0.0;
    Complex slope = 0.0;
    const auto near = [&](std::uint32_t k) {
        const double s = d.strength[k];
        if (s == 0.0)
            return;
        double v = 0.0;
        Complex q = 0.0;
        d.sources[k].unit->potentialAndDischargeInfluence(z, &v, &q);
        sum += s * v;
        flow += s * q;
    };
    const auto far = [&](int node) {
        series += d.seriesPotential(node, z);
        slope += d.seriesDerivative(node, z);
    };
    const int leaf = d.leafAt(z);
    if (leaf < 0) {
        d.visit(z, near, far);
    } else {
        const Node& node = d.nodes[static_cast<std::size_t>(leaf)];
        if (node.degree >= 0) {
            double value = 0.0;
            Complex derivative = 0.0;
            localSeries(&d.local[static_cast<std::size_t>(leaf) * kTerms], node.degree,
                        (z - node.centre) / node.radius(), &value, &derivative);
            series += value;
            slope += derivative / node.radius();
        }
        for (std::size_t e = d.nearStart[static_cast<std::size_t>(leaf)];
             e < d.nearStart[static_cast<std::size_t>(leaf) + 1]; ++e)
            d.nearBox(d.nearBoxes[e], z, near, far);
    }
    potential = sum + series / kTwoPi;
    // Qx + i Qy = conj(-F'(z)) / (2 pi)
    discharge = flow + std::conj(-slope) / kTwoPi;
}

Complex FieldTree::discharge(Complex z) const
{
    double potential = 0.0;
    Complex q = 0.0;
    potentialAndDischarge(z, potential, q);
    return q;
}

FieldTree::Plan FieldTree::plan(std::vector<Complex> points, ThreadPool* pool) const
{
    const Data& d = *mData;
    Plan plan;
    plan.points = std::move(points);
    const std::size_t count = plan.points.size();
    plan.leaf.assign(count, -1);
    std::vector<std::size_t> nearCount(count, 0);
    const auto nearOf = [&](std::size_t i, auto&& take) {
        const Complex z = plan.points[i];
        const int leaf = d.leafAt(z);
        if (leaf < 0) {
            // Outside the tree: every source exactly (such points are few).
            for (std::uint32_t k = 0; k < d.sources.size(); ++k)
                take(k);
            return;
        }
        for (std::size_t e = d.nearStart[static_cast<std::size_t>(leaf)];
             e < d.nearStart[static_cast<std::size_t>(leaf) + 1]; ++e) {
            const Node& node = d.nodes[static_cast<std::size_t>(d.nearBoxes[e])];
            for (std::uint32_t k = node.begin; k < node.end; ++k)
                take(k);
        }
    };
    forEachChunk(pool, count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            plan.leaf[i] = d.leafAt(plan.points[i]);
            nearOf(i, [&](std::uint32_t) { ++nearCount[i]; });
        }
    });
    plan.nearStart.assign(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        plan.nearStart[i + 1] = plan.nearStart[i] + nearCount[i];
    plan.nearSource.resize(plan.nearStart[count]);
    plan.nearValue.resize(plan.nearStart[count]);
    forEachChunk(pool, count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            std::size_t at = plan.nearStart[i];
            nearOf(i, [&](std::uint32_t k) {
                plan.nearSource[at] = k;
                plan.nearValue[at] = d.sourcePotential(k, plan.points[i]);
                ++at;
            });
        }
    });
    return plan;
}

void FieldTree::evaluate(const Plan& plan, double* out, ThreadPool* pool) const
{
    const Data& d = *mData;
    forEachChunk(pool, plan.points.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            double near = 0.0;
            for (std::size_t e = plan.nearStart[i]; e < plan.nearStart[i + 1]; ++e)
                near += plan.nearValue[e] * d.strength[plan.nearSource[e]];
            double value = 0.0;
            if (const int leaf = plan.leaf[i]; leaf >= 0) {
                const Node& node = d.nodes[static_cast<std::size_t>(leaf)];
                if (node.degree >= 0)
                    value = localValue(&d.local[static_cast<std::size_t>(leaf) * kTerms], node.degree,
                                       (plan.points[i] - node.centre) / node.radius());
            }
            out[i] = near + value / kTwoPi;
        }
    });
}

std::vector<int> FieldTree::clusters(std::size_t largest) const
{
    const Data& d = *mData;
    std::vector<int> out;
    if (d.nodes.empty())
        return out;
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        const Node& node = d.nodes[static_cast<std::size_t>(n)];
        if (node.count() == 0)
            continue;
        if (!node.leaf() && node.count() > largest) {
            for (int q = 3; q >= 0; --q)
                stack.push_back(node.child + q);
        } else {
            out.push_back(n);
        }
    }
    return out;
}

std::vector<std::uint32_t> FieldTree::clusterUnits(int cluster) const
{
    const Data& d = *mData;
    const Node& node = d.nodes[static_cast<std::size_t>(cluster)];
    std::vector<std::uint32_t> out;
    for (std::uint32_t k = node.begin; k < node.end; ++k)
        out.push_back(d.sources[k].index);
    return out;
}

Complex FieldTree::clusterCentre(int cluster) const
{
    return mData->nodes[static_cast<std::size_t>(cluster)].centre;
}

double FieldTree::clusterReach(int cluster) const
{
    return mData->nodes[static_cast<std::size_t>(cluster)].reach;
}

double FieldTree::clusterPotential(int cluster, Complex z, int mostTerms) const
{
    const Data& d = *mData;
    double sum = 0.0;
    double series = 0.0;
    d.visit(
        z,
        [&](std::uint32_t k) {
            if (d.strength[k] != 0.0)
                sum += d.strength[k] * d.sourcePotential(k, z);
        },
        [&](int node) { series += d.seriesPotential(node, z, mostTerms); }, cluster);
    return sum + series / kTwoPi;
}

bool FieldTree::clusterSeries(int cluster, Complex centre, double radius, int mostTerms,
                              std::vector<Complex>& out) const
{
    const Data& d = *mData;
    const Node& source = d.nodes[static_cast<std::size_t>(cluster)];
    Node target;
    target.centre = centre;
    target.half = radius / kSqrt2;
    Translation t{cluster, 0, 0};
    if (!d.separated(target, source, t.terms, t.localTerms))
        return false;
    t.terms = std::min(t.terms, mostTerms);
    t.localTerms = std::min(t.localTerms, mostTerms);
    out.assign(static_cast<std::size_t>(t.localTerms) + 1, Complex(0.0, 0.0));
    std::array<Complex, kTerms> local{};
    d.translateTo(t, centre, radius, local.data());
    for (int l = 0; l <= t.localTerms; ++l)
        out[static_cast<std::size_t>(l)] = local[static_cast<std::size_t>(l)] / kTwoPi;
    return true;
}

FieldTree::Counts FieldTree::counts() const
{
    const Data& d = *mData;
    Counts c;
    c.boxes = d.nodes.size();
    for (std::size_t n = 0; n < d.nodes.size(); ++n) {
        if (!d.nodes[n].leaf())
            continue;
        ++c.leaves;
        for (std::size_t e = d.nearStart[n]; e < d.nearStart[n + 1]; ++e)
            c.nearSources += d.nodes[static_cast<std::size_t>(d.nearBoxes[e])].count();
    }
    c.translations = d.translations.size();
    return c;
}

} // namespace quarn::engine
