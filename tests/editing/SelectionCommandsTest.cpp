/*
 * Drives one SelectionCommands object against a real project database, with a ShellState and a
 * ProjectState bound to the same selection object. A test inserts elements by SQL, picks them by
 * map point and reads the outcome from the selection, the menus, the toolbar and the status bar.
 * The commands are built last in SetUp, because they take the shell, the selection and the
 * callbacks that read the fixture's database and drawing surface.
 */
#include "elements/ElementMapModes.h"
#include "editing/SelectionCommands.h"

#include "app/main_window/MenuTable.h"
#include "app/main_window/ShellState.h"
#include "app/project/ProjectState.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include "ScriptedPrompter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

QString k(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

// The commands over the window's own state and the program state's one
// selection, on a project made as the program makes it.
class SelectionCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("m.qrn"));
        createProjectDatabase(path);
        project.setDatabase(std::make_unique<Database>(Database::open(path)));
        project.ProjectIsOpen = true;
        shell.setProjectOpen(true);
        shell.bindSelection(project.selection);
        // The lambda reads commands when it is called, so it can be installed before they exist.
        // Until SetUp has built them the pointer is null and the shell must not turn the selection
        // off.
        shell.setTurnOffSelection([this] { commands->turnOffSelection(); });
        box.clear();
        WorldWindow window{0, 200, 200, 0};
        // The window runs from 0 to 200 both ways on a box of 200 by 200 pixels. A fatal failure
        // here leaves SetUp early, and gtest then skips the test body, which would use commands
        // that were never built.
        ASSERT_EQ(gdi.vgGDIInitObject(box, window, false, 0), 0);
        SelectionCommands::Sources sources;
        sources.drawContext = [this]() -> std::optional<ElementDrawContext> {
            return ElementDrawContext{gdi, *project.database, prompter, {}, 1.0, WorldWindow{0, 200, 200, 0},
                                      rgbColor(255, 255, 255)};
        };
        sources.pickTolerance = [] { return 40.0; };
        sources.hooks.invalidateSolution = [this] { ++invalidations; };
        // Answers 0 without a dialog and keeps the question's text, so a test can check both what
        // was asked and what that answer does.
        sources.hooks.askVertexOrString = [this](const QString &q) {
            questions << q;
            return 0;
        };
        sources.hooks.validSolution = [this] { return project.validSolution(); };
        sources.hooks.invalidatePaths = [this] { project.solver.flags.validPath = false; };
        sources.projectOpen = [this] { return project.ProjectIsOpen; };
        sources.database = [this] { return project.database.get(); };
        commands = std::make_unique<SelectionCommands>(shell, project.selection, prompter, sources);
    }
    Database &db() { return *project.database; }
    // Inserts the vertex first, because the well row refers to it by VID, and reads lastInsertId
    // before the second insert can change it. The PID -1 marks a vertex that belongs to no
    // polygon.
    std::int32_t addWell(double x, double y)
    {
        db().execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (-1, 0, ?, ?)"), {x, y});
        const auto vid = std::int32_t(db().lastInsertId());
        db().execute(QStringLiteral("INSERT INTO Wells (VID, Label) VALUES (?, 'W')"), {vid});
        return vid;
    }

    // Members are destroyed in reverse order: the commands go before the shell and the project
    // they work on, and the project's database before the directory that holds its file.
    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    ProjectState project;
    ShellState shell;
    PictureBox box{QSize(200, 200)};
    VGraphGDI gdi{prompter};
    std::unique_ptr<SelectionCommands> commands;
    int invalidations = 0;
    QStringList questions;
};

TEST_F(SelectionCommandsTest, TheMenusTheToolbarAndTheStatusBarReadTheOneSelection)
{
    addWell(50, 50);
    commands->select(0, MapPoint{51, 50});
    EXPECT_EQ(project.selection.kind, 1);
    EXPECT_EQ(shell.selectedElementKind(), 1);
    EXPECT_EQ(shell.item(k("EDIT_CMDS", 1)).caption, QStringLiteral("Well &Properties"));
    EXPECT_EQ(shell.item(k("EDIT_CMDS", 3)).caption, QStringLiteral("&Delete Well"));
    EXPECT_TRUE(shell.isEnabled(k("EDIT_CMDS", 3)));
    EXPECT_FALSE(shell.isEnabled(k("EDIT_CMDS", 4)));
    EXPECT_TRUE(shell.button(QStringLiteral("EDITDELETE")).enabled);
    EXPECT_FALSE(shell.button(QStringLiteral("EDITREFINE")).enabled);
    // The insert gave only a label, so the rate 0 and the radius 1 are defaults.
    EXPECT_EQ(shell.feedback(), QStringLiteral("Well: W Pumping Rate:  0 Radius:  1"));
    // The shell writes the same object.
    shell.clearMouseMode();
    EXPECT_EQ(project.selection.kind, 0);
}

TEST_F(SelectionCommandsTest, EveryCommandThatStartsAnotherInteractionClearsTheSelection)
{
    addWell(50, 50);
    const MapModeStart starts[] = {addWellMode(),        addTestPointMode(),
                                   toolbarParticleMode(), addTextMode(),
                                   particleGridMode()};
    for (const MapModeStart &start : starts) {
        commands->select(0, MapPoint{50, 50});
        // Without a selection to lose, the checks after startMapMode would pass for nothing.
        ASSERT_EQ(project.selection.kind, 1);
        shell.startMapMode(start);
        EXPECT_EQ(project.selection.kind, 0) << start.activity.toStdString();
        EXPECT_EQ(shell.item(k("EDIT_CMDS", 1)).caption, QStringLiteral("&Properties"));
        EXPECT_FALSE(shell.isEnabled(k("EDIT_CMDS", 1)));
        EXPECT_EQ(shell.mouseAction(), start.mouseAction);
        shell.clearMouseMode();
    }
}

TEST_F(SelectionCommandsTest, DeleteAsksTheBoxAndDropsTheSolution)
{
    const std::int32_t pid =
        db().scalar(QStringLiteral("INSERT INTO Polygons (Closed) VALUES (0) RETURNING PID")).toInt();
    db().execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label) VALUES (?, 'S')"), {pid});
    db().execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, 1, 20, 20), (?, 101, 80, 20)"),
                 {pid, pid});
    commands->select(0, MapPoint{20, 20});
    ASSERT_EQ(project.selection.kind, 2);
    EXPECT_TRUE(shell.button(QStringLiteral("EDITREFINE")).enabled);
    commands->deleteSelected();
    // The answer 0 takes the entire string: both vertices are gone, yet the solution is
    // invalidated once, not per vertex.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Delete this vertex or the entire string?")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vertices")).toInt(), 0);
    EXPECT_EQ(invalidations, 1);
    EXPECT_EQ(shell.selectedElementKind(), 0);
    EXPECT_EQ(shell.currentPid(), -1);
}

TEST_F(SelectionCommandsTest, ADoubleClickStepsBackInTheCycle)
{
    const std::int32_t a = addWell(50, 50);
    const std::int32_t b = addWell(50, 50);
    commands->select(0, MapPoint{50, 50});
    EXPECT_EQ(project.selection.vid, a);
    commands->select(0, MapPoint{50, 50}); // the press of the double click
    EXPECT_EQ(project.selection.vid, b);
    // The two picks at one point went from a to b, but the double click is meant for what the
    // first click chose, so the selection has to go back one step.
    commands->selectAfterDoubleClick(MapPoint{50, 50});
    EXPECT_EQ(project.selection.vid, a);
    EXPECT_EQ(project.selection.kind, 1);
}

} // namespace
} // namespace quarn
