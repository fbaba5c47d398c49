/*
 * Converts a lake record to dialog texts and back, and tests the texts before they are accepted.
 * lakeValuesOf keeps each stored number beside its text and lakeRowOf consults it again, so the
 * values object has to travel between them as a whole. checkLakeDialog only reads the values and
 * returns the first failure.
 */
#include "dialogs/LakeDialogValues.h"

namespace quarn {

QString lakeDialogCaption()
{
    return QStringLiteral("Lake Properties") + QString(22, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

QString lakeUnits(int box, bool computeMeters)
{
    // Relies on the order of LakeBox, where the daily rates come first as 0 to 2.
    if (box <= LakeEvapotranspiration)
        return computeMeters ? QStringLiteral("m/day") : QStringLiteral("feet/day");
    return computeMeters ? QStringLiteral("meters") : QStringLiteral("feet");
}

LakeDialogValues lakeValuesOf(const LakeRow &row)
{
    LakeDialogValues v;
    v.label = row.Label;
    v.kept.show(v.boxes[LakeConductivity], LakeConductivity, row.InterriorConductivity);
    v.kept.show(v.boxes[LakeRecharge], LakeRecharge, row.AddedRechargeRate);
    v.kept.show(v.boxes[LakeEvapotranspiration], LakeEvapotranspiration, row.Evapotranspiration);
    v.kept.show(v.boxes[LakeResistance], LakeResistance, row.Resistance);
    v.kept.show(v.boxes[LakeWidth], LakeWidth, row.Width);
    v.boxes[LakeStageTable] = row.StageTableFilename;
    v.color = row.Color;
    return v;
}

LakeRow lakeRowOf(const LakeDialogValues &v)
{
    LakeRow r;
    r.Label = v.label;
    // Each index must match the one used in lakeValuesOf, or the number kept for another box would
    // be consulted.
    r.InterriorConductivity = v.kept.number(LakeConductivity, v.boxes[LakeConductivity]);
    r.AddedRechargeRate = v.kept.number(LakeRecharge, v.boxes[LakeRecharge]);
    r.Evapotranspiration = v.kept.number(LakeEvapotranspiration, v.boxes[LakeEvapotranspiration]);
    r.Resistance = v.kept.number(LakeResistance, v.boxes[LakeResistance]);
    r.Width = v.kept.number(LakeWidth, v.boxes[LakeWidth]);
    r.StageTableFilename = v.boxes[LakeStageTable];
    r.Color = v.color;
    return r;
}

std::optional<DialogCheckFailure> checkLakeDialog(const LakeDialogValues &values)
{
    if (values.label.isEmpty())
        return DialogCheckFailure{QStringLiteral("Data Missing"), QStringLiteral("Label must be specified. "), -1,
                                  kNoBox};
    // The limit fits a name such as LAKE0001.STG, which has exactly 12 characters and passes.
    // Blanks at the ends are trimmed for this test only; lakeRowOf stores the text as typed.
    const QString stage = values.boxes[LakeStageTable].trimmed();
    if (stage.size() > 12 || stage.contains(QLatin1Char(' ')))
        return DialogCheckFailure{checkFailureTitle(),
                                  QStringLiteral("Filename must be no more than 12 characters including the dos "
                                                 "extension, with no spaces"),
                                  -1, kNoBox};
    // A label longer than its field would only fail when it is written.
    if (values.label.size() > 32)
        return DialogCheckFailure{checkFailureTitle(), tooLargeMessage(QStringLiteral("Label")), -1, kNoBox};
    // Stops before LakeStageTable, which holds a name and not a number, so that entry has to stay
    // last in the enum.
    for (int box = 0; box < LakeStageTable; ++box)
        if (!boxNumber(values.boxes[box]))
            return DialogCheckFailure{checkFailureTitle(), tooLargeMessage(QStringLiteral("The value")), 0, kNoBox};
    return std::nullopt;
}

} // namespace quarn
