#pragma once

// Where the shell meets the solver runs: the three commands of the menus and
// the toolbar, and the menu switches the runs record.
//
//   registry.setHandler(...) for "ModelSolve" (Model > Sol&ve, F9),
//   "ModelContinueSolve" (Model > Continue Solve, Ctrl+F9) and "ToolbarRun"
//   (the toolbar's Run!), each running its entry of ModelRunQuarn.h on the
//   session the shell hands over, then handing the recorded menu switches to
//   the shell's menu state.

#include "solver/run/ModelRunQuarn.h"
#include "solver/run/SolutionMenus.h"

#include <functional>

namespace quarn {

class CommandRegistry;

// Takes one recorded switch to the menu state (setChecked or setEnabled of
// the same key).
using MenuSwitchSink = std::function<void(const MenuSwitch &)>;

// What the shell hands over for one run; session null: no project is open
// and the command does nothing.
struct SolverRunTarget
{
    SolverSession *session = nullptr;
    SolverRunServices services;
    MenuSwitchSink menuSwitches; // receives the menu switches; may be empty
};

void registerSolverRunCommands(CommandRegistry &registry, std::function<SolverRunTarget()> target);

// Hands the recorded switches to the menu state in order and empties the record.
void applySolutionMenus(SolutionMenus &menus, const MenuSwitchSink &sink);

} // namespace quarn
