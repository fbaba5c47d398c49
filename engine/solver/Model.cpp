/*
 * Gives the potential, head, discharge and flux of the model by superposition: each element's
 * influence at a point times its strengths, summed. Point sums take one of two paths. While
 * mFieldReady is set, potential and discharge come from the tree plus the elements in mFieldRest;
 * otherwise they loop over mElements, as omega and flux do in either case. potential looks first
 * among the stored control potentials, and head builds on it after sample has settled the zone and
 * the place to evaluate. Stored potentials and the tree's strengths are snapshots, so code that
 * changes strengths must forget both before it reads the field again.
 */
#include "solver/Model.h"

#include <algorithm>

namespace quarn::engine {

namespace {
// Elements may grow after they join the model (a gallery gains segments), so
// the buffer is fitted to each element as it comes.
template <typename T>
void fit(std::vector<T>& buffer, const Element& element)
{
    // Grows only, so the buffer may be longer than this element needs and hold leftovers from an
    // earlier one; the summing loops therefore run over the strengths, not over the buffer.
    const auto n = static_cast<std::size_t>(element.parameterCount());
    if (buffer.size() < n)
        buffer.resize(n);
}
} // namespace

void Model::addElement(std::unique_ptr<Element> element)
{
    // The stored sums and the tree lack the new element. Clearing mFieldReady alone would not do,
    // since prepareField keeps a tree it finds and would only refresh its strengths.
    mControlPotentials.clear();
    mField.reset();
    mFieldRest.clear();
    mFieldReady = false;
    mElements.push_back(std::move(element));
}

Model::FieldParts Model::fieldParts(ThreadPool* pool) const
{
    // The pointers in rest are borrowed from mElements. They survive a reallocation of that
    // vector, which moves the owning pointers and not the elements, but not the removal of an
    // element.
    FieldParts parts;
    std::vector<FieldTree::Unit> units;
    for (const auto& element : mElements) {
        std::vector<FieldTree::Unit> own = FieldTree::unitsOf(*element);
        // The units stand for the whole element (a stream's or a
        // gallery's extra parameter has no influence).
        if (own.empty())
            parts.rest.push_back(element.get());
        else
            units.insert(units.end(), own.begin(), own.end());
    }
    // With 255 units tree stays null, with 256 it is built. Without a tree, rest still leaves out
    // the elements that have units, so it must not be summed on its own.
    if (units.size() >= kFieldUnits)
        parts.tree = std::make_unique<FieldTree>(std::move(units), pool);
    return parts;
}

void Model::prepareField(ThreadPool* pool, FieldParts* built)
{
    // `built` is moved from only here; when a tree exists already, it is left untouched.
    if (!mField) {
        FieldParts parts = built ? std::move(*built) : fieldParts(pool);
        if (!parts.tree) {
            mFieldReady = false;
            return;
        }
        mField = std::move(parts.tree);
        mFieldRest = std::move(parts.rest);
    }
    // Runs on every call, also for a kept tree, because the geometry outlives the strengths. The
    // ready flag follows it, so that the field is not read with old strengths.
    mField->takeStrengths(pool);
    mFieldReady = true;
}

template <typename Value, typename Influence>
Value Model::sumOf(const std::vector<const Element*>& elements, Complex point, Influence influence) const
{
    // Up to eight parameters need no heap allocation. For double these slots start uninitialised,
    // so the influence must fill one for each strength.
    Value values[8];
    std::vector<Value> more;
    Value sum = 0.0;
    for (const Element* element : elements) {
        const auto n = static_cast<std::size_t>(element->parameterCount());
        Value* out = values;
        if (n > 8) {
            more.resize(n);
            out = more.data();
        }
        influence(*element, point, out);
        const auto& s = element->strengths();
        for (std::size_t i = 0; i < s.size(); ++i)
            sum += s[i] * out[i];
    }
    return sum;
}

void Model::setControlPotentials(std::vector<std::pair<Complex, double>> values)
{
    mControlPotentials.clear();
    mControlPotentials.reserve(values.size());
    // emplace keeps the first value where a point occurs twice.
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
    // The zone is that of the point asked for and is not looked up again after the shift. With a
    // length of 500 the shift is 5e-6 times the direction.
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
    // Looked up at the shifted place, so a point moved off an edge does not pick up a control
    // potential stored for the edge itself.
    return a.headAtPotential(potential(s.at));
}

double Model::extractionAt(Complex point) const
{
    const int zone = zones.empty() ? -1 : zones.zoneAt(point);
    // A recharge of 0.001 comes back as -0.001, while a zone's extraction already has the right
    // sign and is returned as it is.
    return zone < 0 ? -recharge : zones.zones()[static_cast<std::size_t>(zone)].extraction;
}

double Model::potential(Complex point) const
{
    if (!mControlPotentials.empty()) {
        // Matches only on exactly equal coordinates; a point that differs in the last bit is
        // summed afresh.
        const auto known = mControlPotentials.find(point);
        if (known != mControlPotentials.end())
            return known->second;
    }
    return elementPotential(point);
}

double Model::elementPotential(Complex point) const
{
    // Tree and rest divide the elements between them, so each one counts once.
    if (mFieldReady)
        return mField->potential(point)
               + sumOf<double>(mFieldRest, point,
                               [](const Element& e, Complex z, double* out) { e.potentialInfluence(z, out); });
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
    if (mFieldReady)
        return mField->discharge(point)
               + sumOf<Complex>(mFieldRest, point,
                                [](const Element& e, Complex z, Complex* out) { e.dischargeInfluence(z, out); });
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
    // The control potentials are not consulted here, so at a control point the potential is
    // computed anew. The tree supplies the starting values and the rest is added to them; the
    // direct path below has to zero both outputs itself.
    if (mFieldReady) {
        mField->potentialAndDischarge(point, potential, discharge);
        std::vector<double> phi(4);
        std::vector<Complex> q(4);
        for (const Element* element : mFieldRest) {
            fit(phi, *element);
            fit(q, *element);
            element->potentialAndDischargeInfluence(point, phi.data(), q.data());
            const auto& s = element->strengths();
            for (std::size_t i = 0; i < s.size(); ++i) {
                potential += s[i] * phi[i];
                discharge += s[i] * q[i];
            }
        }
        return;
    }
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
    // Each pair of successive points is one segment: four points give three, and fewer than two
    // give a flux of zero. The line is not closed, so a loop must repeat its first point at the
    // end.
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
