#include "view/MapController.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "view/MapView.h"
#include "view/MapZoom.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

// Single-precision pixels to the picture's integer pixels, halves to even.
QPoint pixelOf(QPointF p)
{
    return QPoint(int(std::nearbyint(p.x())), int(std::nearbyint(p.y())));
}

// The marker that follows the pointer while the selected element is moved.
int moveMarker(int kind)
{
    switch (kind) {
    case ActionPlaceWell:
        return CircleX;
    case ActionLinesinkVertex:
    case ActionBarrierVertex:
    case ActionInhomogeneityVertex:
    case ActionLakeVertex:
    case ActionFluxLineVertex:
    case ActionCaptureZoneVertex:
    case ActionDomainVertex:
        return FilledDiamond;
    case ActionPlaceTestPoint:
        return CirclePlus;
    case ActionPlaceParticle:
        return Dot;
    default:
        return 0; // uniform-flow point, text label, nothing: no marker
    }
}

} // namespace

MapController::MapController(MapView &view, MapControlHost &host, MapOperations &operations, Prompter &prompter)
    : mView(view), mHost(host), mOps(&operations), mPrompter(prompter)
{
    mOps->attach(&mState);
}

void MapController::setOperations(MapOperations &operations)
{
    mOps = &operations;
    mOps->attach(&mState);
}

QString MapController::coordinateText(double value, const QString &suffix)
{
    return formatNumber(value, QStringLiteral("#,###,##0.0")) + suffix;
}

// --- helpers -------------------------------------------------------------------

template <typename Work>
void MapController::guarded(const char *handler, Work &&work)
{
    if (!trapFailures(mPrompter, QString::fromLatin1(handler), FailureForm::Long, std::forward<Work>(work)))
        recoverAfterFailure();
}

void MapController::recoverAfterFailure()
{
    // Whatever failed, the window must stay usable: the menus come back on.
    // A string or polygon under entry goes on with every vertex entered (the
    // user finishes it with a right press or drops it with Escape); any other
    // interaction ends as a finish would end it.
    bool resumed = false;
    trapFailures(mPrompter, QStringLiteral("Map_MouseDown"), FailureForm::Long, [&] {
        if (mState.RubberBandActive && mHost.mouseMode() == MouseStringEntry)
            invertLine(mState.DragAnchor, mState.DragCurrent);
        if (mOps->ElemEntryActive()) {
            mOps->ElemResumeEntry();
            resumed = true;
        }
    });
    mState.PressActive = false;
    mState.MovePending = false;
    if (resumed) {
        mHost.turnOnMenus();
        mHost.enableMouse();
        return;
    }
    trapFailures(mPrompter, QStringLiteral("Map_MouseDown"), FailureForm::Long, [&] { mOps->ElemCancelEntry(); });
    mState.PressActive = false;
    mState.MovePending = false;
    mState.RubberBandActive = false;
    selectModeTexts();
    mHost.setMapCursor(MapCursor::Default);
    mHost.turnOnMenus();
    mHost.enableMouse();
}

bool MapController::dropAbandonedEntry()
{
    // An entry that a failed finish left open keeps string entry with the
    // menus on.  A command chosen since then has set its own mode: the entry
    // is dropped as Escape drops it, and the press belongs to that command.
    if (mHost.mouseMode() == MouseStringEntry || !mOps->ElemEntryActive())
        return false;
    if (mState.RubberBandActive)
        invertLine(mState.DragAnchor, mState.DragCurrent);
    mOps->ElemCancelEntry();
    mState.RubberBandActive = false;
    mState.PressActive = false;
    return true;
}

MapPoint MapController::toWorld(QPointF pixel, bool snap) const
{
    const VGraphGDI &gdi = mView.gdi();
    return MapPoint{gdi.vgGDIDeviceToWorldX(float(pixel.x()), snap), gdi.vgGDIDeviceToWorldY(float(pixel.y()), snap)};
}

QPointF MapController::snapped(QPointF pixel) const
{
    const MapPoint world = toWorld(pixel, true);
    return QPointF(mView.gdi().vgGDIWorldToDevice(world.X, world.Y));
}

