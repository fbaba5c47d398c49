#pragma once

// The state of the main window that is not the model: which menu items and
// toolbar buttons are enabled, shown, ticked and how they are captioned, the
// five status-bar texts, and the interaction state (mouse mode and action,
// selection kind, menus off, map mouse disabled).  The window's widgets follow
// this object through its signals; the operations here are the ones the whole
// program calls to switch menus and toolbar (turnOffMenus, turnOnMenus,
// setUpToolbar, clearMouseMode, ...).  Nothing here touches a widget, so the
// rules are tested headless.

#include "app/main_window/MenuTable.h"
#include "view/MapShellState.h"
#include "editing/SelectionState.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace quarn {

class ShellState : public QObject, public MapShellState
{
    Q_OBJECT
public:
    struct ItemState
    {
        bool enabled = true;
        bool visible = true;
        bool checked = false;
        QString caption;
    };
    struct ButtonState
    {
        bool enabled = true;
        bool visible = true;
    };
    enum Panel { ActivityPanel = 1, FeedbackPanel = 2, NotePanel = 3, XPanel = 4, YPanel = 5 };

    // Every item and button in the state the window is created with.
    explicit ShellState(QObject *parent = nullptr);

    // Items
    ItemState item(const QString &key) const;
    bool isEnabled(const QString &key) const override { return item(key).enabled; }
    bool isChecked(const QString &key) const override { return item(key).checked; }
    bool isVisible(const QString &key) const { return item(key).visible; }
    void setEnabled(const QString &key, bool enabled) override;
    void setVisible(const QString &key, bool visible);
    void setChecked(const QString &key, bool checked) override;
    void setCaption(const QString &key, const QString &caption) override;
    // The user chose a checkable item: a radio item is ticked and its group
    // unticked, any other checkable item is toggled.
    void toggleByUser(const QString &key);

    // Toolbar
    ButtonState button(const QString &key) const;
    void setButtonEnabled(const QString &key, bool enabled) override;
    void setButtonVisible(const QString &key, bool visible);
    bool toolbarEnabled() const { return mToolbarEnabled; }
    void setToolbarEnabled(bool enabled);
    bool toolbarVisible() const { return mToolbarVisible; }
    void setToolbarVisible(bool visible) override;

    // Status bar
    QString statusText(Panel panel) const { return mStatus.at(panel - 1); }
    void setActivity(const QString &text) override { setStatus(ActivityPanel, text); }
    void setFeedback(const QString &text) override { setStatus(FeedbackPanel, text); }
    QString feedback() const override { return statusText(FeedbackPanel); }
    // Writing a note also sets its panel's width to 134 pixels; before the
    // first note the panel has its design width (-1 here).
    void setNote(const QString &text);
    int notePanelWidthPixels() const { return mNoteWidthPixels; }
    void setXPosition(const QString &text) override { setStatus(XPanel, text); }
    void setYPosition(const QString &text) override { setStatus(YPanel, text); }

    // Interaction state
    bool projectOpen() const { return mProjectOpen; }
    void setProjectOpen(bool open) { mProjectOpen = open; }
    bool menusOff() const { return mMenusOff; }
    // The one MouseDisabled flag: the map ignores the mouse while it is set.
    // The project lifecycle sets it too, so the window binds it to the
    // program state's flag (bindMouseDisabled); until then it is the shell's own.
    bool mouseDisabled() const override { return *mMouseDisabled; }
    void bindMouseDisabled(bool &flag)
    {
        flag = *mMouseDisabled;
        mMouseDisabled = &flag;
    }
    bool dragInProgress() const { return mDragInProgress; }
    void setDragInProgress(bool drag) override { mDragInProgress = drag; }
    int mouseMode() const override { return mMouseMode; }
    int mouseAction() const override { return mMouseAction; }
    // The map's interaction mode and action, status texts left as they are.
    void setMouseMode(int mode, int action) override
    {
        mMouseMode = mode;
        mMouseAction = action;
    }
    // The kind and CurrentPID are those of the program's one selection: the
    // window binds it to the program state's (bindSelection); until then it
    // is the shell's own.
    int currentPid() const override { return mSelection->CurrentPID; }
    void setCurrentPid(int pid) { mSelection->CurrentPID = pid; }
    int selectedElementKind() const override { return mSelection->kind; }
    void setSelectedElementKind(int kind) override { mSelection->kind = kind; }
    void bindSelection(SelectionState &selection) { mSelection = &selection; }
    SelectionState &selection() { return *mSelection; }
    MapPointer mapPointer() const { return mPointer; }
    void setMapPointer(MapPointer pointer) override;

    // The switching operations the program calls.
    void turnOffMenus() override;
    void turnOnMenus() override;
    void setUpToolbar() override;
    void clearMouseMode() override;
    void disableMouse() override { *mMouseDisabled = true; }
    void enableMouse() override { *mMouseDisabled = false; }

    // Start-up: selection mode, no project, map mouse off, menus off but Project,
    // Tools and Help; "Leakage Check" hidden for good.
    void enterNoProjectState();
    // The part of the screen redraw that follows the project and solution state:
    // top menus Edit, View, Element, Model, Window, Grid and Tools > GUI Options
    // exactly when a project is open; View > Contours, Pathlines and Results
    // Overlay by the solution, the Surfer grid export by the contour grid; the
    // toolbar shown by the View > Toolbar tick.  Contours and Pathlines
    // follow runFilesCurrent: another solver's solution (ModAEM's) leaves the
    // run files of quarn1's last run, which are not its results.
    void applyRedrawState(bool validSolution, bool validGrid, bool runFilesCurrent);
    void applyRedrawState(bool validSolution, bool validGrid)
    {
        applyRedrawState(validSolution, validGrid, validSolution);
    }
    // The items the post-run step enables and InvalidateSolution disables (which
    // also clears the integrity check mark).
    void setResultItemsEnabled(bool enabled);

    // Starts a map mode; turnOffSelection (when set) is run first where asked.
    void startMapMode(const MapModeStart &start) override;
    // Leaves a mode that ends without a map click (delete-particle and base-map
    // group picking when the window is resized): selection mode, default pointer,
    // status texts back, menus and the Tools menu on.
    void endMapMode();
    void setTurnOffSelection(std::function<void()> hook) override { mTurnOffSelection = std::move(hook); }


signals:
    void itemChanged(const QString &key);
    void buttonChanged(const QString &key);
    void toolbarChanged();
    void statusChanged(int panel);
    void pointerChanged();

private:
    void setStatus(Panel panel, const QString &text);
    ItemState &itemRef(const QString &key);

    QHash<QString, ItemState> mItems;
    QHash<QString, ButtonState> mButtons;
    bool mToolbarEnabled = true;
    bool mToolbarVisible = true;
    std::array<QString, 5> mStatus;
    int mNoteWidthPixels = -1;
    bool mProjectOpen = false;
    bool mMenusOff = false;
    bool mOwnMouseDisabled = false;
    bool *mMouseDisabled = &mOwnMouseDisabled;
    bool mDragInProgress = false;
    int mMouseMode = 0;
    int mMouseAction = 0;
    SelectionState mOwnSelection;
    SelectionState *mSelection = &mOwnSelection;
    MapPointer mPointer = MapPointer::Default;
    std::function<void()> mTurnOffSelection;
};

// Selection kinds that are strings or polygons (Refine applies to them).
bool isStringOrPolygonKind(int kind);

} // namespace quarn
