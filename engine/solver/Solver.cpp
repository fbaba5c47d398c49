#include "solver/Solver.h"

#include "solver/DenseLU.h"
#include "solver/DoubletString.h"
#include "solver/FarField.h"
#include "solver/Gallery.h"
#include "solver/GmresCycle.h"
#include "solver/LakePolygon.h"
#include "solver/IterativeSystem.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/PPWell.h"
#include "solver/ReferencePoint.h"
#include "solver/Stream.h"
#include "solver/StreamNetwork.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace quarn::engine {

namespace {

struct Row {
    Element* owner = nullptr;
    int first = 0; // the owner's first column
    Condition condition;
};

struct Layout {
    std::vector<std::pair<Element*, int>> unknownElements; // element, first column
    std::vector<Element*> knownElements;
    int columns = 0;
    // Many given wells and line sinks (a regional model's pumping): their
    // potential at the probes through the grouped far-field series, the
    // other given elements exactly.
    std::shared_ptr<FarField> knownField;
    std::vector<Element*> knownRest;
};

// From this many given wells and line sinks on, the series pay.
constexpr std::size_t kKnownSeries = 256;

Layout layoutOf(Model& model)
{
    Layout layout;
    for (auto& element : model.elements()) {
        if (element->unknown()) {
            layout.unknownElements.emplace_back(element.get(), layout.columns);
            layout.columns += element->parameterCount();
        } else {
            layout.knownElements.push_back(element.get());
        }
    }
    std::vector<const Element*> sources;
    std::vector<double> strengths;
    for (Element* element : layout.knownElements)
        if (FarField::isSource(*element)) {
            sources.push_back(element);
            strengths.push_back(element->strengths()[0]);
        }
    if (sources.size() >= kKnownSeries) {
        layout.knownField = std::make_shared<FarField>(sources, nullptr);
        layout.knownField->setStrengths(strengths, nullptr);
        for (Element* element : layout.knownElements)
            if (!FarField::isSource(*element))
                layout.knownRest.push_back(element);
    }
    return layout;
}

// One edit of the assembly on a row of raw influences: the row weighed by
// `factor` (or replaced by zeros for a linear row) plus `terms` at global
// columns.  The edits of the factored matrix are kept so that a later
// iteration, which changes only a few of them, can tell its matrix apart
// from the factored one.
struct RowEdit {
    bool linear = false;
    double factor = 1.0;
    std::vector<std::pair<Eigen::Index, double>> terms; // (column, coefficient)
};

RowEdit editOf(const Row& row)
{
    RowEdit edit;
    edit.linear = row.condition.kind == Condition::Kind::Linear;
    edit.factor = edit.linear ? 0.0 : row.condition.factor;
    for (const auto& [parameter, coefficient] : row.condition.terms)
        edit.terms.emplace_back(row.first + parameter, coefficient);
    return edit;
}

// The system lives in one n x n column-major buffer: filled with the
// influences, assembled and factored in place.  Later iterations differ from
// the factored matrix only on the diagonal and in a few rows; refinement with
// the factors and those differences costs n^2 a step where a new
// factorisation costs n^3.
struct Influence {
    // The iterative path's system, kept from one nonlinear iteration to the
    // next while every row looks at the field where it did: its far-field
    // tree, near-field values, blocks and coarse level serve again, and
    // only the rows' own terms and targets are read anew (the blocks and
    // the coarse level, a preconditioner, may lag behind them).
    std::unique_ptr<IterativeSystem> system;
    DenseLU lu;
    Eigen::VectorXd known; // potential of the given strengths at each row's probe
    std::vector<Probe> probes;
    std::vector<RowEdit> edits; // the assembly of the factored matrix
    // Work the first fill takes on beside its own (the field's tree), or
    // left for after the first solve where no fill comes.
    std::function<void()> beside;
};

// What the current matrix adds to the factored one: sparse entries where
// only the terms moved, whole rows where a row changed its kind, weight or
// probe.
struct Difference {
    std::vector<std::tuple<Eigen::Index, Eigen::Index, double>> entries;
    std::vector<std::pair<Eigen::Index, Eigen::VectorXd>> rows;

