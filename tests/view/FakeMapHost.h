/*
 * Stands in for the main window, so that map view code can be run and then examined. Most
 * overrides only read or write one public member: a test sets the inputs before the call and reads
 * what was switched afterwards. Nothing is drawn and no dialog waits for an answer. The members do
 * not act on each other unless an override changes several at once, as the mouse modes do, so a
 * test has to set related values itself.
 */
#pragma once

// A MapHost over plain members, recording what the map view switched, and a
// busy view recording the busy box: the redraw and the zoom commands run on
// a real project database without a window.

#include "base/BusyBox.h"
#include "base/BusyView.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "view/MapControlHost.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace quarn::test {

// Keeps the texts in the order shown, also after the box is hidden; up tells whether it is showing
// now. A test can thus see both that a box appeared and that it was taken down again.
class RecordingBusyView : public BusyView
{
public:
    void showBusy(const QString &text, int) override
    {
        shown << text;
        up = true;
    }
    void hideBusy() override { up = false; }
    QStringList shown;
    bool up = false;
};

class FakeMapHost : public MapControlHost
{
public:
    // The database is borrowed, not owned, and must outlive the host. It may be null only as long
    // as database() is not called or is set to fail.
    explicit FakeMapHost(Database *database) : db(database) {}

    bool projectIsOpen() const override { return open; }
    Database &database() override
    {
        // Lets a test see what a command does when the project cannot be reached. The throw comes
        // before db is used.
        if (databaseFails)
            throw QuarnError(3024, QStringLiteral("Could not find file"));
        return *db;
    }
    bool validSolution() const override { return valid; }
    bool validGrid() const override { return gridValid; }
    void clearSolutionDisplayFlags() override { ++flagsCleared; }
    // Hands out the member itself, so the code under test changes the view by writing through the
    // reference; bbmMapChange() works the same way.
    WorldWindow &viewWindow() override { return view; }
    WorldWindow modelExtents() const override { return extents; }
    void modelCheckExtents() override { ++extentChecks; }
    bool &bbmMapChange() override { return bbm; }
    bool mustRedraw() const override { return must; }
    // No override sets this flag again; a test that needs another redraw sets must itself.
    void clearMustRedraw() override { must = false; }
    EditorGridView editorGrid() const override { return grid; }
    bool isChecked(const QString &key) const override { return checked.contains(key); }
    // Records the last state for a key. A key that was never switched is absent, which differs
    // from one switched off.
    void setEnabled(const QString &key, bool on) override { enabled[key] = on; }
    void setButtonEnabled(const QString &key, bool on) override { buttons[key] = on; }
    void setToolbarVisible(bool visible) override { toolbarVisible = visible; }
    void turnOffMenus() override { menusOff = true; }
    void turnOnMenus() override { menusOff = false; }
    void setActivity(const QString &text) override { activity = text; }
    void setFeedback(const QString &text) override { feedbackText = text; }
    QString feedback() const override { return feedbackText; }
    QSize clientSize() const override { return client; }
    // With the status bar's 20 this leaves 300 of the client's 350 for the height of the map.
    int toolbarHeight() const override { return 30; }
    int statusBarHeight() const override { return 20; }
    void placeMap(const QRect &rect) override { mapRect = rect; }
    void disableMouse() override { mouseOff = true; }
    void enableMouse() override { mouseOff = false; }
    int mouseMode() const override { return mode; }
    // Counted apart from dropSelection(), so a test can tell which of the two was called. Neither
    // changes selectedKind.
    void elemTurnOffSelection() override { ++selectionOff; }
    void dropSelection() override { ++selectionDropped; }
    int selectedElementKind() const override { return selectedKind; }
    // Sets mode and action together but leaves the menus alone, whereas recentering also turns
    // them off and its end turns them on again.
    void startZoomWindowMode() override { mode = 3, action = 20; }
    void startRecenterMode() override { mode = 1, action = 31, menusOff = true; }
    void endRecenterMode() override { mode = 0, action = 0, menusOff = false; }
    // Leaves cursor as it was, so a call does not show up in the records.
    void defaultPointer() override {}
    // Goes back to selecting, with the texts that belong to it. It does not touch menusOff or
    // mouseOff, which have their own calls.
    void clearMouseMode() override
    {
        mode = 0;
        action = 0;
        activity = QStringLiteral("Select");
        feedbackText = QStringLiteral("Click mouse button to select element");
    }
    MapPoint lastMousePoint() const override { return lastPoint; }
    WorldWindow dragRectangle() const override { return dragged; }
    // Returns at once with the answer the test put into restore.
    RestoreWindowAnswer showRestoreWindow() override { return restore; }
    void setDefaultStepSize(double step) override { defaultStep = step; }
    bool mouseDisabled() const override { return mouseOff; }
    int mouseAction() const override { return action; }
    void setMouseMode(int newMode, int newAction) override
    {
        mode = newMode;
        action = newAction;
    }
    void setMapCursor(MapCursor shape) override { cursor = shape; }
    void setXPosition(const QString &text) override { xText = text; }
    void setYPosition(const QString &text) override { yText = text; }
    bool snapToGrid() const override { return snap; }
    QString mapUnitSuffix() const override { return suffix; }
    void setLastMousePoint(MapPoint point) override { lastPoint = point; }
    void setDragRectangle(const WorldWindow &rectangle) override { dragged = rectangle; }

    Database *db;
    bool databaseFails = false;
    bool open = true;
    bool valid = false;
    bool gridValid = false;
    int flagsCleared = 0;
    // The view starts equal to the model's extents, so a test begins with the whole model in view
    // and sees a zoom as a difference between the two.
    WorldWindow view{0, 1000, 800, 0};
    WorldWindow extents{0, 1000, 800, 0};
    int extentChecks = 0;
    bool bbm = false;
    bool must = false;
    EditorGridView grid;
    // These layers count as switched on from the start; isChecked() says false for a key not
    // listed.
    QSet<QString> checked{QStringLiteral("Layermenu(1)"), QStringLiteral("Layermenu(9)")};
    QHash<QString, bool> enabled;
    QHash<QString, bool> buttons;
    bool toolbarVisible = false;
    bool menusOff = false;
    QString activity;
    QString feedbackText;
    QSize client{450, 350}; // a map of 450 x 300 under the toolbar
    QRect mapRect;
    bool mouseOff = false;
    int mode = 0;
    int action = 0;
    int selectionOff = 0;
    int selectionDropped = 0;
    int selectedKind = 0;
    MapPoint lastPoint;
    WorldWindow dragged;
    RestoreWindowAnswer restore;
    // Stays at -1 until setDefaultStepSize() is called, which tells an untouched step from one
    // that was set.
    double defaultStep = -1;
    MapCursor cursor = MapCursor::Default;
    QString xText;
    QString yText;
    bool snap = false;
    QString suffix = QStringLiteral(" m");
};

} // namespace quarn::test
