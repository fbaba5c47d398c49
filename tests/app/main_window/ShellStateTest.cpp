/*
 * Checks ShellState by calling it directly and reading back keys, flags and texts, with no window
 * involved. Two helpers boil a state down to the keys of its enabled top menus and of its visible
 * buttons, so one list comparison covers a whole bar. Two more replay the call sequences of
 * starting without a project and of opening one, and many cases begin from them. Each case builds
 * its own state, so nothing carries over between tests. Menus, toolbar and mouse mode are switched
 * by separate calls, and several cases pin down which of these a call must leave alone.
 */
#include "elements/ElementMapModes.h"
#include "app/main_window/ShellState.h"

#include "app/main_window/ToolbarTable.h"


#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Walks topMenuKeys(), so the result comes in table order whatever order the menus were enabled
// in, and can be compared directly with a literal list.
QStringList enabledTopMenus(const ShellState &state)
{
    QStringList enabled;
    for (const QString &key : topMenuKeys())
        if (state.isEnabled(key))
            enabled << key;
    return enabled;
}

// Filters on visible only. A button that is shown but disabled is still listed, so the enabled
// flag needs its own check.
QStringList visibleButtons(const ShellState &state)
{
    QStringList visible;
    for (const ToolbarButtonDef &button : toolbarButtons())
        if (state.button(button.key).visible)
            visible << button.key;
    return visible;
}

// QStringList equality is sensitive to order and case, so this list has to follow topMenuKeys()
// exactly, including the mixed-case QMMenu.
const QStringList kAllMenus = {"FILEMENU", "EDITMENU", "VIEWMENU", "ELEMMENU", "MODELMENU",
                               "QMMenu", "TOOLSMENU", "WINDOWMENU", "HELPMENU"};

// What start-up does without a project.
void startWithoutProject(ShellState &state)
{
    // The no-project state is entered before the toolbar is set up, because the toolbar's choice
    // of buttons depends on it: only FILENEW and FILEOPEN remain visible.
    state.enterNoProjectState();
    state.setUpToolbar();
}

// What opening a project does to menus and toolbar.
void openProject(ShellState &state)
{
    // The project flag goes first because applyRedrawState looks at it. With the flag unset, the
    // same turnOnMenus and redraw end with only FILEMENU, TOOLSMENU and HELPMENU enabled.
    state.setProjectOpen(true);
    state.turnOnMenus();
    state.applyRedrawState(false, false);
    state.enableMouse();
    // Sets the selected kind back to 0 before the toolbar is set up, so the editing buttons start
    // out disabled.
    state.clearMouseMode();
    state.setUpToolbar();
}

} // namespace

TEST(ShellState, StartWithoutProjectOffersProjectToolsHelpAndNewOpen)
{
    ShellState state;
    startWithoutProject(state);
    EXPECT_EQ(enabledTopMenus(state), (QStringList{"FILEMENU", "TOOLSMENU", "HELPMENU"}));
    EXPECT_EQ(visibleButtons(state), (QStringList{"FILENEW", "FILEOPEN"}));
    EXPECT_TRUE(state.button(QStringLiteral("FILENEW")).enabled);
    EXPECT_TRUE(state.toolbarEnabled());
    // menusOff() is a flag of its own and not a summary of the menus: it is true here although
    // three top menus are enabled.
    EXPECT_TRUE(state.menusOff());
    EXPECT_TRUE(state.mouseDisabled());
    EXPECT_FALSE(state.isVisible(QStringLiteral("LeakageCheck")));
    // TOOLSMENU itself is enabled, so the menu can be opened, but its first command is still off.
    EXPECT_FALSE(state.isEnabled(QStringLiteral("TOOLS_CMDS(0)")));
    EXPECT_EQ(state.mouseMode(), 0);
    EXPECT_EQ(state.currentPid(), -1);

    // The selection state does not matter without a project.
    state.setSelectedElementKind(2);
    // With a project open, kind 2 enables delete, move, properties and refine. Here the visible
    // list must stay at the same two buttons.
    state.setUpToolbar();
    EXPECT_EQ(visibleButtons(state), (QStringList{"FILENEW", "FILEOPEN"}));
}

