/*
 * Derives the states of the dependent check boxes and turns boxes and texts into the values handed
 * to the solver input. CheckOptions() has to run after a box changes, since fill() and the getters
 * take the checked flags as they stand.
 */
#include "modflow/coupling/MQSolutionSettings.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "solver/input/SolverWriteTypes.h"

namespace quarn {

namespace {

double leading(const QString &text)
{
    try {
        return leadingNumber(text);
    } catch (const QuarnError &) {
        return 0;
    }
}

void off(MQSolutionSettings::Box &box)
{
    box.enabled = false;
    box.checked = false;
}

} // namespace

void MQSolutionSettings::CheckOptions()
{
    if (!SosSo.checked) {
        off(chkUseAverageHeads);
        off(chkUpdateResistances);
        off(chkUseSubgrid);
    } else {
        chkUseAverageHeads.enabled = true;
        chkUpdateResistances.enabled = true;
    }
    // Tested last because the branch above may just have cleared the averaged heads; the sub-grid
    // then goes off in the same call.
    if (chkUseAverageHeads.checked)
        chkUseSubgrid.enabled = true;
    else
        off(chkUseSubgrid);
}

double MQSolutionSettings::niter() const
{
    return leading(tbIterations);
}

double MQSolutionSettings::relax() const
{
    return leading(tbRelax);
}

void MQSolutionSettings::fill(CouplingSettings &settings) const
{
    settings.IncludeLeakage = IncludeLeakage() != 0;
    settings.UseAverageHeads = UseAverageHeads() != 0;
    settings.UpdateResistances = UpdateResistances() != 0;
    settings.UseSubGrid = UseSubGrid() != 0;
    settings.relax = relax();
}

} // namespace quarn