void MapController::setLastMousePoint(const MapPoint &point)
{
    mState.LastMousePoint = point;
    mHost.setLastMousePoint(point);
}

void MapController::refresh()
{
    mView.map().refresh();
}

void MapController::invertLine(QPointF from, QPointF to)
{
    // A band of no length is not drawn: the press that starts a band draws
    // nothing, so the first move must not flip the pixel under it.
    if (pixelOf(from) == pixelOf(to))
        return;
    PictureBox &picture = mView.map();
    const PictureBox::RasterMode saved = picture.rasterMode();
    picture.setRasterMode(PictureBox::RasterMode::Invert);
    picture.line(pixelOf(from), pixelOf(to), 0);
    picture.setRasterMode(saved);
    refresh();
}

void MapController::drawBox(QPointF from, QPointF to, bool invert)
{
    PictureBox &picture = mView.map();
    const PictureBox::RasterMode saved = picture.rasterMode();
    picture.setRasterMode(invert ? PictureBox::RasterMode::Invert : PictureBox::RasterMode::Copy);
    const QPoint a = pixelOf(from), b = pixelOf(to);
    const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    const ColorRef fore = rgbColor(0, 0, 0);
    // Every pixel of the outline once: the rows whole, the columns between them.
    picture.line(QPoint(left, top), QPoint(right, top), fore);
    if (bottom != top)
        picture.line(QPoint(left, bottom), QPoint(right, bottom), fore);
    if (bottom - top > 1) {
        picture.line(QPoint(left, top + 1), QPoint(left, bottom - 1), fore);
        if (right != left)
            picture.line(QPoint(right, top + 1), QPoint(right, bottom - 1), fore);
    }
    picture.setRasterMode(saved);
    refresh();
}

void MapController::invertBox(QPointF from, QPointF to)
{
    if (pixelOf(from) != pixelOf(to))
        drawBox(from, to, true);
}

void MapController::invertMarker(QPointF at, int kind)
{
    PictureBox &picture = mView.map();
    const PictureBox::RasterMode saved = picture.rasterMode();
    picture.setRasterMode(PictureBox::RasterMode::Invert);
    mView.gdi().vgGDIDrawSymbol(pixelOf(at), kind, ColorRef(-1), 1, 0.0, 1.0);
    picture.setRasterMode(saved);
    refresh();
}

// --- press -------------------------------------------------------------------

void MapController::Map_MouseDown(int Button, int Shift, float X, float Y)
{
    if (mHost.mouseDisabled() || !mHost.projectIsOpen())
        return;
    guarded("Map_MouseDown", [&] { press(Button, Shift, QPointF(X, Y)); });
}

void MapController::press(int Button, int Shift, QPointF pixel)
{
    const int modeBefore = mHost.mouseMode();
    const bool dropped = dropAbandonedEntry();
    // The dropped entry's drawing goes with a redraw; a redraw ends a placing
    // mode, so a command's mode gets its click first.
    if (dropped && modeBefore == MouseSelect)
        mView.ZoomActions(mHost, ZoomCmdRedraw);
    pressIn(Button, Shift, pixel);
    if (dropped && modeBefore != MouseSelect && mHost.mouseMode() == MouseSelect)
        mView.ZoomActions(mHost, ZoomCmdRedraw);
}

