/*
 * Computes the leakage through the cells of a rectangular grid, each cell made of one or more
 * sub-cells that carry a uniform rate as an area sink. configure() builds the sub-cells with their
 * rates and states, and has to run again before changed given rates or resolutions reach them. In
 * a solve conditions() states one equation per sub-cell with coefficients from mStates, and
 * updateState() recomputes those from the new heads until they settle. The checks then compare the
 * solved rates with (h - hl) / c at points of the attached model.
 */
#include "solver/LeakageGrid.h"

#include "solver/Aquifer.h"
#include "solver/Model.h"
#include "solver/Script.h"

#include <algorithm>
#include <cmath>

namespace quarn::engine {

namespace {

// A change of a nonlinear coefficient below this share of its size moves
// the solution by less than it can show.
constexpr double kSettled = 1e-9;

// Where no model is attached (a grid on its own, in tests): the defaults.
const Aquifer& defaultAquifer()
{
    static const Aquifer aquifer;
    return aquifer;
}

bool moved(double now, double before, double scale)
{
    // Relative to the old value or the scale, whichever is larger: a transmissivity of 100 has to
    // change by more than 1e-7.
    return std::fabs(now - before) > kSettled * std::max(scale, std::fabs(before));
}

// The index of the span holding `value` among spans starting at `starts`
// (rising) and ending at `end`; the last span takes the far edge.
int spanIndex(const std::vector<double>& starts, double end, double value)
{
    // Written as a negation so that a NaN is turned away too.
    if (!(value >= 0.0) || value > end)
        return -1;
    // The span before the first start above the value: with starts 0, 10, 30 and end 60, a value
    // of 10 gives span 1 and 60 gives span 2.
    const auto it = std::upper_bound(starts.begin(), starts.end(), value);
    return static_cast<int>(it - starts.begin()) - 1;
}

} // namespace

LeakageGrid::LeakageGrid(Complex origin, std::vector<double> rowHeights, std::vector<double> columnWidths)
    : mOrigin(origin), mRowHeights(std::move(rowHeights)), mColumnWidths(std::move(columnWidths))
{
    double x = 0.0;
    for (const double w : mColumnWidths) {
        mColumnLeft.push_back(x);
        x += w;
    }
    mWidth = x;
    // Rows stack upward from the bottom row (the last one).
    mRowLow.assign(mRowHeights.size(), 0.0);
    double y = 0.0;
    // The test decrements r before the body runs, so the unsigned index reaches 0 without
    // wrapping. Heights 5 and 10 give lower sides 10 and 0.
    for (std::size_t r = mRowHeights.size(); r-- > 0;) {
        mRowLow[r] = y;
        y += mRowHeights[r];
    }
    mHeight = y;
    const auto cells = static_cast<std::size_t>(cellCount());
    mGiven.assign(cells, 0.0);
    mResistance.assign(cells, 0.0);
    mLowerHead.assign(cells, 0.0);
    mResolution.assign(cells, 1);
    // Last, because it reads the cell arrays filled above; the default settings give one sub-cell
    // per cell.
    configure(LeakageSettings{});
}

// Cells are numbered from 0 along the rows: with 4 columns cell 6 is row index 1, column index 2.
Complex LeakageGrid::cellLow(int k) const
{
    const auto r = static_cast<std::size_t>(k / columns());
    const auto c = static_cast<std::size_t>(k % columns());
    return mOrigin + Complex(mColumnLeft[c], mRowLow[r]);
}

Complex LeakageGrid::cellHigh(int k) const
{
    const auto r = static_cast<std::size_t>(k / columns());
    const auto c = static_cast<std::size_t>(k % columns());
    return mOrigin + Complex(mColumnLeft[c] + mColumnWidths[c], mRowLow[r] + mRowHeights[r]);
}

double LeakageGrid::cellArea(int k) const
{
    const auto r = static_cast<std::size_t>(k / columns());
    const auto c = static_cast<std::size_t>(k % columns());
    return mColumnWidths[c] * mRowHeights[r];
}

void LeakageGrid::configure(const LeakageSettings& settings)
{
    std::vector<Patch> patches;
    std::vector<int> firstPatch(static_cast<std::size_t>(cellCount()), 0);
    std::vector<double> rates;
    // Given rates need no sub-cells, so the resolution matters here only for a solve with the
    // sub-grid.
    const bool split = settings.solve && settings.subGrid;
    for (int k = 0; k < cellCount(); ++k) {
        firstPatch[static_cast<std::size_t>(k)] = static_cast<int>(patches.size());
        const int n = split ? std::max(1, mResolution[static_cast<std::size_t>(k)]) : 1;
        const Complex low = cellLow(k);
        const Complex size = cellHigh(k) - low;
        const double dx = size.real() / n;
        const double dy = size.imag() / n;
        // patchAt() relies on this order: bottom row first, left to right within a row.
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const Complex a = low + Complex(i * dx, j * dy);
                const Complex b = a + Complex(dx, dy);
                Patch patch;
                patch.cell = k;
                patch.centre = 0.5 * (a + b);
                // The sink has rate 1, so its influence is that of a unit rate; the actual rate is
                // kept in mStrengths.
                patch.sink = std::make_unique<AreaSink>(
                    std::vector<Complex>{a, Complex(b.real(), a.imag()), b, Complex(a.real(), b.imag())}, 1.0,
                    std::string());
                patches.push_back(std::move(patch));
                // A rate is per unit area, so each sub-cell takes the cell's whole rate, not a
                // share of it.
                rates.push_back(mGiven[static_cast<std::size_t>(k)]);
            }
        }
    }
    // A solve that starts from a solution (a continue) starts from the state
    // that solution settled: the transmissivity at its heads, not the
    // confined one, which only further iterations would correct.  The field
    // is read before anything of the grid changes, while it is still the
    // solution's.
    std::vector<PatchState> states(patches.size());
    if (settings.solve && mModel && mModel->solved) {
        // Taken from the new settings, because mSettings still holds the old ones here.
        const bool averaged = settings.averageHeads && !settings.subGrid;
        const bool updated = settings.updateResistances;
        for (std::size_t p = 0; p < patches.size(); ++p)
            states[p] = settledState(patches[p], *mModel, averaged, updated);
    }
    mSettings = settings;
    mPatches = std::move(patches);
    mFirstPatch = std::move(firstPatch);
    mStrengths = std::move(rates);
    mStates = std::move(states);
}

