#include "solver/PointFlow.h"

#include "solver/Model.h"

#include <algorithm>
#include <complex>

namespace quarn::engine {

LocalAquifer localAquifer(const Model& model, Complex point)
{
    return LocalAquifer{model.aquiferAt(point), -model.extractionAt(point)};
}

double PointFlow::verticalVelocity(double z) const
{
    if (dry())
        return 0.0;
    const double above = std::clamp(z - local.aquifer.base, 0.0, saturatedThickness);
    return above * verticalRate / local.aquifer.porosity;
}

PointFlow pointFlow(const Model& model, Complex point)
{
    PointFlow f;
    f.local = localAquifer(model, point);
    const Aquifer& a = f.local.aquifer;
    model.potentialAndDischarge(model.sample(point).at, f.potential, f.discharge);
    f.head = a.headAtPotential(f.potential);
    f.saturatedThickness = a.saturatedThickness(f.head);
    f.confined = f.head - a.base >= a.thickness;
    const double hs = f.saturatedThickness;
    if (hs > 0.0) {
        f.velocity = f.discharge / (a.porosity * hs);
        f.verticalRate = -f.local.recharge / hs;
        if (!f.confined)
            f.verticalRate -= std::norm(f.discharge) / (a.conductivity * hs * hs * hs);
    }
    return f;
}

} // namespace quarn::engine
