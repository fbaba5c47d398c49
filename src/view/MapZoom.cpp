/*
 * Carries out the window commands of the map: a code is turned into a new view window, which is
 * checked, drawn and then stored in the Model table. ZoomActions guards the entry and zoomSteps
 * does the work, writing straight into the host's window and keeping a copy to fall back on.
 * Commands that only start a mouse mode return early, and a later code finishes them. The free
 * functions hold the arithmetic and the limits and touch no state.
 */
#include "view/MapZoom.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "view/MapView.h"
#include "view/SavedWindows.h"

#include <cmath>

namespace quarn {

namespace {

QString k(const char *array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// The arguments run left, right, top, bottom, so Y2 comes before Y1; the callers here and the
// stored-window query use the same order.
WorldWindow corners(double x1, double x2, double y2, double y1)
{
    WorldWindow w;
    w.X1 = x1;
    w.X2 = x2;
    w.Y2 = y2;
    w.Y1 = y1;
    return w;
}

const QString kSelect = QStringLiteral("Select");
const QString kSelectPrompt = QStringLiteral("Click mouse button to select element");

} // namespace

// Works on a window of 0 to 100 by 0 to 80 like this: zooming in gives 25 to 75 by 20 to 60,
// zooming out -50 to 150 by -40 to 120, and panning left -25 to 75 with the height unchanged.
// `centre` matters only for ZoomCmdCentreOn, and a code that is not a zoom or pan step gives no
// window.
std::optional<WorldWindow> zoomedWindow(int code, const WorldWindow &w, MapPoint centre)
{
    const double cx = (w.X1 + w.X2) / 2, cy = (w.Y2 + w.Y1) / 2;
    double hw = (w.X2 - w.X1) / 2, hh = (w.Y2 - w.Y1) / 2;
    const double width = w.X2 - w.X1, height = w.Y2 - w.Y1;
    switch (code) {
    case ZoomCmdIn:
        hw /= 2;
        hh /= 2;
        return corners(cx - hw, cx + hw, cy + hh, cy - hh);
    case ZoomCmdOut:
        hw *= 2;
        hh *= 2;
        return corners(cx - hw, cx + hw, cy + hh, cy - hh);
    case ZoomCmdLeft: return corners(w.X1 - width / 4, w.X2 - width / 4, w.Y2, w.Y1);
    case ZoomCmdRight: return corners(w.X1 + width / 4, w.X2 + width / 4, w.Y2, w.Y1);
    case ZoomCmdUp: return corners(w.X1, w.X2, w.Y2 + height / 4, w.Y1 + height / 4);
    case ZoomCmdDown: return corners(w.X1, w.X2, w.Y2 - height / 4, w.Y1 - height / 4);
    case ZoomCmdCentreOn:
        return corners(centre.X - width / 2, centre.X + width / 2, centre.Y + height / 2, centre.Y - height / 2);
    default: return std::nullopt;
    }
}

bool isDrawableWindow(const WorldWindow &w)
{
    // Finiteness is tested separately because an infinite X2 would pass the comparison; swapped
    // corners fail it.
    return std::isfinite(w.X1) && std::isfinite(w.X2) && std::isfinite(w.Y1) && std::isfinite(w.Y2) && w.X2 > w.X1
        && w.Y2 > w.Y1;
}

bool draggedWindowTooSmall(const WorldWindow &d, const WorldWindow &w)
{
    // Measured against the current window, and one short side is enough: in a view 1000 wide a
    // drag of 9 is refused and one of 10 passes. A drag with swapped corners gives a negative
    // ratio and is refused too.
    return (d.X2 - d.X1) / (w.X2 - w.X1) < 0.01 || (d.Y2 - d.Y1) / (w.Y2 - w.Y1) < 0.01;
}

// Zooming in needs both sides above the lower limit, while one side at the upper limit already
// stops zooming out. A window 0.15 wide and 0.3 high can be zoomed in with basemapMeters set, but
// not without it.
ZoomAvailability zoomAvailability(const WorldWindow &w, bool basemapMeters)
{
    const double width = w.X2 - w.X1, height = w.Y2 - w.Y1;
    const double inLimit = basemapMeters ? 0.0667 : 0.2;
    const double outLimit = basemapMeters ? 3048000.0 : 10000000.0;
    return {width > inLimit && height > inLimit, !(width >= outLimit || height >= outLimit)};
}

void MapView::ZoomActions(MapHost &host, int Code, double X1, double Y1, double X2, double Y2, bool RedrawMsg)
{
    // Without a project the map is blanked, whatever the code.
    if (!host.projectIsOpen()) {
        mMap.clear();
        mMap.refresh();
        return;
    }
    trapFailures(mPrompter, QStringLiteral("ZoomActions"), FailureForm::Long,
                 [&] { zoomSteps(host, Code, X1, Y1, X2, Y2, RedrawMsg); });
}

void MapView::zoomSteps(MapHost &host, int Code, double X1, double Y1, double X2, double Y2, bool RedrawMsg)
{
    // A reference to the host's own window: an assignment below takes effect at once, which is why
    // the old values are copied first.
    WorldWindow &view = host.viewWindow();
    const WorldWindow before = view;
    host.dropSelection();
    mMap.refresh();
    // Redraw and refresh keep the window, so what is displayed of the solution stays switched on.
    if (Code != ZoomCmdRedraw && Code != ZoomCmdRefresh)
        host.clearSolutionDisplayFlags();

    switch (Code) {
    case ZoomCmdRedraw:
        host.elemTurnOffSelection();
        // With manual redraw ticked the picture is only declared obsolete; ZoomCmdRefresh skips
        // this test and does draw.
        if (host.isChecked(layerKey(LayerManualRedraw))) {
            host.setActivity(QStringLiteral("REDRAW"));
            host.setFeedback(QStringLiteral("Current picture is obsolete -- press CTRL-L to refresh"));
            return;
        }
        break;
    case ZoomCmdIn:
    case ZoomCmdOut:
    case ZoomCmdLeft:
    case ZoomCmdRight:
    case ZoomCmdUp:
    case ZoomCmdDown:
        // Safe to dereference, since zoomedWindow gives a window for these six codes.
        view = *zoomedWindow(Code, view);
        break;
    case ZoomCmdExtents:
        host.modelCheckExtents();
        view = host.modelExtents();
        break;
    case ZoomCmdWindow:
        // Ignored while another mouse mode is running.
        if (host.mouseMode() != 0)
            return;
        host.startZoomWindowMode();
        return;
    case ZoomCmdRefresh: break;
    case ZoomCmdSave: {
        const std::optional<QString> name =
            mPrompter.inputBox({QStringLiteral("Enter a name for the window: "), QStringLiteral("Save Window"), {}});
        // Cancelling and an empty name are treated alike: nothing is stored and nothing is
        // redrawn.
        if (!name || name->isEmpty()) {
            mPrompter.message(QStringLiteral("The window was not saved"), MsgButtons::Ok, MsgIcon::Information,
                              QStringLiteral("No Name"));
            return;
        }
        saveWindow(host.database(), *name, view);
        break;
    }
    case ZoomCmdSaved: {
        const RestoreWindowAnswer answer = host.showRestoreWindow();
        // Answer 1 takes the chosen window and 2 leaves without a redraw; any other answer redraws
        // the current window.
        if (answer.result == 1)
            view = windowFromTexts(answer.x1, answer.y1, answer.x2, answer.y2);
        else if (answer.result == 2)
            return;
        break;
    }
    case ZoomCmdRecenter: host.startRecenterMode(); return;
    case ZoomCmdDragged: {
        host.defaultPointer();
        const WorldWindow dragged = host.dragRectangle();
        // After a refused drag the old window stays and is still redrawn below.
        if (draggedWindowTooSmall(dragged, view))
            mPrompter.message(QStringLiteral("Selected window is too small."), MsgButtons::Ok, MsgIcon::Exclamation,
                              QStringLiteral("Can't Set Window"));
        else
            view = dragged;
        host.setActivity(kSelect);
        host.setFeedback(kSelectPrompt);
        break;
    }
    case ZoomCmdCorners:
        view = corners(X1, X2, Y2, Y1);
        host.setActivity(kSelect);
        host.setFeedback(kSelectPrompt);
        break;
    case ZoomCmdCentreOn:
        // Keeps the size of the window and only moves its centre to the last mouse point.
        view = *zoomedWindow(Code, view, host.lastMousePoint());
        host.endRecenterMode();
        host.setActivity(kSelect);
        host.setFeedback(kSelectPrompt);
        break;
    default:
        mPrompter.message(QStringLiteral("Internal error in Zoom commands"));
        break;
    }

    // A window without width or height (collinear extents, a zoom step lost
    // to rounding) has no scale: the previous window stays.
    if (!isDrawableWindow(view)) {
        mPrompter.message(QStringLiteral("Window Settings are Invalid!"), MsgButtons::Ok, MsgIcon::Exclamation,
                          QStringLiteral("Bad Window"));
        view = before;
    }

    Redraw(host, RedrawMsg);
    // The drawing layer can still refuse the window. The fallbacks are tried in turn: the window
    // stored in Model, then the model extents, then the window before the command.
    if (mGdi.badWindow()) {
        mPrompter.message(QStringLiteral("Window Settings are Invalid!"), MsgButtons::Ok, MsgIcon::Exclamation,
                          QStringLiteral("Bad Window"));
        const QVariantList stored =
            host.database().firstRow(QStringLiteral("select WINDOWX1, WINDOWX2, WINDOWY2, WINDOWY1 from Model"));
        // With no row in Model the window stays as it is and the second redraw decides.
        if (stored.size() == 4)
            view = corners(stored[0].toDouble(), stored[1].toDouble(), stored[2].toDouble(), stored[3].toDouble());
        Redraw(host, RedrawMsg);
        if (mGdi.badWindow()) {
            host.modelCheckExtents();
            const WorldWindow extents = host.modelExtents();
            // Only a window the map can show is stored; otherwise the one
            // before the command stays in force.
            if (isDrawableWindow(extents)) {
                view = extents;
                storeWindow(host);
            } else {
                view = before;
            }
        }
    } else {
        // Stored only after a successful redraw, so the table keeps a window that can serve as the
        // fallback above.
        storeWindow(host);
    }

    // This is a squared length, taken from the squared diagonal: a window of 300 by 400 gives
    // 0.0005 x 250000 = 125, which corresponds to a distance of about 11.2.
    mPickTolerance = 0.0005 * ((view.X2 - view.X1) * (view.X2 - view.X1) + (view.Y2 - view.Y1) * (view.Y2 - view.Y1));
    host.elemTurnOffSelection();
    // The commands that start a mouse mode have returned before this, so the mode they started
    // survives.
    host.clearMouseMode();
    setZoomAvailability(host);
}

void MapView::storeWindow(MapHost &host)
{
    const WorldWindow &w = host.viewWindow();
    // There is no where clause: every row of Model gets the window. The values are bound in the
    // order X1, X2, Y1, Y2, which differs from the order of the query above.
    host.database().execute(
        QStringLiteral("update Model set WINDOWX1 = ?, WINDOWX2 = ?, WINDOWY1 = ?, WINDOWY2 = ?"),
        {w.X1, w.X2, w.Y1, w.Y2});
}

void MapView::setZoomAvailability(MapHost &host)
{
    // A missing or null value reads as 0 and selects the limits that are not for meters.
    const bool meters = host.database().scalar(QStringLiteral("select BasemapMeters from Model")).toInt() != 0;
    const ZoomAvailability a = zoomAvailability(host.viewWindow(), meters);
    host.setButtonEnabled(QStringLiteral("WINDOWZOOMIN"), a.zoomIn);
    // Zooming to a dragged window also zooms in, so it shares the lower limit, in the toolbar and
    // in the menu.
    host.setButtonEnabled(QStringLiteral("WINDOWZOOMWIN"), a.zoomIn);
    host.setEnabled(k("ZOOM_CMDS", 1), a.zoomIn);
    host.setEnabled(k("ZOOM_CMDS", 4), a.zoomIn);
    host.setButtonEnabled(QStringLiteral("WINDOWZOOMOUT"), a.zoomOut);
    host.setEnabled(k("ZOOM_CMDS", 2), a.zoomOut);
}

} // namespace quarn