LeakageGrid::PatchState LeakageGrid::settledState(const Patch& patch, const FieldView& field, bool averaged,
                                                  bool updateResistances) const
{
    const int k = patch.cell;
    const Aquifer& a = aquiferAt(patch.centre, field.aquifer());
    const double hl = mLowerHead[static_cast<std::size_t>(k)];
    const double centre = field.potential(patch.centre);
    double potential = centre;
    PatchState state;
    const int res = mResolution[static_cast<std::size_t>(k)];
    // A resolution of 1 has only the centre as its point, so the mean would be the centre's
    // potential and the defect 0.
    if (averaged && res > 1) {
        double sum = 0.0;
        const std::vector<Complex> points = cellPoints(k, res);
        for (const Complex z : points)
            sum += potentialAt(z, &field);
        potential = sum / static_cast<double>(points.size());
        // conditions() puts its equation at the centre; this difference shifts the target so that
        // it holds for the mean. Centre 105 and mean 103 give 2.
        state.defect = centre - potential;
    }
    const double head = a.headAtPotential(potential);
    state.transmissivity = a.secantTransmissivity(head, hl);
    state.resistance = resistanceAt(k, head, updateResistances);
    return state;
}

void LeakageGrid::setRates(const std::vector<double>& rates)
{
    // A list of another length is ignored, and the present rates stay.
    if (rates.size() == mStrengths.size())
        mStrengths = rates;
}

void LeakageGrid::omegaInfluence(Complex point, Complex* out) const
{
    // Each sink fills one slot, so slot p belongs to sub-cell p, as in mStrengths and
    // conditions().
    for (std::size_t p = 0; p < mPatches.size(); ++p)
        mPatches[p].sink->omegaInfluence(point, out + p);
}

void LeakageGrid::dischargeInfluence(Complex point, Complex* out) const
{
    for (std::size_t p = 0; p < mPatches.size(); ++p)
        mPatches[p].sink->dischargeInfluence(point, out + p);
}

void LeakageGrid::potentialInfluence(Complex point, double* out) const
{
    for (std::size_t p = 0; p < mPatches.size(); ++p)
        mPatches[p].sink->potentialInfluence(point, out + p);
}

const Aquifer& LeakageGrid::aquiferAt(Complex point, const Aquifer& fallback) const
{
    return mModel ? mModel->aquiferAt(point) : fallback;
}

double LeakageGrid::potentialAt(Complex point, const FieldView* field) const
{
    if (field)
        return field->potential(point);
    return mModel ? mModel->potential(point) : 0.0;
}

