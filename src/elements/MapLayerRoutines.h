#pragma once

// The map's element layers, joined to the elements' routines: each layer
// builds the elements' draw context from the map's pass and calls its
// draw-all routine.  The result layers (contours, pathlines, the overlay) are
// the result display's (results/display/ResultLayers.h) and read the same
// sources.  The map view keeps the order; this only fills its slots.

#include "elements/ElementDraw.h"

#include <QString>

#include <functional>

namespace quarn {

class Database;
class DisplayOptions;
class MapView;
class Prompter;
class MenuItemStates;
class VGraphGDI;
struct ResultOverlaySettings;
struct SelectionState;
struct TicSpacings;

struct MapLayerSources
{
    Prompter *prompter = nullptr;
    MenuItemStates *shell = nullptr;       // the View menu's ticks
    const DisplayOptions *options = nullptr; // line colours, widths and styles
    const TicSpacings *tics = nullptr;
    const ResultOverlaySettings *overlay = nullptr; // null: no overlay layer
    // The element selection, drawn once more after the element layers so that
    // a redraw keeps its highlight; null: no highlight.
    const SelectionState *selection = nullptr;
    // The test-point scaling the View > Test Points ticks last gave (a group
    // without a tick keeps its maximum); null: the defaults.
    ElementDisplay *testPointDisplay = nullptr;
    // The solution folder (ending in "/") and run-file name of the open project.
    std::function<QString()> solutionFolder;
    std::function<QString()> solutionName;
};

// The element layers and the selection highlight.
void installElementLayers(MapView &view, const MapLayerSources &sources);

// The element draw context outside a redraw (entry, selection, search): the
// View menu's switches, the test-point scaling and the model's length factor
// as the element layers read them.
ElementDrawContext elementDrawContext(VGraphGDI &gdi, Database &db, const MapLayerSources &sources,
                                      const WorldWindow &viewWindow, bool validSolution);

} // namespace quarn