void MapController::pressIn(int Button, int Shift, QPointF pixel)
{
    const bool snap = mHost.snapToGrid();
    const MapPoint world = toWorld(pixel, snap);
    if (Button == 2) {
        rightPress();
        return;
    }
    if (Button != 1)
        return;
    if (Shift == 1 || Shift == 3) {
        if (mHost.validSolution()) {
            if (Shift == 1) {
                VGraphGDI &gdi = mView.gdi();
                gdi.vgGDISymbol(world.X, world.Y, Plus, rgbColor(255, 0, 0), 1, 0.0, 1.0);
                refresh();
                mOps->ModelInspectResults(world);
                gdi.vgGDISymbol(world.X, world.Y, Plus, mView.map().eraseColor(), 1, 0.0, 1.0);
                refresh();
            } else {
                mOps->ModelTraceOneStreamline(world);
            }
            return;
        }
        mPrompter.message(QStringLiteral("No solution is present.  Solve the model and try again."), MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("Error"));
    }
    if (mState.MovePending) {
        if (mHost.selectedElementKind() == ActionPlaceText) {
            mHost.setFeedback(QStringLiteral("Place cursor at new text location and release mouse button"));
            mHost.setMapCursor(MapCursor::IBeam);
        } else {
            mHost.setFeedback(QStringLiteral("Place cursor at new vertex location and release mouse button"));
        }
        mState.PressActive = true;
        return;
    }
    if (snap)
        pixel = QPointF(mView.gdi().vgGDIWorldToDevice(world.X, world.Y));
    if (mState.RubberBandActive)
        subsequentPress(Shift, world);
    else
        firstPress(pixel, world);
}

void MapController::subsequentPress(int Shift, const MapPoint &world)
{
    const int mode = mHost.mouseMode();
    if (mode == MouseRectangle) {
        // A rectangle command of another window chosen during an entry.
        mState.RubberBandActive = false;
        mHost.setMouseMode(MouseSelect, mHost.mouseAction());
        mState.PressActive = true;
        return;
    }
    if (mode != MouseStringEntry) {
        mState.PressActive = true;
        return;
    }
    setLastMousePoint(world);
    const int action = mHost.mouseAction();
    const bool restart = addEntryVertex(action, Shift == 2); // Ctrl alone; Ctrl+Alt never snaps
    if (action == ActionCouplingPolygonVertex)
        mState.PressActive = true;
    // The band now starts where the last move left its end.
    if (restart)
        mState.DragAnchor = mState.DragCurrent;
}

bool MapController::addEntryVertex(int action, bool sharedBoundary)
{
    switch (action) {
    case ActionLinesinkVertex:
        return mOps->ElemAddLinesinkVertex(sharedBoundary) == 0;
    case ActionBarrierVertex:
        return mOps->ElemAddNoFlowVertex() == 0;
    case ActionInhomogeneityVertex:
        return mOps->ElemAddInhoVertex(sharedBoundary) != 0;
    case ActionLakeVertex:
        return mOps->ElemAddLakeVertex() == 0;
    case ActionFluxLineVertex:
        return mOps->ModelAddFluxVertex() == 0;
    case ActionCaptureZoneVertex:
        return mOps->ModelAddCZVertex() == 0;
    case ActionDomainVertex:
        return mOps->ModelAddDMVertex(sharedBoundary) != 0;
    case ActionCouplingPolygonVertex:
        mOps->ModflowAddSelectionVertex();
        mState.RubberBandActive = true;
        return true;
    default:
        return false;
    }
}

void MapController::firstPress(QPointF pixel, const MapPoint &world)
{
    setLastMousePoint(world);
    mState.DragAnchor = mState.DragCurrent = pixel;
    const int action = mHost.mouseAction();
    switch (mHost.mouseMode()) {
    case MouseSelect:
        mOps->ElemSelectElement(0);
        mState.PressActive = true;
        break;
    case MouseSingleClick:
        singleClick(action);
        break;
    case MouseStringEntry:
        addEntryVertex(action, false);
        if (action == ActionCouplingPolygonVertex)
            mState.PressActive = false;
        break;
    default:
        mState.PressActive = true;
        break;
    }
}

