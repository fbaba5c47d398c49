#include "solver/Solver.h"

#include "solver/DenseLU.h"
#include "solver/DoubletString.h"
#include "solver/Gallery.h"
#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ReferencePoint.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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
};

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
    return layout;
}

// The influence of every unknown at every control point depends on the
// geometry only: it is computed once per solve and reused by each iteration,
// which changes only the diagonal (resistance) and the fixed-strength rows.
struct Influence {
    // Filled row by row: row-major keeps those writes contiguous.
    Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> matrix;
    Eigen::VectorXd known; // potential of the given strengths at each point
    std::vector<Complex> points;
    std::vector<Complex> ends; // NaN for a potential row, else the end of a flux row's line
    // The last factorisation: later iterations differ from its matrix only on
    // the diagonal and in a few rows, so refinement with it costs n^2 a step
    // where a new factorisation costs n^3.
    std::optional<DenseLU> factor;
};

// x = A^-1 b by iterative refinement with the factorisation of a nearby
// matrix; false when it does not settle to full precision.
bool refine(const DenseLU& factor, const Eigen::MatrixXd& matrix,
            const Eigen::VectorXd& rhs, Eigen::VectorXd& x)
{
    x = factor.solve(rhs);
    double previous = std::numeric_limits<double>::infinity();
    for (int step = 0; step < 60; ++step) {
        const Eigen::VectorXd dx = factor.solve(rhs - matrix * x);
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

// The influence of an element at a row's probe: its potential, or for a
// flux row (an end given) its flow across the line.
void probeInfluence(const Element& element, Complex point, Complex end, double* values)
{
    if (std::isnan(end.real()))
        element.potentialInfluence(point, values);
    else
        element.fluxInfluence(point, end, values);
}

void fillInfluence(const Model& model, const Layout& layout, const std::vector<Complex>& points,
                   const std::vector<Complex>& ends, const std::vector<std::size_t>& which,
                   Influence& influence, ThreadPool* pool)
{
    auto fillRows = [&](std::size_t begin, std::size_t end) {
        std::size_t largest = 1;
        for (const auto& element : model.elements())
            largest = std::max(largest, static_cast<std::size_t>(element->parameterCount()));
        std::vector<double> values(largest);
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t r = which[k];
            const Eigen::Index ri = static_cast<Eigen::Index>(r);
            const Complex point = points[r];
            const Complex lineEnd = ends[r];
            for (const auto& [element, first] : layout.unknownElements) {
                probeInfluence(*element, point, lineEnd, values.data());
                for (int p = 0; p < element->parameterCount(); ++p)
                    influence.matrix(ri, first + p) = values[static_cast<std::size_t>(p)];
            }
            double known = 0.0;
            for (const Element* element : layout.knownElements) {
                probeInfluence(*element, point, lineEnd, values.data());
                const auto& s = element->strengths();
                for (std::size_t p = 0; p < s.size(); ++p)
                    known += s[p] * values[p];
            }
            influence.known(ri) = known;
            influence.points[r] = point;
            influence.ends[r] = lineEnd;
        }
    };
    if (pool)
        pool->parallelFor(which.size(), fillRows);
    else
        fillRows(0, which.size());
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

void solveOnce(Model& model, const Layout& layout, Influence& influence, ThreadPool* pool)
{
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(layout.columns));
    std::vector<Condition> conditions;
    for (const auto& [element, first] : layout.unknownElements) {
        conditions.clear();
        element->conditions(localAquifer(model, *element), conditions);
        if (static_cast<int>(conditions.size()) != element->parameterCount())
            throw SolveError("The " + element->kindName() + " " + element->label()
                             + " does not state one condition per unknown.");
        for (std::size_t i = 0; i < conditions.size(); ++i)
            rows.push_back(Row{element, first, conditions[i]});
    }
    const int n = layout.columns;
    if (influence.matrix.rows() != n) {
        influence.matrix.resize(n, n);
        influence.known.resize(n);
        influence.points.assign(static_cast<std::size_t>(n), Complex(std::nan(""), 0.0));
        influence.ends.assign(static_cast<std::size_t>(n), Complex(std::nan(""), 0.0));
    }
    // Rows whose control point moved (or that are new) get their influences.
    std::vector<Complex> points(rows.size());
    std::vector<Complex> ends(rows.size());
    std::vector<std::size_t> stale;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Condition& c = rows[r].condition;
        points[r] = c.point;
        ends[r] = c.kind == Condition::Kind::Flux ? c.end : Complex(std::nan(""), 0.0);
        const auto same = [](Complex a, Complex b) { return a == b || (std::isnan(a.real()) && std::isnan(b.real())); };
        if (c.kind != Condition::Kind::Linear && !(influence.points[r] == points[r] && same(influence.ends[r], ends[r])))
            stale.push_back(r);
    }
    fillInfluence(model, layout, points, ends, stale, influence, pool);

    Eigen::MatrixXd matrix = influence.matrix;
    Eigen::VectorXd rhs(n);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const Eigen::Index ri = static_cast<Eigen::Index>(r);
        if (row.condition.kind == Condition::Kind::Linear) {
            matrix.row(ri).setZero();
            rhs(ri) = row.condition.target;
        } else {
            const double factor = row.condition.factor;
            if (factor != 1.0)
                matrix.row(ri) *= factor;
            rhs(ri) = row.condition.target - factor * influence.known(ri);
        }
        for (const auto& [parameter, coefficient] : row.condition.terms)
            matrix(ri, row.first + parameter) += coefficient;
    }

    // Given strengths so large that their potential overflows leave nothing
    // to solve: say so rather than blame the equations.
    if (!rhs.allFinite() || !matrix.allFinite())
        throw SolveError("The solution failed: the potentials of the model's elements are not finite numbers "
                         "(the model's values overflow).");
    Eigen::VectorXd x;
    if (!influence.factor || !refine(*influence.factor, matrix, rhs, x)) {
        influence.factor.emplace(matrix, pool);
        x = influence.factor->solve(rhs);
        if (influence.factor->pivotRatio() < 1e-13)
            x.setConstant(std::nan(""));
    }
    const double scale = std::max(1.0, rhs.cwiseAbs().maxCoeff());
    if (!x.allFinite() || (matrix * x - rhs).cwiseAbs().maxCoeff() > 1e-6 * scale)
        throw SolveError("The system of equations is singular: two head-specified elements "
                         "share a control point, or the conditions contradict each other.");
    for (const auto& [element, first] : layout.unknownElements)
        for (int p = 0; p < element->parameterCount(); ++p)
            element->strengths()[static_cast<std::size_t>(p)] = x(first + p);
    // A fixed strength is exact, not the rounding of the elimination.
    for (const Row& row : rows)
        if (row.condition.kind == Condition::Kind::Linear && row.condition.terms.size() == 1
            && row.condition.terms[0].second == 1.0)
            row.owner->strengths()[static_cast<std::size_t>(row.condition.terms[0].first)] = row.condition.target;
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

} // namespace

