#pragma once

// The coupled-solution settings ("Solution Settings"): whether the solver
// solves for the leakage through the coupling grid's cells, with heads
// averaged over each cell, resistances updated from its own solution and
// the cells split into their sub-grids; how many solver-MODFLOW passes the
// coupled run makes; and the factor by which the leakage handed to MODFLOW
// is relaxed.  The values live only here, in the one instance, from its
// first use until the program ends; a dialog that was never shown answers
// with its design values (everything off, 0 passes, relaxation 1.0).

#include <QString>

namespace quarn {

struct CouplingSettings;

class MQSolutionSettings
{
public:
    MQSolutionSettings() { CheckOptions(); }

    // The four check boxes: checked, enabled.
    struct Box
    {
        bool checked = false;
        bool enabled = true;
    };
    Box SosSo; // "Solve for Leakage in QUARN"
    Box chkUseAverageHeads; // "Use averaged heads in QUARN"
    Box chkUpdateResistances; // "Update resistance values based on QUARN Solution"
    Box chkUseSubgrid; // "Use Sub-Grid in QUARN"
    QString tbIterations = QStringLiteral("0"); // "Number of Quarn-Modflow Iterations:"
    QString tbRelax = QStringLiteral("1.0"); // "Relaxation factor for leakage"

    // The enabling rules: the three options need the leakage option, and the
    // sub-grid needs the averaged heads; an option that loses its
    // precondition is unchecked.
    void CheckOptions();

    int IncludeLeakage() const { return SosSo.checked ? 1 : 0; }
    int UseAverageHeads() const { return chkUseAverageHeads.checked ? 1 : 0; }
    int UpdateResistances() const { return chkUpdateResistances.checked ? 1 : 0; }
    int UseSubGrid() const { return chkUseSubgrid.checked ? 1 : 0; }
    // The leading numbers of the two boxes (0 when there is none).
    double niter() const;
    double relax() const;

    // The settings' part of what the command-file writer reads.
    void fill(CouplingSettings &settings) const;
};

} // namespace quarn
