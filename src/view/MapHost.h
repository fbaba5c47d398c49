#pragma once

// What the map view asks of the program around it.  The map view (MapView)
// owns the pictures, the cached base picture and the layer order; the main
// window owns the menus, the status bar, the mouse state, the open project and
// the solution state.  The main window implements this interface over its own
// state, and tests implement it with a recording fake, so the redraw and the
// zoom commands run headless.
//
// Menu items are addressed by the keys of the main window's menu table
// ("Layermenu(2)", "TESTDISPLAY(3)"); toolbar buttons by their keys
// ("WINDOWZOOMIN").

#include "view/MapPoint.h"
#include "view/WorldWindow.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace quarn {

class Database;

// The window's editor grid as the redraw reads it.
struct EditorGridView
{
    bool show = false;
    double spacing = 10;
};

// What the saved-windows dialog answered.
struct RestoreWindowAnswer
{
    int result = 0; // 1 Restore, 2 Cancel, 0 closed otherwise
    QString x1, y1, x2, y2;
};

class MapHost
{
public:
    virtual ~MapHost() = default;

    // --- project and solution ---------------------------------------------
    virtual bool projectIsOpen() const = 0;
    // The open project; only called while projectIsOpen().
    virtual Database &database() = 0;
    virtual bool validSolution() const = 0;
    virtual bool validGrid() const = 0;
    // The run files of the solution's name (contours, paths, grid) are the
    // solution's own; not after another solver's run.
    virtual bool runFilesCurrent() const { return validSolution(); }
    // gblValidPath, gblValidContour, gblValidGrid cleared.
    virtual void clearSolutionDisplayFlags() = 0;

    // --- the view state the main window keeps --------------------------------
    virtual WorldWindow &viewWindow() = 0;
    virtual WorldWindow modelExtents() const = 0;
    // ModelCheckExtents: recomputes the model extents (and origin).
    virtual void modelCheckExtents() = 0;
    virtual bool &bbmMapChange() = 0;
    // ProjectSettings.MustRedraw: a base map was removed.
    virtual bool mustRedraw() const = 0;
    virtual void clearMustRedraw() = 0;
    virtual EditorGridView editorGrid() const = 0;

    // --- menus, toolbar, status bar ----------------------------------------
    virtual bool isChecked(const QString &key) const = 0;
    virtual void setEnabled(const QString &key, bool enabled) = 0;
    virtual void setButtonEnabled(const QString &key, bool enabled) = 0;
    virtual void setToolbarVisible(bool visible) = 0;
    virtual void turnOffMenus() = 0;
    virtual void turnOnMenus() = 0;
    virtual void setActivity(const QString &text) = 0;
    virtual void setFeedback(const QString &text) = 0;
    virtual QString feedback() const = 0;

    // --- layout: sizes in pixels ---------------------------------------------
    virtual QSize clientSize() const = 0;
    virtual int toolbarHeight() const = 0;
    virtual int statusBarHeight() const = 0;
    // The map widget takes this place in the client area.
    virtual void placeMap(const QRect &rect) = 0;

    // --- mouse and selection ------------------------------------------------
    virtual void disableMouse() = 0;
    virtual void enableMouse() = 0;
    virtual int mouseMode() const = 0;
    // ElemTurnOffSelection: the selected element back in its normal style.
    virtual void elemTurnOffSelection() = 0;
    // Drops the selection without redrawing it: no selected kind, the Edit
    // items off but "Delete All", the toolbar set up, the select prompt.
    virtual void dropSelection() = 0;
    virtual int selectedElementKind() const = 0;
    // ZoomActions code 4: rectangle mode, action 20, sizing pointer.
    virtual void startZoomWindowMode() = 0;
    // Code 13: menus off, single-click mode, action 31, sizing pointer.
    virtual void startRecenterMode() = 0;
    // Code 22 ends the recentre mode: select mode, menus on, default pointer.
    virtual void endRecenterMode() = 0;
    // The map's pointer back to the default arrow.
    virtual void defaultPointer() = 0;
    // ClearMouseMode: select mode, no current string, the select texts.
    virtual void clearMouseMode() = 0;
    virtual MapPoint lastMousePoint() const = 0;
    // DragRectangle: X1 <= X2, Y1 <= Y2.
    virtual WorldWindow dragRectangle() const = 0;

    // --- dialogs and the model settings ------------------------------------
    // The saved-windows dialog, shown modally.
    virtual RestoreWindowAnswer showRestoreWindow() = 0;
    // ModelSettings.DefaultStepSize = step.
    virtual void setDefaultStepSize(double step) = 0;
};

} // namespace quarn
