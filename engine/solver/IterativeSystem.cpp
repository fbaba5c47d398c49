#include "solver/IterativeSystem.h"

#include "solver/GmresCycle.h"

#include "solver/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quarn::engine {

namespace {
// Krylov vectors kept before a restart: 60 x n doubles.
constexpr int kRestart = 60;
constexpr int kMostIterations = 3000;
// The products' tree holds up to this many units in a leaf, more than a
// tree for scattered points: its near values are kept, so a near pair
// costs one multiply in a product while every series translated costs
// thousands; and the leaves are the preconditioner's blocks.
constexpr int kProductLeaf = 64;
// The block of one element the tree does not stand for is cut into pieces
// of at most this many columns (a long barrier).
constexpr Eigen::Index kLargestBlock = 256;
// The coarse level takes clusters of the tree while there are at most
// kCoarseGroups of them, and the columns of other elements one by one
// while there are at most kCoarseOthers.
constexpr std::size_t kCoarseGroups = 2048;
constexpr std::size_t kCoarseOthers = 1000;
// Terms of the series in the coarse system: a few digits are plenty for a
// preconditioner (the products GMRES makes stay exact).
constexpr int kCoarseTerms = 12;

bool weighedPotential(const Condition& c)
{
    return c.kind == Condition::Kind::Potential && c.factor != 0.0;
}

bool weighedFlux(const Condition& c)
{
    return c.kind == Condition::Kind::Flux && c.factor != 0.0;
}

// Whether a row looks at the field at all (its kind for the preconditioner).
bool looks(const Condition& c)
{
    return weighedPotential(c) || weighedFlux(c);
}
} // namespace

// The exact square of the matrix on a group of columns and their rows (the
// unknowns of one leaf box, the parameters of one element), factored once.
struct IterativeSystem::Block {
    std::vector<Eigen::Index> columns;
    Eigen::PartialPivLU<Eigen::MatrixXd> lu;
    bool identity = false;
};

