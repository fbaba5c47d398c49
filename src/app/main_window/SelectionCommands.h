#pragma once

// The selection and editing commands of the main window: the map's click in
// select mode, the double click, the vertex search of the right press and of
// the particle deletion, the release of an armed move, and the Edit menu's
// Move, Delete and Refine.  Each call builds the editing context over the
// program's one selection (ProjectState::selection), the open project, the
// window's state and the map picture, and runs the operation of the editing
// subsystem.  Nothing runs while no project is open.

#include "app/main_window/ShellEditingView.h"
#include "editing/EditingContext.h"

#include <functional>
#include <optional>

namespace quarn {

class Prompter;
struct ProjectState;

class SelectionCommands
{
public:
    struct Sources
    {
        // The element drawing context over the map picture; nullopt while no
        // project is open.
        std::function<std::optional<ElementDrawContext>()> drawContext;
        std::function<double()> pickTolerance;
        ShellEditingView::Hooks hooks;
    };

    SelectionCommands(ShellState &shell, ProjectState &project, Prompter &prompter, Sources sources);

    SelectionState &selection();

    // ElemSelectElement: vid 0 searches at `point` with the repeat-click cycle.
    void select(std::int32_t vid, const MapPoint &point);
    // ElemFindVertex at `point`; -1 while no project is open.
    std::int32_t findVertex(const MapPoint &point, bool CheckPast);
    // The double click: one step back in the cycle, then select that entry.
    void selectAfterDoubleClick(const MapPoint &point);
    void turnOffSelection();
    // The release of an armed move at `point`.
    bool move(const MapPoint &point, bool snap);
    // Edit > Move armed: the selected inhomogeneity or domain and its vertex highlighted.
    void highlightBeforeMove();
    void deleteSelected();
    void refine();

private:
    template <typename Work>
    void run(const MapPoint &point, Work &&work);

    ShellState &mShell;
    ProjectState &mProject;
    Prompter &mPrompter;
    Sources mSources;
};

} // namespace quarn
