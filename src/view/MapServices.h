#pragma once

// What the shell's services ask of the owner of the map: the map view, its
// redraw, its pointer, the selection's end and the grids the MODFLOW
// subsystems lay on it.  The map commands implement it; the shell's services
// hold it by this interface, so they never depend on the commands' type.

#include "base/ShellServices.h"

namespace quarn {

struct AppMapSources;
class MapOperations;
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
};

} // namespace quarn