IterativeSystem::IterativeSystem(const std::vector<std::pair<Element*, int>>& unknowns,
                                 const std::vector<Element*>& known, std::vector<Row> rows, ThreadPool* pool)
    : mRows(std::move(rows)), mPool(pool)
{
    for (const Row& row : mRows)
        mLooks.push_back(Look{row.condition->kind, row.condition->factor, Probe::of(*row.condition), row.first});
    const auto n = static_cast<Eigen::Index>(mRows.size());
    mColumnElement.assign(mRows.size(), nullptr);
    mColumnParameter.assign(mRows.size(), 0);
    mColumnUnit.assign(mRows.size(), -1);
    std::vector<FieldTree::Unit> units;
    std::vector<std::pair<const Element*, Eigen::Index>> others; // element, its first column in mOther
    for (const auto& [element, first] : unknowns) {
        for (int p = 0; p < element->parameterCount(); ++p) {
            mColumnElement[static_cast<std::size_t>(first + p)] = element;
            mColumnParameter[static_cast<std::size_t>(first + p)] = p;
        }
        const std::vector<FieldTree::Unit> own = FieldTree::unitsOf(*element);
        if (own.empty()) {
            others.emplace_back(element, static_cast<Eigen::Index>(mOtherColumns.size()));
            for (int p = 0; p < element->parameterCount(); ++p)
                mOtherColumns.push_back(first + p);
            continue;
        }
        // The units stand for the element; a parameter without a unit (a
        // lake's stage, a gallery's head) has no influence.
        for (const FieldTree::Unit& u : own) {
            mColumnUnit[static_cast<std::size_t>(first + u.parameter)] = static_cast<int>(units.size());
            mUnitColumn.push_back(first + u.parameter);
            units.push_back(u);
        }
    }
    // The given strengths get a tree of their own, used once: the products
    // then translate only the series of the unknowns (a model of many given
    // wells and few unknowns spends nothing on the wells per product).
    std::vector<const Element*> knownOthers;
    std::vector<FieldTree::Unit> knownUnits;
    for (Element* element : known) {
        const std::vector<FieldTree::Unit> own = FieldTree::unitsOf(*element);
        if (own.empty())
            knownOthers.push_back(element);
        else
            knownUnits.insert(knownUnits.end(), own.begin(), own.end());
    }
    mField.emplace(std::move(units), pool, kProductLeaf);

    std::vector<Complex> points;
    for (Eigen::Index r = 0; r < n; ++r) {
        const Condition& c = *mRows[static_cast<std::size_t>(r)].condition;
        if (weighedPotential(c)) {
            mPotentialRows.push_back(r);
            points.push_back(c.point);
            mPointWeight.push_back(c.paired() ? 0.5 : 1.0);
            if (c.paired()) {
                mPotentialRows.push_back(r);
                points.push_back(c.second);
                mPointWeight.push_back(0.5);
            }
        } else if (weighedFlux(c)) {
            mFluxRows.emplace_back(r, Eigen::VectorXd::Zero(n));
        }
    }
    mPlan = mField->plan(points, pool);
    mTree.assign(points.size(), 0.0);
    mStrengths.assign(mField->size(), 0.0);

    // The given strengths' potential at the potential rows: the tree with
    // only the given strengths set, and the other elements exactly; their
    // flow across each flux row's line.
    mKnown = Eigen::VectorXd::Zero(n);
    if (!knownUnits.empty()) {
        FieldTree knownField(std::move(knownUnits), pool);
        knownField.takeStrengths(pool);
        knownField.evaluate(knownField.plan(points, pool), mTree.data(), pool);
    }
    mOther.resize(static_cast<Eigen::Index>(points.size()), static_cast<Eigen::Index>(mOtherColumns.size()));
    std::vector<double> knownAtPoint(points.size(), 0.0);
    forEachChunk(pool, points.size(), [&](std::size_t begin, std::size_t end) {
        std::vector<double> values;
        for (std::size_t i = begin; i < end; ++i) {
            const auto row = static_cast<Eigen::Index>(i);
            double sum = mTree[i];
            for (const Element* element : knownOthers) {
                values.resize(std::max(values.size(), static_cast<std::size_t>(element->parameterCount())));
                element->potentialInfluence(points[i], values.data());
                const auto& s = element->strengths();
                for (std::size_t p = 0; p < s.size(); ++p)
                    sum += s[p] * values[p];
            }
            knownAtPoint[i] = sum;
            for (const auto& [element, offset] : others) {
                values.resize(std::max(values.size(), static_cast<std::size_t>(element->parameterCount())));
                element->potentialInfluence(points[i], values.data());
                for (int p = 0; p < element->parameterCount(); ++p)
                    mOther(row, offset + p) = values[static_cast<std::size_t>(p)];
            }
        }
    });
    for (std::size_t i = 0; i < points.size(); ++i)
        mKnown(mPotentialRows[i]) += mPointWeight[i] * knownAtPoint[i];
    forEachChunk(pool, mFluxRows.size(), [&](std::size_t begin, std::size_t end) {
        std::vector<double> values;
        for (std::size_t k = begin; k < end; ++k) {
            auto& [r, whole] = mFluxRows[k];
            const Condition& c = *mRows[static_cast<std::size_t>(r)].condition;
            for (const auto& [element, first] : unknowns) {
                values.resize(std::max(values.size(), static_cast<std::size_t>(element->parameterCount())));
                element->fluxInfluence(c.point, c.end, values.data());
                for (int p = 0; p < element->parameterCount(); ++p)
                    whole(first + p) = c.factor * values[static_cast<std::size_t>(p)];
            }
            double sum = 0.0;
            for (const Element* element : known) {
                values.resize(std::max(values.size(), static_cast<std::size_t>(element->parameterCount())));
                element->fluxInfluence(c.point, c.end, values.data());
                const auto& s = element->strengths();
                for (std::size_t p = 0; p < s.size(); ++p)
                    sum += s[p] * values[p];
            }
            mKnown(r) = sum;
        }
    });
    buildBlocks(pool);
    buildCoarse(pool);
}

IterativeSystem::~IterativeSystem() = default;

bool IterativeSystem::reuse(std::vector<Row>& rows)
{
    if (rows.size() != mLooks.size())
        return false;
    bool changed = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Condition& now = *rows[r].condition;
        const Look& then = mLooks[r];
        if (rows[r].first != then.first)
            return false;
        // A row may stop looking at the field (a reach that runs dry); one
        // that looks must look where it did when the system was built.
        if (weighedPotential(now)
            && !(then.kind == Condition::Kind::Potential && then.factor != 0.0 && Probe::of(now).same(then.probe)))
            return false;
        if (now.kind == Condition::Kind::Flux && now.factor != 0.0
            && !(then.kind == Condition::Kind::Flux && then.factor == now.factor && Probe::of(now).same(then.probe)))
            return false;
        changed = changed
                  || (looks(now) ? now.kind : Condition::Kind::Linear) != mPreconditionedKind[r];
    }
    mRows = std::move(rows);
    if (changed) {
        // The preconditioner follows the rows that changed their kind.
        mBlocks.clear();
        buildBlocks(mPool);
        buildCoarse(mPool);
    }
    return true;
}

