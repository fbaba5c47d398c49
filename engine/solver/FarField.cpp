/*
 * Sums the potential and discharge of line sinks and wells at a point by walking a binary tree: a
 * distant cluster answers with its series, a close leaf with its sources' own formulas.
 * Construction sorts the sources into tree order, makes the nodes and stores unit-strength
 * moments, so new strengths need only weighted sums and one pass from the leaves up to the root.
 * Strengths must be set before evaluation, since they start at zero. Source positions and node
 * numbers inside the class refer to tree order, while strengths passed in and cluster members
 * handed out use construction order. The tree holds bare pointers to the elements and calls them
 * for near points, so the elements must outlive it.
 */
#include "solver/FarField.h"

#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <typeinfo>

namespace quarn::engine {

namespace {
// Terms k = 0 .. kOrder, and also the row length of the flat moment and coefficient arrays: row n
// starts at n * kTerms.
constexpr int kTerms = FarField::kOrder + 1;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Binomial coefficients up to the order, for moving a series to a parent's
// centre: at most C(40, 20) = 1.4e11, exact in a double.
const auto kBinomial = [] {
    std::array<std::array<double, kTerms>, kTerms> c{};
    for (int k = 0; k < kTerms; ++k) {
        c[k][0] = 1.0;
        // Row 0 never enters this loop, so row k - 1 exists whenever it is read. For example C(4,
        // 2) = C(3, 1) + C(3, 2) = 3 + 3 = 6.
        for (int m = 1; m <= k; ++m)
            c[k][m] = c[k - 1][m - 1] + (m < k ? c[k - 1][m] : 0.0);
    }
    return c;
}();

// Entry 0 stays zero because the series has no 1/0 term: a0 goes with the logarithm instead.
const auto kInverse = [] {
    std::array<double, kTerms> c{};
    for (int k = 1; k < kTerms; ++k)
        c[k] = 1.0 / k;
    return c;
}();

// The bound on the series left out after p terms at q = R / |z - c|:
// q^(p+1) / ((p+1)(1 - q)).  Every cluster keeps it below its value at
// q = kRatio and p = kOrder, taking fewer terms where q is smaller:
// kLargestRatio[p] is the largest q that p terms serve.
double tailBound(double q, int p)
{
    // Needs q < 1. It rises with q for a fixed p, which is what lets a bisection find the largest
    // q under a given bound.
    return std::pow(q, p + 1) / ((p + 1) * (1.0 - q));
}

const auto kLargestRatio = [] {
    std::array<double, kTerms> largest{};
    const double target = tailBound(FarField::kRatio, FarField::kOrder);
    for (int p = 0; p < kTerms; ++p) {
        double lo = 0.0;
        double hi = FarField::kRatio;
        // The bound holds at lo throughout, so lo is the side to keep at the end. Sixty halvings
        // of an interval 0.5 wide leave it about 4e-19 wide.
        for (int step = 0; step < 60; ++step) {
            const double mid = 0.5 * (lo + hi);
            (tailBound(mid, p) <= target ? lo : hi) = mid;
        }
        // The last entry is set to kRatio itself: a lo a rounding error below it would make the
        // search in termsFor run past the end for q = kRatio.
        largest[p] = p == FarField::kOrder ? FarField::kRatio : lo;
    }
    return largest;
}();

// The table rises with p, so the first entry not below q gives the fewest terms that serve. For q
// = 0.25 that is 20: the bound is 1.4e-14 with 20 terms and 6.1e-14 with 19, against a target of
// 2.2e-14. A q above kRatio, even by rounding, gives kTerms, one past the last coefficient, so
// callers must cap the result.
int termsFor(double q)
{
    return static_cast<int>(std::lower_bound(kLargestRatio.begin(), kLargestRatio.end(), q) - kLargestRatio.begin());
}

} // namespace

bool FarField::isSource(const Element& element)
{
    // Exact types: a subclass (a partially penetrating well) changes the
    // near field the series does not see.
    return typeid(element) == typeid(LineSink) || typeid(element) == typeid(Well);
}

FarField::FarField(std::vector<const Element*> sources, ThreadPool* pool)
{
    mSources.reserve(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        Source s;
        s.element = sources[i];
        s.index = static_cast<std::uint32_t>(i);
        if (const auto* sink = dynamic_cast<const LineSink*>(sources[i])) {
            s.z1 = sink->start();
            s.z2 = sink->end();
            // Strength is per unit length here, so the length is the zeroth moment; a well keeps
            // the default mass of 1.
            s.mass = sink->length();
        } else if (const auto* well = dynamic_cast<const Well*>(sources[i])) {
            // Equal ends send a well down the point branch of unitMoments.
            s.z1 = s.z2 = well->centre();
            s.reach = well->radius();
        }
        mSources.push_back(s);
    }
    if (!mSources.empty())
        build(0, static_cast<std::uint32_t>(mSources.size()));
    // Anything indexed by tree position must wait until here, because build reorders mSources as
    // it splits.
    mPosition.resize(mSources.size());
    mLeafOf.resize(mSources.size());
    for (std::size_t n = 0; n < mNodes.size(); ++n)
        if (mNodes[n].first < 0)
            for (std::uint32_t k = mNodes[n].begin; k < mNodes[n].end; ++k)
                mLeafOf[k] = static_cast<int>(n);
    for (std::size_t k = 0; k < mSources.size(); ++k)
        mPosition[mSources[k].index] = static_cast<std::uint32_t>(k);
    mMoments.resize(mSources.size() * kTerms);
    forEachChunk(pool, mSources.size(), [&](std::size_t begin, std::size_t end) {
        // Each k writes its own row of kTerms moments, so chunks need no lock.
        for (std::size_t k = begin; k < end; ++k)
            unitMoments(mSources[k], mNodes[static_cast<std::size_t>(mLeafOf[k])], &mMoments[k * kTerms]);
    });
    mStrengths.assign(mSources.size(), 0.0);
    mCoefficients.assign(mNodes.size() * kTerms, Complex(0.0, 0.0));
}

// Both lists are filled in the same order, which is the construction order setStrengths expects.
// The field keeps pointers into the model's elements and copies of their strengths, so a later
// change of strength in the model needs another setStrengths.
FarField FarField::ofModel(const Model& model, ThreadPool* pool)
{
    std::vector<const Element*> sources;
    std::vector<double> strengths;
    for (const auto& element : model.elements())
        if (isSource(*element)) {
            sources.push_back(element.get());
            strengths.push_back(element->strengths()[0]);
        }
    FarField field(std::move(sources), pool);
    field.setStrengths(strengths, pool);
    return field;
}

// Makes the node for sources [begin, end) and, recursively, its descendants, and returns its
// index. The node takes its place before its children are built, so a parent's index is always
// lower than its children's; setStrengths relies on that. The range must not be empty, or the box
// would have infinite bounds.
int FarField::build(std::uint32_t begin, std::uint32_t end)
{
    const int index = static_cast<int>(mNodes.size());
    mNodes.emplace_back();
    double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
    for (std::uint32_t k = begin; k < end; ++k) {
        const Source& s = mSources[k];
        x1 = std::min({x1, s.z1.real() - s.reach, s.z2.real()});
        x2 = std::max({x2, s.z1.real() + s.reach, s.z2.real()});
        y1 = std::min({y1, s.z1.imag() - s.reach, s.z2.imag()});
        y2 = std::max({y2, s.z1.imag() + s.reach, s.z2.imag()});
    }
    Node node;
    node.begin = begin;
    node.end = end;
    node.centre = Complex(0.5 * (x1 + x2), 0.5 * (y1 + y2));
    for (std::uint32_t k = begin; k < end; ++k) {
        const Source& s = mSources[k];
        // The radius is measured to the sources themselves, a well's own radius included, so it
        // can be smaller than half the diagonal of the box.
        node.radius = std::max({node.radius, std::abs(s.z1 - node.centre) + s.reach, std::abs(s.z2 - node.centre)});
    }
    // A cluster of coincident points has radius 0; a scale of 1 avoids dividing by it, and the
    // offsets are zero anyway.
    node.scale = node.radius > 0.0 ? node.radius : 1.0;
    if (end - begin > static_cast<std::uint32_t>(kLeafSize)) {
        // Halves at the median midpoint along the wider side of the cluster.
        const bool alongX = x2 - x1 >= y2 - y1;
        // Halving by count bounds the depth however the sources are spread, even with many at one
        // place. 33 sources give leaves of 16 and 17.
        const std::uint32_t middle = begin + (end - begin) / 2;
        auto key = [alongX](const Source& s) {
            const Complex m = 0.5 * (s.z1 + s.z2);
            return alongX ? m.real() : m.imag();
        };
        // Only the split at middle matters, not the order within the halves. The parent's range
        // still holds the same sources afterwards, so its box and radius stay right.
        std::nth_element(mSources.begin() + begin, mSources.begin() + middle, mSources.begin() + end,
                         [&](const Source& a, const Source& b) { return key(a) < key(b); });
        // Stored by index before the recursion, and the children are filled in by index after it:
        // the recursive calls append to mNodes and may move it, so a reference held across them
        // would dangle.
        mNodes[static_cast<std::size_t>(index)] = node;
        const int first = build(begin, middle);
        const int second = build(middle, end);
        mNodes[static_cast<std::size_t>(index)].first = first;
        mNodes[static_cast<std::size_t>(index)].second = second;
        return index;
    }
    mNodes[static_cast<std::size_t>(index)] = node;
    return index;
}

// The integrals of (zeta - c)^k / R^k over a unit source.  A segment from a
// to b (in scaled offsets) of length L gives L (b^(k+1) - a^(k+1)) /
// ((k+1)(b-a)) = L S_k / (k+1) with S_k = a S_(k-1) + b^k: no difference of
// nearly equal powers for a short segment far from the centre.
void FarField::unitMoments(const Source& source, const Node& leaf, Complex* out) const
{
    const Complex a = (source.z1 - leaf.centre) / leaf.scale;
    const Complex b = (source.z2 - leaf.centre) / leaf.scale;
    // For a point the k-th moment is mass * a^k, with a the scaled offset from the leaf's centre.
    if (source.z1 == source.z2) {
        Complex power = source.mass;
        for (int k = 0; k < kTerms; ++k) {
            out[k] = power;
            power *= a;
        }
        return;
    }
    Complex s = 1.0;
    // Starts from S_0 = 1. Check with a = 0 and b = 1: each S_k is 1 and the moment is L / (k +
    // 1), the integral of t^k over the segment times its length.
    Complex bk = 1.0;
    out[0] = source.mass;
    for (int k = 1; k < kTerms; ++k) {
        bk *= b;
        s = a * s + bk;
        out[k] = source.mass * s / static_cast<double>(k + 1);
    }
}

// Reads one strength per source, so the vector must be at least that long. It rewrites state that
// the evaluating methods read, so none of them may run at the same time.
void FarField::setStrengths(const std::vector<double>& strengths, ThreadPool* pool)
{
    for (std::size_t k = 0; k < mSources.size(); ++k)
        mStrengths[k] = strengths[mSources[k].index];
    // Leaves and parents both add into their rows, so the previous strengths' sums must go first.
    std::fill(mCoefficients.begin(), mCoefficients.end(), Complex(0.0, 0.0));
    std::vector<std::size_t> leaves;
    for (std::size_t n = 0; n < mNodes.size(); ++n)
        if (mNodes[n].first < 0)
            leaves.push_back(n);
    // Leaves own separate coefficient rows and can be filled in parallel; the upward pass below is
    // serial because a parent needs finished children.
    forEachChunk(pool, leaves.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t l = begin; l < end; ++l) {
            const Node& node = mNodes[leaves[l]];
            Complex* a = &mCoefficients[leaves[l] * kTerms];
            for (std::uint32_t k = node.begin; k < node.end; ++k) {
                const double s = mStrengths[k];
                if (s == 0.0)
                    continue;
                const Complex* m = &mMoments[k * kTerms];
                for (int t = 0; t < kTerms; ++t)
                    a[t] += s * m[t];
            }
        }
    });
    // Children come after their parent: the reverse order moves every
    // child's series up before its parent's is moved on.
    for (std::size_t n = mNodes.size(); n-- > 0;) {
        const Node& parent = mNodes[n];
        if (parent.first < 0)
            continue;
        Complex* a = &mCoefficients[n * kTerms];
        for (const int c : {parent.first, parent.second}) {
            const Node& child = mNodes[static_cast<std::size_t>(c)];
            // With child offsets w, a source's offset in the parent's scale is r w + d, so the
            // binomial theorem gives a_k = sum over m of C(k, m) d^(k-m) r^m a_m. A well of
            // strength 3 at x = 5, in a child with centre 4 and scale 2, has a_0 = 3 and a_1 =
            // 1.5. For a parent with centre 0 and scale 10, d = 0.4 and r = 0.2, so a_1 = 0.2 *
            // 1.5 + 0.4 * 3 = 1.5, which is 3 * 5 / 10.
            const Complex d = (child.centre - parent.centre) / parent.scale;
            const double r = child.scale / parent.scale;
            std::array<Complex, kTerms> e;
            std::array<Complex, kTerms> dPower;
            double rk = 1.0;
            Complex dk = 1.0;
            for (int m = 0; m < kTerms; ++m) {
                e[m] = rk * mCoefficients[static_cast<std::size_t>(c) * kTerms + m];
                dPower[m] = dk;
                rk *= r;
                dk *= d;
            }
            for (int k = 0; k < kTerms; ++k) {
                Complex sum = 0.0;
                for (int m = 0; m <= k; ++m)
                    sum += kBinomial[k][m] * dPower[k - m] * e[m];
                a[k] += sum;
            }
        }
    }
    // Must follow the upward pass, since it divides the finished coefficients by k.
    // seriesPotential reads this copy and seriesDerivative the undivided one.
    mPotentialCoefficients.resize(mCoefficients.size());
    for (std::size_t i = 0; i < mCoefficients.size(); ++i)
        mPotentialCoefficients[i] = mCoefficients[i] * kInverse[i % kTerms];
}

