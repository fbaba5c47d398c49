#pragma once

// What the map's mouse handlers (MapController) ask of the main window
// beyond what the map view asks (MapHost): the mouse mode and action that
// the menu commands set, the map's pointer, the two coordinate panels of the
// status bar, the editor grid's snap flag and the unit of the read-out.  The
// main window implements it over its shell state (MapShell); tests with a
// recording fake.

#include "view/MapHost.h"

namespace quarn {

// The map's pointer shapes.
enum class MapCursor { Default = 0, Cross = 2, IBeam = 3, Size = 5 };

class MapControlHost : public MapHost
{
public:
    // MouseDisabled: the map ignores the mouse while it is set.
    virtual bool mouseDisabled() const = 0;
    virtual int mouseAction() const = 0;
    // gblMouseMode and gblMouseAction; the status texts stay as they are.
    virtual void setMouseMode(int mode, int action) = 0;
    virtual void setMapCursor(MapCursor cursor) = 0;
    // Status-bar panels 4 and 5.
    virtual void setXPosition(const QString &text) = 0;
    virtual void setYPosition(const QString &text) = 0;
    // The editor grid's snap flag (snapping only while the grid is shown).
    virtual bool snapToGrid() const = 0;
    // MapUnitSuffix: " m" for a base map in metres, else " ft".
    virtual QString mapUnitSuffix() const = 0;
    // Where the press and the release leave the last point and the rectangle,
    // for the zoom commands that read them.
    virtual void setLastMousePoint(MapPoint point) = 0;
    virtual void setDragRectangle(const WorldWindow &rectangle) = 0;
};

} // namespace quarn
