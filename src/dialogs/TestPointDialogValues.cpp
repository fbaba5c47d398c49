/*
 * Moves a test point between its stored row and the dialog's texts, and checks those texts on OK.
 * load() settles the type first, since the type decides which of the two stored fields fills the
 * single observed box. The observed value then lives twice, as box text and as mObserved; accept()
 * copies text to number and restoreObserved() goes the other way. gets() builds the row from
 * mObserved, so accept() has to run before it or an edited observation is lost.
 */
#include "dialogs/TestPointDialogValues.h"

#include "base/NumberFormat.h"

namespace quarn {

QString testPointDialogCaption()
{
    return QStringLiteral("Test Point Properties") + QString(15, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

QString testPointChangedTitle() { return QStringLiteral("Test Point Changed"); }

QString testPointChangedText()
{
    return QStringLiteral("New results for this test point will be available\ronly after recalculation of the model "
                          "results.");
}

TestPointType testPointTypeOf(const QString &text)
{
    if (text == QStringLiteral("Gage"))
        return TestPointType::Gage;
    if (text == QStringLiteral("Lake Stage"))
        return TestPointType::LakeStage;
    // An unknown stored text is not preserved: it becomes a piezometer here, and gets() then
    // writes "Piezometer" through testPointTypeText().
    return TestPointType::Piezometer;
}

QString testPointTypeText(TestPointType type)
{
    switch (type) {
    case TestPointType::Gage: return QStringLiteral("Gage");
    case TestPointType::LakeStage: return QStringLiteral("Lake Stage");
    default: return QStringLiteral("Piezometer");
    }
}

QString TestPointDialogForm::observedPrompt() const
{
    switch (mValues.type) {
    case TestPointType::Gage: return QStringLiteral("Observed Stream Flow");
    case TestPointType::LakeStage: return QStringLiteral("Observed Stage");
    default: return QStringLiteral("Observed Head");
    }
}

QString TestPointDialogForm::observedUnits() const
{
    // Both units follow the compute setting, not the basemap one that mapUnits() uses, so a point
    // can show its position in feet and its head in metres.
    if (mValues.type == TestPointType::Gage)
        return mComputeMeters ? QStringLiteral("m^3/day") : QStringLiteral("ft^3/day");
    return mComputeMeters ? QStringLiteral("m") : QStringLiteral("ft");
}

QString TestPointDialogForm::note() const
{
    switch (mValues.type) {
    case TestPointType::Gage: return QStringLiteral("* Place near linesink where stream flow is to be measured.");
    case TestPointType::LakeStage: return QStringLiteral("* Place near linesink boundary of lake.");
    default: return QString();
    }
}

void TestPointDialogForm::load(const TestPointRow &row)
{
    mValues.label = row.Label;
    mValues.type = testPointTypeOf(row.Type);
    // Reads mValues.type, so it must follow the assignment above. setType() later leaves mObserved
    // alone: a head of 12.5 switched to a gage is written as a stream flow of 12.5 and a head of
    // 0.
    mObserved = mValues.type == TestPointType::Gage ? row.ObsStreamFlow : row.ObsHead;
    mKept.clear();
    mKept.show(mValues.observed, KeptObserved, mObserved);
    mKept.show(mValues.x, KeptX, row.X);
    mKept.show(mValues.y, KeptY, row.Y);
}

void TestPointDialogForm::accept()
{
    mObserved = mKept.number(KeptObserved, mValues.observed);
    mKept.keep(KeptObserved, mValues.observed, mObserved);
}

void TestPointDialogForm::restoreObserved()
{
    // Zero and positive numbers get a leading space where a minus sign would stand, so 5 comes
    // back as " 5" and -3 as "-3".
    mValues.observed = mObserved < 0 ? boxText(mObserved) : QLatin1Char(' ') + boxText(mObserved);
    mKept.keep(KeptObserved, mValues.observed, mObserved);
}

TestPointRow TestPointDialogForm::gets() const
{
    TestPointRow r;
    r.Label = mValues.label;
    r.Type = testPointTypeText(mValues.type);
    const bool gage = mValues.type == TestPointType::Gage;
    r.ObsHead = gage ? 0.0 : mObserved;
    r.ObsStreamFlow = gage ? mObserved : 0.0;
    // Unlike the observed value, the coordinates come from the current box texts and need no
    // accept().
    r.X = mKept.number(KeptX, mValues.x);
    r.Y = mKept.number(KeptY, mValues.y);
    return r;
}

std::optional<DialogCheckFailure> checkTestPointDialog(const TestPointDialogValues &values,
                                                       const TestPointCheckContext &context)
{
    // Only the first failure is returned, in the order duplicate label, label form, observed
    // value, X, Y.
    if (auto duplicate = duplicateLabelCheck(QStringLiteral("Test Point"), values.label, context.openingLabel,
                                             context.lookup))
        return duplicate;
    // A label of exactly 20 characters passes and one of 21 is refused.
    if (values.label.isEmpty() || values.label.contains(QLatin1Char(',')) || values.label.contains(QLatin1Char(' '))
        || values.label.size() > 20)
        return DialogCheckFailure{QStringLiteral("Invalid Label"),
                                  QStringLiteral("Test Point label cannot contain spaces or commas, be blank, or be "
                                                 "larger than 20 characters.\rPlease enter a new label"),
                                  -1, kLabelBox};
    const QString invalid = QStringLiteral("Invalid data value.  Please re-enter");
    // Only being a number is required; a negative observation passes for all three types.
    if (!parseNumber(values.observed))
        return DialogCheckFailure{QStringLiteral("Invalid Entry"), invalid, -1, TestPointObserved};
    // The position is stored as numbers: a coordinate that is none is refused
    // with the same box rather than stored as 0.
    if (!parseNumber(values.x))
        return DialogCheckFailure{QStringLiteral("Invalid Entry"), invalid, -1, TestPointX};
    if (!parseNumber(values.y))
        return DialogCheckFailure{QStringLiteral("Invalid Entry"), invalid, -1, TestPointY};
    return std::nullopt;
}

} // namespace quarn
