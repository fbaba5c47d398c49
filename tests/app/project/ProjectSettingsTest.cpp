/*
 * Checks the run name rules, the loading and storing of project settings, and what the settings
 * command does to a solution. A ProjectSettings is loaded by setDBName, which may ask about
 * folders and base maps, is then changed through its setters, and is written to the Project row by
 * ok if the entries pass. The tests of the whole command replace the dialog by a shell whose
 * showProjectSettings makes the user's change. They set the solution flags after opening the
 * project and look at which ones are still set when the command returns.
 */
#include "LifecycleFixture.h"

#include "solver/run/RunBaseName.h"
#include "settings/UnitDialogs.h"

namespace quarn::test {
namespace {

TEST(RunBaseNameTest, GeneratedFromDateAndTime)
{
    struct Case
    {
        QDateTime when;
        const char *name;
    };
    // The expected names fit one pattern: month, day, two-digit year without padding, hour,
    // minute, and half the seconds, with values from 10 up written as letters except for year and
    // minute. So 28 November 2019, 23:59:59 gives b, s, 19, n, 59 and t (59 / 2 = 29). The second
    // case gives a, 5, 5, 9, 0, 0. The longest result has eight characters, the most a run name
    // may have.
    const Case cases[] = {
        {QDateTime(QDate(2019, 11, 28), QTime(23, 59, 59)), "bs19n59t"},
        {QDateTime(QDate(2005, 10, 5), QTime(9, 0, 1)), "a55900"},
        {QDateTime(QDate(2000, 1, 31), QTime(0, 10, 20)), "1v0010a"},
    };
    for (const Case &c : cases) {
        const QString name = generateRunBaseName(c.when);
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        // A generated name has to pass the same rule as a typed one.
        EXPECT_TRUE(isValidRunBaseName(name)) << c.name;
    }
}

TEST(RunBaseNameTest, OnlyLettersDigitsUnderscoreAndHyphenUpToEight)
{
    // "12345678" marks the upper limit of eight characters; "123456789" in the next list is the
    // first length refused.
    for (const char *good : {"basefile", "a", "A_b-9", "12345678"})
        EXPECT_TRUE(isValidRunBaseName(QString::fromLatin1(good))) << good;
    // With the dot and the slash refused, a name cannot carry an extension or lead into another
    // folder. The last entry needs fromUtf8: it becomes one letter, and its refusal shows that
    // letters outside ASCII do not count.
    for (const char *bad : {"", "a b", "123456789", "a/b", "a*", "a.b", "..", "ä"})
        EXPECT_FALSE(isValidRunBaseName(QString::fromUtf8(bad))) << bad;
}

using ProjectSettingsTest = LifecycleTest;

TEST_F(ProjectSettingsTest, OkTrimsTheNameAndStoresTheRow)
{
    const QString path = makeProject();
    ProjectSettings settings;
    // Stays in scope until after ok, which takes no database argument of its own.
    Database connection = Database::open(path);
    settings.setDBName(connection, prompter, projectDir);
    // NoBaseMaps is the result of loading a project without base maps; it turns into Ok further
    // down once ok has succeeded.
    EXPECT_EQ(settings.result(), ProjectSettings::NoBaseMaps);
    EXPECT_EQ(settings.basePath(), projectDir);

    // Nine characters with the blanks and five without. The name would fail both for its length
    // and for its spaces, so trimming has to come before the check.
    settings.setBaseName(QStringLiteral("  run_1  "));
    settings.setDescription(QStringLiteral("Valley model"));
    // The folder has to exist, because ok refuses a missing one.
    settings.setBasePath(dir.path());
    ASSERT_TRUE(settings.ok(prompter));
    EXPECT_EQ(settings.baseName(), QStringLiteral("run_1"));
    EXPECT_EQ(settings.result(), ProjectSettings::Ok);
    EXPECT_EQ(scalar(path, QStringLiteral("select QuarnBaseName from Project")).toString(), QStringLiteral("run_1"));
    EXPECT_EQ(scalar(path, QStringLiteral("select QuarnBasePath from Project")).toString(), dir.path());
    EXPECT_EQ(scalar(path, QStringLiteral("select Description from Project")).toString(),
              QStringLiteral("Valley model"));
}

TEST_F(ProjectSettingsTest, BadNameKeepsTheDialogOpenAndStoresNothing)
{
    const QString path = makeProject();
    ProjectSettings settings;
    Database connection = Database::open(path);
    settings.setDBName(connection, prompter, projectDir);
    // Taken after setDBName, so that just the refused calls of ok can account for a difference.
    const QByteArray before = bytes(path);
    // Covers a blank inside the name, nine characters, no name at all, and a path that is short
    // enough but holds dots and a slash. One box is queued for each, as each call of ok reports
    // once.
    for (const char *bad : {"a b", "toolong12", "", "../x"}) {
        prompter.expectMessage(QStringLiteral("Bad file name"),
                               QStringLiteral("Base file name must be less than 8 characters, with no spaces"),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        settings.setBaseName(QString::fromLatin1(bad));
        EXPECT_FALSE(settings.ok(prompter)) << bad;
    }
    // The result is still the one from loading, so a caller cannot take a refused entry for a
    // confirmed one.
    EXPECT_EQ(settings.result(), ProjectSettings::NoBaseMaps);
    EXPECT_EQ(bytes(path), before);
}

// A missing folder typed by the user is refused and nothing is stored. The next test has the same
// condition in the file at load time, where it is replaced with a note instead, so that the
// project can still be opened.
TEST_F(ProjectSettingsTest, MissingRunFolderIsRefusedOnOk)
{
    const QString path = makeProject();
    ProjectSettings settings;
    Database connection = Database::open(path);
    settings.setDBName(connection, prompter, projectDir);
    const QByteArray before = bytes(path);
    const QString missing = dir.path() + QStringLiteral("/gone/");
    settings.setBasePath(missing);
    prompter.expectMessage(QStringLiteral("Bad Entry"),
                           QStringLiteral("The folder for the intermediate model files does not exist:\r") + missing,
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(settings.ok(prompter));
    EXPECT_EQ(bytes(path), before);
}

TEST_F(ProjectSettingsTest, MissingRunFolderFallsBackWithANote)
{
    const QString path = makeProject();
    {
        Database db = Database::open(path);
        // The row is given the bad folder before setDBName reads it.
        db.execute(QStringLiteral("update Project set QuarnBasePath = ?"), {QStringLiteral("/no/such/folder")});
    }
    prompter.expectMessage(ProjectSettings::notAccessibleTitle(),
                           QStringLiteral("The directories specified in the project file are not accessible.\r"
                                          "the files may have been moved. The project drive has been changed\r"
                                          "to the current directory.  Use the Project/Basemap Settings \r"
                                          "command to change this."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    ProjectSettings settings;
    Database connection = Database::open(path);
    // The third argument is the folder to fall back on. programDir is passed here, which shows
    // that the fallback comes from the caller and not from the place of the database.
    settings.setDBName(connection, prompter, programDir);
    EXPECT_EQ(settings.basePath(), programDir);
}

// Three maps with dead paths take three ways: roads.bbm lies beside the project and is found
// without a question, gone.bbm is removed after a No, and lost.bbm is picked by hand after one
// cancelled dialog. The rows are inserted in this order, and the queued boxes follow it.
TEST_F(ProjectSettingsTest, MovedBaseMapIsFoundBesideTheProjectOrRemoved)
{
    const QString path = makeProject();
    QFile map(projectDir + QStringLiteral("roads.bbm"));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.close();
    {
        Database db = Database::open(path);
        db.execute(QStringLiteral("insert into Basemaps (MapName, Show) values (?, 1)"),
                   {QStringLiteral("/old/place/roads.bbm")});
        db.execute(QStringLiteral("insert into Basemaps (MapName, Show) values (?, 1)"),
                   {QStringLiteral("/old/place/gone.bbm")});
        db.execute(QStringLiteral("insert into Basemaps (MapName, Show) values (?, 1)"),
                   {QStringLiteral("/old/place/lost.bbm")});
    }
    const QString found = dir.path() + QStringLiteral("/found.bbm");
    // The unnamed QFile creates an empty file and closes it at the end of the statement; the file
    // just has to exist.
    QFile(found).open(QIODevice::WriteOnly);
    prompter.expectMessage(ProjectSettings::missingBaseMapTitle(),
                           ProjectSettings::missingBaseMapText(QStringLiteral("/old/place/gone.bbm")),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No);
    // Yes, then Cancel in the file dialog: the question comes again.
    prompter.expectMessage(ProjectSettings::missingBaseMapTitle(),
                           ProjectSettings::missingBaseMapText(QStringLiteral("/old/place/lost.bbm")),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectOpenFiles(QStringLiteral("Select Basemap File"), {});
    prompter.expectMessage(ProjectSettings::missingBaseMapTitle(),
                           ProjectSettings::missingBaseMapText(QStringLiteral("/old/place/lost.bbm")),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectOpenFiles(QStringLiteral("Select Basemap File"), {found});
    ProjectSettings settings;
    Database connection = Database::open(path);
    settings.setDBName(connection, prompter, projectDir);
    // Ok and not NoBaseMaps, since two maps remain.
    EXPECT_EQ(settings.result(), ProjectSettings::Ok);
    // The stored paths are the corrected ones, so the next load does not have to search or ask
    // again; gone.bbm has lost its row.
    EXPECT_EQ(scalar(path, QStringLiteral("select group_concat(MapName) from Basemaps")).toString(),
              projectDir + QStringLiteral("roads.bbm,") + found);
    // No becomes the default after a No, Yes after a Yes.
    EXPECT_EQ(prompter.records().at(1).defaultButton, 2);
    EXPECT_EQ(prompter.records().at(3).defaultButton, 1);
    // The filter is built from the missing file's own name, so the dialog offers just files called
    // that.
    EXPECT_EQ(prompter.records().at(2).file.filter, QStringLiteral("lost.bbm|lost.bbm"));
    // The dialog opens in the project's folder, whatever the current folder.
    EXPECT_EQ(prompter.records().at(2).file.startFolder, projectDir);
    // Guards the check above: if the current folder were the project's, the start folder would
    // prove nothing.
    EXPECT_NE(QDir::currentPath() + QLatin1Char('/'), projectDir);
    EXPECT_TRUE(ProjectSettings::missingBaseMapText(QStringLiteral("X")).startsWith(
        QStringLiteral("QUARN cannot load the project because the BBM basemap file\r\r     X\r\rwas not found")));
}

TEST_F(ProjectSettingsTest, UnitChangeRewritesTheFlagsAndAsksForAReopen)
{
    const QString path = makeProject();
    prompter.expectMessage(QStringLiteral("Reopen Project"),
                           QStringLiteral("You must now close and reopen your project.\r"
                                          "Failure to do so may lead to unexpected\rresults!"),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    Database connection = Database::open(path);
    // The first value is the computing unit and the second the base map unit. They differ, so a
    // swap on writing would show when they are read back from the same connection.
    ASSERT_TRUE(applyUnitChange(connection, UnitChangeValues{false, true}, prompter));
    const UnitChangeValues units = readProjectUnits(connection);
    EXPECT_FALSE(units.computeMeters);
    EXPECT_TRUE(units.basemapMeters);
}

// A unit change leaves every result computed in the old units: the project
// settings command invalidates the solution.
class UnitChangingShell : public RecordingShell
{
public:
    // Stands in for a user who changed the units in the dialog. It sets just the flag and leaves
    // the database alone, so the test covers how the command reacts and not the unit change
    // itself.
    void showProjectSettings(ProjectSettings &settings, Prompter &, bool) override
    {
        settings.setUnitsChanged(true);
    }
};

TEST_F(ProjectSettingsTest, UnitChangeInvalidatesTheSolution)
{
    const QString path = makeProject();
    UnitChangingShell unitShell;
    // The fixture's life belongs to the plain shell, so a second lifecycle is built on the same
    // state with this one.
    ProjectLifecycle lifecycle(state, prompter, busy, unitShell);
    ASSERT_TRUE(lifecycle.FileOpenProject(path));
    state.solver.flags.validSolution = state.solver.flags.validGrid = true;
    ASSERT_TRUE(lifecycle.FileProjectSettings());
    EXPECT_FALSE(state.solver.flags.validSolution);
    EXPECT_FALSE(state.solver.flags.validGrid);
}

// Pairs the two outcomes: an Ok without a change must keep a valid solution, and an Ok with
// another run folder must drop it. Without the first half, a command that cleared the flag each
// time would pass.
TEST_F(ProjectSettingsTest, ChangedRunFolderInvalidatesTheSolution)
{
    const QString path = makeProject();
    openQuietly(path);
    state.solver.flags.validSolution = true;
    ASSERT_TRUE(life.FileProjectSettings()); // Ok, nothing changed
    EXPECT_TRUE(state.solver.flags.validSolution);
    // The folder is changed before the command starts, so comparing the settings before and after
    // the dialog would not find it; the command has to notice that it differs from the run folder
    // in use.
    state.settings().setBasePath(programDir);
    ASSERT_TRUE(life.FileProjectSettings());
    EXPECT_FALSE(state.solver.flags.validSolution);
    EXPECT_EQ(state.solutionPath(), programDir);
}

TEST_F(ProjectSettingsTest, OkKeepsTheTimeTickMarksShown)
{
    // The open sets the View menu up afresh; the settings' Ok leaves the
    // time tick marks the user shows.
    const QString path = makeProject();
    openQuietly(path);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("setUpLayers")));
    // Removes the entry left by the open, which would make the last check fail.
    shell.calls.clear();
    ASSERT_TRUE(life.FileProjectSettings());
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("setUpLayers keeping time tics"))) << shell.calls.join(u',').toStdString();
    // contains compares whole entries, so the longer "setUpLayers keeping time tics" does not
    // count as a plain "setUpLayers".
    EXPECT_FALSE(shell.calls.contains(QStringLiteral("setUpLayers")));
}

// A base map added in the project settings changes no result: the map goes
// to the new extents, and the run's grid, contours and path lines stay
// current (the Surfer grid export stays offered).  The shell clears them on
// every zoom command but the redraw, as the map does.
class BaseMapAddingShell : public RecordingShell
{
public:
    // Has to be set before the first zoom command other than 0 or 5, which reads through it.
    ProjectState *state = nullptr;
    void showProjectSettings(ProjectSettings &settings, Prompter &prompter, bool newProject) override
    {
        RecordingShell::showProjectSettings(settings, prompter, newProject);
        // Set after the base class has done its part, to report that the base maps must be loaded
        // again.
        settings.setReload(true);
    }
    void zoomActions(int command) override
    {
        RecordingShell::zoomActions(command);
        // Commands 0 and 5 leave the flags alone; other commands clear grid, contours and paths
        // but not validSolution. If the settings command went to the new extents through one of
        // those, the checks in the test would see the three flags fall.
        if (command != 0 && command != 5)
            state->solver.flags.validGrid = state->solver.flags.validContour = state->solver.flags.validPath = false;
    }
};

TEST_F(ProjectSettingsTest, ABaseMapAddedKeepsTheRunsGridContoursAndPaths)
{
    const QString path = makeProject();
    BaseMapAddingShell mapShell;
    mapShell.state = &state;
    ProjectLifecycle lifecycle(state, prompter, busy, mapShell);
    ASSERT_TRUE(lifecycle.FileOpenProject(path));
    // A reference, so the checks at the end read the live flags and not a copy from before the
    // command.
    SolutionState &flags = state.solver.flags;
    flags.validSolution = flags.validGrid = flags.validContour = flags.validPath = true;
    // The map count and extents are given after the open, so they are new to the settings command.
    // The window is 5000 wide (-500 to 4500) and 4000 high (-1000 to 3000), and the view has to
    // take it over unchanged.
    mapShell.baseMaps = 1;
    mapShell.baseMapExtents = WorldWindow{.X1 = -500, .X2 = 4500, .Y2 = 3000, .Y1 = -1000};
    ASSERT_TRUE(lifecycle.FileProjectSettings());
    EXPECT_TRUE(flags.validSolution);
    EXPECT_TRUE(flags.validGrid);
    EXPECT_TRUE(flags.validContour);
    EXPECT_TRUE(flags.validPath);
    EXPECT_EQ(state.ViewWindow, mapShell.baseMapExtents);
}

// Texts are compared with their padding and line ends, because the runs of blanks are part of the
// layout. The two captions also differ in "help" and "Help".
TEST(UnitDialogTextsTest, CaptionsAndWarning)
{
    EXPECT_EQ(newDatabaseWizardCaption(), QStringLiteral("New Database Wizard") + QString(36, u' ')
                                              + QStringLiteral("(F1 for help)"));
    EXPECT_EQ(unitChangeCaption(), QStringLiteral("Change Units") + QString(39, u' ') + QStringLiteral("(F1 for Help)"));
    const QString w = changeUnitsWarningText();
    EXPECT_TRUE(w.startsWith(QString(43, u' ') + QStringLiteral("STOP!\r\rIn general these units should NOT be changed!\r\r\n")));
    EXPECT_TRUE(w.contains(QStringLiteral("declared the \"Distance units in Basemap files\" to be feet,\r\n")));
    EXPECT_TRUE(w.endsWith(QStringLiteral("changed,\r") + QString(16, u' ')
                           + QStringLiteral("no data conversion takes place.\r\rDo you wish to continue?")));
    // This default is what a new project's Description holds when the wizard is confirmed without
    // typing, as NewOverTheOpenProjectReplacesIt expects.
    EXPECT_EQ(NewDatabaseWizardValues().description, QStringLiteral("New Quarn Project\r\n"));
}

} // namespace
} // namespace quarn::test