    bool empty() const { return entries.empty() && rows.empty(); }
    void addTo(const Eigen::VectorXd& x, Eigen::VectorXd& y) const
    {
        for (const auto& [r, c, v] : entries)
            y(r) += v * x(c);
        for (const auto& [r, row] : rows)
            y(r) += row.dot(x);
    }
};

// A x of the current matrix: the factored one and the difference.
Eigen::VectorXd product(const Influence& influence, const Difference& difference, const Eigen::VectorXd& x)
{
    Eigen::VectorXd y = influence.lu.multiply(x);
    difference.addTo(x, y);
    return y;
}

// A d = r solved roughly, to `tolerance` relative to |r| or after `most`
// solves with the factors: GMRES preconditioned on the right by the factors
// M of the nearby matrix A.  Each step takes A M^-1 v = v + (A - M) M^-1 v,
// one solve and the sparse difference, no product with the factors.  After
// the first solve every reach with a bed changes its transmissivity, and
// the diagonal moves too far for plain refinement (x += M^-1 r) to
// contract, while M^-1 A stays the identity but for a few directions, which
// GMRES takes out in a few steps.
Eigen::VectorXd correction(const Influence& influence, const Difference& difference, const Eigen::VectorXd& r,
                           double tolerance, int most, int& solves)
{
    const double beta = r.norm();
    if (beta == 0.0 || !std::isfinite(beta))
        return beta == 0.0 ? Eigen::VectorXd::Zero(r.size()) : r;
    const auto apply = [&](const Eigen::VectorXd& v) {
        Eigen::VectorXd w = v;
        difference.addTo(influence.lu.solve(v), w);
        return w;
    };
    const Eigen::VectorXd u = gmresCycle(r, beta, most, tolerance * beta, apply, solves);
    ++solves;
    return influence.lu.solve(u);
}

// At most this many solves with the factors for one refinement, and this
// many GMRES steps for one correction: a matrix that needs more has moved
// too far from the factored one (many rows switched), and a new
// factorisation is cheaper than going on.
constexpr int kRefineSolves = 48;
constexpr int kCorrectionSteps = 12;

// x = A^-1 b from the guess in x by iterative refinement with the factors
// of a nearby matrix: the residual with the true matrix, the correction by
// the preconditioned GMRES above; false when it does not settle to full
// precision within kRefineSolves (then the matrix is factored anew).
bool refine(const Influence& influence, const Difference& difference, const Eigen::VectorXd& rhs,
            Eigen::VectorXd& x)
{
    if (!x.allFinite())
        x = influence.lu.solve(rhs);
    double previous = std::numeric_limits<double>::infinity();
    int solves = 0;
    for (int step = 0; solves < kRefineSolves; ++step) {
        const Eigen::VectorXd dx = correction(influence, difference, rhs - product(influence, difference, x), 1e-3,
                                              kCorrectionSteps, solves);
        x += dx;
        if (!x.allFinite())
            return false;
        const double change = dx.cwiseAbs().maxCoeff();
        const double size = std::max(1e-300, x.cwiseAbs().maxCoeff());
        // Done at full precision, or once the corrections stop shrinking at
        // the rounding level of the residual (what a new factorisation of
        // the same matrix would leave too).
        if (change <= 1e-14 * size || (step >= 2 && change >= 0.5 * previous && change <= 1e-9 * size))
            return true;
        if (step >= 3 && change > previous)
            return false; // the matrix moved too far from the factorised one
        previous = change;
    }
    return false;
}

std::size_t largestParameterCount(const Model& model)
{
    std::size_t largest = 1;
    for (const auto& element : model.elements())
        largest = std::max(largest, static_cast<std::size_t>(element->parameterCount()));
    return largest;
}

// The potential (or flow) of the given strengths at a probe; `values`
// holds twice the largest parameter count.
double knownAt(const Layout& layout, const Probe& probe, std::vector<double>& values)
{
    double known = 0.0;
    const std::size_t half = values.size() / 2;
    const bool series = layout.knownField && !probe.flux();
    if (series)
        known = probe.paired() ? 0.5 * (layout.knownField->potential(probe.point) + layout.knownField->potential(probe.second))
                               : layout.knownField->potential(probe.point);
    for (const Element* element : series ? layout.knownRest : layout.knownElements) {
        probeInfluence(*element, probe, values.data(), values.data() + half);
        const auto& s = element->strengths();
        for (std::size_t p = 0; p < s.size(); ++p)
            known += s[p] * values[p];
    }
    return known;
}

// The raw influences of every unknown at one probe, as a row.
void influenceRow(const Layout& layout, const Probe& probe, Eigen::VectorXd& row, std::vector<double>& values)
{
    const std::size_t half = values.size() / 2;
    for (const auto& [element, first] : layout.unknownElements) {
        probeInfluence(*element, probe, values.data(), values.data() + half);
        for (int p = 0; p < element->parameterCount(); ++p)
            row(first + p) = values[static_cast<std::size_t>(p)];
    }
}

// Fills the buffer column by column (each unknown element down every row:
// contiguous writes), weighs and edits it in place and factors it.  The
// factorisation takes each block of columns as soon as it is written, and
// the given strengths' potentials at the probes are summed beside it.
void fillAndFactor(const Model& model, const Layout& layout, const std::vector<Row>& rows, Influence& influence,
                   ThreadPool* pool)
{
    const Eigen::Index n = layout.columns;
    double* const data = influence.lu.prepare(static_cast<int>(n), pool);
    auto at = [data, n](std::size_t row, Eigen::Index column) -> double& {
        return data[static_cast<std::ptrdiff_t>(row) + column * n];
    };
    influence.known.resize(n);
    influence.probes.resize(rows.size());
    influence.edits.resize(rows.size());
    std::vector<double> weights(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        influence.probes[r] = Probe::of(rows[r].condition);
        influence.edits[r] = editOf(rows[r]);
        weights[r] = influence.edits[r].factor;
    }
    // The edits of each column, in the order of the rows and their terms,
    // so that every entry takes its terms in the order it always did.
    std::vector<std::vector<std::pair<std::size_t, double>>> editsOf(static_cast<std::size_t>(n));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const auto& [column, coefficient] : influence.edits[r].terms)
            editsOf[static_cast<std::size_t>(column)].emplace_back(r, coefficient);
    const std::size_t largest = largestParameterCount(model);
    auto writeElement = [&](std::size_t k) {
        thread_local std::vector<double> values;
        values.resize(2 * largest);
        const auto& [element, first] = layout.unknownElements[k];
        const int count = element->parameterCount();
        // A line sink's column at once: every plain potential probe in
        // one loop, the others (pairs, fluxes, unweighed rows) after.
        if (const auto* sink = dynamic_cast<const LineSink*>(element); sink && count == 1) {
            static_assert(sizeof(Probe) % sizeof(Complex) == 0);
            double* column = &at(0, first);
            sink->potentialInfluences(&influence.probes[0].point, sizeof(Probe) / sizeof(Complex), rows.size(),
                                      column);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const Probe& probe = influence.probes[r];
                if (weights[r] == 0.0) {
                    column[r] = 0.0;
                    continue;
                }
                if (probe.flux() || probe.paired()) {
                    probeInfluence(*element, probe, values.data(), values.data() + largest);
                    column[r] = values[0];
                }
                column[r] *= weights[r];
            }
            return;
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (weights[r] == 0.0) {
                for (int p = 0; p < count; ++p)
                    at(r, first + p) = 0.0;
                continue;
            }
            probeInfluence(*element, influence.probes[r], values.data(), values.data() + largest);
            for (int p = 0; p < count; ++p)
                at(r, first + p) = weights[r] * values[static_cast<std::size_t>(p)];
        }
    };
    // The given strengths' potentials in pieces of this many rows.
    constexpr std::size_t kKnownRows = 32;
    DenseLU::Fill fill;
    fill.pieces = layout.unknownElements.size();
    fill.columns = [&](std::size_t k) {
        const auto& [element, first] = layout.unknownElements[k];
        return std::pair<int, int>(first, element->parameterCount());
    };
    fill.write = writeElement;
    fill.finish = [&](int c0, int c1) {
        for (int c = c0; c < c1; ++c)
            for (const auto& [row, coefficient] : editsOf[static_cast<std::size_t>(c)])
                at(row, c) += coefficient;
    };
    fill.sides = (rows.size() + kKnownRows - 1) / kKnownRows;
    fill.side = [&](std::size_t piece) {
        thread_local std::vector<double> values;
        values.resize(2 * largest);
        const std::size_t end = std::min(rows.size(), (piece + 1) * kKnownRows);
        for (std::size_t r = piece * kKnownRows; r < end; ++r)
            influence.known(static_cast<Eigen::Index>(r)) =
                weights[r] == 0.0 ? 0.0 : knownAt(layout, influence.probes[r], values);
    };
    fill.first = std::move(influence.beside);
    influence.beside = nullptr;
    influence.lu.compute(pool, fill);
}

