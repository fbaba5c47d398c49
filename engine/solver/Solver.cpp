#include "solver/Solver.h"

#include "solver/LineSink.h"
#include "solver/Model.h"
#include "solver/ReferencePoint.h"
#include "solver/ThreadPool.h"
#include "solver/Well.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>

namespace quarn::engine {

namespace {

struct Row {
    Element* owner = nullptr;
    int column = 0;    // the owner's own unknown
    int parameter = 0; // its index among the owner's parameters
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

void solveOnce(Model& model, const Layout& layout, ThreadPool* pool)
{
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(layout.columns));
    std::vector<Condition> conditions;
    for (const auto& [element, first] : layout.unknownElements) {
        conditions.clear();
        element->conditions(model.aquifer(), conditions);
        if (static_cast<int>(conditions.size()) != element->parameterCount())
            throw SolveError("The " + element->kindName() + " " + element->label()
                             + " does not state one condition per unknown.");
        for (std::size_t i = 0; i < conditions.size(); ++i)
            rows.push_back(Row{element, first + static_cast<int>(i), static_cast<int>(i), conditions[i]});
    }
    const int n = layout.columns;
    Eigen::MatrixXd matrix = Eigen::MatrixXd::Zero(n, n);
    Eigen::VectorXd rhs(n);

    auto fillRows = [&](std::size_t begin, std::size_t end) {
        std::array<double, 4> influence{};
        for (std::size_t r = begin; r < end; ++r) {
            const Row& row = rows[r];
            const Eigen::Index ri = static_cast<Eigen::Index>(r);
            if (row.condition.kind == Condition::Kind::Strength) {
                matrix(ri, row.column) = 1.0;
                rhs(ri) = row.condition.target;
                continue;
            }
            for (const auto& [element, first] : layout.unknownElements) {
                element->potentialInfluence(row.condition.point, influence.data());
                for (int p = 0; p < element->parameterCount(); ++p)
                    matrix(ri, first + p) = influence[static_cast<std::size_t>(p)];
            }
            matrix(ri, row.column) += row.condition.selfCoefficient;
            double known = 0.0;
            for (const Element* element : layout.knownElements) {
                element->potentialInfluence(row.condition.point, influence.data());
                const auto& s = element->strengths();
                for (std::size_t p = 0; p < s.size(); ++p)
                    known += s[p] * influence[p];
            }
            rhs(ri) = row.condition.target - known;
        }
    };
    if (pool)
        pool->parallelFor(rows.size(), fillRows);
    else
        fillRows(0, rows.size());

    Eigen::PartialPivLU<Eigen::MatrixXd> lu(matrix);
    Eigen::VectorXd x = lu.solve(rhs);
    const double scale = std::max(1.0, rhs.cwiseAbs().maxCoeff());
    if (!x.allFinite() || lu.rcond() < 1e-14 || (matrix * x - rhs).cwiseAbs().maxCoeff() > 1e-6 * scale)
        throw SolveError("The system of equations is singular: two head-specified elements "
                         "share a control point, or the conditions contradict each other.");
    for (const auto& [element, first] : layout.unknownElements)
        for (int p = 0; p < element->parameterCount(); ++p)
            element->strengths()[static_cast<std::size_t>(p)] = x(first + p);
    // A fixed strength is exact, not the rounding of the elimination.
    for (const Row& row : rows)
        if (row.condition.kind == Condition::Kind::Strength)
            row.owner->strengths()[static_cast<std::size_t>(row.parameter)] = row.condition.target;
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
        if (const auto* reference = dynamic_cast<const ReferencePoint*>(element.get())) {
            report.referencePoint = std::max(
                report.referencePoint, std::fabs(model.head(reference->point()) - reference->head()));
        } else if (const auto* well = dynamic_cast<const Well*>(element.get())) {
            if (well->kind() == Well::Kind::Head)
                report.wells = std::max(report.wells,
                                        std::fabs(model.head(well->controlPoint()) - well->value()));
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
    for (int it = 1; it <= iterations; ++it) {
        solveOnce(model, layout, options.pool);
        model.solved = true;
        ++model.iterationsDone;
        IterationReport step = measure(model);
        step.iteration = it;
        for (const auto& [element, first] : layout.unknownElements) {
            (void)first;
            const Element::StateChange change = element->updateState(model);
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
                && withinTolerance(step.wells, c.wells2D)) {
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
