#pragma once

// The inhomogeneity dialog: the label, five values each with its switch
// "change from default" (off: the box shows the model-wide value and cannot
// be edited), the scenario tags of the conductivity and the recharge, the
// colour, the change flag, and OK's checks.

#include "dialogs/ElementDialogCheck.h"
#include "dialogs/FeatureLabels.h"

#include <array>

namespace quarn {

enum InhoBox : int { InhoHydCond = 0, InhoRecharge, InhoPorosity, InhoBase, InhoAverageHead };
inline constexpr int kInhoBoxCount = 5;
enum InhoTag : int { InhoTagHydCond = 0, InhoTagRecharge = 1 };
// Boxes of the scenario tab named by a failed check.
inline constexpr int kInhoTagBox0 = 10;

// The model-wide values a box shows while its switch is off.
struct InhomogeneityDefaults
{
    QString hydCond = QStringLiteral("1"); // the text of the model settings' conductivity box
    QString base = QStringLiteral("0");    // the text of their base box
    QString top = QStringLiteral("1");     // base + thickness, as text
};

struct InhomogeneityDialogValues
{
    QString label = QStringLiteral("Inhomogeneity Name");
    std::array<QString, kInhoBoxCount> boxes;
    std::array<bool, kInhoBoxCount> change{}; // ChangeK, ChangeR, ChangeP, ChangeB, ChangeA
    std::array<bool, 2> scenario{};           // "Include in scenarios"
    std::array<QString, 2> tags;
    DialogColor color = 0;
};

// The `Inhomogeneities` fields the dialog shows.
struct InhomogeneityRow
{
    QString Label;
    bool ChangeK = false, ChangeR = false, ChangeP = false, ChangeB = false, ChangeA = false;
    double HydCond = 0, Recharge = 0, Porosity = 0, BottomElevation = 0, AverageHead = 0;
    bool chkScenarioHydCond = false, chkScenarioRecharge = false;
    QString ScenHydCond, ScenRecharge;
    DialogColor Color = 0;
};

struct InhomogeneityLayout
{
    std::array<bool, kInhoBoxCount> rowEnabled{};
    bool changeAEnabled = false;
    std::array<bool, 2> scenarioEnabled{};
    std::array<bool, 2> tagEnabled{};
};

class InhomogeneityDialogForm
{
public:
    // The dialog as loaded: every switch off, every box its default.
    InhomogeneityDialogForm(bool computeMeters, const InhomogeneityDefaults &defaults);
    // The units of the open project (the dialog outlives a project).
    void setComputeMeters(bool computeMeters) { mComputeMeters = computeMeters; }

    const InhomogeneityDialogValues &values() const { return mValues; }
    bool invalidate() const { return mInvalidate; }
    InhomogeneityLayout layout() const;
    QString units(int box) const;
    // The model-wide values as the model settings hold them now.
    void setDefaults(const InhomogeneityDefaults &defaults) { mDefaults = defaults; }

    void setLabel(const QString &label);
    void setText(int box, const QString &text);
    void fillEmptyBoxes();
    // A switch set by a click or a let: its reaction runs even when the state is unchanged.
    void setChange(int box, bool on);
    void setScenario(int tag, bool on) { mValues.scenario[tag] = on; }
    void setTag(int tag, const QString &text) { mValues.tags[tag] = text; }
    void setColor(DialogColor color) { mValues.color = color; }
    void activate() { mInvalidate = false; }
    // Unchecks the average head while the base is the model's.
    void init();

    // The editor's lets in their order, and the gets.
    void load(const InhomogeneityRow &row);
    InhomogeneityRow gets() const;

private:
    InhomogeneityDialogValues mValues;
    KeptNumbers<kInhoBoxCount> mKept;
    InhomogeneityDefaults mDefaults;
    bool mComputeMeters;
    bool mInvalidate = false;
};

struct InhomogeneityCheckContext
{
    QString openingLabel;
    LabelLookup lookup;
};

std::optional<DialogCheckFailure> checkInhomogeneityDialog(const InhomogeneityDialogValues &values,
                                                           const InhomogeneityCheckContext &context);

QString inhomogeneityDialogCaption();

} // namespace quarn
