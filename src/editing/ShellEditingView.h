#pragma once

// The shell's side of the selection and editing operations: the map
// picture they draw on (through the element drawing routines), the Edit
// menu, the related items of the Tools, Model and View menus, the toolbar
// and the status bar in the shell's state, the View switches that hide
// elements, and the solution.  What needs a widget or another subsystem
// (the vertex-or-string box, the full redraw, the search window, the
// solution's flags) comes in as hooks.

#include "editing/ElementDrawEditingView.h"

#include <functional>

namespace quarn {

class MenuItemStates;

class ShellEditingView : public ElementDrawEditingView
{
public:
    struct Hooks
    {
        std::function<void()> redrawMap;         // ZoomActions 0
        std::function<void()> closeSearchWindow;
        std::function<void()> invalidateSolution; // InvalidateSolution(true, true)
        std::function<int(const QString &)> askVertexOrString;
        std::function<void(bool)> busyPointer;
        // The solution's flags: whether one is valid, and its pathlines gone stale.
        std::function<bool()> validSolution;
        std::function<void()> invalidatePaths;
    };

    ShellEditingView(MenuItemStates &shell, const ElementDrawContext &context, Hooks hooks);

    void redrawMap() override;
    void setBusyPointer(bool busy) override;
    void setEditMenu(const EditMenuState &state) override;
    void setItemEnabled(EditItem item, bool enabled) override;
    void setItemChecked(EditItem item, bool checked) override;
    void setUpToolbar() override;
    void setActivity(const QString &text) override;
    void setFeedback(const QString &text) override;
    void clearMouseMode() override;
    void closeSearchWindow() override;
    bool hydrographyLabelsShown() const override;
    bool testPointsShown() const override;
    bool hydrologicUnitsShown() const override;
    bool farFieldBoundariesShown() const override;
    int testPointMode() const override;
    bool validSolution() const override;
    void invalidateSolution() override;
    void invalidatePaths() override;
    int askVertexOrString(const QString &message) override;

    // The menu item of the shell's state an EditItem stands for.
    static QString itemKeyOf(EditItem item);

private:
    MenuItemStates &mShell;
    Hooks mHooks;
};

} // namespace quarn