// How the current rows differ from the factored matrix, and the given
// strengths' potential at each current probe.  False when too many rows
// changed for refinement to pay.
bool differenceOf(const Layout& layout, const std::vector<Row>& rows, const Influence& influence,
                  std::size_t largest, Difference& difference, Eigen::VectorXd& known, ThreadPool* pool)
{
    known = influence.known;
    std::vector<std::size_t> changed;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowEdit now = editOf(rows[r]);
        const RowEdit& then = influence.edits[r];
        const Condition& c = rows[r].condition;
        const auto ri = static_cast<Eigen::Index>(r);
        if (now.linear == then.linear && now.factor == then.factor
            && (now.linear || Probe::of(c).same(influence.probes[r]))) {
            for (const auto& [column, coefficient] : now.terms)
                difference.entries.emplace_back(ri, column, coefficient);
            for (const auto& [column, coefficient] : then.terms)
                difference.entries.emplace_back(ri, column, -coefficient);
        } else {
            changed.push_back(r);
        }
    }
    const auto n = static_cast<std::size_t>(layout.columns);
    if (changed.size() > std::max<std::size_t>(32, n / 16))
        return false;
    difference.rows.resize(changed.size());
    auto build = [&](std::size_t begin, std::size_t end) {
        std::vector<double> values(2 * largest);
        Eigen::VectorXd raw(layout.columns);
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t r = changed[k];
            const auto ri = static_cast<Eigen::Index>(r);
            const RowEdit now = editOf(rows[r]);
            const RowEdit& then = influence.edits[r];
            Eigen::VectorXd row = Eigen::VectorXd::Zero(layout.columns);
            if (!now.linear) {
                const Condition& c = rows[r].condition;
                influenceRow(layout, Probe::of(c), raw, values);
                row += now.factor * raw;
                known(ri) = knownAt(layout, Probe::of(c), values);
            } else {
                known(ri) = 0.0;
            }
            if (!then.linear) {
                influenceRow(layout, influence.probes[r], raw, values);
                row -= then.factor * raw;
            }
            for (const auto& [column, coefficient] : now.terms)
                row(column) += coefficient;
            for (const auto& [column, coefficient] : then.terms)
                row(column) -= coefficient;
            difference.rows[k] = {ri, std::move(row)};
        }
    };
    forEachChunk(pool, changed.size(), build, 1);
    return true;
}

