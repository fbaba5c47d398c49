#pragma once

// The selection and editing commands of the shell: the map's click in
// select mode, the double click, the vertex search of the right press and of
// the particle deletion, the release of an armed move, and the Edit menu's
// Move, Delete and Refine.  Each call builds the editing context over the
// program's one selection, the open project, the shell's state and the map
// picture, and runs the operation of the editing subsystem.  Nothing runs
// while no project is open.

#include "editing/ShellEditingView.h"
#include "editing/EditingContext.h"
#include "elements/MapSelectionCommands.h"

#include <functional>
#include <optional>

namespace quarn {

class Database;
class MenuItemStates;
class Prompter;
struct SelectionState;

class SelectionCommands : public MapSelectionCommands
{
public:
    struct Sources
    {
        // The element drawing context over the map picture; nullopt while no
        // project is open.
        std::function<std::optional<ElementDrawContext>()> drawContext;
        std::function<double()> pickTolerance;
        // Whether a project is open, and its one connection (nullptr while none is).
        std::function<bool()> projectOpen;
        std::function<Database *()> database;
        ShellEditingView::Hooks hooks;
    };

    // selection: the program's one selection.
    SelectionCommands(MenuItemStates &shell, SelectionState &selection, Prompter &prompter, Sources sources);

    SelectionState &selection();

    // ElemSelectElement: vid 0 searches at `point` with the repeat-click cycle.
    void select(std::int32_t vid, const MapPoint &point) override;
    // ElemFindVertex at `point`; -1 while no project is open.
    std::int32_t findVertex(const MapPoint &point, bool CheckPast) override;
    // The double click: one step back in the cycle, then select that entry.
    void selectAfterDoubleClick(const MapPoint &point) override;
    void turnOffSelection();
    // The release of an armed move at `point`.
    bool move(const MapPoint &point, bool snap) override;
    // Edit > Move armed: the selected inhomogeneity or domain and its vertex highlighted.
    void highlightBeforeMove();
    void deleteSelected();
    void refine();

private:
    template <typename Work>
    void run(const MapPoint &point, Work &&work);

    bool projectOpen() const;
    Database *database() const;

    MenuItemStates &mShell;
    SelectionState &mSelection;
    Prompter &mPrompter;
    Sources mSources;
};

} // namespace quarn
