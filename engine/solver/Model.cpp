#include "solver/Model.h"

#include <algorithm>

namespace quarn::engine {

namespace {
// Elements may grow after they join the model (a gallery gains segments), so
// the buffer is fitted to each element as it comes.
template <typename T>
void fit(std::vector<T>& buffer, const Element& element)
{
    const auto n = static_cast<std::size_t>(element.parameterCount());
    if (buffer.size() < n)
        buffer.resize(n);
}
} // namespace

void Model::addElement(std::unique_ptr<Element> element)
{
    mControlPotentials.clear();
    mElements.push_back(std::move(element));
}

void Model::setControlPotentials(std::vector<std::pair<Complex, double>> values)
{
    mControlPotentials.clear();
    mControlPotentials.reserve(values.size());
    for (const auto& [point, value] : values)
        mControlPotentials.emplace(point, value);
}

const Aquifer& Model::aquiferAt(Complex point) const
{
    const int zone = zones.empty() ? -1 : zones.zoneAt(point);
    return zone < 0 ? mAquifer : zones.zones()[static_cast<std::size_t>(zone)].aquifer;
}

Model::Sample Model::sample(Complex point) const
{
    Sample s{point, zones.empty() ? -1 : zones.zoneAt(point)};
    Complex direction;
    double length = 0.0;
    if (s.zone >= 0 && zones.inward(s.zone, point, direction, length))
        s.at = point + 1e-8 * length * direction;
    return s;
}

double Model::head(Complex point) const
{
    const Sample s = sample(point);
    const Aquifer& a = s.zone < 0 ? mAquifer : zones.zones()[static_cast<std::size_t>(s.zone)].aquifer;
    return a.headAtPotential(potential(s.at));
}

double Model::extractionAt(Complex point) const
{
    const int zone = zones.empty() ? -1 : zones.zoneAt(point);
    return zone < 0 ? -recharge : zones.zones()[static_cast<std::size_t>(zone)].extraction;
}

double Model::potential(Complex point) const
{
    if (!mControlPotentials.empty()) {
        const auto known = mControlPotentials.find(point);
        if (known != mControlPotentials.end())
            return known->second;
    }
    return elementPotential(point);
}

double Model::elementPotential(Complex point) const
{
    std::vector<double> influence(4);
    double sum = 0.0;
    for (const auto& element : mElements) {
        fit(influence, *element);
        element->potentialInfluence(point, influence.data());
        const auto& s = element->strengths();
        for (std::size_t i = 0; i < s.size(); ++i)
            sum += s[i] * influence[i];
    }
    return sum;
}

Complex Model::omega(Complex point) const
{
    std::vector<Complex> influence(4);
    Complex sum = 0.0;
    for (const auto& element : mElements) {
        fit(influence, *element);
        element->omegaInfluence(point, influence.data());
        const auto& s = element->strengths();
        for (std::size_t i = 0; i < s.size(); ++i)
            sum += s[i] * influence[i];
    }
    return sum;
}

Complex Model::discharge(Complex point) const
{
    std::vector<Complex> influence(4);
    Complex sum = 0.0;
    for (const auto& element : mElements) {
        fit(influence, *element);
        element->dischargeInfluence(point, influence.data());
        const auto& s = element->strengths();
        for (std::size_t i = 0; i < s.size(); ++i)
            sum += s[i] * influence[i];
    }
    return sum;
}

void Model::potentialAndDischarge(Complex point, double& potential, Complex& discharge) const
{
    std::vector<double> phi(4);
    std::vector<Complex> q(4);
    potential = 0.0;
    discharge = 0.0;
    for (const auto& element : mElements) {
        fit(phi, *element);
        fit(q, *element);
        element->potentialAndDischargeInfluence(point, phi.data(), q.data());
        const auto& s = element->strengths();
        for (std::size_t i = 0; i < s.size(); ++i) {
            potential += s[i] * phi[i];
            discharge += s[i] * q[i];
        }
    }
}

double Model::flux(const std::vector<Complex>& line) const
{
    std::vector<double> influence(4);
    double sum = 0.0;
    for (std::size_t k = 1; k < line.size(); ++k) {
        for (const auto& element : mElements) {
            fit(influence, *element);
            element->fluxInfluence(line[k - 1], line[k], influence.data());
            const auto& s = element->strengths();
            for (std::size_t i = 0; i < s.size(); ++i)
                sum += s[i] * influence[i];
        }
    }
    return sum;
}

} // namespace quarn::engine