Eigen::VectorXd IterativeSystem::multiply(const Eigen::VectorXd& x)
{
    ++mProducts;
    const Eigen::Index n = size();
    for (std::size_t u = 0; u < mStrengths.size(); ++u)
        mStrengths[u] = x(mUnitColumn[u]);
    mField->setStrengths(mStrengths, mPool);
    mField->evaluate(mPlan, mTree.data(), mPool);
    Eigen::VectorXd otherStrengths(static_cast<Eigen::Index>(mOtherColumns.size()));
    for (std::size_t k = 0; k < mOtherColumns.size(); ++k)
        otherStrengths(static_cast<Eigen::Index>(k)) = x(mOtherColumns[k]);
    Eigen::VectorXd other;
    if (!mOtherColumns.empty())
        other = mOther * otherStrengths;
    Eigen::VectorXd y = Eigen::VectorXd::Zero(n);
    for (std::size_t i = 0; i < mPotentialRows.size(); ++i) {
        const Eigen::Index r = mPotentialRows[i];
        const Condition& c = *mRows[static_cast<std::size_t>(r)].condition;
        if (!weighedPotential(c))
            continue;
        y(r) += mPointWeight[i] * c.factor
                * (mTree[i] + (mOtherColumns.empty() ? 0.0 : other(static_cast<Eigen::Index>(i))));
    }
    for (const auto& [r, whole] : mFluxRows)
        if (weighedFlux(*mRows[static_cast<std::size_t>(r)].condition))
            y(r) = whole.dot(x);
    for (Eigen::Index r = 0; r < n; ++r) {
        const Row& row = mRows[static_cast<std::size_t>(r)];
        for (const auto& [parameter, coefficient] : row.condition->terms)
            y(r) += coefficient * x(row.first + parameter);
    }
    return y;
}

void IterativeSystem::buildBlocks(ThreadPool* pool)
{
    mPreconditionedKind.clear();
    for (const Row& row : mRows)
        mPreconditionedKind.push_back(looks(*row.condition) ? row.condition->kind : Condition::Kind::Linear);
    for (const int cluster : mField->clusters(kProductLeaf)) {
        Block block;
        for (const std::uint32_t u : mField->clusterUnits(cluster))
            block.columns.push_back(mUnitColumn[u]);
        if (!block.columns.empty())
            mBlocks.push_back(std::move(block));
    }
    for (std::size_t k = 0; k < mOtherColumns.size();) {
        Block block;
        const Element* element = mColumnElement[static_cast<std::size_t>(mOtherColumns[k])];
        while (k < mOtherColumns.size() && mColumnElement[static_cast<std::size_t>(mOtherColumns[k])] == element
               && static_cast<Eigen::Index>(block.columns.size()) < kLargestBlock)
            block.columns.push_back(mOtherColumns[k++]);
        mBlocks.push_back(std::move(block));
    }
    // The parameters without influence and without a unit (a lake's stage)
    // join no block: their rows are the lake's balance, tied to the others
    // by terms; each stands alone.
    std::vector<char> inBlock(mRows.size(), 0);
    for (const Block& b : mBlocks)
        for (const Eigen::Index c : b.columns)
            inBlock[static_cast<std::size_t>(c)] = 1;
    for (std::size_t c = 0; c < mRows.size(); ++c)
        if (!inBlock[c]) {
            Block block;
            block.columns.push_back(static_cast<Eigen::Index>(c));
            mBlocks.push_back(std::move(block));
        }
    forEachChunk(pool, mBlocks.size(), [&](std::size_t begin, std::size_t end) {
        std::vector<double> values;
        std::vector<double> scratch;
        for (std::size_t b = begin; b < end; ++b) {
            Block& block = mBlocks[b];
            const auto size = static_cast<Eigen::Index>(block.columns.size());
            Eigen::MatrixXd square = Eigen::MatrixXd::Zero(size, size);
            std::map<Eigen::Index, Eigen::Index> place;
            for (Eigen::Index j = 0; j < size; ++j)
                place.emplace(block.columns[static_cast<std::size_t>(j)], j);
            for (Eigen::Index i = 0; i < size; ++i) {
                const Eigen::Index r = block.columns[static_cast<std::size_t>(i)];
                const Row& row = mRows[static_cast<std::size_t>(r)];
                const Condition& c = *row.condition;
                if (looks(c)) {
                    const Element* last = nullptr;
                    for (Eigen::Index j = 0; j < size; ++j) {
                        const auto column = static_cast<std::size_t>(block.columns[static_cast<std::size_t>(j)]);
                        const Element* element = mColumnElement[column];
                        if (element != last) {
                            values.resize(std::max(values.size(), static_cast<std::size_t>(element->parameterCount())));
                            scratch.resize(values.size());
                            probeInfluence(*element, Probe::of(c), values.data(), scratch.data());
                            last = element;
                        }
                        square(i, j) = c.factor * values[static_cast<std::size_t>(mColumnParameter[column])];
                    }
                }
                for (const auto& [parameter, coefficient] : c.terms)
                    if (const auto at = place.find(row.first + parameter); at != place.end())
                        square(i, at->second) += coefficient;
            }
            block.lu.compute(square);
            // A block that says nothing of its own unknowns (a row tied only
            // to other columns) leaves them to the Krylov iteration.
            block.identity = !(block.lu.rcond() > 1e-14) || !block.lu.solve(Eigen::VectorXd::Ones(size)).allFinite();
        }
    });
}