// Where an element states its conditions: a head given inside a zone of
// other aquifer properties turns into that zone's potential.
Complex siteOf(const Element& element)
{
    if (const auto* well = dynamic_cast<const Well*>(&element))
        return well->controlPoint();
    if (const auto* sink = dynamic_cast<const LineSink*>(&element))
        return sink->centre();
    if (const auto* gallery = dynamic_cast<const Gallery*>(&element))
        return gallery->segments().empty() ? Complex(0.0, 0.0) : gallery->segments().front().centre();
    if (const auto* reference = dynamic_cast<const ReferencePoint*>(&element))
        return reference->point();
    if (const auto* stream = dynamic_cast<const Stream*>(&element))
        return stream->segments().empty() ? Complex(0.0, 0.0) : stream->segments().front().centre();
    return Complex(0.0, 0.0);
}

const Aquifer& localAquifer(const Model& model, const Element& element)
{
    return model.zones.empty() ? model.aquifer() : model.aquiferAt(siteOf(element));
}

// The solved field as an element inside a zone sees it.
class LocalField : public FieldView {
public:
    LocalField(const Model& model, const Aquifer& aquifer) : mModel(model), mAquifer(aquifer) {}
    double potential(Complex point) const override { return mModel.potential(point); }
    const Aquifer& aquifer() const override { return mAquifer; }

private:
    const Model& mModel;
    const Aquifer& mAquifer;
};

bool iterativeFor(const Layout& layout, SolveMethod method)
{
    if (method != SolveMethod::Automatic)
        return method == SolveMethod::Iterative;
    std::size_t sources = 0;
    for (const auto& [element, first] : layout.unknownElements)
        sources += FarField::isSource(*element) ? 1 : 0;
    return Solver::solvesIteratively(static_cast<std::size_t>(layout.columns), sources);
}

// The strengths of the unknown elements as they stand (the last iteration's
// solution, zeros before the first): where GMRES starts.
Eigen::VectorXd currentStrengths(const Layout& layout)
{
    Eigen::VectorXd x(layout.columns);
    for (const auto& [element, first] : layout.unknownElements)
        for (int p = 0; p < element->parameterCount(); ++p)
            x(first + p) = element->strengths()[static_cast<std::size_t>(p)];
    return x;
}