TEST(ShellState, OpenProjectEnablesEverything)
{
    ShellState state;
    startWithoutProject(state);
    // Opening runs on top of the no-project state, so the test also shows that opening undoes
    // everything checked here that start-up had switched off.
    openProject(state);
    EXPECT_EQ(enabledTopMenus(state), kAllMenus);
    // 27 is the full length of the toolbar table, so no button stays hidden once a project is
    // open.
    EXPECT_EQ(visibleButtons(state).size(), 27);
    EXPECT_FALSE(state.menusOff());
    EXPECT_FALSE(state.mouseDisabled());
    EXPECT_TRUE(state.toolbarVisible());
    for (const char *key : {"TOOLS_CMDS(0)", "TOOLS_CMDS(3)", "TOOLS_CMDS(4)", "PestMenu", "ImpScenario",
                            "FILE_CMDS(6)", "FILE_CMDS(7)", "GRIDMENU(0)", "GRIDMENU(1)"})
        EXPECT_TRUE(state.isEnabled(QString::fromLatin1(key))) << key;
    // Opening a project does not reveal this menu; it stays hidden while its neighbours are
    // enabled.
    EXPECT_FALSE(state.isVisible(QStringLiteral("UcodeMenu")));
    EXPECT_EQ(state.statusText(ShellState::ActivityPanel), QStringLiteral("Select"));
    EXPECT_EQ(state.feedback(), QStringLiteral("Click mouse button to select element"));
    // Without a solution the result views stay off.
    EXPECT_FALSE(state.isEnabled(QStringLiteral("Layermenu(2)")));
    EXPECT_FALSE(state.isEnabled(QStringLiteral("RESULTS_TABLE(0)")));
}

TEST(ShellState, EditingButtonsFollowTheSelectedKind)
{
    // Delete, move vertex and properties go together and share the column `others`; refine has its
    // own. Kind 0 turns all four off, while kinds 1, 21, 22 and 30 can be edited but not refined.
    // For kind 21, EDITDELETE is enabled and EDITREFINE is not.
    const struct
    {
        int kind;
        bool others;
        bool refine;
    } cases[] = {
        {0, false, false}, {1, true, false},  {2, true, true},   {3, true, true},  {5, true, true},
        {6, true, true},   {21, true, false}, {22, true, false}, {23, true, true}, {24, true, true},
        {30, true, false}, {35, true, true},
    };
    // One state runs through all the rows, so each row also checks that the previous kind's result
    // is replaced: 24 enables refine, and 30 right after it must disable it again.
    ShellState state;
    openProject(state);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        state.setSelectedElementKind(c.kind);
        state.setUpToolbar();
        EXPECT_EQ(state.button(QStringLiteral("EDITDELETE")).enabled, c.others);
        EXPECT_EQ(state.button(QStringLiteral("EDITMOVEVERTEX")).enabled, c.others);
        EXPECT_EQ(state.button(QStringLiteral("EDITPROPERTIES")).enabled, c.others);
        EXPECT_EQ(state.button(QStringLiteral("EDITREFINE")).enabled, c.refine);
    }
}

TEST(ShellState, MenusOffLeavesToolsAndSetUpToolbarMakesTheBarUsable)
{
    ShellState state;
    openProject(state);
    state.turnOffMenus();
    // TOOLSMENU survives turnOffMenus as a top menu, yet its command TOOLS_CMDS(0) goes off with
    // the rest.
    EXPECT_EQ(enabledTopMenus(state), QStringList{QStringLiteral("TOOLSMENU")});
    EXPECT_FALSE(state.isEnabled(QStringLiteral("TOOLS_CMDS(0)")));
    EXPECT_FALSE(state.toolbarEnabled());
    EXPECT_TRUE(state.menusOff());

    // Setting up the toolbar makes the bar as a whole usable again but must not touch the menus,
    // which stay off until they are turned on separately.
    state.setUpToolbar();
    EXPECT_TRUE(state.toolbarEnabled());
    EXPECT_EQ(enabledTopMenus(state), QStringList{QStringLiteral("TOOLSMENU")});
    EXPECT_TRUE(state.menusOff());
}

TEST(ShellState, TurnOnMenusIgnoresTheProjectState)
{
    ShellState state;
    startWithoutProject(state);
    // Enables all nine top menus although no project is open. A caller without a project therefore
    // has to follow it with applyRedrawState.
    state.turnOnMenus();
    EXPECT_EQ(enabledTopMenus(state), kAllMenus);
    EXPECT_FALSE(state.menusOff());
    // The redraw puts the project-only menus back off while no project is open.
    state.applyRedrawState(false, false);
    EXPECT_EQ(enabledTopMenus(state), (QStringList{"FILEMENU", "TOOLSMENU", "HELPMENU"}));
}

