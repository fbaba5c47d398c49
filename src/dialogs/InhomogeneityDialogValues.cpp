/*
 * Holds the state of an inhomogeneity dialog without touching any widget: box texts, one change
 * switch per box, scenario flags and tags, colour and a change flag. A row enters through load,
 * edits arrive through the setters, and gets turns the texts back into a row. Switching a box off
 * in setChange puts a default into its text, so code that wants another text there has to store it
 * after the switch. checkInhomogeneityDialog stands apart from the form and judges a set of values
 * without changing it.
 */
#include "dialogs/InhomogeneityDialogValues.h"

#include "base/ScenarioTag.h"

namespace quarn {

QString inhomogeneityDialogCaption()
{
    return QStringLiteral("Inhomogeneity Properties") + QString(19, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

// Turning each switch off through setChange is what fills the boxes, since that branch writes the
// defaults. It also raises mInvalidate, so the flag is cleared last and a new form counts as
// unchanged.
InhomogeneityDialogForm::InhomogeneityDialogForm(bool computeMeters, const InhomogeneityDefaults &defaults)
    : mDefaults(defaults), mComputeMeters(computeMeters)
{
    for (int box = 0; box < kInhoBoxCount; ++box)
        setChange(box, false);
    mInvalidate = false;
}

QString InhomogeneityDialogForm::units(int box) const
{
    // Porosity is a plain ratio, so it falls to the default and gets an empty string, as does an
    // unknown index.
    switch (box) {
    case InhoHydCond:
    case InhoRecharge: return mComputeMeters ? QStringLiteral("m/day") : QStringLiteral("ft/day");
    case InhoBase:
    case InhoAverageHead: return mComputeMeters ? QStringLiteral("meters") : QStringLiteral("feet");
    default: return QString();
    }
}

InhomogeneityLayout InhomogeneityDialogForm::layout() const
{
    InhomogeneityLayout l;
    l.rowEnabled = mValues.change;
    l.changeAEnabled = mValues.change[InhoBase];
    // The dependence has two levels: a change switch opens its scenario flag, and the scenario
    // flag opens its tag.
    l.scenarioEnabled = {mValues.change[InhoHydCond], mValues.change[InhoRecharge]};
    l.tagEnabled = mValues.scenario;
    return l;
}

void InhomogeneityDialogForm::setLabel(const QString &label)
{
    // Raises the flag only for a real difference and never lowers it, whereas setChange raises it
    // on every call.
    if (mValues.label != label)
        mInvalidate = true;
    mValues.label = label;
}

void InhomogeneityDialogForm::setText(int box, const QString &text)
{
    if (mValues.boxes[box] != text)
        mInvalidate = true;
    mValues.boxes[box] = text;
}

void InhomogeneityDialogForm::fillEmptyBoxes()
{
    // Writes straight into the boxes, so filling one here does not raise mInvalidate as setText
    // would.
    for (QString &box : mValues.boxes)
        if (box.isEmpty())
            box = QStringLiteral("0");
}

void InhomogeneityDialogForm::setChange(int box, bool on)
{
    // The average head needs a base of the inhomogeneity's own.
    if (box == InhoAverageHead && on && !mValues.change[InhoBase])
        on = false;
    // A refused average head arrives here as off and takes the path below. With the base off,
    // setChange(InhoAverageHead, true) therefore ends with the switch off and the box reading
    // mDefaults.top.
    mValues.change[box] = on;
    mInvalidate = true;
    if (on)
        return;
    switch (box) {
    case InhoHydCond:
        mValues.scenario[InhoTagHydCond] = false;
        mValues.boxes[InhoHydCond] = mDefaults.hydCond;
        break;
    case InhoRecharge:
        mValues.scenario[InhoTagRecharge] = false;
        mValues.boxes[InhoRecharge] = QStringLiteral("0");
        break;
    // Porosity has no entry in InhomogeneityDefaults, so its fallback is fixed here, inside the
    // range that the check accepts.
    case InhoPorosity: mValues.boxes[InhoPorosity] = boxText(0.2); break;
    case InhoBase:
        // Switching the base off takes the average head with it, because that switch may not stay
        // on alone.
        mValues.change[InhoAverageHead] = false;
        mValues.boxes[InhoAverageHead] = mDefaults.top;
        mValues.boxes[InhoBase] = mDefaults.base;
        break;
    case InhoAverageHead: mValues.boxes[InhoAverageHead] = mDefaults.top; break;
    default: break;
    }
}

void InhomogeneityDialogForm::init()
{
    // Nothing runs when the two switches already agree, so the texts and mInvalidate stay as they
    // are.
    if (!mValues.change[InhoBase] && mValues.change[InhoAverageHead])
        setChange(InhoAverageHead, false);
}

void InhomogeneityDialogForm::load(const InhomogeneityRow &row)
{
    setLabel(row.Label);
    // The switch is set before the text, because switching off overwrites the text with the
    // default. A row with ChangeK false and HydCond 5 thus shows the stored 5.
    setChange(InhoHydCond, row.ChangeK);
    mValues.boxes[InhoHydCond] = boxText(row.HydCond);
    setChange(InhoRecharge, row.ChangeR);
    mValues.boxes[InhoRecharge] = boxText(row.Recharge);
    setChange(InhoPorosity, row.ChangeP);
    mValues.boxes[InhoPorosity] = boxText(row.Porosity);
    setChange(InhoBase, row.ChangeB);
    mValues.boxes[InhoBase] = boxText(row.BottomElevation);
    mValues.boxes[InhoAverageHead] = boxText(row.AverageHead);
    // The base switch has to be set before this one, or setChange would refuse an average head
    // that is on. Here the text comes first, so with ChangeA false the box ends up showing
    // mDefaults.top.
    setChange(InhoAverageHead, row.ChangeA);
    // Assigned after the switches, since turning conductivity or recharge off clears its scenario
    // flag.
    mValues.scenario = {row.chkScenarioHydCond, row.chkScenarioRecharge};
    mValues.tags = {row.ScenHydCond, row.ScenRecharge};
    mValues.color = row.Color;
    // Kept after the switches, which may have put a default into a box.
    const double stored[kInhoBoxCount] = {row.HydCond, row.Recharge, row.Porosity, row.BottomElevation,
                                          row.AverageHead};
    // Numbers of the row loaded before are dropped, then each new number is paired with the text
    // that shows it, so that gets can return the stored double for an untouched box.
    mKept.clear();
    for (int box = 0; box < kInhoBoxCount; ++box)
        mKept.keep(box, boxText(stored[box]), stored[box]);
}

InhomogeneityRow InhomogeneityDialogForm::gets() const
{
    // An empty tag goes into the row as a single space.
    const auto tag = [this](int i) { return mValues.tags[i].isEmpty() ? QStringLiteral(" ") : mValues.tags[i]; };
    InhomogeneityRow r;
    r.Label = mValues.label;
    r.ChangeK = mValues.change[InhoHydCond];
    r.ChangeR = mValues.change[InhoRecharge];
    r.ChangeP = mValues.change[InhoPorosity];
    r.ChangeB = mValues.change[InhoBase];
    r.ChangeA = mValues.change[InhoAverageHead];
    r.HydCond = mKept.number(InhoHydCond, mValues.boxes[InhoHydCond]);
    r.Recharge = mKept.number(InhoRecharge, mValues.boxes[InhoRecharge]);
    r.Porosity = mKept.number(InhoPorosity, mValues.boxes[InhoPorosity]);
    r.BottomElevation = mKept.number(InhoBase, mValues.boxes[InhoBase]);
    r.AverageHead = mKept.number(InhoAverageHead, mValues.boxes[InhoAverageHead]);
    r.chkScenarioHydCond = mValues.scenario[InhoTagHydCond];
    r.chkScenarioRecharge = mValues.scenario[InhoTagRecharge];
    r.ScenHydCond = tag(InhoTagHydCond);
    r.ScenRecharge = tag(InhoTagRecharge);
    r.Color = mValues.color;
    return r;
}

std::optional<DialogCheckFailure> checkInhomogeneityDialog(const InhomogeneityDialogValues &values,
                                                           const InhomogeneityCheckContext &context)
{
    // The first failure is returned, so the order of the tests decides which message the user
    // sees.
    if (values.label.isEmpty())
        return DialogCheckFailure{QStringLiteral("Data Missing"), QStringLiteral("Label must be specified. "), -1,
                                  kLabelBox};
    if (auto duplicate = duplicateLabelCheck(QStringLiteral("Inhomogeneity"), values.label, context.openingLabel,
                                             context.lookup))
        return duplicate;
    // Covers boxes whose switch is off as well, since gets converts all five.
    for (int box = 0; box < kInhoBoxCount; ++box)
        if (!boxNumber(values.boxes[box]))
            return DialogCheckFailure{checkFailureTitle(), tooLargeMessage(QStringLiteral("The value")), 0, box};
    // Zero passes, and the switch plays no part here, unlike for porosity.
    if (boxValue(values.boxes[InhoHydCond]) < 0)
        return DialogCheckFailure{
            QStringLiteral("QUARN"),
            QStringLiteral("Hydraulic Conductivity cannot be negative.\r\nPlease enter a positive value."), 0,
            InhoHydCond};
    // Judged only while the switch is on: 1 passes, 0 and 1.2 fail.
    if (values.change[InhoPorosity]) {
        const double porosity = boxValue(values.boxes[InhoPorosity]);
        if (porosity <= 0 || porosity > 1)
            return DialogCheckFailure{
                checkFailureTitle(),
                QStringLiteral("Porosity must be greater than 0 and no larger than 1.\r\nPlease enter a new value."), 0,
                InhoPorosity};
    }
    // Tag boxes are counted from kInhoTagBox0, so a bad recharge tag is reported as box 11 and
    // cannot be mistaken for one of the value boxes 0 to 4.
    for (int tag = 0; tag < 2; ++tag)
        if (values.scenario[tag] && !scenarioTagGiven(values.tags[tag]))
            return DialogCheckFailure{
                checkFailureTitle(),
                QStringLiteral("You must specify a valid scenario tag.\r\nScenario tags may not include spaces or the "
                               "characters - , or _.\r\nScenario tags may also not be '__NONE__'."),
                1, kInhoTagBox0 + tag};
    return std::nullopt;
}

} // namespace quarn