void solveOnce(Model& model, const Layout& layout, Influence& influence, const SolveOptions& options,
               SolveReport& report)
{
    ThreadPool* const pool = options.pool;
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(layout.columns));
    std::unordered_map<const Element*, int> columnOf;
    for (const auto& [element, first] : layout.unknownElements)
        columnOf.emplace(element, first);
    std::vector<Condition> conditions;
    for (const auto& [element, first] : layout.unknownElements) {
        conditions.clear();
        element->conditions(localAquifer(model, *element), conditions);
        if (static_cast<int>(conditions.size()) != element->parameterCount())
            throw SolveError("The " + element->kindName() + " " + element->label()
                             + " does not state one condition per unknown.");
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            Condition& c = conditions[i];
            // Terms in other elements' parameters become terms at their
            // columns, counted from this element's first.
            for (const Condition::OtherTerm& t : c.others) {
                const auto at = columnOf.find(t.element);
                if (at != columnOf.end())
                    c.terms.emplace_back(at->second + t.parameter - first, t.coefficient);
                else
                    c.target -= t.coefficient * t.element->strengths()[static_cast<std::size_t>(t.parameter)];
            }
            c.others.clear();
            rows.push_back(Row{element, first, std::move(c)});
        }
    }
    const int n = layout.columns;
    const std::size_t largest = largestParameterCount(model);

    auto rhsOf = [&](const Eigen::VectorXd& known) {
        Eigen::VectorXd rhs(n);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Condition& c = rows[r].condition;
            const auto ri = static_cast<Eigen::Index>(r);
            rhs(ri) = c.kind == Condition::Kind::Linear ? c.target : c.target - c.factor * known(ri);
        }
        return rhs;
    };

    Difference difference;
    Eigen::VectorXd known;
    Eigen::VectorXd rhs;
    // Given strengths so large that their potential overflows leave nothing
    // to solve: say so rather than blame the equations.
    auto checkFinite = [&] {
        if (!rhs.allFinite())
            throw SolveError("The solution failed: the potentials of the model's elements are not finite numbers "
                             "(the model's values overflow).");
    };
    Eigen::VectorXd x;
    Eigen::VectorXd y;
    bool solved = false;
    bool iterativeConverged = true;
    if (iterativeFor(layout, options.method)) {
        std::vector<IterativeSystem::Row> systemRows;
        systemRows.reserve(rows.size());
        for (const Row& row : rows)
            systemRows.push_back({&row.condition, row.first});
        if (!influence.system || !influence.system->reuse(systemRows)) {
            influence.system.reset(); // its memory first
            influence.system = std::make_unique<IterativeSystem>(layout.unknownElements, layout.knownElements,
                                                                 std::move(systemRows), pool);
        }
        IterativeSystem& system = *influence.system;
        known = system.known();
        rhs = rhsOf(known);
        checkFinite();
        x = currentStrengths(layout);
        // GMRES stops short of its own tolerance when rounding stalls it;
        // the residual check below decides whether what it reached will do.
        iterativeConverged = system.solve(rhs, x);
        if (x.allFinite())
            y = system.multiply(x);
        report.iterative = true;
        report.products += system.takeProducts();
    } else if (influence.lu.factored() && influence.lu.size() == n
        && differenceOf(layout, rows, influence, largest, difference, known, pool)) {
        rhs = rhsOf(known);
        checkFinite();
        x = currentStrengths(layout); // the last iteration's solution: near
        solved = refine(influence, difference, rhs, x);
    }
    if (!solved && !report.iterative) {
        difference = Difference();
        fillAndFactor(model, layout, rows, influence, pool);
        known = influence.known;
        rhs = rhsOf(known);
        checkFinite();
        x = influence.lu.solve(rhs);
        if (influence.lu.pivotRatio() < 1e-13)
            x.setConstant(std::nan(""));
    }
    if (!report.iterative)
        y = x.allFinite() ? product(influence, difference, x) : x;
    const double scale = std::max(1.0, rhs.cwiseAbs().maxCoeff());
    if (!x.allFinite() || !y.allFinite() || (y - rhs).cwiseAbs().maxCoeff() > 1e-6 * scale) {
        if (report.iterative && !iterativeConverged)
            throw SolveError("The iterative solution of the system of equations did not converge: two "
                             "head-specified elements may share a control point, or the conditions contradict "
                             "each other.");
        throw SolveError("The system of equations is singular: two head-specified elements "
                         "share a control point, or the conditions contradict each other.");
    }
    for (const auto& [element, first] : layout.unknownElements)
        for (int p = 0; p < element->parameterCount(); ++p)
            element->strengths()[static_cast<std::size_t>(p)] = x(first + p);
    // A fixed strength is exact, not the rounding of the elimination.
    for (const Row& row : rows)
        if (row.condition.kind == Condition::Kind::Linear && row.condition.terms.size() == 1
            && row.condition.terms[0].second == 1.0 && row.condition.terms[0].first >= 0
            && row.condition.terms[0].first < row.owner->parameterCount())
            row.owner->strengths()[static_cast<std::size_t>(row.condition.terms[0].first)] = row.condition.target;

    // The checks and the nonlinear updates between solves ask for the
    // potential at every control point: each is that row of A x (one
    // product, already made) less the row's own terms, unweighed, plus the
    // given strengths' part.  After the last solve they are summed again
    // element by element (sumControlPotentials).
    std::vector<std::pair<Complex, double>> potentials;
    potentials.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Condition& c = rows[r].condition;
        // A pair's row holds the mean of two points: neither is known alone.
        if (c.kind != Condition::Kind::Potential || c.factor == 0.0 || c.paired())
            continue;
        const auto ri = static_cast<Eigen::Index>(r);
        double own = 0.0;
        for (const auto& [parameter, coefficient] : c.terms)
            own += coefficient * x(rows[r].first + parameter);
        potentials.emplace_back(c.point, (y(ri) - own) / c.factor + known(ri));
    }
    model.setControlPotentials(std::move(potentials));
}

