#pragma once

// The lake dialog: label, four rates, the carried width, the stage-table
// name and the colour, with OK's two checks.  The label need not be unique.

#include "dialogs/ElementDialogCheck.h"
#include "dialogs/FeatureLabels.h"

#include <array>

namespace quarn {

enum LakeBox : int { LakeConductivity = 0, LakeRecharge, LakeEvapotranspiration, LakeResistance, LakeWidth,
                     LakeStageTable };
inline constexpr int kLakeBoxCount = 6;

// The `Lakes` fields the dialog shows.
struct LakeRow
{
    QString Label;
    double InterriorConductivity = 0, AddedRechargeRate = 0, Evapotranspiration = 0, Resistance = 0, Width = 0;
    QString StageTableFilename;
    DialogColor Color = 0;
};

struct LakeDialogValues
{
    QString label = QStringLiteral("Lake Label");
    std::array<QString, kLakeBoxCount> boxes;
    DialogColor color = 0;
    // The stored numbers behind the boxes lakeValuesOf filled.
    KeptNumbers<kLakeBoxCount> kept;
};

LakeDialogValues lakeValuesOf(const LakeRow &row);
// The gets: numbers by the leading-number rule, texts as typed.
LakeRow lakeRowOf(const LakeDialogValues &values);

std::optional<DialogCheckFailure> checkLakeDialog(const LakeDialogValues &values);

QString lakeDialogCaption();
QString lakeUnits(int box, bool computeMeters);

} // namespace quarn