void MapController::singleClick(int action)
{
    const MapPoint point = mState.LastMousePoint;
    bool pressActive = true;
    switch (action) {
    case ActionPlaceWell:
        mHost.setMapCursor(MapCursor::Default);
        mOps->ElemAddWell();
        break;
    case ActionUniformFlowPoint:
        mOps->ElemAddUniformFlow(false);
        break;
    case ActionGridCorner:
        mHost.setMapCursor(MapCursor::Default);
        mOps->GridCornerPicked();
        break;
    case ActionGridCellEdit:
        mOps->GridInfoClick(point);
        break;
    case ActionCouplingCellEdit:
        mOps->ModflowEditByCell(point);
        break;
    case ActionCouplingGridCorner:
        mOps->ModflowSetCouplingCorner(point);
        mHost.setMapCursor(MapCursor::Default);
        mView.ZoomActions(mHost, ZoomCmdRedraw);
        mOps->ModflowFocusCouplingWindow();
        break;
    case ActionPlaceTestPoint:
        mHost.setMapCursor(MapCursor::Default);
        mOps->ModelAddTestPoint();
        break;
    case ActionPlaceParticle:
        mHost.setMapCursor(MapCursor::Default);
        mOps->ModelAddParticle(false);
        break;
    case ActionPlaceText:
        mOps->ModelAddText();
        break;
    case ActionRecenterPoint:
        mView.ZoomActions(mHost, ZoomCmdCentreOn);
        break;
    case ActionDeleteParticle:
        pressActive = mOps->ModelDeleteParticleAt(point);
        break;
    case ActionBaseMapGroup:
        mOps->BBMSelect();
        break;
    case ActionPlaceParticles:
        mOps->ModelAddParticle(true);
        break;
    default:
        break;
    }
    if (pressActive)
        mState.PressActive = true;
}

void MapController::rightPress()
{
    const int action = mHost.mouseAction();
    if (action == ActionBaseMapGroup) {
        selectModeTexts();
        mHost.setMapCursor(MapCursor::Default);
        mHost.turnOnMenus();
        mHost.setEnabled(QStringLiteral("TOOLSMENU"), true);
        mView.ZoomActions(mHost, ZoomCmdRedraw);
        return;
    }
    // The right press works at the last release, not at its own position.
    const std::int32_t vid = mOps->ElemFindVertex(mState.LastMousePoint, false);
    if (!mState.RubberBandActive && vid > 0)
        mOps->ElemShowVertexInformation(vid);
    if (mState.RubberBandActive) {
        finishEntry();
        return;
    }
    switch (action) {
    case ActionPlaceText:
        selectModeTexts();
        mState.RubberBandActive = false;
        mHost.setMapCursor(MapCursor::Default);
        mHost.turnOnMenus();
        break;
    case ActionDeleteParticle:
        selectModeTexts(); // the pointer stays
        mHost.setEnabled(QStringLiteral("TOOLSMENU"), true);
        mHost.turnOnMenus();
        break;
    case ActionPlaceParticles:
        selectModeTexts();
        mHost.setMapCursor(MapCursor::Default);
        mHost.turnOnMenus();
        break;
    default:
        break;
    }
}

void MapController::selectModeTexts()
{
    mHost.setMouseMode(MouseSelect, ActionNone);
    mHost.setActivity(selectActivity());
    mHost.setFeedback(selectFeedback());
}

void MapController::returnToSelect(bool lake)
{
    mHost.setMouseMode(MouseSelect, ActionNone);
    mState.RubberBandActive = false;
    mHost.setMapCursor(MapCursor::Default);
    mHost.setActivity(selectActivity());
    // The lake's finish has always spelt its prompt this way.
    mHost.setFeedback(lake ? QStringLiteral("Click mouse button to select elemnt") : selectFeedback());
}

void MapController::finishEntry()
{
    invertLine(mState.DragAnchor, mState.DragCurrent);
    const int action = mHost.mouseAction();
    // The menus come back however the finish ends.
    struct MenusOn
    {
        MapControlHost &host;
        ~MenusOn() { host.turnOnMenus(); }
    } menusOn{mHost};
    switch (action) {
    case ActionLinesinkVertex:
        returnToSelect(false);
        mOps->ElemFinishLinesinkString();
        break;
    case ActionBarrierVertex:
        returnToSelect(false);
        mOps->ElemFinishNoFlowString();
        break;
    case ActionInhomogeneityVertex:
        returnToSelect(false);
        mOps->ElemFinishInhomogeneity();
        break;
    case ActionLakeVertex:
        returnToSelect(true);
        mOps->ElemFinishLake();
        break;
    case ActionCouplingPolygonVertex:
        mOps->ModflowCloseSelectionPolygon();
        returnToSelect(false);
        mOps->ModflowEditByPolygon();
        break;
    case ActionFluxLineVertex:
        returnToSelect(false);
        mOps->ModelFinishFluxInspect();
        break;
    case ActionCaptureZoneVertex:
        returnToSelect(false);
        mOps->ModelFinishCapzone();
        break;
    case ActionDomainVertex:
        returnToSelect(false);
        mOps->ModelFinishDomain();
        break;
    default:
        break;
    }
}

