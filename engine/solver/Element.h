#pragma once
// Analytic elements behind one interface.  An element has a few parameters
// (well discharge, line-sink strength, uniform-flow components, the model's
// constant); each contributes parameter x influence to the discharge potential
// and the discharge vector at any point.  Parameters are either given (a
// discharge-specified well) or unknown; an element with unknown parameters
// states one condition per unknown as a row of the linear system.  The solve
// (Solver) only stacks rows and hands strengths back, so new element kinds
// (inhomogeneities, barriers, lakes, recharge) plug in without touching it.

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

namespace quarn::engine {

using Complex = std::complex<double>;

struct Aquifer;
class Element;

// One row of the system for an unknown parameter of an element.
//   Potential: sum(all influences at `point` x strengths)
//              + sum(coefficient x own parameter, over `terms`) = target
//   Linear:    sum(coefficient x own parameter, over `terms`) = target
//              (a drain that went dry: its strength = 0; a percolating line
//              sink: its strength = the capped loss; a gallery: the sum of
//              its segments' discharges = its pumping rate)
//   Flux:      sum(flow across the line point -> end, left to right, of
//              all influences x strengths) x factor
//              + sum(coefficient x own parameter) = target
//              (the flow through a piece of a barrier)
// A Potential row may weigh the field by `factor` (an inhomogeneity's
// boundary ties the potentials of two zones with different conductivity),
// and may hold the mean of the field at two points (`second`: one
// condition on both sides of a joint of two pieces).
struct Condition {
    enum class Kind { Potential, Linear, Flux };
    Kind kind = Kind::Potential;
    Complex point;
    Complex end; // Flux only: the line's end
    Complex second{std::numeric_limits<double>::quiet_NaN(), 0.0};
    double factor = 1.0;
    double target = 0.0;
    std::vector<std::pair<int, double>> terms; // (own parameter index, coefficient)
    // Linear rows only: terms in other elements' parameters (a lake's water
    // balance counts what the streams flowing into it gain; the strings of
    // doublets meeting at a junction of zones tie their ends).  A term of
    // an element whose strengths are given moves to the target.
    struct OtherTerm {
        const Element* element = nullptr;
        int parameter = 0;
        double coefficient = 0.0;
    };
    std::vector<OtherTerm> others;

    static Condition linear(int parameter, double coefficient, double target)
    {
        Condition c;
        c.kind = Kind::Linear;
        c.target = target;
        c.terms.emplace_back(parameter, coefficient);
        return c;
    }
    bool paired() const { return kind == Kind::Potential && !std::isnan(second.real()); }
};

// What an element sees of the solution between two solves.
class FieldView {
public:
    virtual ~FieldView() = default;
    virtual double potential(Complex point) const = 0;
    virtual const Aquifer& aquifer() const = 0;
};

class Element {
public:
    virtual ~Element() = default;

    virtual int parameterCount() const = 0;
    virtual bool unknown() const = 0;
    // Kind name used in logs and messages ("well", "line sink").
    virtual std::string kindName() const = 0;
    virtual std::string label() const { return {}; }

    // Complex potential Omega = Phi + i Psi of each unit parameter.
    virtual void omegaInfluence(Complex point, Complex* out) const = 0;
    // Discharge vector (Qx, Qy) of each unit parameter, as a complex Qx + i Qy.
    virtual void dischargeInfluence(Complex point, Complex* out) const = 0;
    // Potential influence alone; by default the real part of omega.
    virtual void potentialInfluence(Complex point, double* out) const;
    // Both at one point (the tracer's need); elements whose two share work
    // override it.
    virtual void potentialAndDischargeInfluence(Complex point, double* potential, Complex* discharge) const;
    // Flow across the straight line a -> b of each unit parameter, positive
    // from left to right of the direction of travel.
    virtual void fluxInfluence(Complex a, Complex b, double* out) const;

    // Conditions for the unknown parameters (one each), given the aquifer
    // and the current nonlinear state.
    virtual void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const;
    // Updates the nonlinear state (resistance, drains, percolation) from the
    // current solution and tells how it changed: Adjusted for a coefficient
    // that moved (its effect shows in the boundary-condition errors),
    // Switched for a condition that changed its kind (a drain went dry).
    enum class StateChange { None, Adjusted, Switched };
    virtual StateChange updateState(const FieldView& field);

    std::vector<double>& strengths() { return mStrengths; }
    const std::vector<double>& strengths() const { return mStrengths; }

protected:
    std::vector<double> mStrengths;
};

// Numerical flux across a -> b of the discharge influence, adaptive Gauss;
// exact elements override fluxInfluence.
void numericalFlux(const Element& element, Complex a, Complex b, double* out);

// Where a row of the system looks at the field: the potential at a point
// (or the mean at two), or the flow across a line.  NaN marks a part not
// used; a Linear row has no probe at all (its point is NaN).
struct Probe {
    Complex point{std::numeric_limits<double>::quiet_NaN(), 0.0};
    Complex end{std::numeric_limits<double>::quiet_NaN(), 0.0};
    Complex second{std::numeric_limits<double>::quiet_NaN(), 0.0};

    static Probe of(const Condition& c);
    bool none() const { return std::isnan(point.real()); }
    bool flux() const { return !std::isnan(end.real()); }
    bool paired() const { return !std::isnan(second.real()); }
    bool same(const Probe& other) const;
};

// Each unit parameter's influence on a probe; `scratch` holds at least the
// element's parameter count (a pair needs it).
void probeInfluence(const Element& element, const Probe& probe, double* out, double* scratch);

} // namespace quarn::engine
