#include "elements/gui/AddParticleCommands.h"

#include "base/CommandRegistry.h"
#include "view/MapShellState.h"
#include "base/NotAvailable.h"
#include "base/ShellServices.h"
#include "elements/AppMapOperations.h"

namespace quarn {

AddParticleCommands::AddParticleCommands(ShellServices &shell) : mShell(shell)
{
    mShell.commands().setHandler(QStringLiteral("ModelAddParticle"), [this](int) { addParticle(false); });
    mShell.commands().setHandler(QStringLiteral("ModelAddParticleMode"), [this](int) { addParticle(true); });
}

AddParticleCommands::~AddParticleCommands()
{
    mShell.commands().removeHandler(QStringLiteral("ModelAddParticle"));
    mShell.commands().removeHandler(QStringLiteral("ModelAddParticleMode"));
}

void AddParticleCommands::addParticle(bool multiple)
{
    if (!mShell.projectOpen())
        return;
    const ParticleDialog &dialog = mShell.mapSources().particleDialog;
    // Add Particle turns the selection off before its dialog, Add Particle
    // Mode only once the dialog was accepted.
    if (!multiple)
        mShell.elemTurnOffSelection();
    if (!dialog) {
        showNotAvailable(mShell.prompter());
        return;
    }
    ParticleProperties preset = mShell.particleOptions();
    if (!multiple) {
        // One particle always starts forward from the top of the saturated thickness.
        preset = ParticleProperties{};
    }
    // The count box shows "0" for one particle; it has no meaning for the repeating mode.
    const std::optional<ParticleProperties> chosen =
        dialog(preset, multiple ? QStringLiteral("Not Applicable") : QStringLiteral("0"));
    if (!chosen)
        return;
    mShell.particleOptions() = *chosen;
    MapModeStart start;
    start.selectionOff = multiple;
    start.toolsOff = multiple;
    start.mouseMode = 1;
    start.mouseAction = multiple ? 37 : 22;
    start.activity = QStringLiteral("Add Particle");
    start.feedback = multiple
        ? QStringLiteral("Click mouse at location for new particle, right click to exit add particle mode")
        : QStringLiteral("Click mouse at location for new particle");
    mShell.startMapMode(start);
}

} // namespace quarn
