#pragma once
// Leakage between the aquifer and the top layer of a MODFLOW model through
// the cells of the coupling grid: an unrotated grid of rows (row 1 on top)
// and columns (column 1 on the left) whose lower-left corner lies at
// `origin` in model coordinates.  Each cell is a uniform rectangular area
// sink (AreaSink) of its leakage q (length/day, > 0 takes water out of the
// aquifer), so the grid takes sum(q A) from the aquifer.
//
// Two ways, chosen by the command file's leakage solve block:
//   given leakage: every cell carries the rate read from <base>.vlk (what
//     MODFLOW computed); the cells are known strengths;
//   solved leakage: every cell's rate is unknown, tied to the head difference
//     across the resistance c between the two layers,
//         q = (h - hl) / c,
//     h the aquifer's head at the cell's centre (or averaged over the cell's
//     res x res points), hl the head of the MODFLOW layer below.  As for a
//     line sink with resistance the condition is stated in potentials,
//         Phi(h) - T c q = Phi(hl),  T = (Phi(h) - Phi(hl)) / (h - hl),
//     with T (and, for averaged heads, the difference between the centre's
//     potential and the cell's mean) settled by the nonlinear iterations;
//     in a confined aquifer it holds exactly after one solve.  With the
//     sub-grid every cell is split into res x res sub-cells, each with a
//     rate of its own.  With updated resistances c also takes half the
//     saturated thickness of the aquifer over its conductivity, b / (2 k).
// The relaxation factor damps what is handed on to MODFLOW: the leakage
// written to <base>.vlk is the cell's previous rate moved by the factor
// toward the new one (1 takes the new rate whole).

#include "solver/AreaSink.h"
#include "solver/Element.h"

#include <memory>
#include <optional>
#include <vector>

namespace quarn::engine {

class Model;

struct LeakageSettings {
    bool solve = false;
    bool averageHeads = false;
    bool updateResistances = false;
    bool subGrid = false;
    double relax = 1.0;
};

// The leakage check of a block of cells: the leakage the cells carry (q A
// summed) and the leakage (h - hl) / c integrated over res x res points of
// each cell.
struct LeakageCheckTotals {
    double cells = 0.0;
    double integrated = 0.0;
};

class LeakageGrid : public Element {
public:
    LeakageGrid(Complex origin, std::vector<double> rowHeights, std::vector<double> columnWidths);

    int parameterCount() const override { return static_cast<int>(mPatches.size()); }
    bool unknown() const override { return mSettings.solve; }
    std::string kindName() const override { return "leakage grid"; }
    std::string label() const override { return "MODFLOW"; }

    void omegaInfluence(Complex point, Complex* out) const override;
    void dischargeInfluence(Complex point, Complex* out) const override;
    void potentialInfluence(Complex point, double* out) const override;
    void conditions(const Aquifer& aquifer, std::vector<Condition>& out) const override;
    StateChange updateState(const FieldView& field) override;

    // The model the grid lies in: the aquifer of each cell (zones) and its
    // heads.  Set by whoever builds or loads the model.
    void attach(const Model* model) { mModel = model; }

    int rows() const { return static_cast<int>(mRowHeights.size()); }
    int columns() const { return static_cast<int>(mColumnWidths.size()); }
    int cellCount() const { return rows() * columns(); }
    Complex origin() const { return mOrigin; }
    const std::vector<double>& rowHeights() const { return mRowHeights; }
    const std::vector<double>& columnWidths() const { return mColumnWidths; }
    // Cell k = (row - 1) * columns + column - 1: lower-left and upper-right corner.
    Complex cellLow(int k) const;
    Complex cellHigh(int k) const;
    double cellArea(int k) const;
    Complex cellCentre(int k) const { return 0.5 * (cellLow(k) + cellHigh(k)); }

    // The cells' inputs (row-major); `given` is the rate each cell carried
    // when the solve began (the leakage file), the start of the relaxation.
    std::vector<double>& given() { return mGiven; }
    std::vector<double>& resistances() { return mResistance; }
    std::vector<double>& lowerHeads() { return mLowerHead; }
    std::vector<int>& resolutions() { return mResolution; }
    const std::vector<double>& given() const { return mGiven; }
    const std::vector<double>& resistances() const { return mResistance; }
    const std::vector<double>& lowerHeads() const { return mLowerHead; }
    const std::vector<int>& resolutions() const { return mResolution; }
    bool hasResistances = false;
    bool hasLowerHeads = false;

    // The way of the next solve: rebuilds the sub-cells and starts every
    // rate from its cell's given rate (the solved ones from it too).  On a
    // solved model (a continue) each cell's condition starts from the state
    // the solution's heads give, as the solve that made it left it.
    void configure(const LeakageSettings& settings);
    const LeakageSettings& settings() const { return mSettings; }
    // Restores the rates of a saved solution (one per sub-cell) after configure.
    void setRates(const std::vector<double>& rates);

    // --- results ------------------------------------------------------------
    // The rate of a cell: the mean of its sub-cells'.
    double cellLeakage(int k) const;
    // The rate at a point: that of the sub-cell holding it; 0 outside the grid.
    double leakageAt(Complex point) const;
    // sum(q A): water taken from the aquifer.
    double discharge() const;
    // The aquifer's head averaged over res x res points of the cell.
    double cellHead(int k, int res) const;
    // The resistance of a cell as the solve used it (with b / (2 k) when the
    // resistances are updated, at the head h).
    double usedResistance(int k, double head) const;
    // (h - hl) / c averaged over res x res points of the cell.
    double integratedLeakage(int k, int res) const;
    // The error of the cell's rate against its integrated leakage, percent of
    // their mean magnitude (0 when both are 0), with the cell's own resolution.
    double leakageError(int k) const;
    // The leakage written for MODFLOW: given + relax (rate - given).
    double relaxedLeakage(int k) const;
    LeakageCheckTotals check(int row1, int col1, int row2, int col2, int res) const;

    std::optional<LeakageCheckTotals> lastCheck;

private:
    struct Patch {
        int cell = 0;
        Complex centre;
        std::unique_ptr<AreaSink> sink;
    };
    struct PatchState {
        double transmissivity = 0.0; // 0: not set from a solution yet
        double resistance = -1.0;    // < 0: not set yet
        double defect = 0.0;         // centre potential less the cell's mean potential
    };

    // The condition's coefficients at the field's heads.
    PatchState settledState(const Patch& patch, const FieldView& field, bool averaged, bool updateResistances) const;
    double resistanceAt(int k, double head, bool updateResistances) const;
    const Aquifer& aquiferAt(Complex point, const Aquifer& fallback) const;
    double potentialAt(Complex point, const FieldView* field) const;
    std::vector<Complex> cellPoints(int k, int res) const;
    int patchAt(Complex point) const;

    Complex mOrigin;
    std::vector<double> mRowHeights;
    std::vector<double> mColumnWidths;
    std::vector<double> mColumnLeft; // x of each column's left side, from the origin
    std::vector<double> mRowLow;     // y of each row's lower side, from the origin
    double mWidth = 0.0;
    double mHeight = 0.0;
    std::vector<double> mGiven;
    std::vector<double> mResistance;
    std::vector<double> mLowerHead;
    std::vector<int> mResolution;
    LeakageSettings mSettings;
    std::vector<Patch> mPatches;
    std::vector<int> mFirstPatch; // per cell, its first sub-cell
    std::vector<PatchState> mStates;
    const Model* mModel = nullptr;
};

} // namespace quarn::engine
