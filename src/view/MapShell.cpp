/*
 * Answers the map view's queries and carries out its mode changes by passing each call to the
 * shell state, the project's map state or a hook. Hooks are tested before use because calling an
 * empty std::function throws; an unset one gives a fallback such as false, 0 or no action. Hook
 * results are not cached, so each call asks the program again.
 */
#include "view/MapShell.h"

#include "base/CommandRegistry.h"
#include "base/QuarnError.h"

namespace quarn {

// The shell and project are kept by reference and must outlive this object; the hooks are moved
// in.
MapShell::MapShell(MapShellState &shell, MapProjectState &project, Hooks hooks)
    : mShell(shell), mProject(project), mHooks(std::move(hooks))
{
}

bool MapShell::projectIsOpen() const
{
    return mHooks.projectOpen && mHooks.projectOpen();
}

Database &MapShell::database()
{
    // An unset hook and a null connection end in the same error, because a reference return has no
    // neutral value. Callers that may run without a project should check projectIsOpen() first.
    Database *db = mHooks.database ? mHooks.database() : nullptr;
    if (!db)
        throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
    return *db;
}

bool MapShell::validSolution() const
{
    return mHooks.validSolution && mHooks.validSolution();
}

bool MapShell::runFilesCurrent() const
{
    // Without its own hook the answer follows validSolution(), not a plain false.
    return mHooks.runFilesCurrent ? mHooks.runFilesCurrent() : validSolution();
}

bool MapShell::validGrid() const
{
    return mHooks.validGrid && mHooks.validGrid();
}

void MapShell::clearSolutionDisplayFlags()
{
    if (mHooks.clearSolutionDisplayFlags)
        mHooks.clearSolutionDisplayFlags();
}

void MapShell::modelCheckExtents()
{
    if (mHooks.modelCheckExtents)
        mHooks.modelCheckExtents();
}

bool MapShell::mustRedraw() const
{
    return mHooks.mustRedraw && mHooks.mustRedraw();
}

void MapShell::clearMustRedraw()
{
    if (mHooks.clearMustRedraw)
        mHooks.clearMustRedraw();
}

EditorGridView MapShell::editorGrid() const
{
    // Built anew on each call, so a view kept by the caller does not follow later changes.
    // Snapping is not in it; snapToGrid() reports that.
    return EditorGridView{mProject.editorGrid.show, mProject.editorGrid.spacing};
}

QSize MapShell::clientSize() const
{
    // A default QSize is invalid (-1 x -1), so an unset hook differs from a window of zero size.
    return mHooks.clientSize ? mHooks.clientSize() : QSize();
}

int MapShell::toolbarHeight() const
{
    return mHooks.toolbarHeight ? mHooks.toolbarHeight() : 0;
}

int MapShell::statusBarHeight() const
{
    return mHooks.statusBarHeight ? mHooks.statusBarHeight() : 0;
}

void MapShell::placeMap(const QRect &rect)
{
    if (mHooks.placeMap)
        mHooks.placeMap(rect);
}

void MapShell::elemTurnOffSelection()
{
    if (mHooks.elemTurnOffSelection)
        mHooks.elemTurnOffSelection();
}

// Resets the shell's side of the selection only: it does not call the elemTurnOffSelection hook.
// EDIT_CMDS items 1 to 4 go off and item 5 comes on.
void MapShell::dropSelection()
{
    mShell.setSelectedElementKind(0);
    for (int i = 1; i <= 4; ++i)
        mShell.setEnabled(itemKey(QStringLiteral("EDIT_CMDS"), i), false);
    mShell.setEnabled(itemKey(QStringLiteral("EDIT_CMDS"), 5), true);
    mShell.setUpToolbar();
    mShell.setFeedback(QStringLiteral("Click mouse button to select element"));
}

void MapShell::startZoomWindowMode()
{
    mShell.setMouseMode(3, 20);
    // Clears a drag left from an earlier mode, so this one starts with none in progress.
    mShell.setDragInProgress(false);
    mShell.setMapPointer(MapPointer::Size);
}

void MapShell::startRecenterMode()
{
    MapModeStart start;
    start.mouseMode = 1;
    start.mouseAction = 31;
    start.activity = QStringLiteral("Recenter");
    start.feedback = QStringLiteral("Click mouse to specify new window center");
    start.pointer = MapPointer::Size;
    // The fields above have no effect until this call hands them over together.
    mShell.startMapMode(start);
}

// Counterpart of startRecenterMode(): mode and action return to 0, menus come on and the pointer
// is reset.
void MapShell::endRecenterMode()
{
    mShell.setMouseMode(0, 0);
    mShell.turnOnMenus();
    mShell.setMapPointer(MapPointer::Default);
}

RestoreWindowAnswer MapShell::showRestoreWindow()
{
    return mHooks.restoreWindow ? mHooks.restoreWindow() : RestoreWindowAnswer{2, {}, {}, {}, {}};
}

void MapShell::setMapCursor(MapCursor cursor)
{
    // There is no default branch: a MapCursor value added later leaves the pointer unchanged until
    // it gets a case here.
    switch (cursor) {
    case MapCursor::Default:
        mShell.setMapPointer(MapPointer::Default);
        break;
    case MapCursor::Cross:
        mShell.setMapPointer(MapPointer::Crosshair);
        break;
    case MapCursor::IBeam:
        mShell.setMapPointer(MapPointer::IBeam);
        break;
    case MapCursor::Size:
        mShell.setMapPointer(MapPointer::Size);
        break;
    }
}

void MapShell::setDefaultStepSize(double step)
{
    if (mHooks.defaultStepSize)
        mHooks.defaultStepSize(step);
}

} // namespace quarn