template <typename Near, typename Far>
void FarField::visit(Complex point, Near&& near, Far&& far, int root) const
{
    if (mNodes.empty())
        return;
    // Each level down adds at most one entry net, and halving a 32-bit count down to kLeafSize
    // takes fewer than 32 levels, so 128 entries are enough.
    std::array<int, 128> stack;
    int top = 0;
    stack[top++] = root;
    while (top > 0) {
        const int n = stack[--top];
        const Node& node = mNodes[static_cast<std::size_t>(n)];
        const double distance2 = std::norm(point - node.centre);
        // Compares squares to spare a root. The test for a positive distance matters when the
        // radius is 0 and the point lies on the centre, where the series would divide by zero. One
        // or two sources are summed exactly at any distance. Strengths play no part in the choice,
        // so a plan outlives a change of strengths.
        if (node.radius * node.radius <= kRatio * kRatio * distance2 && distance2 > 0.0
            && node.end - node.begin > 2) {
            far(n);
        } else if (node.first < 0) {
            for (std::uint32_t k = node.begin; k < node.end; ++k)
                near(k);
        } else {
            stack[top++] = node.first;
            stack[top++] = node.second;
        }
    }
}

double FarField::seriesPotential(int node, Complex point, int mostTerms) const
{
    const Node& n = mNodes[static_cast<std::size_t>(node)];
    const Complex* a = &mCoefficients[static_cast<std::size_t>(node) * kTerms];
    const Complex* b = &mPotentialCoefficients[static_cast<std::size_t>(node) * kTerms];
    const Complex w = point - n.centre;
    const double w2 = std::norm(w);
    // conj(w) / |w|^2 is 1 / w, so u is R / (z - c), which matches the scaling of the coefficients
    // by R^k.
    const Complex u = n.scale * std::conj(w) / w2;
    Complex sum = 0.0;
    // Horner's rule from the highest term down: two terms give ((b2) u + b1) u = b1 u + b2 u^2.
    // With no terms only the logarithm remains.
    for (int k = std::min(mostTerms, termsFor(n.radius / std::sqrt(w2))); k >= 1; --k)
        sum = (sum + b[k]) * u;
    // Half the log of |w|^2 is log |w|, the real part of log w, so the branch cut of the complex
    // logarithm never enters.
    return (a[0].real() * 0.5 * std::log(w2) - sum.real()) / kTwoPi;
}