// The potentials at the control points for whatever reads the solution
// (the extract above all): what Model::potential gives anywhere else (the
// field of the fast multipole tree and the other elements, or the sum of
// every element in a small model), point by point on the pool.  The
// product of the solve differs from it in the last bits, and the extract
// prints errors of that size: a file written now and one written from the
// saved solution must agree byte for byte.
void sumControlPotentials(Model& model, ThreadPool* pool)
{
    std::vector<std::pair<Complex, double>> potentials = model.controlPotentials();
    model.forgetControlPotentials();
    model.prepareField(pool);
    auto sum = [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            potentials[k].second = model.potential(potentials[k].first);
    };
    forEachChunk(pool, potentials.size(), sum);
    model.setControlPotentials(std::move(potentials));
}

bool withinTolerance(double error, double tolerance)
{
    return tolerance <= 0.0 || error <= tolerance;
}

// The table has no effect when its minimum equals the iteration count of the
// solve line or when every tolerance is 0.
bool tableApplies(const std::optional<ConvergeTable>& table, int iterations)
{
    if (!table)
        return false;
    const ConvergeTable& c = *table;
    const bool allZero = c.referencePoint <= 0.0 && c.lineSinksNoResistance <= 0.0
                         && c.lineSinksWithResistance <= 0.0 && c.inhomogeneityDomains <= 0.0
                         && c.barrierNoFlow <= 0.0 && c.barrierResistance <= 0.0 && c.wells3D <= 0.0
                         && c.wells2D <= 0.0 && c.lakeWaterBalance <= 0.0;
    return !allZero && c.minimumIterations != iterations;
}

// A head-specified segment's error: the aquifer's head at its centre
// against its stage, raised through the bed by the flow where it has one.
void measureSegment(double head, double stage, double strength, const LineSink::Bed* bed, IterationReport& report)
{
    if (bed) {
        const double required = stage + strength * bed->resistance / bed->width;
        report.lineSinksWithResistance = std::max(report.lineSinksWithResistance, std::fabs(head - required));
    } else {
        report.lineSinksNoResistance = std::max(report.lineSinksNoResistance, std::fabs(head - stage));
    }
}

// A routed stream's head errors (its wet segments) and dry reaches, a
// lake's water balance in percent.
void measureStream(const Model& model, const Stream& stream, IterationReport& report)
{
    const Aquifer& aquifer = model.aquiferAt(stream.segments().front().centre());
    for (int j = 0; j < stream.segmentCount(); ++j) {
        const auto& state = stream.states()[static_cast<std::size_t>(j)];
        if (!stream.isLake() && state.dry) {
            ++report.dryReaches;
            continue;
        }
        if (!stream.isLake() && state.percolating) {
            ++report.percolating;
            continue;
        }
        const LineSink& s = stream.segments()[static_cast<std::size_t>(j)];
        measureSegment(model.head(s.centre()), stream.segmentStage(aquifer, j), stream.segmentStrength(j),
                       stream.hasResistance() ? &stream.bed() : nullptr, report);
    }
    if (stream.isLake() && stream.network() && stream.network()->conjunctive()) {
        const StreamNetwork& network = *stream.network();
        const auto balance = network.lakeBalance(network.indexOf(&stream), network.route(aquifer));
        report.lakeBalance = std::max(report.lakeBalance, std::fabs(balance.percent));
    }
}

