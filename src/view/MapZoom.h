#pragma once

// The window arithmetic of the zoom and pan commands, apart from the
// operation (MapView::ZoomActions) so that every code can be checked on a
// known window.

#include "view/MapPoint.h"
#include "view/WorldWindow.h"

#include <optional>

namespace quarn {

// ZoomCommand codes.
enum ZoomCommand : int {
    ZoomCmdRedraw = 0,
    ZoomCmdIn = 1,
    ZoomCmdOut = 2,
    ZoomCmdExtents = 3,
    ZoomCmdWindow = 4,
    ZoomCmdRefresh = 5,
    ZoomCmdSave = 7,
    ZoomCmdSaved = 8,
    ZoomCmdLeft = 9,
    ZoomCmdRight = 10,
    ZoomCmdUp = 11,
    ZoomCmdDown = 12,
    ZoomCmdRecenter = 13,
    ZoomCmdDragged = 20,
    ZoomCmdCorners = 21,
    ZoomCmdCentreOn = 22,
};

// The window after a code that only computes (1, 2, 9 to 12, 22); nullopt
// for every other code.
std::optional<WorldWindow> zoomedWindow(int code, const WorldWindow &window, MapPoint centre = {});

// A window the map can be drawn in: finite, with width and height.
bool isDrawableWindow(const WorldWindow &window);

// A dragged rectangle (X1 <= X2, Y1 <= Y2) under 1 % of the window's width
// or height is too small to zoom to.
bool draggedWindowTooSmall(const WorldWindow &dragged, const WorldWindow &window);

// The zoom commands allowed for a window of this size in this base-map unit.
struct ZoomAvailability
{
    bool zoomIn = true;
    bool zoomOut = true;
};
ZoomAvailability zoomAvailability(const WorldWindow &window, bool basemapMeters);

} // namespace quarn
