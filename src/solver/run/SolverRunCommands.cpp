/*
 * Binds three command names to the solver entries through one shared wrapper, which fetches the
 * session, runs the entry and then forwards the menu switches it recorded.
 */
#include "solver/run/SolverRunCommands.h"

#include "base/CommandRegistry.h"

namespace quarn {

void applySolutionMenus(SolutionMenus &menus, const MenuSwitchSink &sink)
{
    // The record is already empty when the first sink call runs, so a switch recorded meanwhile
    // waits for the next round.
    for (const MenuSwitch &s : menus.takeSwitches())
        sink(s);
}

namespace {

using Entry = RunOutcome (*)(SolverSession &, const SolverRunServices &);

CommandRegistry::Handler handlerFor(Entry entry, const std::function<SolverRunTarget()> &target)
{
    // Captures target by value because the handler outlives this call, and asks it anew on every
    // command.
    return [entry, target](int) {
        SolverRunTarget t = target();
        if (!t.session)
            return;
        entry(*t.session, t.services);
        if (t.menuSwitches && t.services.menus)
            applySolutionMenus(*t.services.menus, t.menuSwitches);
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
