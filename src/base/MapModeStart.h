#pragma once

// A map mode that a command starts: the next map clicks do the work (place a
// particle, pick a base-map group).  The shell starts it (ShellState), the
// commands of each subsystem describe it.

#include <QString>

namespace quarn {

enum class MapPointer { Default, Crosshair, IBeam, Size };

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

} // namespace quarn
