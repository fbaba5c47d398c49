/*
 * Carries the uniform flow settings from the Model table to the dialog's boxes and back.
 * loadUniformFlow() reads them, uniformFlowValuesOf() fills the boxes, checkUniformFlowDialog()
 * tests the texts, and uniformFlowNumber() yields the numbers for writeUniformFlow(). The aquifer
 * base is loaded too but stays out of the dialog values, so the check takes it as an argument.
 */
#include "dialogs/UniformFlowDialogValues.h"

#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

namespace quarn {

QString uniformFlowDialogCaption()
{
    return QStringLiteral("Uniform Flow Properties") + QString(25, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

QString uniformFlowNoChangeText() { return QStringLiteral("Uniform Flow settings have not been changed."); }
QString uniformFlowNoChangeTitle() { return QStringLiteral("No Change"); }

UniformFlowStored loadUniformFlow(Database &db)
{
    SqlQuery q(db, QStringLiteral("SELECT UNIFLOWRefHead, UNIFLOWGradient, UNIFLOWOrientation, AQBase, ComputeMeters "
                                  "FROM Model"));
    // Only the first row is used; an empty Model table throws instead of giving defaults.
    if (!q.next())
        throw QuarnError(3021, QStringLiteral("No current record."));
    UniformFlowStored s;
    s.head = q.toDouble(0);
    s.gradient = q.toDouble(1);
    s.orientation = q.toDouble(2);
    s.aquiferBase = q.toDouble(3);
    s.computeMeters = q.toBool(4);
    return s;
}

UniformFlowDialogValues uniformFlowValuesOf(const UniformFlowStored &stored)
{
    UniformFlowDialogValues v;
    // The box constant serves as both text index and kept slot; uniformFlowNumber() relies on the
    // two being equal.
    v.kept.show(v.boxes[UniformHead], UniformHead, stored.head);
    v.kept.show(v.boxes[UniformGradient], UniformGradient, stored.gradient);
    v.kept.show(v.boxes[UniformOrientation], UniformOrientation, stored.orientation);
    v.computeMeters = stored.computeMeters;
    return v;
}

double uniformFlowNumber(const UniformFlowDialogValues &values, int box)
{
    return values.kept.number(std::size_t(box), values.boxes[box]);
}

void writeUniformFlow(Database &db, double head, double gradient, double orientation)
{
    // There is no WHERE, so each row of Model is updated. Saving also sets UNIFLOWCompute to 1,
    // whatever it was before; the aquifer base and units are left alone.
    db.execute(QStringLiteral("UPDATE Model SET UNIFLOWRefHead = ?, UNIFLOWGradient = ?, UNIFLOWOrientation = ?, "
                              "UNIFLOWCompute = 1"),
               {head, gradient, orientation});
}

std::optional<DialogCheckFailure> checkUniformFlowDialog(const UniformFlowDialogValues &values, double aquiferBase)
{
    const auto number = [&values](int box) { return boxNumber(values.boxes[box]); };
    const std::optional<double> head = number(UniformHead);
    // Text that is no number fails with the same message as a low head. The limit itself is
    // allowed: with a base of 100, 99.5 is refused and 100 passes.
    if (!head || *head < aquiferBase)
        return DialogCheckFailure{checkFailureTitle(),
                                  QStringLiteral("Specified Reference Head is below aquifer base of ")
                                      + boxText(aquiferBase)
                                      + QStringLiteral(".\r\n\rPress Ok to re-enter Reference Head."),
                                  -1, UniformHead};
    const std::optional<double> gradient = number(UniformGradient);
    // A gradient of 0 passes, despite the message's wording.
    if (!gradient || *gradient < 0)
        return DialogCheckFailure{checkFailureTitle(),
                                  QStringLiteral("Specified gradient is negative. Gradient must be positive.\r\n\r"
                                                 "Press Ok to re-enter Gradient."),
                                  -1, UniformGradient};
    const std::optional<double> orientation = number(UniformOrientation);
    // Both ends are allowed, so -180 and 180 are each accepted and stored as typed, without being
    // folded into one.
    if (!orientation || *orientation > 180 || *orientation < -180)
        return DialogCheckFailure{checkFailureTitle(),
                                  QStringLiteral("Orientation must be between -180 and 180 degrees.\r\n\r"
                                                 "Press Ok to re-enter Orientation."),
                                  -1, UniformOrientation};
    return std::nullopt;
}

} // namespace quarn