// The coarse system E = Z^T A Z of the groups' indicators Z: E(g, h) sums,
// over the rows of group g, what group h's unknowns at unit strength give
// there.  Where g's points lie apart from cluster h, h's series about g's
// centre summed against the powers of g's points (their moments) gives the
// whole entry at once; elsewhere h's potential is taken at each point.
void IterativeSystem::buildCoarse(ThreadPool* pool)
{
    mHasCoarse = false;
    const Eigen::Index n = size();
    mGroup.assign(static_cast<std::size_t>(n), -1);
    struct Group {
        int cluster = -1;        // a cluster of the tree
        Eigen::Index other = -1; // else an index into mOtherColumns
        std::vector<Eigen::Index> columns;
    };
    std::vector<Group> groups;
    // An unknown whose own row does not look at the field (a reach losing
    // at its limit, a dry well: its strength is set by its row alone) stays
    // out of the coarse level: its row would tie a whole cluster's sum to
    // one strength and the coarse correction would spread its residual
    // over the model.
    const auto inCoarse = [&](Eigen::Index c) { return looks(*mRows[static_cast<std::size_t>(c)].condition); };
    std::size_t clusterSize = kProductLeaf;
    while (mField->size() / clusterSize > kCoarseGroups)
        clusterSize *= 2;
    for (const int cluster : mField->clusters(clusterSize)) {
        Group g;
        g.cluster = cluster;
        for (const std::uint32_t u : mField->clusterUnits(cluster))
            if (const Eigen::Index c = mUnitColumn[u]; inCoarse(c))
                g.columns.push_back(c);
        if (g.columns.empty())
            continue;
        for (const Eigen::Index c : g.columns)
            mGroup[static_cast<std::size_t>(c)] = static_cast<int>(groups.size());
        groups.push_back(std::move(g));
    }
    if (mOtherColumns.size() <= kCoarseOthers)
        for (std::size_t k = 0; k < mOtherColumns.size(); ++k) {
            mGroup[static_cast<std::size_t>(mOtherColumns[k])] = static_cast<int>(groups.size());
            groups.push_back({-1, static_cast<Eigen::Index>(k), {mOtherColumns[k]}});
        }
    const auto m = static_cast<Eigen::Index>(groups.size());
    if (m == 0 || m >= n / 2)
        return;
    // The plan's points of each group's rows, weighed by the row's factor
    // (and 1/2 for each point of a pair).
    struct PointRef {
        std::size_t point = 0;
        double weight = 0.0;
    };
    std::vector<std::vector<PointRef>> groupPoints(groups.size());
    for (std::size_t i = 0; i < mPotentialRows.size(); ++i) {
        const Eigen::Index r = mPotentialRows[i];
        const Condition& c = *mRows[static_cast<std::size_t>(r)].condition;
        if (const int g = mGroup[static_cast<std::size_t>(r)]; g >= 0 && weighedPotential(c))
            groupPoints[static_cast<std::size_t>(g)].push_back({i, mPointWeight[i] * c.factor});
    }
    // Each group's disc of points and the moments of its points about its
    // centre, for the series of the clusters that lie apart from it.
    struct Disc {
        Complex centre;
        double radius = 0.0;
        std::vector<Complex> moments;
    };
    std::vector<Disc> discs(groups.size());
    forEachChunk(pool, groups.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t g = begin; g < end; ++g) {
            Disc& disc = discs[g];
            const auto& pts = groupPoints[g];
            if (pts.empty())
                continue;
            Complex centre = 0.0;
            for (const PointRef& p : pts)
                centre += mPlan.points[p.point];
            disc.centre = centre / static_cast<double>(pts.size());
            for (const PointRef& p : pts)
                disc.radius = std::max(disc.radius, std::abs(mPlan.points[p.point] - disc.centre));
            disc.radius = std::max(disc.radius, 1e-9);
            disc.moments.assign(kCoarseTerms + 1, Complex(0.0, 0.0));
            for (const PointRef& p : pts) {
                const Complex u = (mPlan.points[p.point] - disc.centre) / disc.radius;
                Complex power = p.weight;
                for (int l = 0; l <= kCoarseTerms; ++l) {
                    disc.moments[static_cast<std::size_t>(l)] += power;
                    power *= u;
                }
            }
        }
    });
    // Each cluster's coarse vector: the strengths its blocks give for a
    // potential of one at its rows (a well, a short segment and a long one
    // take their own shares of a uniform rise, where plain ones would let
    // the long segments swamp the rest and leave GMRES the wells' modes).
    // Other elements' columns take ones.
    {
        Eigen::VectorXd rise = Eigen::VectorXd::Zero(n);
        for (Eigen::Index r = 0; r < n; ++r)
            if (mGroup[static_cast<std::size_t>(r)] >= 0)
                rise(r) = 1.0;
        const Eigen::VectorXd share = solveBlocks(rise);
        mCoarseWeight.assign(static_cast<std::size_t>(n), 0.0);
        for (Eigen::Index c = 0; c < n; ++c)
            if (const int g = mGroup[static_cast<std::size_t>(c)]; g >= 0)
                mCoarseWeight[static_cast<std::size_t>(c)] =
                    groups[static_cast<std::size_t>(g)].cluster >= 0 && std::isfinite(share(c)) ? share(c) : 1.0;
    }
    std::vector<double> weights(mField->size(), 0.0);
    for (std::size_t u = 0; u < weights.size(); ++u)
        weights[u] = mCoarseWeight[static_cast<std::size_t>(mUnitColumn[u])];
    mField->setStrengths(weights, pool);
    std::vector<const Eigen::VectorXd*> fluxRow(static_cast<std::size_t>(n), nullptr);
    for (const auto& [r, whole] : mFluxRows)
        fluxRow[static_cast<std::size_t>(r)] = &whole;
    Eigen::MatrixXd coarse = Eigen::MatrixXd::Zero(m, m);
    forEachChunk(pool, static_cast<std::size_t>(m), [&](std::size_t begin, std::size_t end) {
        std::vector<Complex> series;
        for (std::size_t gi = begin; gi < end; ++gi) {
            const auto g = static_cast<Eigen::Index>(gi);
            const Disc& disc = discs[gi];
            const auto& pts = groupPoints[gi];
            for (Eigen::Index h = 0; h < m; ++h) {
                const Group& group = groups[static_cast<std::size_t>(h)];
                double sum = 0.0;
                if (!pts.empty()) {
                    if (group.cluster >= 0
                        && mField->clusterSeries(group.cluster, disc.centre, disc.radius, kCoarseTerms, series)) {
                        Complex s = 0.0;
                        for (std::size_t l = 0; l < series.size(); ++l)
                            s += series[l] * disc.moments[l];
                        sum = s.real();
                    } else {
                        for (const PointRef& p : pts)
                            sum += p.weight
                                   * (group.cluster >= 0
                                          ? mField->clusterPotential(group.cluster, mPlan.points[p.point], kCoarseTerms)
                                          : mOther(static_cast<Eigen::Index>(p.point), group.other));
                    }
                }
                coarse(g, h) = sum;
            }
        }
    });
    // Flux rows and every row's own terms.
    for (Eigen::Index r = 0; r < n; ++r) {
        const int g = mGroup[static_cast<std::size_t>(r)];
        if (g < 0)
            continue;
        const Row& row = mRows[static_cast<std::size_t>(r)];
        const Condition& c = *row.condition;
        if (const Eigen::VectorXd* whole = fluxRow[static_cast<std::size_t>(r)]; whole && weighedFlux(c)) {
            for (Eigen::Index col = 0; col < n; ++col)
                if (const int h = mGroup[static_cast<std::size_t>(col)]; h >= 0)
                    coarse(g, h) += (*whole)(col) * mCoarseWeight[static_cast<std::size_t>(col)];
        }
        for (const auto& [parameter, coefficient] : c.terms)
            if (const int h = mGroup[static_cast<std::size_t>(row.first + parameter)]; h >= 0)
                coarse(g, h) += coefficient * mCoarseWeight[static_cast<std::size_t>(row.first + parameter)];
    }
    mCoarse.compute(coarse);
    // (A determinant over- or underflows at this size: the condition
    // estimate tells a usable factorisation.)
    mHasCoarse = mCoarse.rcond() > 1e-14 && mCoarse.solve(Eigen::VectorXd::Ones(m)).allFinite();
}

