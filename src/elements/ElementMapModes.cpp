/*
 * Builds the start records for the map modes that place or delete point elements. Each function
 * takes a default MapModeStart, overwrites the fields in which its mode differs and returns it by
 * value, so a field left unset keeps that type's default. None of them reads the project or
 * touches the map.
 */
#include "elements/ElementMapModes.h"

namespace quarn {

MapModeStart addWellMode()
{
    MapModeStart m;
    m.mouseAction = 1;
    m.activity = QStringLiteral("Add Well");
    m.feedback = QStringLiteral("Click mouse at location for new well");
    return m;
}

MapModeStart addTestPointMode()
{
    MapModeStart m;
    m.mouseAction = 21;
    m.activity = QStringLiteral("Add Test Point");
    m.feedback = QStringLiteral("Click mouse at location for new test point");
    return m;
}

MapModeStart toolbarParticleMode()
{
    MapModeStart m;
    m.mouseAction = 22;
    m.activity = QStringLiteral("Add Particle");
    m.feedback = QStringLiteral("Click mouse at location for new particle");
    return m;
}

MapModeStart addTextMode()
{
    MapModeStart m;
    m.mouseAction = 30;
    m.activity = QStringLiteral("Add Text");
    m.feedback = QStringLiteral("Click mouse to add text, right-click to end");
    m.pointer = MapPointer::IBeam;
    return m;
}

MapModeStart particleGridMode()
{
    MapModeStart m;
    // The grid is the one mode here that sets mouseMode as well as mouseAction.
    m.mouseMode = 3;
    m.mouseAction = 32;
    m.resetPid = false;
    m.activity = QStringLiteral("Add Particle Grid");
    m.feedback = QStringLiteral("Click mouse at location to enter grid boundary");
    return m;
}

MapModeStart deleteParticleMode()
{
    MapModeStart m;
    // Deleting is the only mode here that changes selectionOff, toolsOff and keepPointer.
    m.selectionOff = false;
    m.toolsOff = true;
    m.mouseAction = 33;
    m.resetPid = false;
    m.activity = QStringLiteral("Delete Particles");
    m.feedback = QStringLiteral("Click on a particle to delete it. Right click to abort delete mode.");
    m.keepPointer = true;
    return m;
}

} // namespace quarn