// One element's part of the boundary-condition errors.
void measureElement(const Model& model, const Element* element, IterationReport& report)
{
    if (const auto* doublets = dynamic_cast<const DoubletString*>(element)) {
        double& worst =
            doublets->kind() == DoubletString::Kind::Barrier ? report.barriers : report.inhomogeneities;
        worst = std::max(worst, doublets->conditionError(model));
    } else if (const auto* reference = dynamic_cast<const ReferencePoint*>(element)) {
        report.referencePoint = std::max(
            report.referencePoint, std::fabs(model.head(reference->point()) - reference->head()));
    } else if (const auto* well = dynamic_cast<const Well*>(element)) {
        if (well->kind() == Well::Kind::Head) {
            // A partially penetrating well is held at its screen-averaged
            // head, the Dupuit head plus its face correction: that is what
            // its condition asks, not the Dupuit head alone.
            const auto* pp = dynamic_cast<const PPWell*>(well);
            const double face = pp ? pp->faceCorrection() : 0.0;
            const double head = model.aquiferAt(well->controlPoint())
                                    .headAtPotential(model.potential(well->controlPoint()) + face);
            report.wells = std::max(report.wells, std::fabs(head - well->value()));
        }
    } else if (const auto* gallery = dynamic_cast<const Gallery*>(element)) {
        const double hg = model.aquifer().headAtPotential(gallery->galleryPotential());
        const auto& bed = gallery->bed();
        const bool resistance = bed.resistance > 0.0 && bed.width > 0.0;
        for (std::size_t j = 0; j < gallery->segments().size(); ++j)
            measureSegment(model.head(gallery->segments()[j].centre()), hg, gallery->segmentStrength(j),
                           resistance ? &bed : nullptr, report);
    } else if (const auto* stream = dynamic_cast<const Stream*>(element)) {
        measureStream(model, *stream, report);
    } else if (const auto* lake = dynamic_cast<const LakePolygon*>(element)) {
        const StreamNetwork* network = lake->network();
        const Aquifer& aquifer = network && !network->streams().empty()
                                     ? model.aquiferAt(network->streams().front()->segments().front().centre())
                                     : model.aquifer();
        report.lakeBalance = std::max(report.lakeBalance, std::fabs(lake->balance(aquifer).percent));
    } else if (const auto* sink = dynamic_cast<const LineSink*>(element)) {
        if (sink->kind() == LineSink::Kind::Discharge)
            return;
        if (sink->state().dry) {
            ++report.dryDrains;
            return;
        }
        if (sink->state().percolating) {
            ++report.percolating;
            return;
        }
        measureSegment(model.head(sink->centre()), sink->value(), sink->strength(),
                       sink->hasResistance() ? &sink->bed() : nullptr, report);
    }
}

void mergeInto(IterationReport& into, const IterationReport& from)
{
    into.referencePoint = std::max(into.referencePoint, from.referencePoint);
    into.wells = std::max(into.wells, from.wells);
    into.lineSinksNoResistance = std::max(into.lineSinksNoResistance, from.lineSinksNoResistance);
    into.lineSinksWithResistance = std::max(into.lineSinksWithResistance, from.lineSinksWithResistance);
    into.inhomogeneities = std::max(into.inhomogeneities, from.inhomogeneities);
    into.barriers = std::max(into.barriers, from.barriers);
    into.lakeBalance = std::max(into.lakeBalance, from.lakeBalance);
    into.dryReaches += from.dryReaches;
    into.losingReaches += from.losingReaches;
    into.dryDrains += from.dryDrains;
    into.percolating += from.percolating;
}

} // namespace

bool Solver::solvesIteratively(std::size_t unknowns, std::size_t sources)
{
    return unknowns > static_cast<std::size_t>(kIterativeUnknowns) && 2 * sources > unknowns;
}

IterationReport Solver::measure(const Model& model, ThreadPool* pool)
{
    IterationReport report;
    const auto& elements = model.elements();
    std::mutex mutex;
    forEachChunk(pool, elements.size(), [&](std::size_t begin, std::size_t end) {
        IterationReport part;
        for (std::size_t k = begin; k < end; ++k)
            measureElement(model, elements[k].get(), part);
        const std::lock_guard lock(mutex);
        mergeInto(report, part);
    });
    return report;
}

