/*
 * Drives the map view and the view menu handlers against the fixture's shell, then checks which
 * menu items are enabled or ticked, the mouse state, and what reaches the database. Redraws go
 * through the view and the host, while layer setup and the tic and grid clicks act on the shell
 * directly. Inputs and messages are scripted on the prompter before the click that raises them, so
 * the order of those lines matters.
 */
#include "MapShellFixture.h"

#include "app/main_window/MenuTable.h"
#include "view/ViewMenu.h"
#include "db/Database.h"
#include "view/DisplayOptions.h"
#include "view/MapView.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

// The redraw on the window's own shell state: what the user finds enabled
// after it, with no project, an open project and a valid solution.
class MapShellTest : public test::MapShellFixture
{
protected:
    MapShellTest() : MapShellFixture(QSize(200, 250)) {}

    void SetUp() override
    {
        // The fixture's SetUp has to run first, as it brings up the project and puts the shell in
        // its no-project state.
        MapShellFixture::SetUp();
        project.ViewWindow = WorldWindow{0, 100, 100, 0};
    }
};

TEST_F(MapShellTest, MenuStatesAfterRedraw)
{
    view.ZoomActions(host, 0);
    EXPECT_FALSE(shell.isEnabled(QStringLiteral("VIEWMENU"))) << "no project: nothing switched on";
    EXPECT_FALSE(shell.isEnabled(k("FILE_CMDS", 7)));

    // The open state is held twice: the host's hook reads ProjectIsOpen, while the shell is told
    // separately. Both are set so that they agree.
    project.ProjectIsOpen = true;
    shell.setProjectOpen(true);
    view.ZoomActions(host, 0);
    for (const char *key : {"VIEWMENU", "EDITMENU", "WINDOWMENU", "FILE_CMDS(6)", "FILE_CMDS(7)", "TOOLS_CMDS(0)"})
        EXPECT_TRUE(shell.isEnabled(QString::fromLatin1(key))) << key;
    for (const char *key : {"Layermenu(2)", "Layermenu(3)", "Layermenu(5)", "INSPECTORMENU(0)", "EXPORT(1)",
                            "Layermenu(4)"})
        EXPECT_FALSE(shell.isEnabled(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(shell.mouseDisabled());
    EXPECT_EQ(shell.feedback(), QStringLiteral("Click mouse button to select element"));

    // The hook reads this flag at the next redraw, so setting it is enough to make the solution's
    // items available. Layermenu(4) is checked just for the state before the solution.
    project.solver.flags.validSolution = true;
    view.ZoomActions(host, 0);
    for (const char *key : {"Layermenu(2)", "Layermenu(3)", "Layermenu(5)", "INSPECTORMENU(0)", "EXPORT(1)"})
        EXPECT_TRUE(shell.isEnabled(QString::fromLatin1(key))) << key;

    view.ZoomActions(host, 1);
    EXPECT_FALSE(project.solver.flags.validContour);
    EXPECT_TRUE(project.solver.flags.validSolution) << "zooming keeps the solution";
}

TEST_F(MapShellTest, ZoomWindowAndRecentreModes)
{
    project.ProjectIsOpen = true;
    shell.setProjectOpen(true);
    view.ZoomActions(host, 4);
    EXPECT_EQ(shell.mouseMode(), 3);
    EXPECT_EQ(shell.mouseAction(), 20);
    EXPECT_EQ(shell.mapPointer(), MapPointer::Size);
    // Ends the window zoom's mouse mode, so that the recentring below does not start from
    // leftovers.
    shell.clearMouseMode();
    view.ZoomActions(host, 13);
    EXPECT_EQ(shell.mouseAction(), 31);
    EXPECT_TRUE(shell.menusOff());
    EXPECT_EQ(shell.statusText(ShellState::FeedbackPanel), QStringLiteral("Click mouse to specify new window center"));
    // Recentring takes two steps: 13 waits for a click with the menus off, and 22 completes it.
    // ZoomActions receives no point, so the click must be put into the host before 22 is called.
    host.setLastMousePoint(MapPoint{100, 100});
    view.ZoomActions(host, 22);
    EXPECT_FALSE(shell.menusOff());
    EXPECT_EQ(shell.mouseMode(), 0);
    EXPECT_EQ(shell.mapPointer(), MapPointer::Default);
}

TEST_F(MapShellTest, SetUpLayersFollowsTheProject)
{
    // The vertex is inserted first, and the well then refers to a vertex by VID.
    db.execute(QStringLiteral("insert into Vertices (PID, Seq, X, Y) values (-1, 0, 1, 1)"));
    db.execute(QStringLiteral("insert into Wells (VID, Label) values (1, 'W')"));
    SetUpLayers(db, shell);
    EXPECT_TRUE(shell.isEnabled(k("Layermenu", 1)));
    EXPECT_TRUE(shell.isChecked(k("Layermenu", 1)));
    // The project holds just one vertex and one well, so items 6 and 7 stay disabled, whereas item
    // 1 is enabled and ticked.
    EXPECT_FALSE(shell.isEnabled(k("Layermenu", 6)));
    EXPECT_FALSE(shell.isChecked(k("Layermenu", 6)));
    EXPECT_FALSE(shell.isEnabled(k("Layermenu", 7)));
    EXPECT_TRUE(shell.isChecked(k("TPSCALING", 2)));
    EXPECT_TRUE(shell.isChecked(k("TGSCALING", 2)));
}

TEST_F(MapShellTest, SetUpLayersResetsTheTimeTicsUnlessAskedToKeepThem)
{
    for (const bool keep : {false, true}) {
        // Ticked anew in each round, because the first round, with keep false, clears both marks.
        shell.setChecked(k("TMARKS", 0), true);
        shell.setChecked(k("TMARKS", 2), true);
        SetUpLayers(db, shell, keep);
        EXPECT_EQ(shell.isChecked(k("TMARKS", 0)), keep);
        EXPECT_EQ(shell.isChecked(k("TMARKS", 2)), keep);
        EXPECT_TRUE(shell.isChecked(k("TPSCALING", 2))) << keep; // the rest set up all the same
    }
}

TEST_F(MapShellTest, ViewMenuTicsAndEditorGrid)
{
    TicSpacings tics;
    // Any spacing is taken without a box, 0 and negative ones too: the
    // pathline drawing draws no tics for them.
    for (const char *answer : {"0", "-3", "abc"}) {
        prompter.expectInput(QStringLiteral("Enter spacing for elevation tic marks: "), QString::fromLatin1(answer));
        EXPECT_TRUE(ElevationTicsClick(1, shell, tics, prompter)) << answer;
        EXPECT_TRUE(shell.isChecked(k("ZMARKS", 0))) << answer;
    }
    // The last answer was abc, after -3, so text that is not a number is stored as 0 and does not
    // leave the earlier spacing in place.
    EXPECT_DOUBLE_EQ(tics.elevation, 0);
    prompter.expectInput(QStringLiteral("Enter spacing for elevation tic marks: "), QString());
    // An empty answer also removes the tick that the previous answers had set.
    EXPECT_FALSE(ElevationTicsClick(1, shell, tics, prompter)) << "an empty answer ends it";
    EXPECT_FALSE(shell.isChecked(k("ZMARKS", 0)));
    prompter.expectInput(QStringLiteral("Enter spacing for elevation tic marks: "), QStringLiteral("2.5"));
    EXPECT_TRUE(ElevationTicsClick(1, shell, tics, prompter));
    EXPECT_DOUBLE_EQ(tics.elevation, 2.5);
    EXPECT_TRUE(shell.isChecked(k("ZMARKS", 0)));

    EXPECT_TRUE(TimeTicsClick(3, shell, tics, prompter)) << "first choice of a run: one year";
    EXPECT_DOUBLE_EQ(tics.time, 365);
    EXPECT_TRUE(shell.isChecked(k("TMARKS", 1)));
    EXPECT_TRUE(shell.isChecked(k("TMARKS", 0)));
    // Time tics are stricter than elevation tics: abc brings up a message and the spacing stays at
    // 365, yet the click still returns true.
    prompter.expectInput(QStringLiteral("Enter the spacing for the time tic-marks [days]:"), QStringLiteral("abc"));
    prompter.expectMessage(QStringLiteral("Input error"), QStringLiteral("Illegal time mark value abc"));
    EXPECT_TRUE(TimeTicsClick(4, shell, tics, prompter));
    EXPECT_DOUBLE_EQ(tics.time, 365);

    EditorGrid grid;
    // Snapping depends on a visible grid, so the click is refused until item 1 has shown it.
    prompter.expectMessage(QStringLiteral("No Grid"), QStringLiteral("You must display the grid first"));
    EXPECT_FALSE(EditorGridClick(2, shell, grid, db, prompter));
    EXPECT_TRUE(EditorGridClick(1, shell, grid, db, prompter));
    EXPECT_TRUE(grid.show);
    // False does not mean refusal here: the same result comes back as above, but this time snap is
    // switched on.
    EXPECT_FALSE(EditorGridClick(2, shell, grid, db, prompter));
    EXPECT_TRUE(grid.snap);
    prompter.expectInput(QStringLiteral("Enter new grid spacing:"), QStringLiteral("-1"));
    prompter.expectMessage(QStringLiteral("Error"), QStringLiteral("Illegal grid spacing specified -- ignored"));
    EXPECT_FALSE(EditorGridClick(3, shell, grid, db, prompter));
    // Zero is accepted as a spacing where -1 was refused, and it ends up in the Model row checked
    // below.
    prompter.expectInput(QStringLiteral("Enter new grid spacing:"), QStringLiteral("0"));
    EXPECT_TRUE(EditorGridClick(3, shell, grid, db, prompter));
    EXPECT_TRUE(EditorGridClick(1, shell, grid, db, prompter));
    EXPECT_FALSE(shell.isChecked(k("EDITORGRID", 2))) << "hiding the grid unticks snapping";
    // Hiding the grid clears the snap tick in the menu but not the stored setting: the row reads
    // show 0, snap 1, spacing 0.
    EXPECT_EQ(db.firstRow(QStringLiteral("select EDITGRIDShow, EDITGRIDSnap, EDITGRIDSpacing from Model")),
              (QVariantList{0, 1, 0.0}));
}

} // namespace
} // namespace quarn