Complex FarField::seriesDerivative(int node, Complex point) const
{
    const Node& n = mNodes[static_cast<std::size_t>(node)];
    const Complex* a = &mCoefficients[static_cast<std::size_t>(node) * kTerms];
    const Complex w = point - n.centre;
    const double w2 = std::norm(w);
    const Complex inverse = std::conj(w) / w2;
    const Complex u = n.scale * inverse;
    // The discharge's tail after p terms is (p + 1) / |z - c| times the
    // potential's: one term more keeps it under the same bound.
    const int terms = std::min(kTerms - 1, termsFor(n.radius / std::sqrt(w2)) + 1);
    Complex sum = 0.0;
    // Unlike the potential's sum this one runs down to k = 0: differentiating the logarithm gives
    // a0 / w, and the common factor 1 / w is applied after the loop.
    for (int k = terms; k >= 0; --k)
        sum = sum * u + a[k];
    return sum * inverse / kTwoPi;
}

double FarField::potential(Complex point) const
{
    return clusterPotential(0, point);
}

Complex FarField::discharge(Complex point) const
{
    Complex near = 0.0;
    Complex derivative = 0.0;
    Complex unit = 0.0;
    visit(
        point,
        [&](std::uint32_t k) {
            if (mStrengths[k] == 0.0)
                return;
            mSources[k].element->dischargeInfluence(point, &unit);
            near += mStrengths[k] * unit;
        },
        [&](int node) { derivative += seriesDerivative(node, point); });
    // Qx + i Qy = conj(-dOmega/dz)
    return near + std::conj(-derivative);
}

