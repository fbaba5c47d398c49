#pragma once

// What the shell's services ask of the owner of the map: the map view, its
// redraw, its pointer, the selection's end and the grids the MODFLOW
// subsystems lay on it, and the map's steps of the project's open.  The map
// commands implement it; the shell's services and the project lifecycle hold
// it by this interface, so they never depend on the commands' type.

#include "base/ShellServices.h"

namespace quarn {

struct AppMapSources;
class AppMapOperations;
class MapController;
class MapOperations;
struct MapProjectState;
class MapView;

class MapServices
{
public:
    virtual ~MapServices() = default;

    virtual MapView &map() = 0;
    // ZoomActions with one of the zoom commands (MapZoom.h).
    virtual void zoomActions(int command) = 0;
    // The time tick-mark spacing the View menu set.
    virtual double timeTicSpacing() const = 0;
    virtual void setMapPointer(int pointer) = 0;
    virtual void elemTurnOffSelection() = 0;
    virtual void dropSelection() = 0;
    virtual AppMapSources &mapSources() = 0;
    // The operations of the extract grid or the coupling grid.
    virtual void setGridOperations(ShellServices::MapGrid grid, MapOperations *operations) = 0;
    virtual void startSelectionPolygon() = 0;

    // The map's element operations and the mouse handlers that call them.
    virtual AppMapOperations &operations() = 0;
    virtual MapController &controller() = 0;
    // ElemTurnOffSelection of the selection commands, once they exist.
    virtual void setTurnOffSelection(std::function<void()> hook) = 0;

    // The map's steps of the project's open and close: the layers of the
    // View menu (SetUpLayers), the data extents into state.ModelExtents
    // (ModelCheckExtents), the editor-grid ticks (ViewGraphics_Init) and the
    // display options (GUIOptions_init).  keepTimeTics: SetUpLayers' own.
    virtual void setUpLayers(bool keepTimeTics = false) = 0;
    virtual void modelCheckExtents(MapProjectState &state) = 0;
    virtual void viewGraphicsInit() = 0;
    virtual void guiOptionsInit() = 0;
};

} // namespace quarn
