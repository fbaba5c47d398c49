#pragma once

// Where the main window meets the solver runs: the three commands of the
// menus and the toolbar, and the menu switches the runs record.
//
//   registry.setHandler(...) for "ModelSolve" (Model > Sol&ve, F9),
//   "ModelContinueSolve" (Model > Continue Solve, Ctrl+F9) and "ToolbarRun"
//   (the toolbar's Run!), each running its entry of ModelRunQuarn.h on the
//   session the window hands over, then applying the recorded menu switches
//   to the window's ShellState.

#include "solver/run/ModelRunQuarn.h"

#include <functional>

namespace quarn {

class CommandRegistry;
class ShellState;
class SolutionMenus;

// What the window hands over for one run; session null: no project is open
// and the command does nothing.
struct SolverRunTarget
{
    SolverSession *session = nullptr;
    SolverRunServices services;
    ShellState *shell = nullptr; // receives the menu switches; may be null
};

void registerSolverRunCommands(CommandRegistry &registry, std::function<SolverRunTarget()> target);

// Applies the recorded switches to the menu state and empties the record.
void applySolutionMenus(SolutionMenus &menus, ShellState &shell);

} // namespace quarn