std::vector<Complex> LeakageGrid::cellPoints(int k, int res) const
{
    res = std::max(1, res);
    const Complex low = cellLow(k);
    const Complex size = cellHigh(k) - low;
    std::vector<Complex> points;
    points.reserve(static_cast<std::size_t>(res) * static_cast<std::size_t>(res));
    // Points sit at the middle of equal parts, off the cell's edges: a width of 10 with res 2
    // gives 2.5 and 7.5.
    for (int j = 0; j < res; ++j)
        for (int i = 0; i < res; ++i)
            points.push_back(low + Complex(size.real() * (i + 0.5) / res, size.imag() * (j + 0.5) / res));
    return points;
}

double LeakageGrid::usedResistance(int k, double head) const
{
    return resistanceAt(k, head, mSettings.updateResistances);
}

double LeakageGrid::resistanceAt(int k, double head, bool updateResistances) const
{
    double c = mResistance[static_cast<std::size_t>(k)];
    if (updateResistances) {
        const Aquifer& a = aquiferAt(cellCentre(k), defaultAquifer());
        // Half the thickness over the conductivity: 20 thick at conductivity 5 adds 2. The aquifer
        // is that at the cell's centre, also for its sub-cells.
        c += a.saturatedThickness(head) / (2.0 * a.conductivity);
    }
    return c;
}

void LeakageGrid::conditions(const Aquifer& aquifer, std::vector<Condition>& out) const
{
    if (!mSettings.solve)
        return;
    for (std::size_t p = 0; p < mPatches.size(); ++p) {
        const Patch& patch = mPatches[p];
        const int k = patch.cell;
        const Aquifer& a = aquiferAt(patch.centre, aquifer);
        const double hl = mLowerHead[static_cast<std::size_t>(k)];
        const PatchState& s = mStates[p];
        // Before a solution exists: the confined transmissivity and the
        // aquifer full; the iterations correct both where it is not.
        const double t = s.transmissivity > 0.0 ? s.transmissivity : a.conductivity * a.thickness;
        // The test is >= 0 because 0 is a resistance a cell can have; only a negative one means
        // not set.
        const double c = s.resistance >= 0.0 ? s.resistance : usedResistance(k, a.top());
        Condition condition;
        condition.point = patch.centre;
        condition.target = a.potentialAtHead(hl) + s.defect;
        // With T 100 and c 5 the coefficient is -500: without a defect, a rate of 0.01 puts the
        // centre's potential 5 above Phi(hl), a head difference of 0.05 = c q.
        condition.terms.emplace_back(static_cast<int>(p), -t * c);
        out.push_back(condition);
    }
}

Element::StateChange LeakageGrid::updateState(const FieldView& field)
{
    if (!mSettings.solve)
        return StateChange::None;
    bool adjusted = false;
    const bool averaged = mSettings.averageHeads && !mSettings.subGrid;
    for (std::size_t p = 0; p < mPatches.size(); ++p) {
        const Patch& patch = mPatches[p];
        const int k = patch.cell;
        const Aquifer& a = aquiferAt(patch.centre, field.aquifer());
        const double hl = mLowerHead[static_cast<std::size_t>(k)];
        const PatchState now = settledState(patch, field, averaged, mSettings.updateResistances);
        PatchState& s = mStates[p];
        const double scale = std::fabs(a.potentialAtHead(hl)) + a.conductivity * a.thickness;
        // While the state is unset, conditions() worked with the confined value, so that is what
        // the new one is compared with. If they are equal, the first solve already stands.
        if (s.transmissivity <= 0.0 ? now.transmissivity != a.conductivity * a.thickness
                                    : moved(now.transmissivity, s.transmissivity, 0.0))
            adjusted = true;
        if (s.resistance < 0.0 ? now.resistance != usedResistance(k, a.top()) : moved(now.resistance, s.resistance, 0.0))
            adjusted = true;
        // The mean settles by fixed-point steps: a millionth of the potential is plenty.
        if (std::fabs(now.defect - s.defect) > 1e-6 * scale)
            adjusted = true;
        // Replaced only after the comparisons, and also when nothing moved, so the next
        // conditions() uses the latest state.
        s = now;
    }
    return adjusted ? StateChange::Adjusted : StateChange::None;
}

double LeakageGrid::cellLeakage(int k) const
{
    // A cell's sub-cells run up to the next cell's first; the last cell ends with the list.
    const int first = mFirstPatch[static_cast<std::size_t>(k)];
    const int last = k + 1 < cellCount() ? mFirstPatch[static_cast<std::size_t>(k + 1)]
                                         : static_cast<int>(mPatches.size());
    double sum = 0.0;
    for (int p = first; p < last; ++p)
        sum += mStrengths[static_cast<std::size_t>(p)];
    return sum / static_cast<double>(last - first);
}

