#pragma once

// What the shell's services ask of the owner of the open project's model
// and its solution: the live model settings, the session a run works on, the
// solution's invalidation and the runs.  The model commands implement it;
// the shell's services hold it by this interface, so they are made before
// the commands and never depend on their type.

#include <functional>

namespace quarn {

struct CouplingSettings;
class ModelSettingsForm;
struct RunArguments;
class SearchWindow;
struct SolverRunServices;
struct SolverSession;

class ModelServices
{
public:
    virtual ~ModelServices() = default;

    // The live model settings of the open project (loaded when needed).
    virtual ModelSettingsForm &settingsForm() = 0;
    // The session brought up to date for a run; null while no project is open.
    virtual SolverSession *runSession() = 0;
    virtual void invalidateSolution(bool message, bool redrawFigure) = 0;
    virtual void runModel(RunArguments args) = 0;
    virtual void runSolver(const std::function<void(SolverSession &, const SolverRunServices &)> &run) = 0;
    virtual void setCouplingGrid(std::function<void(CouplingSettings &)> settings,
                                 std::function<void()> readLeakages) = 0;
    // Called after the project closed and the model's own state was dropped.
    virtual void addProjectClosedListener(std::function<void()> listener) = 0;
    // The session's coupling settings brought up to date (before a point query).
    virtual void syncCoupling() = 0;
    // The map redrawn as a run ends it (ZoomActions 0), the busy box down.
    virtual void redraw(bool redrawMessage) = 0;
    // Draws one match of Tools > Search's window on the map (entry, selected).
    virtual void setSearchHighlight(std::function<void(SearchWindow &window, int index, bool selected)> highlight) = 0;
};

} // namespace quarn
