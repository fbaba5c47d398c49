/*
 * Holds the state behind a barrier's property boxes and switches, and tests it before it is
 * accepted. A form is filled by init and then load, changed through the setters, and read back by
 * gets, while checkBarrierDialog judges a plain copy of the values without touching the form.
 * Setters raise the change flag only on a real change, and load can raise it too through the
 * closed code, so activate must come after loading.
 */
#include "dialogs/BarrierDialogValues.h"

namespace quarn {

QString barrierDialogCaption()
{
    return QStringLiteral("Barrier Properties") + QString(21, QLatin1Char(' ')) + QStringLiteral("(F1 for help)");
}

QString BarrierDialogForm::units(int box) const
{
    switch (box) {
    case BarrierHydCond: return mComputeMeters ? QStringLiteral("m/day") : QStringLiteral("ft/day");
    case BarrierThickness:
    case BarrierBottom: return mComputeMeters ? QStringLiteral("meters") : QStringLiteral("feet");
    default: return QStringLiteral(" ");
    }
}

void BarrierDialogForm::init()
{
    // Only the boxes return to defaults; label, switches and change flag stay as they were.
    mValues.boxes = {QStringLiteral("0"), QStringLiteral("1"), boxText(0.2), QStringLiteral("0")};
    // Otherwise a default text equal to an earlier row's text would still stand for that row's
    // number.
    mKept.clear();
}

void BarrierDialogForm::setText(int box, const QString &text)
{
    if (mValues.boxes[box] == text)
        return;
    mValues.boxes[box] = text;
    mInvalidate = true;
}

void BarrierDialogForm::fillEmptyBoxes()
{
    // Writes the boxes directly, so filling in a zero does not itself raise the change flag.
    for (QString &box : mValues.boxes)
        if (box.isEmpty())
            box = QStringLiteral("0");
}

void BarrierDialogForm::setClosedDomain(bool on)
{
    if (mValues.closedDomain == on)
        return;
    mValues.closedDomain = on;
    mInvalidate = true;
}

void BarrierDialogForm::setIgnoreInside(bool on)
{
    if (mValues.ignoreInside == on)
        return;
    mValues.ignoreInside = on;
    mInvalidate = true;
    // The two ignore switches exclude each other. The nested call passes false, so it cannot call
    // back and the recursion ends there.
    if (on)
        setIgnoreOutside(false);
}

void BarrierDialogForm::setIgnoreOutside(bool on)
{
    if (mValues.ignoreOutside == on)
        return;
    mValues.ignoreOutside = on;
    mInvalidate = true;
    if (on)
        setIgnoreInside(false);
}

void BarrierDialogForm::setClosedCode(std::int32_t closed)
{
    if (closed < 0 || closed > 3)
        return;
    // With code 3 coming after code 2, the inside switch is cleared first and the outside one then
    // set, giving closed, not inside, outside.
    setClosedDomain(closed != 0);
    setIgnoreInside(closed == 2);
    setIgnoreOutside(closed == 3);
}

std::int32_t BarrierDialogForm::closedCode() const
{
    // The ignore switches keep their state while the domain is open: code 2 reads as 0 once the
    // domain is opened, and as 2 again when it is closed.
    if (!mValues.closedDomain)
        return 0;
    if (mValues.ignoreInside)
        return 2;
    return mValues.ignoreOutside ? 3 : 1;
}

void BarrierDialogForm::load(const BarrierRow &row)
{
    mKept.clear();
    // Each number is kept beside its text, so gets can return it at full precision.
    mKept.show(mValues.boxes[BarrierHydCond], BarrierHydCond, row.HydCond);
    mKept.show(mValues.boxes[BarrierThickness], BarrierThickness, row.Thickness);
    mKept.show(mValues.boxes[BarrierPorosity], BarrierPorosity, row.Porosity);
    mKept.show(mValues.boxes[BarrierBottom], BarrierBottom, row.BottomElevation);
    setClosedCode(row.Closed);
    mValues.label = row.Label;
}

BarrierRow BarrierDialogForm::gets() const
{
    BarrierRow r;
    // A stored 0.30000000000000004 shows as 0.3 and comes back unchanged while the box still reads
    // 0.3; after an edit the text itself is converted.
    r.HydCond = mKept.number(BarrierHydCond, mValues.boxes[BarrierHydCond]);
    r.Thickness = mKept.number(BarrierThickness, mValues.boxes[BarrierThickness]);
    r.Porosity = mKept.number(BarrierPorosity, mValues.boxes[BarrierPorosity]);
    r.BottomElevation = mKept.number(BarrierBottom, mValues.boxes[BarrierBottom]);
    r.Closed = closedCode();
    r.Label = mValues.label;
    return r;
}

std::optional<DialogCheckFailure> checkBarrierDialog(const BarrierDialogValues &values,
                                                     const BarrierCheckContext &context)
{
    // The look-up comes first, so an emptied label meets a stored empty one.
    if (auto duplicate = duplicateLabelCheck(QStringLiteral("Barrier"), values.label, context.openingLabel,
                                             context.lookup))
        return duplicate;
    if (values.label.isEmpty())
        return DialogCheckFailure{QStringLiteral("Data Missing"), QStringLiteral("Label must be specified. "), -1,
                                  kLabelBox};
    const auto number = [&values](int box) { return boxNumber(values.boxes[box]); };
    const auto tooLarge = [](const QString &prompt, int box) {
        return DialogCheckFailure{checkFailureTitle(), tooLargeMessage(prompt), 0, box};
    };
    const std::optional<double> k = number(BarrierHydCond);
    if (!k)
        return tooLarge(QStringLiteral("Conductivity"), BarrierHydCond);
    if (*k < 0)
        return DialogCheckFailure{checkFailureTitle(),
                                  QStringLiteral("Conductivity must be positive.\rPlease enter a new value."), 0,
                                  BarrierHydCond};
    const std::optional<double> thickness = number(BarrierThickness);
    if (!thickness)
        return tooLarge(QStringLiteral("Thickness"), BarrierThickness);
    if (*thickness < 0)
        return DialogCheckFailure{checkFailureTitle(),
                                  QStringLiteral("Thickness must be positive.\rPlease enter a new value."), 0,
                                  BarrierThickness};
    // Porosity has one message for every failure, so a number beyond the double range is reported
    // here as out of bounds, not as too large. 1 passes, 0 does not.
    const std::optional<double> porosity = number(BarrierPorosity);
    if (!porosity || *porosity <= 0 || *porosity > 1)
        return DialogCheckFailure{
            checkFailureTitle(),
            QStringLiteral("Porosity must be greater than 0 and less than or equal to 1.\r\nPlease enter a new value."),
            0, BarrierPorosity};
    // An elevation may be negative, so only the double range limits it.
    if (!number(BarrierBottom))
        return tooLarge(QStringLiteral("Bottom Elevation"), BarrierBottom);
    return std::nullopt;
}

} // namespace quarn
