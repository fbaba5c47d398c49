#pragma once

// The particle dialog: tracing direction, start at the top of the saturated
// thickness or at an entered elevation, and the count of a particle grid.
// The stored direction, start switch and elevation change only on OK: a
// direction clicked and then cancelled is not kept.

#include "dialogs/ElementDialogCheck.h"

namespace quarn {

// The stored values (`Particles`).
struct ParticleRow
{
    std::int32_t SatdThick = 1;
    std::int32_t Forward = 1;
    double Elevation = 0;
};

struct ParticleDialogValues
{
    bool forwardOption = true;
    bool backwardOption = false;
    bool satdThick = true;
    QString elevation = QStringLiteral("0");
    QString count = QStringLiteral("0");
    bool countEnabled = true;
};

class ParticleDialogForm
{
public:
    const ParticleDialogValues &values() const { return mValues; }
    // The elevation prompt and box are enabled while the start switch is cleared.
    bool elevationEnabled() const { return !mValues.satdThick; }

    void chooseForward(bool forward);
    void setSatdThickBox(bool on) { mValues.satdThick = on; }
    void setElevationText(const QString &text) { mValues.elevation = text; }
    void setCount(const QString &text, bool enabled);

    // The lets: stored and shown.
    void setForward(std::int32_t forward);
    void setSatdThick(std::int32_t satdThick);
    void setElevation(double elevation);
    // n > 0: n particles edited at once (no direction chosen); 0: back to single; below 0: nothing.
    void setMultiple(int n);

    // OK passed its checks: the controls become the stored values.
    void accept();
    // "Invalid Entry": the last accepted elevation back into the box.
    void restoreElevation();
    // "Invalid Entry" for the grid's count: the last accepted count back into the box.
    void restoreCount();
    ParticleRow gets() const { return mStored; }

private:
    ParticleDialogValues mValues;
    ParticleRow mStored;
    KeptNumbers<1> mKeptElevation;
    QString mStoredCount = QStringLiteral("0");
};

// The boxes an "Invalid Entry" refusal names.
inline constexpr int kParticleElevationBox = 0;
inline constexpr int kParticleCountBox = 1;

// The checks of OK in order: a tracing direction; while the count box is
// open for a particle grid, a count the grid can lay out (a decimal number
// that rounds to 1 to kMaxGridParticles); an elevation that is a number.
std::optional<DialogCheckFailure> checkParticleDialog(const ParticleDialogValues &values);

QString particleDialogCaption();
// The elevation as the box shows it: a leading blank when not negative.
QString particleElevationText(double elevation);

} // namespace quarn
