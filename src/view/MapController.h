#pragma once

// MapController: the map's mouse handlers without the widget.
//
// The map widget forwards its press, move, release and double click in map
// pixels with the button (1 left, 2 right, 4 middle) and the modifier mask
// (1 Shift, 2 Ctrl, 4 Alt; tests compare the whole mask, so Shift alone is 1
// and Ctrl alone 2), and Escape.  The controller converts the position to
// world units (snapped to the editor grid when its snap is on), and
// dispatches by the mouse mode and action the commands set (MouseMode,
// MouseAction below): it keeps the interaction state (MapMouseState: press
// in progress, pending move, rubber band, drag anchor, last point, dragged
// rectangle), draws the rubber bands by inversion (drawing a figure twice
// restores the picture, so the map is never redrawn for one), writes the
// pointer's coordinates to the status bar, finishes string and polygon
// entry, and calls every operation through MapOperations.
//
// The mode and action themselves live in the shell (MapControlHost), since
// the menu commands that start a mode set them there.
//
// A failure inside a handler shows the handler's standard box ("Unhandled
// error in Map_MouseDown") and then ends the interaction: select mode, the
// entry dropped, the menus and the mouse on, so the window is never left
// locked.

#include "view/MapControlHost.h"
#include "view/MapOperations.h"

#include <QPointF>
#include <QString>

namespace quarn {

class MapView;
class Prompter;

// gblMouseMode.
enum MouseMode : int { MouseSelect = 0, MouseSingleClick = 1, MouseRectangle = 3, MouseStringEntry = 5 };

// gblMouseAction; the selected element's kind (SelectionKind) uses the same numbers.
enum MouseAction : int {
    ActionNone = 0,
    ActionPlaceWell = 1,
    ActionLinesinkVertex = 2,
    ActionBarrierVertex = 3,
    ActionUniformFlowPoint = 4,
    ActionInhomogeneityVertex = 5,
    ActionLakeVertex = 6,
    ActionGridCorner = 10,
    ActionGridCellEdit = 11,
    ActionCouplingCellEdit = 12,
    ActionCouplingWindowEdit = 13,
    ActionCouplingPolygonVertex = 14,
    ActionLeakageCheckWindow = 15,
    ActionCouplingGridCorner = 16,
    ActionZoomWindow = 20,
    ActionPlaceTestPoint = 21,
    ActionPlaceParticle = 22,
    ActionFluxLineVertex = 23,
    ActionCaptureZoneVertex = 24,
    ActionPlaceText = 30,
    ActionRecenterPoint = 31,
    ActionParticleGrid = 32,
    ActionDeleteParticle = 33,
    ActionAreaSelection = 34,
    ActionDomainVertex = 35,
    ActionBaseMapGroup = 36,
    ActionPlaceParticles = 37,
};

class MapController
{
public:
    MapController(MapView &view, MapControlHost &host, MapOperations &operations, Prompter &prompter);
    MapController(const MapController &) = delete;
    MapController &operator=(const MapController &) = delete;

    // Another set of operations (a subsystem that overrides more entries).
    void setOperations(MapOperations &operations);
    MapOperations &operations() { return *mOps; }

    MapMouseState &state() { return mState; }
    const MapMouseState &state() const { return mState; }

    void Map_MouseDown(int Button, int Shift, float X, float Y);
    void Map_DblClick();
    void Map_MouseMove(int Button, int Shift, float X, float Y);
    void Map_MouseUp(int Button, int Shift, float X, float Y);
    // Escape during a string or polygon entry drops the entry: nothing of it
    // is stored, the map is redrawn and select mode returns.
    void Map_Escape();

    // Edit > Move: the next press and release move the selected element.
    void requestMove();

    // The read-out of one coordinate: "#,###,##0.0" and the unit suffix.
    static QString coordinateText(double value, const QString &suffix);

    // The select-mode texts.
    static QString selectActivity() { return QStringLiteral("Select"); }
    static QString selectFeedback() { return QStringLiteral("Click mouse button to select element"); }

private:
    void press(int Button, int Shift, QPointF pixel);
    void pressIn(int Button, int Shift, QPointF pixel);
    void subsequentPress(int Shift, const MapPoint &world);
    void firstPress(QPointF pixel, const MapPoint &world);
    // Appends the next vertex of the entry under way at LastMousePoint; true
    // when the rubber band restarts at its moving end.
    bool addEntryVertex(int action, bool sharedBoundary);
    void singleClick(int action);
    void rightPress();
    void finishEntry();
    void returnToSelect(bool lake);
    // Select mode and action with the select texts.
    void selectModeTexts();
    void move(QPointF pixel);
    void release(int Shift, QPointF pixel);
    void endMove(bool snap);
    void endWindowDrag(QPointF pixel);
    void drawGridOutline(QPointF pixel);

    template <typename Work>
    void guarded(const char *handler, Work &&work);
    void recoverAfterFailure();
    // Ends a string entry left open by a failure once another mode holds the
    // map; true when it did.
    bool dropAbandonedEntry();

    MapPoint toWorld(QPointF pixel, bool snap) const;
    QPointF snapped(QPointF pixel) const;
    void setLastMousePoint(const MapPoint &point);
    // Rubber bands in inversion; each call flips every pixel of the figure once.
    void invertLine(QPointF from, QPointF to);
    void invertBox(QPointF from, QPointF to);
    void invertMarker(QPointF at, int kind);
    void drawBox(QPointF from, QPointF to, bool invert);
    void refresh();

    MapView &mView;
    MapControlHost &mHost;
    MapOperations *mOps;
    Prompter &mPrompter;
    MapMouseState mState;
};

} // namespace quarn