IterationReport Solver::measure(const Model& model)
{
    IterationReport report;
    const Aquifer& aquifer = model.aquifer();
    for (const auto& element : model.elements()) {
        if (const auto* doublets = dynamic_cast<const DoubletString*>(element.get())) {
            double& worst =
                doublets->kind() == DoubletString::Kind::Barrier ? report.barriers : report.inhomogeneities;
            worst = std::max(worst, doublets->conditionError(model));
        } else if (const auto* reference = dynamic_cast<const ReferencePoint*>(element.get())) {
            report.referencePoint = std::max(
                report.referencePoint, std::fabs(model.head(reference->point()) - reference->head()));
        } else if (const auto* well = dynamic_cast<const Well*>(element.get())) {
            if (well->kind() == Well::Kind::Head)
                report.wells = std::max(report.wells,
                                        std::fabs(model.head(well->controlPoint()) - well->value()));
        } else if (const auto* gallery = dynamic_cast<const Gallery*>(element.get())) {
            const double hg = model.aquifer().headAtPotential(gallery->galleryPotential());
            const auto& bed = gallery->bed();
            const bool resistance = bed.resistance > 0.0 && bed.width > 0.0;
            for (std::size_t j = 0; j < gallery->segments().size(); ++j) {
                const double head = model.head(gallery->segments()[j].centre());
                const double required =
                    hg + (resistance ? gallery->segmentStrength(j) * bed.resistance / bed.width : 0.0);
                double& worst = resistance ? report.lineSinksWithResistance : report.lineSinksNoResistance;
                worst = std::max(worst, std::fabs(head - required));
            }
        } else if (const auto* sink = dynamic_cast<const LineSink*>(element.get())) {
            if (sink->kind() == LineSink::Kind::Discharge)
                continue;
            if (sink->state().dry) {
                ++report.dryDrains;
                continue;
            }
            if (sink->state().percolating) {
                ++report.percolating;
                continue;
            }
            const double head = model.head(sink->centre());
            if (sink->hasResistance()) {
                const double required =
                    sink->value() + sink->strength() * sink->bed().resistance / sink->bed().width;
                report.lineSinksWithResistance =
                    std::max(report.lineSinksWithResistance, std::fabs(head - required));
            } else {
                report.lineSinksNoResistance =
                    std::max(report.lineSinksNoResistance, std::fabs(head - sink->value()));
            }
        }
    }
    (void)aquifer;
    return report;
}

SolveReport Solver::solve(Model& model, const SolveOptions& options)
{
    SolveReport report;
    const Layout layout = layoutOf(model);
    report.unknowns = layout.columns;
    const bool hasReference = std::any_of(model.elements().begin(), model.elements().end(), [](const auto& e) {
        return dynamic_cast<const ReferencePoint*>(e.get()) != nullptr;
    });
    if (!hasReference)
        throw SolveError("The model has no reference point: the aquifer block needs a reference line.");

    const int iterations = std::max(1, options.iterations);
    Influence influence;
    for (int it = 1; it <= iterations; ++it) {
        solveOnce(model, layout, influence, options.pool);
        model.solved = true;
        ++model.iterationsDone;
        IterationReport step = measure(model);
        step.iteration = it;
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
                && withinTolerance(step.inhomogeneities, c.inhomogeneityDomains)) {
                report.converged = true;
                break;
            }
        } else if (step.stateChanges == 0) {
            // Nothing nonlinear moved: further solves would repeat this one.
            report.converged = true;
            break;
        }
    }
    return report;
}

} // namespace quarn::engine
