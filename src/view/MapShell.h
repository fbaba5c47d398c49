#pragma once

// The map view's MapHost over the program's state: the shell state (menus,
// toolbar, status bar, mouse mode, selection kind, the one MouseDisabled
// flag) and the project's map state (view window, extents, BBMMapChange,
// editor grid).  What only the program knows (whether a project is open,
// the solution's flags, the window's sizes, the dialogs, the model settings,
// the extents computation) comes in as hooks.  Nothing here touches a
// widget, so the map commands are tested headless on a shell state.

#include "view/MapControlHost.h"
#include "view/MapProjectState.h"
#include "view/MapShellState.h"

#include <functional>

namespace quarn {

class MapShell : public MapControlHost
{
public:
    struct Hooks
    {
        // The open project's connection; null while none is open.
        std::function<Database *()> database;
        std::function<bool()> projectOpen;
        // The solution's flags: valid solution, valid contour grid, and the
        // contour, pathline and grid flags cleared for a new window.
        std::function<bool()> validSolution;
        std::function<bool()> validGrid;
        std::function<bool()> runFilesCurrent;
        std::function<void()> clearSolutionDisplayFlags;
        // The project settings' MustRedraw, and its clearing.
        std::function<bool()> mustRedraw;
        std::function<void()> clearMustRedraw;
        std::function<void()> modelCheckExtents;
        std::function<RestoreWindowAnswer()> restoreWindow;
        std::function<void(double)> defaultStepSize;
        std::function<void()> elemTurnOffSelection;
        // Layout: the client area and the bars, in pixels.
        std::function<QSize()> clientSize;
        std::function<int()> toolbarHeight;
        std::function<int()> statusBarHeight;
        std::function<void(const QRect &)> placeMap;
    };

    MapShell(MapShellState &shell, MapProjectState &project, Hooks hooks);

    MapShellState &shell() { return mShell; }
    MapProjectState &project() { return mProject; }
    // Where the map's mouse handlers leave the last click and the dragged rectangle.
    void setLastMousePoint(MapPoint point) override { mLastMousePoint = point; }
    void setDragRectangle(const WorldWindow &rectangle) override { mDragRectangle = rectangle; }

    bool projectIsOpen() const override;
    Database &database() override;
    bool validSolution() const override;
    bool validGrid() const override;
    bool runFilesCurrent() const override;
    void clearSolutionDisplayFlags() override;
    WorldWindow &viewWindow() override { return mProject.ViewWindow; }
    WorldWindow modelExtents() const override { return mProject.ModelExtents; }
    void modelCheckExtents() override;
    bool &bbmMapChange() override { return mProject.BBMMapChange; }
    bool mustRedraw() const override;
    void clearMustRedraw() override;
    EditorGridView editorGrid() const override;
    bool isChecked(const QString &key) const override { return mShell.isChecked(key); }
    void setEnabled(const QString &key, bool enabled) override { mShell.setEnabled(key, enabled); }
    void setButtonEnabled(const QString &key, bool enabled) override { mShell.setButtonEnabled(key, enabled); }
    void setToolbarVisible(bool visible) override { mShell.setToolbarVisible(visible); }
    void turnOffMenus() override { mShell.turnOffMenus(); }
    void turnOnMenus() override { mShell.turnOnMenus(); }
    void setActivity(const QString &text) override { mShell.setActivity(text); }
    void setFeedback(const QString &text) override { mShell.setFeedback(text); }
    QString feedback() const override { return mShell.feedback(); }
    QSize clientSize() const override;
    int toolbarHeight() const override;
    int statusBarHeight() const override;
    void placeMap(const QRect &rect) override;
    void disableMouse() override { mShell.disableMouse(); }
    void enableMouse() override { mShell.enableMouse(); }
    int mouseMode() const override { return mShell.mouseMode(); }
    void elemTurnOffSelection() override;
    // ElemTurnOffSelection of the selection commands, once they exist.
    void setTurnOffSelection(std::function<void()> hook) { mHooks.elemTurnOffSelection = std::move(hook); }
    void dropSelection() override;
    int selectedElementKind() const override { return mShell.selectedElementKind(); }
    void startZoomWindowMode() override;
    void startRecenterMode() override;
    void endRecenterMode() override;
    void defaultPointer() override { mShell.setMapPointer(MapPointer::Default); }
    void clearMouseMode() override { mShell.clearMouseMode(); }
    MapPoint lastMousePoint() const override { return mLastMousePoint; }
    WorldWindow dragRectangle() const override { return mDragRectangle; }
    RestoreWindowAnswer showRestoreWindow() override;
    bool mouseDisabled() const override { return mShell.mouseDisabled(); }
    int mouseAction() const override { return mShell.mouseAction(); }
    void setMouseMode(int mode, int action) override { mShell.setMouseMode(mode, action); }
    void setMapCursor(MapCursor cursor) override;
    void setXPosition(const QString &text) override { mShell.setXPosition(text); }
    void setYPosition(const QString &text) override { mShell.setYPosition(text); }
    bool snapToGrid() const override { return mProject.editorGrid.show && mProject.editorGrid.snap; }
    QString mapUnitSuffix() const override { return mProject.MapUnitSuffix; }
    void setDefaultStepSize(double step) override;

private:
    MapShellState &mShell;
    MapProjectState &mProject;
    Hooks mHooks;
    MapPoint mLastMousePoint;
    WorldWindow mDragRectangle;
};

} // namespace quarn