// The blocks alone: each block's unknowns from its rows of v, the rest of v
// kept as it is.
Eigen::VectorXd IterativeSystem::solveBlocks(const Eigen::VectorXd& v) const
{
    Eigen::VectorXd z = v;
    forEachChunk(mPool, mBlocks.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t b = begin; b < end; ++b) {
            const Block& block = mBlocks[b];
            if (block.identity)
                continue;
            const auto size = static_cast<Eigen::Index>(block.columns.size());
            Eigen::VectorXd part(size);
            for (Eigen::Index j = 0; j < size; ++j)
                part(j) = v(block.columns[static_cast<std::size_t>(j)]);
            part = block.lu.solve(part);
            for (Eigen::Index j = 0; j < size; ++j)
                z(block.columns[static_cast<std::size_t>(j)]) = part(j);
        }
    });
    return z;
}

// Two levels: the coarse correction x_c = Z (Z^T A Z)^-1 Z^T v first, then
// the blocks on what it leaves of v, v - A x_c.
Eigen::VectorXd IterativeSystem::precondition(const Eigen::VectorXd& input)
{
    Eigen::VectorXd v = input;
    Eigen::VectorXd correction;
    if (mHasCoarse) {
        Eigen::VectorXd restricted = Eigen::VectorXd::Zero(mCoarse.rows());
        for (Eigen::Index r = 0; r < v.size(); ++r)
            if (const int g = mGroup[static_cast<std::size_t>(r)]; g >= 0)
                restricted(g) += v(r);
        const Eigen::VectorXd coarse = mCoarse.solve(restricted);
        correction = Eigen::VectorXd::Zero(v.size());
        for (Eigen::Index c = 0; c < v.size(); ++c)
            if (const int g = mGroup[static_cast<std::size_t>(c)]; g >= 0)
                correction(c) = coarse(g) * mCoarseWeight[static_cast<std::size_t>(c)];
        v -= multiply(correction);
    }
    Eigen::VectorXd z = solveBlocks(v);
    if (mHasCoarse)
        z += correction;
    return z;
}

