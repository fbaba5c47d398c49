#pragma once

// The shell's state as the map and the editing commands switch it: menu
// items and toolbar buttons, the status panels, the map's mouse mode and
// pointer, the selection's kind and the map modes a command starts.  The
// program's shell state implements it; the map's host (MapShell) and the
// subsystems' commands reach it through ShellServices::shellState().

#include "base/MenuItemStates.h"

#include <QString>

#include <functional>

namespace quarn {

enum class MapPointer { Default, Crosshair, IBeam, Size };

// A map mode that a command starts (the next map clicks do the work).
struct MapModeStart
{
    bool selectionOff = true;  // ElemTurnOffSelection first
    bool menusOff = true;      // TurnOffMenus
    bool toolsOff = false;     // the Tools menu disabled as well
    int mouseMode = 1;
    int mouseAction = 0;
    bool resetPid = true;      // CurrentPID -1
    QString activity;
    QString feedback;
    MapPointer pointer = MapPointer::Crosshair; // Default keeps the pointer
    bool keepPointer = false;
};

class MapShellState : public MenuItemStates
{
public:
    virtual void setButtonEnabled(const QString &key, bool enabled) = 0;
    virtual void setToolbarVisible(bool visible) = 0;
    virtual void turnOffMenus() = 0;
    virtual void turnOnMenus() = 0;
    virtual QString feedback() const = 0;
    virtual void setXPosition(const QString &text) = 0;
    virtual void setYPosition(const QString &text) = 0;
    // The one MouseDisabled flag: the map ignores the mouse while it is set.
    virtual bool mouseDisabled() const = 0;
    virtual void disableMouse() = 0;
    virtual void enableMouse() = 0;
    virtual void setMouseMode(int mode, int action) = 0;
    virtual void setDragInProgress(bool drag) = 0;
    virtual int selectedElementKind() const = 0;
    virtual void setSelectedElementKind(int kind) = 0;
    virtual void setMapPointer(MapPointer pointer) = 0;
    virtual void startMapMode(const MapModeStart &start) = 0;
    // ElemTurnOffSelection, run where a map mode starts.
    virtual void setTurnOffSelection(std::function<void()> hook) = 0;
};

} // namespace quarn
