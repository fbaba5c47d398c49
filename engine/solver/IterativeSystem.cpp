#include "solver/IterativeSystem.h"

#include "solver/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quarn::engine {

namespace {
// Krylov vectors kept before a restart: 60 x n doubles.
constexpr int kRestart = 60;
constexpr int kMostIterations = 3000;
// The block of one element the series do not stand for is cut into pieces
// of at most this many columns (a long barrier).
constexpr Eigen::Index kLargestBlock = 256;
// The coarse level takes the leaf clusters while there are at most
// kCoarseGroups of them (A Z holds n x groups doubles), else clusters twice,
// four times ... as large; and the columns of other elements one by one
// while there are at most kCoarseOthers.
constexpr std::size_t kCoarseGroups = 1024;
constexpr std::size_t kCoarseOthers = 1000;
// Terms of the series in A Z: at most 1.7e-4 of a cluster's field left out,
// plenty for a preconditioner (the products GMRES makes stay exact).
constexpr int kCoarseTerms = 10;


bool weighedPotential(const Condition& c)
{
    return c.kind == Condition::Kind::Potential && c.factor != 0.0;
}

bool weighedFlux(const Condition& c)
{
    return c.kind == Condition::Kind::Flux && c.factor != 0.0;
}
} // namespace

// The exact square of the matrix on a group of columns and their rows (the
// segments of one cluster, the parameters of one element), factored once.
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
    mColumnSource.assign(mRows.size(), -1);
    std::vector<const Element*> sources;
    std::vector<std::pair<const Element*, Eigen::Index>> others; // element, its first column in mOther
    for (const auto& [element, first] : unknowns) {
        for (int p = 0; p < element->parameterCount(); ++p) {
            mColumnElement[static_cast<std::size_t>(first + p)] = element;
            mColumnParameter[static_cast<std::size_t>(first + p)] = p;
        }
        if (FarField::isSource(*element)) {
            mColumnSource[static_cast<std::size_t>(first)] = static_cast<int>(sources.size());
            sources.push_back(element);
            mKnownSourceStrength.push_back(0.0);
        } else {
            others.emplace_back(element, static_cast<Eigen::Index>(mOtherColumns.size()));
            for (int p = 0; p < element->parameterCount(); ++p)
                mOtherColumns.push_back(first + p);
        }
    }
    std::vector<const Element*> knownOthers;
    for (Element* element : known) {
        if (FarField::isSource(*element)) {
            sources.push_back(element);
            mKnownSourceStrength.push_back(element->strengths()[0]);
        } else {
            knownOthers.push_back(element);
        }
    }
    mField.emplace(sources, pool);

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

    // The given strengths' potential at the potential rows: the series with
    // only the given strengths set, and the other elements exactly; their
    // flow across each flux row's line.
    mKnown = Eigen::VectorXd::Zero(n);
    mField->setStrengths(mKnownSourceStrength, pool);
    std::vector<double> tree(points.size());
    mField->evaluate(mPlan, tree.data(), pool);
    mOther.resize(static_cast<Eigen::Index>(points.size()), static_cast<Eigen::Index>(mOtherColumns.size()));
    std::vector<double> knownAtPoint(points.size(), 0.0);
    forEachChunk(pool, points.size(), [&](std::size_t begin, std::size_t end) {
        std::vector<double> values;
        for (std::size_t i = begin; i < end; ++i) {
            const auto row = static_cast<Eigen::Index>(i);
            double sum = tree[i];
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
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Condition& now = *rows[r].condition;
        const Look& then = mLooks[r];
        if (rows[r].first != then.first || now.kind != then.kind || (now.factor == 0.0) != (then.factor == 0.0)
            || !Probe::of(now).same(then.probe) || (now.kind == Condition::Kind::Flux && now.factor != then.factor))
            return false;
    }
    mRows = std::move(rows);
    return true;
}

Eigen::VectorXd IterativeSystem::multiply(const Eigen::VectorXd& x)
{
    ++mProducts;
    const Eigen::Index n = size();
    std::vector<double> strengths(mField->sourceCount(), 0.0);
    for (Eigen::Index c = 0; c < n; ++c)
        if (const int s = mColumnSource[static_cast<std::size_t>(c)]; s >= 0)
            strengths[static_cast<std::size_t>(s)] = x(c);
    mField->setStrengths(strengths, mPool);
    std::vector<double> tree(mPlan.points.size());
    mField->evaluate(mPlan, tree.data(), mPool);
    Eigen::VectorXd otherStrengths(static_cast<Eigen::Index>(mOtherColumns.size()));
    for (std::size_t k = 0; k < mOtherColumns.size(); ++k)
        otherStrengths(static_cast<Eigen::Index>(k)) = x(mOtherColumns[k]);
    const Eigen::VectorXd other = mOther * otherStrengths;
    Eigen::VectorXd y = Eigen::VectorXd::Zero(n);
    for (std::size_t i = 0; i < mPotentialRows.size(); ++i) {
        const Eigen::Index r = mPotentialRows[i];
        y(r) += mPointWeight[i] * mRows[static_cast<std::size_t>(r)].condition->factor
                * (tree[i] + other(static_cast<Eigen::Index>(i)));
    }
    for (const auto& [r, whole] : mFluxRows)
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
    const Eigen::Index n = size();
    std::vector<Eigen::Index> sourceColumn(mField->sourceCount(), -1);
    for (Eigen::Index c = 0; c < n; ++c)
        if (const int s = mColumnSource[static_cast<std::size_t>(c)]; s >= 0)
            sourceColumn[static_cast<std::size_t>(s)] = c;
    for (const auto& cluster : mField->clusters()) {
        Block block;
        for (const std::uint32_t s : cluster)
            if (sourceColumn[s] >= 0)
                block.columns.push_back(sourceColumn[s]);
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
                if (weighedPotential(c) || weighedFlux(c)) {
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

void IterativeSystem::buildCoarse(ThreadPool* pool)
{
    const Eigen::Index n = size();
    mGroup.assign(static_cast<std::size_t>(n), -1);
    std::vector<Eigen::Index> sourceColumn(mField->sourceCount(), -1);
    std::vector<double> unknownOnes(mField->sourceCount(), 0.0);
    for (Eigen::Index c = 0; c < n; ++c)
        if (const int s = mColumnSource[static_cast<std::size_t>(c)]; s >= 0) {
            sourceColumn[static_cast<std::size_t>(s)] = c;
            unknownOnes[static_cast<std::size_t>(s)] = 1.0;
        }
    struct Group {
        int node = -1;        // a cluster of the far field
        Eigen::Index other = -1; // else an index into mOtherColumns
    };
    std::vector<Group> groups;
    std::size_t clusterSize = FarField::kLeafSize;
    while (mField->sourceCount() / clusterSize > kCoarseGroups)
        clusterSize *= 2;
    for (const int node : mField->clusterNodes(clusterSize)) {
        bool any = false;
        for (const std::uint32_t s : mField->clusterSources(node))
            if (const Eigen::Index c = sourceColumn[s]; c >= 0) {
                mGroup[static_cast<std::size_t>(c)] = static_cast<int>(groups.size());
                any = true;
            }
        if (any)
            groups.push_back({node, -1});
    }
    if (mOtherColumns.size() <= kCoarseOthers)
        for (std::size_t k = 0; k < mOtherColumns.size(); ++k) {
            mGroup[static_cast<std::size_t>(mOtherColumns[k])] = static_cast<int>(groups.size());
            groups.push_back({-1, static_cast<Eigen::Index>(k)});
        }
    const auto m = static_cast<Eigen::Index>(groups.size());
    if (m == 0 || m >= n / 2)
        return;
    // The plan's points of each potential row (a pair has two).
    std::vector<std::pair<Eigen::Index, Eigen::Index>> potentialIndex(static_cast<std::size_t>(n), {-1, -1});
    for (std::size_t i = 0; i < mPotentialRows.size(); ++i) {
        auto& at = potentialIndex[static_cast<std::size_t>(mPotentialRows[i])];
        (at.first < 0 ? at.first : at.second) = static_cast<Eigen::Index>(i);
    }
    std::vector<const Eigen::VectorXd*> fluxRow(static_cast<std::size_t>(n), nullptr);
    for (const auto& [r, whole] : mFluxRows)
        fluxRow[static_cast<std::size_t>(r)] = &whole;
    // Each cluster's sources at unit strength: A Z row by row.
    mField->setStrengths(unknownOnes, pool);
    mCoarseProduct.resize(n, m);
    forEachChunk(pool, static_cast<std::size_t>(n), [&](std::size_t begin, std::size_t end) {
        for (std::size_t r = begin; r < end; ++r) {
            const auto ri = static_cast<Eigen::Index>(r);
            mCoarseProduct.row(ri).setZero();
            const Row& row = mRows[r];
            const Condition& c = *row.condition;
            if (const auto [i, j] = potentialIndex[r]; i >= 0) {
                for (Eigen::Index g = 0; g < m; ++g) {
                    const Group& group = groups[static_cast<std::size_t>(g)];
                    const auto at = [&](Eigen::Index k, Complex z) {
                        return group.node >= 0 ? mField->clusterPotential(group.node, z, kCoarseTerms)
                                               : mOther(k, group.other);
                    };
                    mCoarseProduct(ri, g) =
                        c.factor * (j >= 0 ? 0.5 * (at(i, c.point) + at(j, c.second)) : at(i, c.point));
                }
            } else if (const Eigen::VectorXd* whole = fluxRow[r]) {
                for (Eigen::Index col = 0; col < n; ++col)
                    if (const int g = mGroup[static_cast<std::size_t>(col)]; g >= 0)
                        mCoarseProduct(ri, g) += (*whole)(col);
            }
            for (const auto& [parameter, coefficient] : c.terms)
                if (const int g = mGroup[static_cast<std::size_t>(row.first + parameter)]; g >= 0)
                    mCoarseProduct(ri, g) += coefficient;
        }
    });
    Eigen::MatrixXd coarse = Eigen::MatrixXd::Zero(m, m);
    for (Eigen::Index r = 0; r < n; ++r)
        if (const int g = mGroup[static_cast<std::size_t>(r)]; g >= 0)
            coarse.row(g) += mCoarseProduct.row(r);
    mCoarse.compute(coarse);
    // (A determinant over- or underflows at this size: the condition
    // estimate tells a usable factorisation.)
    mHasCoarse = mCoarse.rcond() > 1e-14 && mCoarse.solve(Eigen::VectorXd::Ones(m)).allFinite();
}

// Two levels: the coarse correction Z (Z^T A Z)^-1 Z^T v first, then the
// blocks on what it leaves of v.
Eigen::VectorXd IterativeSystem::precondition(const Eigen::VectorXd& input) const
{
    Eigen::VectorXd v = input;
    Eigen::VectorXd coarse;
    if (mHasCoarse) {
        Eigen::VectorXd restricted = Eigen::VectorXd::Zero(mCoarse.rows());
        for (Eigen::Index r = 0; r < v.size(); ++r)
            if (const int g = mGroup[static_cast<std::size_t>(r)]; g >= 0)
                restricted(g) += v(r);
        coarse = mCoarse.solve(restricted);
        v -= mCoarseProduct * coarse;
    }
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
    if (mHasCoarse)
        for (Eigen::Index c = 0; c < z.size(); ++c)
            if (const int g = mGroup[static_cast<std::size_t>(c)]; g >= 0)
                z(c) += coarse(g);
    return z;
}

// GMRES with the blocks on the right (A M^-1 u = b, x = M^-1 u), so the
// residual it minimises is the system's own.  Each restart starts from the
// true residual b - A x.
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
    Eigen::MatrixXd V(n, m + 1);
    Eigen::MatrixXd H = Eigen::MatrixXd::Zero(m + 1, m);
    Eigen::VectorXd g(m + 1);
    Eigen::VectorXd cs(m);
    Eigen::VectorXd sn(m);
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
        V.col(0) = r / beta;
        H.setZero();
        g.setZero();
        g(0) = beta;
        int k = 0;
        for (int j = 0; j < m; ++j) {
            Eigen::VectorXd w = multiply(precondition(V.col(j)));
            for (int pass = 0; pass < 2; ++pass) // Gram-Schmidt twice keeps the basis orthogonal
                for (int i = 0; i <= j; ++i) {
                    const double h = V.col(i).dot(w);
                    H(i, j) += h;
                    w -= h * V.col(i);
                }
            const double norm = w.norm();
            H(j + 1, j) = norm;
            for (int i = 0; i < j; ++i) {
                const double t = cs(i) * H(i, j) + sn(i) * H(i + 1, j);
                H(i + 1, j) = -sn(i) * H(i, j) + cs(i) * H(i + 1, j);
                H(i, j) = t;
            }
            const double d = std::hypot(H(j, j), H(j + 1, j));
            cs(j) = d == 0.0 ? 1.0 : H(j, j) / d;
            sn(j) = d == 0.0 ? 0.0 : H(j + 1, j) / d;
            H(j, j) = d;
            H(j + 1, j) = 0.0;
            g(j + 1) = -sn(j) * g(j);
            g(j) = cs(j) * g(j);
            k = j + 1;
            ++done;
            if (norm == 0.0 || std::fabs(g(j + 1)) <= 0.1 * tolerance * bnorm)
                break;
            V.col(j + 1) = w / norm;
        }
        const Eigen::VectorXd y =
            H.topLeftCorner(k, k).triangularView<Eigen::Upper>().solve(g.head(k));
        x += precondition(V.leftCols(k) * y);
    }
    return (rhs - multiply(x)).norm() <= tolerance * bnorm;
}

} // namespace quarn::engine
