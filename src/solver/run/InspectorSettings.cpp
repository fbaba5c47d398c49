/*
 * Turns the dialog's texts into numbers at the moment they are asked for; a text that gives no
 * number counts as 0.
 */
#include "solver/run/InspectorSettings.h"

#include "base/NumberFormat.h"
#include "base/Prompter.h"

namespace quarn {

double inspectorNumber(const QString &text)
{
    try {
        return leadingNumber(text);
    } catch (...) {
        return 0;
    }
}

InspectorSettings InspectorSettings::load(double storedAquiferBase)
{
    InspectorSettings settings;
    settings.elevationText = cstrNumber(storedAquiferBase);
    // top keeps its initial true, so this text is used only once top is cleared.
    return settings;
}

double InspectorSettings::Elevation(const QString &baseText, const QString &thicknessText) const
{
    // Base "100" and thickness "20" give 120.
    if (top)
        return inspectorNumber(baseText) + inspectorNumber(thicknessText);
    return inspectorNumber(elevationText);
}

double InspectorSettings::StepSize() const { return inspectorNumber(stepText); }

bool acceptInspectorSettings(const InspectorSettings &settings, Prompter &prompter)
{
    // An empty text reads as 0 and is refused too.
    if (settings.StepSize() > 0)
        return true;
    prompter.message(QStringLiteral("Invalid Step Size!\rPlease enter a value larger than 0."), MsgButtons::Ok,
                     MsgIcon::Exclamation, QStringLiteral("Invalid Value"));
    return false;
}

} // namespace quarn
