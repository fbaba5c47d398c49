#pragma once

// The commands of the Element and Model menus with logic of their own:
// Model > Time... and Element > Uniform Flow...  They ask through the
// Prompter and reach the map and the solver through the hooks, so they run
// without a window.

#include <functional>
#include <optional>

namespace quarn {

class Database;
class Prompter;

// SET_TIME_Click.  Returns the new solution time, or nullopt when nothing
// changed (no valid solution, empty answer or Cancel, a negative value, a
// number beyond the range of a double).  The caller stores it and regrids.
std::optional<double> askSolutionTime(bool validSolution, double current, Prompter &prompter);

struct UniformFlowHooks
{
    std::function<void()> startPlacing;       // the "Uniform Flow" map mode
    std::function<void()> invalidateSolution; // InvalidateSolution(True, True)
    std::function<void()> redraw;             // ZoomActions(0)
    std::function<void()> modelRowChanged;    // the live model settings re-read the Model row
};

enum class UniformFlowOutcome { Placing, Removed, Kept, NotInUse, Cancelled };

// ELEM_CMDS(3).  The removal clears the Model row's uniform-flow fields and
// deletes the reference vertex in one transaction.
UniformFlowOutcome uniformFlowCommand(Database &db, Prompter &prompter, const UniformFlowHooks &hooks);

} // namespace quarn
