#include "dialogs/ParticleDialogValues.h"

#include "base/NumberFormat.h"

namespace quarn {

QString particleDialogCaption()
{
    return QStringLiteral("Particle Properties") + QString(13, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

QString particleElevationText(double elevation)
{
    return elevation < 0 ? boxText(elevation) : QLatin1Char(' ') + boxText(elevation);
}

void ParticleDialogForm::chooseForward(bool forward)
{
    mValues.forwardOption = forward;
    mValues.backwardOption = !forward;
}

void ParticleDialogForm::setCount(const QString &text, bool enabled)
{
    mValues.count = text;
    mValues.countEnabled = enabled;
}

void ParticleDialogForm::setForward(std::int32_t forward)
{
    mStored.Forward = forward;
    chooseForward(forward == 1);
}

void ParticleDialogForm::setSatdThick(std::int32_t satdThick)
{
    mStored.SatdThick = satdThick;
    mValues.satdThick = satdThick != 0;
}

void ParticleDialogForm::setElevation(double elevation)
{
    mStored.Elevation = elevation;
    mValues.elevation = particleElevationText(elevation);
}

void ParticleDialogForm::setMultiple(int n)
{
    if (n > 0) {
        mValues.forwardOption = false;
        mValues.backwardOption = false;
        mValues.satdThick = false;
        setCount(QString::number(n), false);
        mValues.elevation = QStringLiteral("0");
    } else if (n == 0) {
        chooseForward(true);
        mStored.Forward = 1;
        setCount(QStringLiteral("0"), true);
    }
}

void ParticleDialogForm::accept()
{
    mStored.Forward = mValues.forwardOption ? 1 : 0;
    mStored.SatdThick = mValues.satdThick ? 1 : 0;
    mStored.Elevation = parseNumber(mValues.elevation).value_or(mStored.Elevation);
}

void ParticleDialogForm::restoreElevation() { mValues.elevation = particleElevationText(mStored.Elevation); }

std::optional<DialogCheckFailure> checkParticleDialog(const ParticleDialogValues &values)
{
    if (!values.forwardOption && !values.backwardOption)
        return DialogCheckFailure{QStringLiteral("Tracing Direction"),
                                  QStringLiteral("Please choose a tracing direction."), -1, kNoBox};
    if (!parseNumber(values.elevation))
        return DialogCheckFailure{QStringLiteral("Invalid Entry"), QStringLiteral("Invalid data value.  Please re-enter"),
                                  -1, 0};
    return std::nullopt;
}

} // namespace quarn
