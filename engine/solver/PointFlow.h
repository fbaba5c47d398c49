#pragma once
// The flow at one point of a solved model in three dimensions, by the Dupuit
// approximation that the solve itself makes: the horizontal specific
// discharge is uniform over the saturated thickness hs, and the vertical one
// follows from continuity over a horizontal, impermeable base b:
//   dqz/dz = -div q = -N / hs + Q . grad(hs) / hs^2,   qz(b) = 0,
// with Q the discharge vector per unit width and N the recharge (infiltration
// positive, div Q = N).  While the aquifer is unconfined
// grad(hs) = grad(h) = -Q / (k hs), so
//   qz(z) = -(z - b) (|Q|^2 / (k hs^3) + N / hs),
// downward along the water table's slope; confined flow only moves vertically
// with recharge.  The inspector reports these values and the tracer moves
// particles with them.

#include "solver/Aquifer.h"
#include "solver/Element.h"
#include "solver/FarField.h"

#include <optional>
#include <vector>

namespace quarn::engine {

class Model;
class ThreadPool;

// The sum of a solved model's elements at a point, through the grouped
// far-field series of its line sinks and wells (FarField) when it has many:
// the same potential and discharge to the printed digits, at a small part
// of the cost where thousands of points are asked for (the paths).
class FieldSum {
public:
    FieldSum(const Model& model, ThreadPool* pool);
    void potentialAndDischarge(Complex point, double& potential, Complex& discharge) const;
    Complex discharge(Complex point) const;

private:
    const Model& mModel;
    std::optional<FarField> mFar;
    std::vector<const Element*> mRest;
};

// The aquifer properties and the recharge in force at a point.
struct LocalAquifer {
    Aquifer aquifer;
    double recharge = 0.0; // N, infiltration positive
};

// The aquifer of the zone holding the point (an inhomogeneity's own
// properties inside it) and the recharge there.
LocalAquifer localAquifer(const Model& model, Complex point);

struct PointFlow {
    LocalAquifer local;
    double potential = 0.0;
    double head = 0.0;
    double saturatedThickness = 0.0;
    bool confined = false;
    Complex discharge;        // Qx + i Qy per unit width
    Complex velocity;         // mean pore velocity, Q / (n hs); 0 where dry
    double verticalRate = 0.0; // dqz/dz, so that qz(z) = (z - b) verticalRate

    bool dry() const { return saturatedThickness <= 0.0; }
    // Vertical pore velocity at an elevation, taken inside the saturated
    // zone (the base below, the water table or the aquifer top above).
    double verticalVelocity(double z) const;
    double bottomVerticalVelocity() const { return verticalVelocity(local.aquifer.base); }
    double topVerticalVelocity() const { return verticalVelocity(local.aquifer.base + saturatedThickness); }
};

PointFlow pointFlow(const Model& model, Complex point, const FieldSum* sum = nullptr);

} // namespace quarn::engine