// GMRES with the preconditioner on the right (A M^-1 u = b, x = M^-1 u), so
// the residual it minimises is the system's own.  Each restart starts from
// the true residual b - A x.
bool IterativeSystem::solve(const Eigen::VectorXd& rhs, Eigen::VectorXd& x, double tolerance)
{
    const Eigen::Index n = size();
    if (x.size() != n || !x.allFinite())
        x = Eigen::VectorXd::Zero(n);
    const double bnorm = rhs.norm();
    if (!std::isfinite(bnorm))
        return false;
    if (bnorm == 0.0) {
        x.setZero();
        return true;
    }
    const int m = static_cast<int>(std::min<Eigen::Index>(kRestart, n));
    int done = 0;
    double previous = HUGE_VAL;
    while (done < kMostIterations) {
        const Eigen::VectorXd r = rhs - multiply(x);
        const double beta = r.norm();
        if (!std::isfinite(beta))
            return false;
        if (beta <= tolerance * bnorm)
            return true;
        if (beta > 0.9 * previous)
            return false; // rounding stops it short of the tolerance
        previous = beta;
        const auto apply = [this](const Eigen::VectorXd& v) { return multiply(precondition(v)); };
        x += precondition(gmresCycle(r, beta, m, 0.1 * tolerance * bnorm, apply, done));
    }
    return (rhs - multiply(x)).norm() <= tolerance * bnorm;
}

} // namespace quarn::engine
