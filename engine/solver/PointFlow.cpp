/*
 * Evaluates the field at a point and derives the local flow from it. FieldSum decides at
 * construction whether to ask the model directly or to combine the grouped series with the
 * remaining elements. pointFlow takes either route to potential and discharge, then works out
 * head, saturated thickness, velocity and vertical rate in that order, each needing the ones
 * before.
 */
#include "solver/PointFlow.h"

#include "solver/Model.h"

#include <algorithm>
#include <complex>

namespace quarn::engine {

namespace {
// From this many line sinks and wells on, the series pay.
constexpr std::size_t kGroupedSources = 256;
} // namespace

FieldSum::FieldSum(const Model& model, ThreadPool* pool) : mModel(model)
{
    std::size_t sources = 0;
    for (const auto& element : model.elements())
        sources += FarField::isSource(*element) ? 1 : 0;
    if (sources < kGroupedSources)
        return;
    // Sources are left to the series; counting them here too would add them twice. The pointers
    // and the model reference are not owned, so the model must outlive this object and keep its
    // elements.
    for (const auto& element : model.elements())
        if (!FarField::isSource(*element))
            mRest.push_back(element.get());
    mFar.emplace(FarField::ofModel(model, pool));
}

void FieldSum::potentialAndDischarge(Complex point, double& potential, Complex& discharge) const
{
    if (!mFar) {
        mModel.potentialAndDischarge(point, potential, discharge);
        return;
    }
    // The series has to come first: the loop below adds to its results.
    mFar->potentialAndDischarge(point, potential, discharge);
    std::vector<double> phi(4);
    std::vector<Complex> q(4);
    for (const Element* element : mRest) {
        const auto n = static_cast<std::size_t>(element->parameterCount());
        // The buffers grow to the largest element met and are local, so calls share no scratch
        // memory.
        if (phi.size() < n) {
            phi.resize(n);
            q.resize(n);
        }
        element->potentialAndDischargeInfluence(point, phi.data(), q.data());
        const auto& s = element->strengths();
        for (std::size_t i = 0; i < s.size(); ++i) {
            potential += s[i] * phi[i];
            discharge += s[i] * q[i];
        }
    }
}

Complex FieldSum::discharge(Complex point) const
{
    double potential = 0.0;
    Complex q;
    potentialAndDischarge(point, potential, q);
    return q;
}

LocalAquifer localAquifer(const Model& model, Complex point)
{
    // The model keeps extraction as positive, recharge here is positive inwards, hence the sign.
    return LocalAquifer{model.aquiferAt(point), -model.extractionAt(point)};
}

double PointFlow::verticalVelocity(double z) const
{
    if (dry())
        return 0.0;
    // Heights are held between the base, where the velocity is 0, and the top of the saturated
    // zone.
    const double above = std::clamp(z - local.aquifer.base, 0.0, saturatedThickness);
    return above * verticalRate / local.aquifer.porosity;
}

PointFlow pointFlow(const Model& model, Complex point, const FieldSum* sum)
{
    PointFlow f;
    f.local = localAquifer(model, point);
    const Aquifer& a = f.local.aquifer;
    const Complex at = model.sample(point).at;
    if (sum)
        sum->potentialAndDischarge(at, f.potential, f.discharge);
    else
        model.potentialAndDischarge(at, f.potential, f.discharge);
    f.head = a.headAtPotential(f.potential);
    f.saturatedThickness = a.saturatedThickness(f.head);
    // A head exactly at the aquifer top counts as confined.
    f.confined = f.head - a.base >= a.thickness;
    const double hs = f.saturatedThickness;
    // Where dry, velocity and vertical rate keep their zeros and nothing is divided by hs.
    if (hs > 0.0) {
        f.velocity = f.discharge / (a.porosity * hs);
        f.verticalRate = -f.local.recharge / hs;
        // The water table's slope adds to the sinking: |Q| = 2, k = 10 and hs = 4 give 4 / 640 =
        // 0.00625, and a recharge of 0.001 another 0.00025, so the rate is -0.0065.
        if (!f.confined)
            f.verticalRate -= std::norm(f.discharge) / (a.conductivity * hs * hs * hs);
    }
    return f;
}

} // namespace quarn::engine
