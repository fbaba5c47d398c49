#pragma once

// Dropping the solution after a change of the model: InvalidateSolution
// deletes the run files of the solution in the project's run-file folder,
// clears the four flags and the solution time, empties the six result tables,
// switches the result menus off, redraws the map and resets the search window.
// Every model edit calls it with (true, true); the failure paths of the solver
// runs with (false, true).

#include <QString>

namespace quarn {

class Prompter;
class SolutionMenus;
class SolverRunHost;
struct SolverSession;

// The question asked when message is true.
QString modelChangedTitle();   // "Model Changed!"
QString modelChangedText();    // three lines joined by "\r"

// The menu switches of a dropped solution (result items, layers that need a
// solution, the integrity check and Continue Solve off).
void solutionMenusOff(const SolverSession &session, SolutionMenus &menus, SolverRunHost &host);

// Returns true when the solution was dropped; false when there was none or the
// user answered No (nothing changed then).  The current folder is never changed.
bool InvalidateSolution(bool Message, bool redrawfigure, SolverSession &session, SolutionMenus &menus,
                        SolverRunHost &host, Prompter &prompter);

} // namespace quarn