// --- double click and Escape ---------------------------------------------------

void MapController::Map_DblClick()
{
    if (!mHost.projectIsOpen())
        return;
    guarded("Map_DblClick", [&] {
        if (mHost.mouseMode() == MouseStringEntry) {
            mPrompter.message(QStringLiteral("Please right-click to complete the current element."), MsgButtons::Ok,
                              MsgIcon::Information);
            return;
        }
        if (mHost.mouseAction() == ActionDeleteParticle)
            return;
        mOps->ElemSelectAfterDoubleClick();
        if (mHost.selectedElementKind() != 0)
            mOps->ElemSetProperties();
    });
}

void MapController::Map_Escape()
{
    if (mHost.mouseDisabled() || !mHost.projectIsOpen() || mHost.mouseMode() != MouseStringEntry)
        return;
    guarded("Map_KeyDown", [&] {
        if (mState.RubberBandActive)
            invertLine(mState.DragAnchor, mState.DragCurrent);
        mOps->ElemCancelEntry();
        returnToSelect(false);
        mState.PressActive = false;
        mHost.turnOnMenus();
        // The segments drawn during the entry go with the redraw.
        mView.ZoomActions(mHost, ZoomCmdRedraw);
    });
}

void MapController::requestMove()
{
    mState.MovePending = true;
    mState.SavedFeedback = mHost.feedback();
    mHost.setMapCursor(MapCursor::Cross);
    mHost.turnOffMenus();
}

// --- move ------------------------------------------------------------------------

void MapController::Map_MouseMove(int, int, float X, float Y)
{
    if (mHost.mouseDisabled())
        return;
    if (!mHost.projectIsOpen()) {
        mHost.setFeedback(QString());
        mHost.setXPosition(QString());
        mHost.setYPosition(QString());
        return;
    }
    guarded("Map_MouseMove", [&] { move(QPointF(X, Y)); });
}

void MapController::move(QPointF pixel)
{
    if (mHost.snapToGrid())
        pixel = snapped(pixel);
    const int mode = mHost.mouseMode();
    if (mState.PressActive && mState.MovePending) {
        if (const int marker = moveMarker(mHost.selectedElementKind())) {
            invertMarker(mState.DragAnchor, marker);
            mState.DragAnchor = pixel;
            invertMarker(mState.DragAnchor, marker);
        }
    } else if (mState.PressActive && mode == MouseRectangle) {
        invertBox(mState.DragAnchor, mState.DragCurrent);
        mState.DragCurrent = pixel;
        invertBox(mState.DragAnchor, mState.DragCurrent);
    } else if (!mState.PressActive && mState.RubberBandActive && mode == MouseStringEntry) {
        invertLine(mState.DragAnchor, mState.DragCurrent);
        mState.DragCurrent = pixel;
        invertLine(mState.DragAnchor, mState.DragCurrent);
    } else if (!mState.PressActive && !mState.RubberBandActive && mode == MouseSingleClick
               && mHost.mouseAction() == ActionGridCorner) {
        drawGridOutline(pixel);
    }
    const MapPoint world = toWorld(pixel, false);
    const QString suffix = mHost.mapUnitSuffix();
    mHost.setXPosition(coordinateText(world.X, suffix));
    mHost.setYPosition(coordinateText(world.Y, suffix));
    if (mOps->GridInfoGridPresent())
        mOps->GridInfoTrack(world);
    if (mOps->ModflowGridPresent())
        mOps->ModflowTrack(world);
}