SolveReport Solver::solve(Model& model, const SolveOptions& options)
{
    SolveReport report;
    const Layout layout = layoutOf(model);
    report.unknowns = layout.columns;
    // The dense path's library loads while the system is being filled.
    if (!iterativeFor(layout, options.method) && layout.columns >= DenseLU::libraryFrom())
        DenseLU::preload();
    const bool hasReference = std::any_of(model.elements().begin(), model.elements().end(), [](const auto& e) {
        return dynamic_cast<const ReferencePoint*>(e.get()) != nullptr;
    });
    if (!hasReference)
        throw SolveError("The model has no reference point: the aquifer block needs a reference line.");

    const int iterations = std::max(1, options.iterations);
    model.forgetControlPotentials();
    model.forgetField();
    std::vector<StreamNetwork*> networks;
    for (const auto& element : model.elements())
        if (auto* stream = dynamic_cast<Stream*>(element.get()); stream && stream->network()) {
            StreamNetwork* network = stream->network();
            if (std::find(networks.begin(), networks.end(), network) == networks.end())
                networks.push_back(network);
        }
    for (StreamNetwork* network : networks)
        network->setConjunctive(options.conjunctive);
    Influence influence;
    // The field's tree depends only on where the sources lie: it is built
    // beside the first system's solve, by one thread of the pool while the
    // others fill and factor the matrix, or on a thread of its own beside
    // the iterative solve.  Built on one thread or on the pool, the tree is
    // the same.
    std::optional<Model::FieldParts> tree;
    std::future<Model::FieldParts> treeApart;
    if (!model.hasFieldTree()) {
        if (iterativeFor(layout, options.method))
            treeApart = std::async(std::launch::async, [&model] { return model.fieldParts(nullptr); });
        else
            influence.beside = [&model, &tree] { tree = model.fieldParts(nullptr); };
    }
    for (int it = 1; it <= iterations; ++it) {
        const double relax = options.relaxation ? std::clamp(options.relaxation(it), 1e-3, 1.0) : 1.0;
        for (StreamNetwork* network : networks)
            network->setRelaxation(relax);
        try {
            solveOnce(model, layout, influence, options, report);
        } catch (...) {
            model.forgetControlPotentials();
            model.forgetField();
            throw;
        }
        model.solved = true;
        ++model.iterationsDone;
        // The checks and the nonlinear updates ask for the field beside the
        // control points too.
        if (influence.beside) { // no fill took it
            influence.beside();
            influence.beside = nullptr;
        }
        if (treeApart.valid())
            tree = treeApart.get();
        if (tree) {
            model.prepareField(options.pool, &*tree);
            tree.reset();
        } else {
            model.prepareField(options.pool);
        }
        IterationReport step = measure(model, options.pool);
        step.iteration = it;
        for (const StreamNetwork* network : networks)
            if (!network->conjunctive() && !network->streams().empty())
                step.losingReaches += network->route(model.aquiferAt(network->streams().front()->segments().front().centre())).losing;
        for (const auto& [element, first] : layout.unknownElements) {
            (void)first;
            const LocalField field(model, localAquifer(model, *element));
            const Element::StateChange change = element->updateState(field);
            if (change != Element::StateChange::None)
                ++step.stateChanges;
            if (change == Element::StateChange::Switched)
                ++step.switches;
        }
        report.iterations.push_back(step);
        if (tableApplies(options.converge, iterations)) {
            const ConvergeTable& c = *options.converge;
            if (it >= c.minimumIterations && step.switches == 0
                && withinTolerance(step.referencePoint, c.referencePoint)
                && withinTolerance(step.lineSinksNoResistance, c.lineSinksNoResistance)
                && withinTolerance(step.lineSinksWithResistance, c.lineSinksWithResistance)
                && withinTolerance(step.wells, c.wells2D)
                && withinTolerance(step.inhomogeneities, c.inhomogeneityDomains)
                && withinTolerance(step.lakeBalance, c.lakeWaterBalance)) {
                report.converged = true;
                break;
            }
        } else if (step.stateChanges == 0) {
            // Nothing nonlinear moved: further solves would repeat this one.
            report.converged = true;
            break;
        }
    }
    sumControlPotentials(model, options.pool);
    return report;
}

} // namespace quarn::engine