int LeakageGrid::patchAt(Complex point) const
{
    const Complex local = point - mOrigin;
    const int c = spanIndex(mColumnLeft, mWidth, local.real());
    if (c < 0)
        return -1;
    // Rows run downward: search the lower edges from the bottom row up.
    std::vector<double> lows(mRowLow.rbegin(), mRowLow.rend());
    const int fromBottom = spanIndex(lows, mHeight, local.imag());
    if (fromBottom < 0)
        return -1;
    const int r = rows() - 1 - fromBottom;
    const int k = r * columns() + c;
    const int first = mFirstPatch[static_cast<std::size_t>(k)];
    const int last = k + 1 < cellCount() ? mFirstPatch[static_cast<std::size_t>(k + 1)]
                                         : static_cast<int>(mPatches.size());
    // The split is read from the sub-cells that exist, since mResolution may hold a value that
    // configure() has not used. 9 sub-cells give 3 per side; rounding guards against a root just
    // below the whole number.
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(last - first))));
    if (n <= 1)
        return first;
    const Complex low = cellLow(k);
    const Complex size = cellHigh(k) - low;
    // A point on the far edge would give n: at the end of a 30 wide cell split in 3 it is 3,
    // clamped to 2.
    const int i = std::clamp(static_cast<int>((point.real() - low.real()) / size.real() * n), 0, n - 1);
    const int j = std::clamp(static_cast<int>((point.imag() - low.imag()) / size.imag() * n), 0, n - 1);
    return first + j * n + i;
}

double LeakageGrid::leakageAt(Complex point) const
{
    const int p = patchAt(point);
    return p < 0 ? 0.0 : mStrengths[static_cast<std::size_t>(p)];
}

double LeakageGrid::discharge() const
{
    double sum = 0.0;
    for (std::size_t p = 0; p < mPatches.size(); ++p)
        sum += mStrengths[p] * mPatches[p].sink->area();
    return sum;
}

double LeakageGrid::cellHead(int k, int res) const
{
    if (!mModel)
        return 0.0;
    double sum = 0.0;
    const std::vector<Complex> points = cellPoints(k, res);
    for (const Complex z : points)
        sum += mModel->head(z);
    return sum / static_cast<double>(points.size());
}

double LeakageGrid::integratedLeakage(int k, int res) const
{
    if (!mModel)
        return 0.0;
    const double hl = mLowerHead[static_cast<std::size_t>(k)];
    double sum = 0.0;
    const std::vector<Complex> points = cellPoints(k, res);
    for (const Complex z : points) {
        const double h = mModel->head(z);
        // The resistance is taken at the point's own head and must not be 0; leakageError() and
        // check() test it at the centre first.
        sum += (h - hl) / usedResistance(k, h);
    }
    return sum / static_cast<double>(points.size());
}

double LeakageGrid::leakageError(int k) const
{
    if (!(usedResistance(k, cellHead(k, 1)) > 0.0))
        return 0.0;
    const double integrated = integratedLeakage(k, mResolution[static_cast<std::size_t>(k)]);
    const double rate = cellLeakage(k);
    const double mean = 0.5 * (std::fabs(integrated) + std::fabs(rate));
    // Integrated 11 against a rate of 9 is 2 over their mean of 10, so 20 percent.
    return mean > 0.0 ? 100.0 * (integrated - rate) / mean : 0.0;
}

double LeakageGrid::relaxedLeakage(int k) const
{
    const double before = mGiven[static_cast<std::size_t>(k)];
    // From 2 toward 6 with a factor of 0.25 gives 3.
    return before + mSettings.relax * (cellLeakage(k) - before);
}

LeakageCheckTotals LeakageGrid::check(int row1, int col1, int row2, int col2, int res) const
{
    LeakageCheckTotals totals;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            // Rows and columns count from 1 here, both ends included: row 2, column 3 of 4 columns
            // is cell 6.
            const int k = (r - 1) * columns() + (c - 1);
            // One cell without resistance stops the whole check, so no partial totals come back.
            if (!(usedResistance(k, cellHead(k, 1)) > 0.0))
                throw InputError("The leakage check needs a resistance above 0 in every cell: the cell in row "
                                 + std::to_string(r) + ", column " + std::to_string(c) + " has none.");
            totals.cells += cellLeakage(k) * cellArea(k);
            totals.integrated += integratedLeakage(k, res) * cellArea(k);
        }
    }
    return totals;
}

} // namespace quarn::engine
