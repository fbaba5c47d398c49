/*
 * Connects the three solver commands to their run functions and carries the menu switches of a run
 * over to the window's state. A handler asks for its target each time it fires, so the run gets
 * the session open at that moment, and it replays the switches only after the run has returned.
 */
#include "app/main_window/SolverRunCommands.h"

#include "base/CommandRegistry.h"
#include "app/main_window/ShellState.h"
#include "solver/run/SolutionMenus.h"

namespace quarn {

void applySolutionMenus(SolutionMenus &menus, ShellState &shell)
{
    for (const MenuSwitch &s : menus.takeSwitches()) {
        if (s.check)
            shell.setChecked(s.key, s.on);
        else
            shell.setEnabled(s.key, s.on);
    }
}

namespace {

using Entry = RunOutcome (*)(SolverSession &, const SolverRunServices &);

CommandRegistry::Handler handlerFor(Entry entry, const std::function<SolverRunTarget()> &target)
{
    // Both captures are copies, so the handler stays usable after registerSolverRunCommands has
    // returned.
    return [entry, target](int) {
        SolverRunTarget t = target();
        if (!t.session)
            return;
        entry(*t.session, t.services);
        if (t.shell && t.services.menus)
            applySolutionMenus(*t.services.menus, *t.shell);
    };
}

} // namespace

void registerSolverRunCommands(CommandRegistry &registry, std::function<SolverRunTarget()> target)
{
    registry.setHandler(QStringLiteral("ModelSolve"), handlerFor(&ModelSolve, target));
    registry.setHandler(QStringLiteral("ModelContinueSolve"), handlerFor(&ModelContinueSolve, target));
    registry.setHandler(QStringLiteral("ToolbarRun"), handlerFor(&ToolbarRun, target));
}

} // namespace quarn