TEST(ShellState, RedrawFollowsSolutionGridAndToolbarTick)
{
    ShellState state;
    openProject(state);
    // The first flag alone is enough for the three Layermenu items. EXPORT(2) stays off until the
    // second flag is set too.
    state.applyRedrawState(true, false);
    EXPECT_TRUE(state.isEnabled(QStringLiteral("Layermenu(2)")));
    EXPECT_TRUE(state.isEnabled(QStringLiteral("Layermenu(3)")));
    EXPECT_TRUE(state.isEnabled(QStringLiteral("Layermenu(5)")));
    EXPECT_FALSE(state.isEnabled(QStringLiteral("EXPORT(2)")));
    state.applyRedrawState(true, true);
    EXPECT_TRUE(state.isEnabled(QStringLiteral("EXPORT(2)")));

    // Layermenu(9) starts ticked, so a single toggle clears it. The redraw that follows carries
    // the cleared tick over to toolbarVisible().
    state.toggleByUser(QStringLiteral("Layermenu(9)"));
    EXPECT_FALSE(state.isChecked(QStringLiteral("Layermenu(9)")));
    state.applyRedrawState(true, true);
    EXPECT_FALSE(state.toolbarVisible());
}

TEST(ShellState, ResultItemsFollowTheSolution)
{
    ShellState state;
    openProject(state);
    state.setResultItemsEnabled(true);
    for (const char *key : {"RESULTS_TABLE(0)", "MODELRUNFILES(0)", "CALIBRATION_STATS(0)", "MODEL_CMDS(3)",
                            "SolverIntegrityCheck"})
        EXPECT_TRUE(state.isEnabled(QString::fromLatin1(key))) << key;
    // Ticked here so that the disabling below has a tick to remove; otherwise the last check would
    // pass without proving anything.
    state.toggleByUser(QStringLiteral("SolverIntegrityCheck"));
    EXPECT_TRUE(state.isChecked(QStringLiteral("SolverIntegrityCheck")));
    // Disabling the result items also unticks SolverIntegrityCheck, so it does not stay checked
    // while it cannot be reached.
    state.setResultItemsEnabled(false);
    EXPECT_FALSE(state.isEnabled(QStringLiteral("MODEL_CMDS(3)")));
    EXPECT_FALSE(state.isChecked(QStringLiteral("SolverIntegrityCheck")));
}

TEST(ShellState, RadioItemsTickOneOfTheirGroup)
{
    ShellState state;
    // No project is opened first: the radio groups work on a fresh state, in which TGSCALING(2) is
    // already chosen.
    state.toggleByUser(QStringLiteral("TPSCALING(3)"));
    EXPECT_FALSE(state.isChecked(QStringLiteral("TPSCALING(2)")));
    EXPECT_TRUE(state.isChecked(QStringLiteral("TPSCALING(3)")));
    EXPECT_TRUE(state.isChecked(QStringLiteral("TGSCALING(2)"))); // other groups untouched
    state.toggleByUser(QStringLiteral("TPSCALING(3)"));
    EXPECT_TRUE(state.isChecked(QStringLiteral("TPSCALING(3)"))); // a radio choice stays chosen
}

TEST(ShellState, StatusTextsAndNoteWidth)
{
    ShellState state;
    // -1 means that no width has been set yet. The first setNote, even with an empty text, changes
    // it to 134.
    EXPECT_EQ(state.notePanelWidthPixels(), -1);
    QList<int> panels;
    // Connected before the first setter runs, so the list records each signal in the order of the
    // calls.
    QObject::connect(&state, &ShellState::statusChanged, [&](int panel) { panels << panel; });
    state.setNote(QString());
    EXPECT_EQ(state.notePanelWidthPixels(), 134);
    state.setXPosition(QStringLiteral("1,234.5 m"));
    state.setYPosition(QStringLiteral("7.0 m"));
    EXPECT_EQ(state.statusText(ShellState::XPanel), QStringLiteral("1,234.5 m"));
    EXPECT_EQ(state.statusText(ShellState::YPanel), QStringLiteral("7.0 m"));
    // One signal per setter, in call order: 3 for the note, 4 for X and 5 for Y. The empty note is
    // reported as well.
    EXPECT_EQ(panels, (QList<int>{3, 4, 5}));
}

TEST(ShellState, ClearMouseModeResetsInteractionButNotMenus)
{
    ShellState state;
    openProject(state);
    state.startMapMode(addWellMode());
    // An assertion, because the later check that the menus are still off says something only if
    // the mode had turned them off.
    ASSERT_TRUE(state.menusOff());
    state.setSelectedElementKind(1);
    state.clearMouseMode();
    EXPECT_EQ(state.mouseMode(), 0);
    EXPECT_EQ(state.mouseAction(), 0);
    EXPECT_EQ(state.selectedElementKind(), 0);
    EXPECT_EQ(state.currentPid(), -1);
    // Clearing the mouse mode leaves the menus off. Turning them back on belongs to endMapMode,
    // tested further down.
    EXPECT_TRUE(state.menusOff());
    EXPECT_EQ(state.statusText(ShellState::ActivityPanel), QStringLiteral("Select"));
}