void FarField::potentialAndDischarge(Complex point, double& potential, Complex& discharge) const
{
    double nearPotential = 0.0;
    Complex nearDischarge = 0.0;
    double farPotential = 0.0;
    Complex derivative = 0.0;
    double unitPotential = 0.0;
    Complex unitDischarge = 0.0;
    visit(
        point,
        [&](std::uint32_t k) {
            if (mStrengths[k] == 0.0)
                return;
            mSources[k].element->potentialAndDischargeInfluence(point, &unitPotential, &unitDischarge);
            nearPotential += mStrengths[k] * unitPotential;
            nearDischarge += mStrengths[k] * unitDischarge;
        },
        [&](int node) {
            farPotential += seriesPotential(node, point);
            derivative += seriesDerivative(node, point);
        });
    potential = nearPotential + farPotential;
    discharge = nearDischarge + std::conj(-derivative);
}

// Walks the tree twice for each point, first to count and then to fill arrays of exactly the right
// size. The plan stores tree positions and node numbers, so it belongs to the tree that made it.
FarField::Plan FarField::plan(std::vector<Complex> points, ThreadPool* pool) const
{
    Plan plan;
    plan.points = std::move(points);
    const std::size_t count = plan.points.size();
    std::vector<std::size_t> nearCount(count);
    std::vector<std::size_t> farCount(count);
    forEachChunk(pool, count, [&](std::size_t begin, std::size_t end) {
        // Sources of zero strength are counted too, because they may have a strength when the plan
        // is evaluated.
        for (std::size_t i = begin; i < end; ++i)
            visit(plan.points[i], [&](std::uint32_t) { ++nearCount[i]; }, [&](int) { ++farCount[i]; });
    });
    plan.nearStart.assign(count + 1, 0);
    plan.farStart.assign(count + 1, 0);
    // Running sums turn counts into row starts: near counts 2, 0, 3 give 0, 2, 2, 5, and point i
    // owns entries [start[i], start[i + 1]).
    for (std::size_t i = 0; i < count; ++i) {
        plan.nearStart[i + 1] = plan.nearStart[i] + nearCount[i];
        plan.farStart[i + 1] = plan.farStart[i] + farCount[i];
    }
    plan.nearSource.resize(plan.nearStart[count]);
    plan.nearValue.resize(plan.nearStart[count]);
    plan.farNode.resize(plan.farStart[count]);
    forEachChunk(pool, count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            // Each point writes only inside its own row, so chunks fill the shared arrays without
            // a lock. The second walk makes the same choices as the first, so the rows fill
            // exactly.
            std::size_t nearAt = plan.nearStart[i];
            std::size_t farAt = plan.farStart[i];
            const Complex z = plan.points[i];
            visit(
                z,
                [&](std::uint32_t k) {
                    plan.nearSource[nearAt] = k;
                    mSources[k].element->potentialInfluence(z, &plan.nearValue[nearAt]);
                    ++nearAt;
                },
                [&](int node) { plan.farNode[farAt++] = static_cast<std::uint32_t>(node); });
        }
    });
    return plan;
}

