/*
 * Keeps the state of the menu items, toolbar buttons, status panels, pointer and mouse mode apart
 * from the widgets, and announces changes by signals. The constructor fills the item and button
 * maps from the two tables. Small setters store one value and emit. The larger methods are built
 * on them and switch whole groups for a project, a redraw or a map mode. Mouse mode and the
 * selection behind mSelection are shared by these methods, so their order matters: startMapMode
 * opens a mode and endMapMode closes it.
 */
#include "ShellState.h"

#include "app/main_window/ToolbarTable.h"

namespace quarn {

namespace {

const QString kTools = QStringLiteral("TOOLSMENU");

} // namespace

bool isStringOrPolygonKind(int kind)
{
    return isStringOrPolygonSelection(kind);
}

// Fills the maps directly instead of through the setters, so no change signals are emitted for the
// initial states.
ShellState::ShellState(QObject *parent) : QObject(parent)
{
    for (const MenuItemDef &def : mainMenuItems())
        mItems.insert(def.key, ItemState{def.enabled, def.visible, def.checked, def.caption});
    for (const ToolbarButtonDef &def : toolbarButtons())
        mButtons.insert(def.key, ButtonState{});
}

// An unknown key yields a default state and, unlike itemRef, adds no entry.
ShellState::ItemState ShellState::item(const QString &key) const
{
    return mItems.value(key);
}

ShellState::ItemState &ShellState::itemRef(const QString &key)
{
    // Keys come from the program's own table; an unknown key is a programming
    // error that must not crash the window, so it gets a state of its own.
    return mItems[key];
}

// An unchanged value returns early, so repeated calls cost no signal. The value is stored before
// the emit, so a slot that calls item() reads the new state. The other item and button setters
// work the same way.
void ShellState::setEnabled(const QString &key, bool enabled)
{
    ItemState &state = itemRef(key);
    if (state.enabled == enabled)
        return;
    state.enabled = enabled;
    emit itemChanged(key);
}

void ShellState::setVisible(const QString &key, bool visible)
{
    ItemState &state = itemRef(key);
    if (state.visible == visible)
        return;
    state.visible = visible;
    emit itemChanged(key);
}

void ShellState::setChecked(const QString &key, bool checked)
{
    ItemState &state = itemRef(key);
    if (state.checked == checked)
        return;
    state.checked = checked;
    emit itemChanged(key);
}

void ShellState::setCaption(const QString &key, const QString &caption)
{
    ItemState &state = itemRef(key);
    if (state.caption == caption)
        return;
    state.caption = caption;
    emit itemChanged(key);
}

// Applies a user's click to the checkmark. An item outside a radio group flips; within a group the
// chosen one ends checked and the rest unchecked, so clicking the current choice changes nothing.
// With A checked in a group A, B, C, choosing C emits for A and then C, and a slot on the first
// signal sees none checked.
void ShellState::toggleByUser(const QString &key)
{
    const MenuItemDef *def = findMenuItem(key);
    if (!def || !def->checkable)
        return;
    if (def->radioGroup.isEmpty()) {
        setChecked(key, !isChecked(key));
        return;
    }
    for (const MenuItemDef &other : mainMenuItems())
        if (other.radioGroup == def->radioGroup)
            setChecked(other.key, other.key == key);
}

ShellState::ButtonState ShellState::button(const QString &key) const
{
    return mButtons.value(key);
}

void ShellState::setButtonEnabled(const QString &key, bool enabled)
{
    ButtonState &state = mButtons[key];
    if (state.enabled == enabled)
        return;
    state.enabled = enabled;
    emit buttonChanged(key);
}

void ShellState::setButtonVisible(const QString &key, bool visible)
{
    ButtonState &state = mButtons[key];
    if (state.visible == visible)
        return;
    state.visible = visible;
    emit buttonChanged(key);
}

// This flag is separate from the buttons' own enabled flags, which keep their values while the
// whole toolbar is off.
void ShellState::setToolbarEnabled(bool enabled)
{
    if (mToolbarEnabled == enabled)
        return;
    mToolbarEnabled = enabled;
    emit toolbarChanged();
}

void ShellState::setToolbarVisible(bool visible)
{
    if (mToolbarVisible == visible)
        return;
    mToolbarVisible = visible;
    emit toolbarChanged();
}

// Panels are numbered from 1 and the array from 0. Unlike the other setters this one emits even
// when the text is the same.
void ShellState::setStatus(Panel panel, const QString &text)
{
    mStatus.at(panel - 1) = text;
    emit statusChanged(panel);
}

// The width is set first, so a slot on statusChanged already finds it.
void ShellState::setNote(const QString &text)
{
    mNoteWidthPixels = 134;
    setStatus(NotePanel, text);
}

void ShellState::setMapPointer(MapPointer pointer)
{
    if (mPointer == pointer)
        return;
    mPointer = pointer;
    emit pointerChanged();
}

// Leaves the Tools menu usable and blocks only its item 0; startMapMode switches the menu off as
// well when a mode asks for it.
void ShellState::turnOffMenus()
{
    for (const char *menu : {"FILEMENU", "EDITMENU", "VIEWMENU", "ELEMMENU", "MODELMENU"})
        setEnabled(QString::fromLatin1(menu), false);
    setEnabled(kTools, true);
    for (const char *menu : {"WINDOWMENU", "HELPMENU", "QMMenu"})
        setEnabled(QString::fromLatin1(menu), false);
    setEnabled(itemKey(QStringLiteral("TOOLS_CMDS"), 0), false);
    setToolbarEnabled(false);
    mMenusOff = true;
}

// Enables a fixed list instead of restoring earlier states, since turnOffMenus saves none. It does
// not look at mProjectOpen; applyRedrawState brings the menus that depend on a project back in
// line.
void ShellState::turnOnMenus()
{
    for (const QString &menu : topMenuKeys())
        setEnabled(menu, true);
    setEnabled(itemKey(QStringLiteral("GRIDMENU"), 0), true);
    setEnabled(itemKey(QStringLiteral("GRIDMENU"), 1), true);
    setToolbarEnabled(true);
    for (int index : {0, 3, 4})
        setEnabled(itemKey(QStringLiteral("TOOLS_CMDS"), index), true);
    setEnabled(QStringLiteral("PestMenu"), true);
    setEnabled(QStringLiteral("UcodeMenu"), true); // enabled, yet it stays hidden
    setEnabled(QStringLiteral("ImpScenario"), true);
    setEnabled(itemKey(QStringLiteral("FILE_CMDS"), 6), true);
    setEnabled(itemKey(QStringLiteral("FILE_CMDS"), 7), true);
    mMenusOff = false;
}

// Reads the selection kind as it is now, so it has to run again after the selection or the project
// changes.
void ShellState::setUpToolbar()
{
    const QStringList editing = editingButtonKeys();
    if (mProjectOpen) {
        for (const ToolbarButtonDef &def : toolbarButtons())
            setButtonVisible(def.key, true);
        const bool selected = mSelection->kind != 0;
        for (const QString &key : editing)
            setButtonEnabled(key, selected);
        // Comes after the loop so that this narrower rule has the last word on the button.
        if (selected)
            setButtonEnabled(QStringLiteral("EDITREFINE"), isStringOrPolygonKind(mSelection->kind));
    } else {
        for (const ToolbarButtonDef &def : toolbarButtons()) {
            // Without a project only these two buttons show. The hidden ones keep their enabled
            // flags.
            const bool fileButton = def.key == QLatin1String("FILENEW") || def.key == QLatin1String("FILEOPEN");
            setButtonVisible(def.key, fileButton);
            if (fileButton)
                setButtonEnabled(def.key, true);
        }
    }
    setToolbarEnabled(true);
}

// Also drops the selection, which other code shares through mSelection. Pointer, menus and buttons
// stay as they are.
void ShellState::clearMouseMode()
{
    mMouseMode = 0;
    mMouseAction = 0;
    mSelection->CurrentPID = -1;
    mSelection->kind = 0;
    setActivity(QStringLiteral("Select"));
    setFeedback(QStringLiteral("Click mouse button to select element"));
}

void ShellState::enterNoProjectState()
{
    setVisible(QStringLiteral("LeakageCheck"), false);
    mProjectOpen = false;
    mMouseMode = 0;
    mSelection->CurrentPID = -1;
    mMouseAction = 0;
    disableMouse();
    turnOffMenus();
    // Must follow turnOffMenus, which has just disabled both of these menus.
    setEnabled(QStringLiteral("FILEMENU"), true);
    setEnabled(QStringLiteral("HELPMENU"), true);
}

// Brings menus and items in line with the model's state. With a valid solution but outdated run
// files, Layermenu(5) is enabled while Layermenu(2), Layermenu(3) and EXPORT(2) are not, whatever
// validGrid says.
void ShellState::applyRedrawState(bool validSolution, bool validGrid, bool runFilesCurrent)
{
    for (const char *menu : {"EDITMENU", "VIEWMENU", "ELEMMENU", "MODELMENU", "WINDOWMENU", "QMMenu"})
        setEnabled(QString::fromLatin1(menu), mProjectOpen);
    setEnabled(itemKey(QStringLiteral("TOOLS_CMDS"), 0), mProjectOpen);
    // The menus above are switched in both directions, but without a project the toolbar and the
    // items below keep their last state.
    if (!mProjectOpen)
        return;
    // The checkmark decides whether the toolbar shows. toggleByUser changes only the mark, so the
    // toolbar follows at this call.
    setToolbarVisible(isChecked(itemKey(QStringLiteral("Layermenu"), 9)));
    setEnabled(itemKey(QStringLiteral("Layermenu"), 2), validSolution && runFilesCurrent);
    setEnabled(itemKey(QStringLiteral("Layermenu"), 3), validSolution && runFilesCurrent);
    setEnabled(itemKey(QStringLiteral("Layermenu"), 5), validSolution);
    setEnabled(itemKey(QStringLiteral("EXPORT"), 2), validGrid && runFilesCurrent);
}

void ShellState::setResultItemsEnabled(bool enabled)
{
    setEnabled(itemKey(QStringLiteral("RESULTS_TABLE"), 0), enabled);
    setEnabled(itemKey(QStringLiteral("MODELRUNFILES"), 0), enabled);
    setEnabled(itemKey(QStringLiteral("CALIBRATION_STATS"), 0), enabled);
    setEnabled(itemKey(QStringLiteral("MODEL_CMDS"), 3), enabled);
    setEnabled(QStringLiteral("SolverIntegrityCheck"), enabled);
    // A disabled check must not stay ticked; enabling it again does not bring the tick back.
    if (!enabled)
        setChecked(QStringLiteral("SolverIntegrityCheck"), false);
}

void ShellState::startMapMode(const MapModeStart &start)
{
    // Runs before the new mode is stored, so any mode or status text the callback sets is replaced
    // below.
    if (start.selectionOff && mTurnOffSelection)
        mTurnOffSelection();
    if (start.menusOff)
        turnOffMenus();
    // Has to come after turnOffMenus, which enables the Tools menu.
    if (start.toolsOff)
        setEnabled(kTools, false);
    if (start.mouseMode == 3)
        mDragInProgress = false; // the next press starts a new rubber band
    mMouseMode = start.mouseMode;
    mMouseAction = start.mouseAction;
    if (start.resetPid)
        mSelection->CurrentPID = -1;
    setActivity(start.activity);
    setFeedback(start.feedback);
    if (!start.keepPointer)
        setMapPointer(start.pointer);
}

// Returns to plain selecting. Unlike clearMouseMode it leaves the selection alone, and it turns
// the menus on whether or not the mode had turned them off.
void ShellState::endMapMode()
{
    mMouseMode = 0;
    mMouseAction = 0;
    setMapPointer(MapPointer::Default);
    setActivity(QStringLiteral("Select"));
    setFeedback(QStringLiteral("Click mouse button to select element"));
    turnOnMenus();
    setEnabled(kTools, true);
}

} // namespace quarn
