/*
 * Keeps what the particle dialog shows apart from what is stored. The lets fill both sides, the
 * user's changes touch the shown values, and accept() copies these into the stored row once
 * checkParticleDialog has passed. The restore methods go the other way after a refused entry. The
 * elevation is shown as text, so the exact number behind it is remembered beside that text.
 */
#include "dialogs/ParticleDialogValues.h"

#include "base/NumberFormat.h"
#include "elements/ParticleGrid.h"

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
    // Only 1 selects forward; a stored 2 shows as backward and stays 2 until accept() writes 0 or
    // 1.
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
    // The number is kept together with its text, so accept() can tell an untouched box from an
    // edited one.
    mKeptElevation.keep(0, mValues.elevation, elevation);
}

void ParticleDialogForm::setMultiple(int n)
{
    // Clearing both directions makes the user choose one before OK passes. The stored row is not
    // touched here, so gets() still returns the earlier values until accept().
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
    // A box still showing the stored elevation keeps every digit of it.
    const std::optional<double> kept = mKeptElevation.kept(0, mValues.elevation);
    // An untouched box gives back the kept number, an edited one its parsed text, and text that is
    // no number leaves the stored elevation as it was.
    mStored.Elevation = kept ? *kept : parseNumber(mValues.elevation).value_or(mStored.Elevation);
    mKeptElevation.keep(0, mValues.elevation, mStored.Elevation);
    // A disabled count box shows how many particles are being edited, which must not become the
    // count that restoreCount() puts back.
    if (mValues.countEnabled)
        mStoredCount = mValues.count;
}

void ParticleDialogForm::restoreElevation()
{
    mValues.elevation = particleElevationText(mStored.Elevation);
    mKeptElevation.keep(0, mValues.elevation, mStored.Elevation);
}

void ParticleDialogForm::restoreCount() { mValues.count = mStoredCount; }

std::optional<DialogCheckFailure> checkParticleDialog(const ParticleDialogValues &values)
{
    // Both options are off only after setMultiple() with a positive n, since chooseForward() sets
    // exactly one of them.
    if (!values.forwardOption && !values.backwardOption)
        return DialogCheckFailure{QStringLiteral("Tracing Direction"),
                                  QStringLiteral("Please choose a tracing direction."), -1, kNoBox};
    const auto invalidEntry = [](int box) {
        return DialogCheckFailure{QStringLiteral("Invalid Entry"), QStringLiteral("Invalid data value.  Please re-enter"),
                                  -1, box};
    };
    // The grid lays out as many particles as the count says: a count it
    // cannot lay out (no number, none, fewer, or more than a grid holds)
    // would end the grid in a failure after the dialog has closed.
    if (values.countEnabled) {
        const std::optional<double> count = particleGridCount(values.count);
        if (!count || *count < 1)
            return invalidEntry(kParticleCountBox);
        if (*count > kMaxGridParticles)
            return DialogCheckFailure{QStringLiteral("Invalid Entry"),
                                      QStringLiteral("A particle grid holds at most %1 particles.  Please re-enter")
                                          .arg(kMaxGridParticles),
                                      -1, kParticleCountBox};
    }
    // The elevation must be a number even while the start switch disables its box, because
    // accept() stores it in either case.
    if (!parseNumber(values.elevation))
        return invalidEntry(kParticleElevationBox);
    return std::nullopt;
}

} // namespace quarn