// out needs room for one value per planned point. Near terms are a product of stored influences
// and current strengths; far terms are summed afresh from the current coefficients.
void FarField::evaluate(const Plan& plan, double* out, ThreadPool* pool) const
{
    forEachChunk(pool, plan.points.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            double near = 0.0;
            for (std::size_t e = plan.nearStart[i]; e < plan.nearStart[i + 1]; ++e)
                near += plan.nearValue[e] * mStrengths[plan.nearSource[e]];
            double far = 0.0;
            for (std::size_t e = plan.farStart[i]; e < plan.farStart[i + 1]; ++e)
                far += seriesPotential(static_cast<int>(plan.farNode[e]), plan.points[i]);
            out[i] = near + far;
        }
    });
}

// Starts the walk at the given node, so sources outside it do not count. If the point is too close
// for that node's series, its descendants may still use theirs. An empty tree gives 0.
double FarField::clusterPotential(int cluster, Complex point, int mostTerms) const
{
    double near = 0.0;
    double far = 0.0;
    double unit = 0.0;
    visit(
        point,
        [&](std::uint32_t k) {
            if (mStrengths[k] == 0.0)
                return;
            mSources[k].element->potentialInfluence(point, &unit);
            near += mStrengths[k] * unit;
        },
        [&](int node) { far += seriesPotential(node, point, mostTerms); }, cluster);
    return near + far;
}

