#pragma once

// What an element entry tells the rest of the program after it changed the
// model.  The element operations sit below the solver and the main window,
// so the owner of the solution state and of the View menu passes these in:
// the map controller wires invalidateSolution to InvalidateSolution(true,
// true) (which asks "Model Changed!" while a solution is valid), and the two
// View items to the layer menu.  An empty function does nothing.

#include <functional>

namespace quarn {

struct ElementEditHooks
{
    // The model changed: drop the solution (asking first when there is one).
    std::function<void()> invalidateSolution;
    // Particles changed: the pathlines no longer match (gblValidPath cleared).
    std::function<void()> invalidatePaths;
    // Enable and check View "Elements", so the new element is shown.
    std::function<void()> showElementsLayer;
    // Enable and check View "View Hydrography Labels".
    std::function<void()> showHydrographyLabels;
    // Draw the map anew (ZoomActions 0), for the operations that redraw
    // before they ask about the solution.
    std::function<void()> redraw;
};

inline void callHook(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

} // namespace quarn