TEST(ShellState, MapModesSetModeActionTextsAndPointer)
{
    // The rows differ mainly at the end. particleGridMode is the only one with mode 3, and it
    // keeps the current PID. deleteParticleMode is the only one that leaves the selection alone
    // and also disables TOOLSMENU.
    const struct
    {
        MapModeStart start;
        int mode;
        int action;
        bool pidReset;
        bool selectionOff;
        bool toolsEnabled;
        const char *activity;
        const char *feedback;
        MapPointer pointer;
    } cases[] = {
        {addWellMode(), 1, 1, true, true, true, "Add Well", "Click mouse at location for new well",
         MapPointer::Crosshair},
        {addTestPointMode(), 1, 21, true, true, true, "Add Test Point",
         "Click mouse at location for new test point", MapPointer::Crosshair},
        {toolbarParticleMode(), 1, 22, true, true, true, "Add Particle",
         "Click mouse at location for new particle", MapPointer::Crosshair},
        {addTextMode(), 1, 30, true, true, true, "Add Text", "Click mouse to add text, right-click to end",
         MapPointer::IBeam},
        {particleGridMode(), 3, 32, false, true, true, "Add Particle Grid",
         "Click mouse at location to enter grid boundary", MapPointer::Crosshair},
        {deleteParticleMode(), 1, 33, false, false, false, "Delete Particles",
         "Click on a particle to delete it. Right click to abort delete mode.", MapPointer::Default},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.activity);
        // A fresh state for each row, so that the PID, the drag flag and the counter of one mode
        // cannot affect the next.
        ShellState state;
        openProject(state);
        int selectionOffCalls = 0;
        // ShellState does not drop the selection itself but calls this hook. Counting the calls
        // shows that it runs exactly once, or not at all for deleteParticleMode.
        state.setTurnOffSelection([&] { ++selectionOffCalls; });
        // 77 is arbitrary but differs from the reset value -1, so a PID that was kept can be told
        // from one that was cleared.
        state.setCurrentPid(77);
        state.setDragInProgress(true);
        state.startMapMode(c.start);
        EXPECT_EQ(state.mouseMode(), c.mode);
        EXPECT_EQ(state.mouseAction(), c.action);
        EXPECT_EQ(state.currentPid(), c.pidReset ? -1 : 77);
        EXPECT_EQ(selectionOffCalls, c.selectionOff ? 1 : 0);
        EXPECT_TRUE(state.menusOff());
        EXPECT_EQ(state.isEnabled(QStringLiteral("TOOLSMENU")), c.toolsEnabled);
        // The drag flag was set to true above. Mode 3 clears it, while the mode 1 rows leave it
        // set.
        EXPECT_EQ(state.dragInProgress(), c.mode != 3);
        EXPECT_EQ(state.statusText(ShellState::ActivityPanel), QString::fromLatin1(c.activity));
        EXPECT_EQ(state.feedback(), QString::fromLatin1(c.feedback));
        EXPECT_EQ(state.mapPointer(), c.pointer);
    }
}

TEST(ShellState, EndingAModeWithoutAClickTurnsMenusAndToolsBackOn)
{
    ShellState state;
    openProject(state);
    // This mode is used because it also disables TOOLSMENU, unlike the other modes tested above,
    // so the test can show that endMapMode restores that menu too.
    state.startMapMode(deleteParticleMode());
    ASSERT_FALSE(state.isEnabled(QStringLiteral("TOOLSMENU")));
    state.endMapMode();
    EXPECT_EQ(state.mouseMode(), 0);
    EXPECT_EQ(state.mouseAction(), 0);
    EXPECT_FALSE(state.menusOff());
    EXPECT_EQ(enabledTopMenus(state), kAllMenus);
    EXPECT_EQ(state.mapPointer(), MapPointer::Default);
    EXPECT_EQ(state.statusText(ShellState::ActivityPanel), QStringLiteral("Select"));
    EXPECT_EQ(state.feedback(), QStringLiteral("Click mouse button to select element"));
}

TEST(ShellState, ChangesAreSignalledOnlyWhenTheyChangeSomething)
{
    ShellState state;
    QStringList items;
    // Connected before the no-op call, so a needless signal would end up in the list and fail the
    // isEmpty check.
    QObject::connect(&state, &ShellState::itemChanged, [&](const QString &key) { items << key; });
    state.setEnabled(QStringLiteral("FILEMENU"), true); // already enabled
    EXPECT_TRUE(items.isEmpty());
    state.setCaption(QStringLiteral("EDIT_CMDS(1)"), QStringLiteral("Well &Properties"));
    EXPECT_EQ(items, QStringList{QStringLiteral("EDIT_CMDS(1)")});
    EXPECT_EQ(state.item(QStringLiteral("EDIT_CMDS(1)")).caption, QStringLiteral("Well &Properties"));
}