// Returns nodes that together hold each source once. A leaf is taken even when it exceeds the
// limit: 100 sources give two nodes of 50 for a limit of 50, but four leaves of 25 for a limit of
// 10.
std::vector<int> FarField::clusterNodes(std::size_t largest) const
{
    std::vector<int> out;
    if (mNodes.empty())
        return out;
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const int n = stack.back();
        const Node& node = mNodes[static_cast<std::size_t>(n)];
        stack.pop_back();
        if (node.first >= 0 && node.end - node.begin > largest) {
            // The first child is pushed last and so popped first, which lists the clusters in tree
            // order.
            stack.push_back(node.second);
            stack.push_back(node.first);
        } else {
            out.push_back(n);
        }
    }
    return out;
}

std::vector<std::uint32_t> FarField::clusterSources(int cluster) const
{
    std::vector<std::uint32_t> out;
    const Node& node = mNodes[static_cast<std::size_t>(cluster)];
    // Translates tree positions back to construction indices, the numbering that setStrengths
    // takes.
    for (std::uint32_t k = node.begin; k < node.end; ++k)
        out.push_back(mSources[k].index);
    return out;
}

std::vector<std::vector<std::uint32_t>> FarField::clusters(std::size_t largest) const
{
    std::vector<std::vector<std::uint32_t>> out;
    for (const int node : clusterNodes(largest))
        out.push_back(clusterSources(node));
    return out;
}

} // namespace quarn::engine