void MapController::drawGridOutline(QPointF pixel)
{
    std::array<QPointF, 4> &corners = mState.GridPreview;
    auto outline = [&] {
        for (int i = 0; i < 4; ++i)
            invertLine(corners[i], corners[(i + 1) % 4]);
    };
    // Each segment flips its own pixels; the shared corners flip twice, so the
    // same outline drawn again still restores the picture.
    if (corners[0].x() >= 0)
        outline();
    const std::optional<GridPlacement> grid = mOps->gridPlacement();
    if (!grid) {
        corners[0] = QPointF(-999, 0);
        return;
    }
    const MapPoint p0 = toWorld(pixel, false);
    const double c = grid->cosine, s = grid->sine, w = grid->width, h = grid->height;
    const VGraphGDI &gdi = mView.gdi();
    corners[0] = pixel;
    corners[1] = QPointF(gdi.vgGDIWorldToDevice(p0.X + c * w, p0.Y + s * w));
    corners[2] = QPointF(gdi.vgGDIWorldToDevice(p0.X + c * w - s * h, p0.Y + s * w + c * h));
    corners[3] = QPointF(gdi.vgGDIWorldToDevice(p0.X - s * h, p0.Y + c * h));
    outline();
}

// --- release ---------------------------------------------------------------------

void MapController::Map_MouseUp(int, int Shift, float X, float Y)
{
    if (mHost.mouseDisabled())
        return;
    guarded("Map_MouseUp", [&] { release(Shift, QPointF(X, Y)); });
}

void MapController::release(int Shift, QPointF pixel)
{
    const bool snap = mHost.snapToGrid();
    setLastMousePoint(toWorld(pixel, snap));
    const MapPoint a = toWorld(mState.DragAnchor, snap);
    const MapPoint b = toWorld(mState.DragCurrent, snap);
    mState.DragRectangle = WorldWindow{std::min(a.X, b.X), std::max(a.X, b.X), std::max(a.Y, b.Y), std::min(a.Y, b.Y)};
    mHost.setDragRectangle(mState.DragRectangle);
    if (mState.PressActive) {
        if (mState.MovePending)
            endMove(Shift == 2);
        else if (mHost.mouseMode() == MouseRectangle)
            endWindowDrag(snap ? snapped(pixel) : pixel);
    }
    mState.PressActive = false;
}

void MapController::endMove(bool snap)
{
    mOps->ElemMoveSelection(snap);
    mState.MovePending = false;
    const int kind = mHost.selectedElementKind();
    if (kind == ActionDomainVertex || kind == ActionInhomogeneityVertex)
        mView.ZoomActions(mHost, ZoomCmdRedraw);
    mHost.setActivity(selectActivity());
    mHost.setFeedback(selectFeedback());
    mHost.setFeedback(mState.SavedFeedback);
    mHost.setMapCursor(MapCursor::Default);
    mHost.turnOnMenus();
}

void MapController::endWindowDrag(QPointF pixel)
{
    // The chosen window stays outlined in solid lines while its action runs.
    drawBox(mState.DragAnchor, mState.DragCurrent, false);
    mState.DragCurrent = pixel;
    drawBox(mState.DragAnchor, mState.DragCurrent, false);
    struct EndDrag
    {
        MapController &c;
        ~EndDrag()
        {
            c.mState.RubberBandActive = false;
            c.mState.PressActive = false;
            c.mHost.setMouseMode(MouseSelect, c.mHost.mouseAction());
            c.mHost.turnOnMenus();
        }
    } endDrag{*this};
    const WorldWindow &r = mState.DragRectangle;
    switch (mHost.mouseAction()) {
    case ActionCouplingWindowEdit:
        mHost.setMapCursor(MapCursor::Default);
        mOps->ModflowEditByWindow(r.Y1, r.Y2, r.X1, r.X2);
        break;
    case ActionLeakageCheckWindow:
        mHost.setMapCursor(MapCursor::Default);
        mOps->ModflowLeakageCheck(r.Y1, r.Y2, r.X1, r.X2);
        break;
    case ActionZoomWindow:
        mView.ZoomActions(mHost, ZoomCmdDragged);
        break;
    case ActionParticleGrid:
        mOps->ModelAddParticleGrid();
        break;
    case ActionAreaSelection:
        mOps->ModelSelectArea();
        break;
    default:
        break;
    }
}

} // namespace quarn
