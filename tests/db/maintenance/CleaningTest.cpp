/*
 * Runs label cleaning, the stripping of scenario names and the full integrity pass on throwaway
 * project files. A typical test seeds its project, tells a ScriptedPrompter which boxes to expect,
 * and then calls the routine on a connection opened for that call. The outcome is read back
 * through column(), which opens the file a second time, so the checks see what was really stored.
 * Length limits and numbering are covered by a table of LabelCase rows; the later tests cover
 * flags, failure and the order of the repairs.
 */
#include "db/maintenance/DbIntegrity.h"
#include "db/maintenance/LabelCleaning.h"

#include "MaintenanceTestSupport.h"
#include "ScriptedPrompter.h"

using namespace quarn;
using namespace quarn::test;

namespace {

const QString CleanTitle = s("DB Integrity Check");

// Gives the first column of each row as text, in the order the query returns it. The lists are
// compared position by position, so a query that yields several rows needs an ORDER BY.
QStringList column(const QString &file, const QString &sql)
{
    Database db = Database::open(file, Database::OpenMode::ReadOnly);
    Recordset rs = db.openRecordset(sql);
    QStringList out;
    // A null becomes the word Null; otherwise toString() would turn it into an empty text and the
    // two could not be told apart.
    for (; !rs.isEof(); rs.moveNext())
        out << (rs.value(0).isNull() ? s("Null") : rs.value(0).toString());
    return out;
}

// One row of the case table. The labels in before are stored under the keys 1, 2, 3 and so on, and
// after lists the expected labels in the same key order.
struct LabelCase
{
    const char *name;
    int target; // index into integrityCleanTargets()
    QStringList before;
    QStringList after;
    // True when the message about blanks is expected. It comes once for the table, however many
    // labels held blanks.
    bool spaceBox;
    bool cropBox;
};

// Ten equal labels are just enough to push the numbering from one digit to two.
QStringList tenOf(const QString &value)
{
    QStringList l;
    for (int i = 0; i < 10; ++i)
        l << value;
    return l;
}

// Builds the names expected for ten clashing labels. The tenth takes a stem one character shorter,
// so the length stays the same: 18 letters plus "~9" and 17 letters plus "~10" both make 20.
QStringList numbered(const QString &stem, const QString &stem10)
{
    QStringList l;
    for (int i = 1; i <= 9; ++i)
        l << stem + QStringLiteral("~%1").arg(i);
    l << stem10 + s("~10");
    return l;
}

class LabelCleaning : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(LabelCleaning, RemovesBlanksAndCropsToUniqueNames)
{
    const LabelCase &c = GetParam();
    // The target carries the table, the field and both message texts, so one test body serves
    // three different tables.
    const CleanTarget target = integrityCleanTargets().at(c.target);
    ProjectFolder folder;
    const QString file = folder.newProject();
    {
        // This connection goes out of scope at the end of the block, before the one used for
        // cleaning is opened.
        Database db = Database::open(file);
        int key = 1;
        for (const QString &label : c.before) {
            // The tables differ in key column and in the fields to fill. Inhomogeneities also need
            // the flag set to 1, since the names of unflagged rows are left alone and the case
            // would then test nothing.
            if (target.table == QLatin1String("TestPoints"))
                db.execute(s("INSERT INTO TestPoints (VID, Label) VALUES (?, ?)"), {key, label});
            else if (target.table == QLatin1String("Wells"))
                db.execute(s("INSERT INTO Wells (VID, Label) VALUES (?, ?)"), {key, label});
            else
                db.execute(s("INSERT INTO Inhomogeneities (PID, Label, ScenHydCond, chkScenarioHydCond) "
                             "VALUES (?, 'i', ?, 1)"),
                           {key, label});
            ++key;
        }
    }
    ScriptedPrompter prompter;
    // The box about blanks is announced before the one about cropping, in step with the cleaning,
    // which takes out blanks before it measures the length.
    if (c.spaceBox)
        prompter.expectMessage(CleanTitle, target.messageSpace, MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    if (c.cropBox)
        prompter.expectMessage(CleanTitle, target.messageCrop, MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    Database connection = Database::open(file);
    EXPECT_TRUE(CropAndRemoveSpaces(connection, target, prompter));
    // Sorting by the key restores the order of insertion, which is what lines the result up with
    // c.after.
    const QString key = target.table == QLatin1String("Inhomogeneities") ? s("PID") : s("VID");
    EXPECT_EQ(column(file, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(target.field, target.table, key)),
              c.after);
}

// With 26 characters this is six over the limit of 20 that the cases for target 0 show.
const QString Long26 = s("MonitoringWellCluster3East");

// Target 0 allows 20 characters: A to T stays, while A to U keeps 18 letters and gets "~1", which
// makes 20 again. "Monitoring Well Cluster 3" still has 22 characters without its blanks and is
// cropped; "Monitoring Well 3" drops to 15 and is not. The two well labels have 22 and 32
// characters and both stay. For target 2 the limit is 12, so RechargeNorthZone becomes ten letters
// plus "~1".
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelCleaning,
    ::testing::Values(
        LabelCase{"NothingToDo", 0, {s("MW1"), s("MW2")}, {s("MW1"), s("MW2")}, false, false},
        LabelCase{"BlanksRemovedOneBoxForTheTable", 0, {s("Well 12 A"), s("MW 3")}, {s("Well12A"), s("MW3")}, true,
                  false},
        LabelCase{"OnlyBlanksBecomeBlank", 0, {s(" "), s("  "), s("   ")}, {s("blank"), s("blank"), s("blank")}, true,
                  false},
        LabelCase{"ExactlyTheLengthStays", 0, {s("ABCDEFGHIJKLMNOPQRST"), s("ABCDEFGHIJKLMNOPQRSTU")},
                  {s("ABCDEFGHIJKLMNOPQRST"), s("ABCDEFGHIJKLMNOPQR~1")}, false, true},
        LabelCase{"SameLongLabelsGetNumbers", 0, {Long26, Long26},
                  {s("MonitoringWellClus~1"), s("MonitoringWellClus~2")}, false, true},
        LabelCase{"TenthNumberTakesTwoDigits", 0, tenOf(Long26), numbered(s("MonitoringWellClus"), s("MonitoringWellClu")),
                  false, true},
        LabelCase{"ClashInOtherLetterCaseCounts", 0, {s("monitoringwellclus~1"), Long26},
                  {s("monitoringwellclus~1"), s("MonitoringWellClus~2")}, false, true},
        LabelCase{"BlanksGoBeforeTheLengthIsTested", 0, {s("Monitoring Well Cluster 3"), s("Monitoring Well 3")},
                  {s("MonitoringWellClus~1"), s("MonitoringWell3")}, true, true},
        LabelCase{"WellLabelsKeepTheirThirtyTwoCharacters", 1,
                  {s("ProductionWellNumber21"), s("ProductionWellNumberTwentyOneEas")},
                  {s("ProductionWellNumber21"), s("ProductionWellNumberTwentyOneEas")}, false, false},
        LabelCase{"ScenarioNamesCropToTwelve", 2, {s("RechargeNorthZone")}, {s("RechargeNo~1")}, false, true}),
    [](const ::testing::TestParamInfo<LabelCase> &p) { return std::string(p.param.name); });

// The parameterized cases run under the suite name Cases/LabelCleaning, so this plain TEST can use
// the name LabelCleaning without mixing two fixtures in one suite.
TEST(LabelCleaning, ScenarioNamesOfUnflaggedRowsAreNeitherCleanedNorCounted)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    // Row 1 already holds RechargeNo~1 but is unflagged, so row 2 may still take that number and
    // the two end up equal. Row 3 has a blank and 14 characters, yet stays as it is because its
    // flag is 0.
    runSql(file, {s("INSERT INTO Inhomogeneities (PID, Label, ScenHydCond, chkScenarioHydCond) VALUES (1, 'a', "
                    "'RechargeNo~1', 0)"),
                  s("INSERT INTO Inhomogeneities (PID, Label, ScenHydCond, chkScenarioHydCond) VALUES (2, 'b', "
                    "'RechargeNorthZone', 1)"),
                  s("INSERT INTO Inhomogeneities (PID, Label, ScenHydCond, chkScenarioHydCond) VALUES (3, 'c', "
                    "'Recharge North', 0)")});
    const CleanTarget target = integrityCleanTargets().at(2);
    ScriptedPrompter prompter;
    // Just the cropping box is expected: the one name with a blank belongs to an unflagged row.
    prompter.expectMessage(CleanTitle, s("Scenarios were found with names that were invalid.\r"
                                         "Scenario Names with more than 12 characters were cropped."));
    Database connection = Database::open(file);
    EXPECT_TRUE(CropAndRemoveSpaces(connection, target, prompter));
    EXPECT_EQ(column(file, s("SELECT ScenHydCond FROM Inhomogeneities ORDER BY PID")),
              (QStringList{s("RechargeNo~1"), s("RechargeNo~1"), s("Recharge North")}));
}

TEST(RemoveBadScenChar, StripsFlaggedNamesAndUnflagsNamesThatWouldBeEmpty)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    // In Model this sets just chkScenarioHydCond; the dash in ScenBaseElev comes through
    // untouched. Of the two inhomogeneities, "K-zone_1,a" leaves Kzone1a, but "-_," leaves
    // nothing, so that row gets __NONE__ and its flag is cleared.
    runSql(file, {s("UPDATE Model SET chkScenarioHydCond = 1, ScenHydCond = '__NONE__', ScenBaseElev = 'B-1'"),
                  s("INSERT INTO Inhomogeneities (PID, Label, ScenHydCond, chkScenarioHydCond) VALUES (1, 'a', "
                    "'K-zone_1,a', 1)"),
                  s("INSERT INTO Inhomogeneities (PID, Label, ScenHydCond, chkScenarioHydCond) VALUES (2, 'b', "
                    "'-_,', 1)"),
                  s("INSERT INTO LinesinkStrings (PID, Label, ScenResistance, chkScenario) VALUES (3, 'c', "
                    "'River_C', 1)")});
    ScriptedPrompter prompter;
    // The box is caused by row 2 alone. Names that merely lose some characters are changed without
    // a message.
    prompter.expectMessage(CleanTitle, s("Scenarios were found with names made only of commas, dashes and "
                                         "underscores.\rThe 'Include in Scenarios' option has been unchecked for "
                                         "these elements."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    Database connection = Database::open(file);
    EXPECT_TRUE(RemoveBadScenChar(connection, prompter));
    EXPECT_EQ(column(file, s("SELECT ScenHydCond || '/' || ScenBaseElev FROM Model")), QStringList{s("NONE/B-1")});
    EXPECT_EQ(column(file, s("SELECT ScenHydCond || '/' || chkScenarioHydCond FROM Inhomogeneities ORDER BY PID")),
              (QStringList{s("Kzone1a/1"), s("__NONE__/0")}));
    EXPECT_EQ(column(file, s("SELECT ScenResistance FROM LinesinkStrings")), QStringList{s("RiverC")});
}

// The whole pass on one database that needs every repair.
TEST(DBIntegrity, RepairsEverythingInOrderAndTellsTheUser)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    // Vertices 10, 11 and 13 have an owner and survive; 12 has none and goes. Of the vertices with
    // PID -10, number 20 lies on the reference point (100, 200), 22 has the same X and stays as
    // well, and 21 differs in both coordinates and is removed.
    runSql(file, {
        // Nameless scenario flags (the empty text only gets in around the rules).
        s("DROP TRIGGER \"check.Inhomogeneities.insert\""), s("DROP TRIGGER \"check.Inhomogeneities.update\""),
        s("DROP TRIGGER \"check.LinesinkStrings.insert\""), s("DROP TRIGGER \"check.LinesinkStrings.update\""),
        s("INSERT INTO Inhomogeneities (PID, Label, ScenRecharge, chkScenarioRecharge) VALUES (1, 'a', '', 1)"),
        s("INSERT INTO Inhomogeneities (PID, Label, ScenRecharge, chkScenarioRecharge) VALUES (2, 'b', '', 1)"),
        s("INSERT INTO Inhomogeneities (PID, Label, ScenHydCond, chkScenarioHydCond) VALUES (3, 'c', "
          "'North_Zone_Recharge', 1)"),
        s("INSERT INTO LinesinkStrings (PID, Label, ScenResistance, chkScenario) VALUES (4, 'd', '', 1)"),
        // Point vertices: one of a particle, one of a well, one of nothing, one of a string.
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (10, -1, 0, 0, 0)"),
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 0, 0)"),
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (12, -1, 0, 0, 0)"),
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (13, 4, 0, 0, 0)"),
        s("INSERT INTO Particles (VID) VALUES (10)"),
        s("INSERT INTO Wells (VID, Label) VALUES (11, 'ProductionWellNumber21')"),
        // Uniform flow at (100, 200) with its vertex, a stale one and one sharing Y.
        s("UPDATE Model SET UNIFLOWCompute = -1, UNIFLOWRefX = 100, UNIFLOWRefY = 200"),
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (20, -10, 0, 100, 200)"),
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (21, -10, 0, 101, 201)"),
        s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (22, -10, 0, 100, 205)"),
    });
    ScriptedPrompter prompter;
    // One box covers the three nameless rows, two inhomogeneities and one line-sink string.
    prompter.expectMessage(s("Include in Scenarios"),
                           s("One or more linesink strings or inhomogeneities were included in scenarios without "
                             "specifing a symbolic name.\r\nThe 'Include in Scenarios' option has been unchecked for "
                             "these elements."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    prompter.expectMessage(CleanTitle, s("Scenarios were found with names that were invalid.\r"
                                         "Scenario Names with more than 12 characters were cropped."));
    RecordingBusyView view;
    BusyBox busy(view, prompter);
    Database connection = Database::open(file);
    EXPECT_TRUE(DBIntegrity(connection, prompter, busy));
    // A single entry means the busy box is put up once for the whole pass, not once per repair.
    EXPECT_EQ(view.shown, QStringList{s("Inspecting Database Integrity.../2520")});
    EXPECT_FALSE(view.visible);

    EXPECT_EQ(column(file, s("SELECT chkScenarioRecharge || ScenRecharge FROM Inhomogeneities WHERE PID < 3")),
              (QStringList{s("0__NONE__"), s("0__NONE__")}));
    // Read on its own, the flag arrives as a boolean and prints as "false"; joined to a text
    // inside the SQL, as in the check before, it prints as 0.
    EXPECT_EQ(column(file, s("SELECT chkScenario FROM LinesinkStrings")), QStringList{s("false")});
    // This value depends on the order of the repairs. Cropping to 12 comes first and gives
    // North_Zone~1, then the underscores are removed, which leaves NorthZone~1. The other way
    // round the result would be NorthZoneR~1.
    EXPECT_EQ(column(file, s("SELECT ScenHydCond FROM Inhomogeneities WHERE PID = 3")), QStringList{s("NorthZone~1")});
    EXPECT_EQ(column(file, s("SELECT VID FROM Vertices ORDER BY VID")),
              (QStringList{s("10"), s("11"), s("13"), s("20"), s("22")}));
    // The pass turns the stored -1 into 1.
    EXPECT_EQ(column(file, s("SELECT UNIFLOWCompute FROM Model")), QStringList{s("1")});
    // The label has 22 characters, within the 32 allowed for wells.
    EXPECT_EQ(column(file, s("SELECT Label FROM Wells")), QStringList{s("ProductionWellNumber21")});
}

TEST(DBIntegrity, CleanDatabaseShowsOnlyTheBusyBox)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    const QByteArray before = fileBytes(file);
    ScriptedPrompter prompter;
    RecordingBusyView view;
    BusyBox busy(view, prompter);
    Database connection = Database::open(file);
    EXPECT_TRUE(DBIntegrity(connection, prompter, busy));
    // A project that needs no repair must not raise a single box.
    EXPECT_TRUE(prompter.records().isEmpty());
    EXPECT_EQ(view.hides, 1);
}

TEST(DBIntegrity, MissingModelRowEndsThePassWithTheFailureBox)
{
    ProjectFolder folder;
    const QString file = folder.newProject();
    // Without its Model row the pass runs into "No current record." The vertex with PID -10 is
    // there to show whether anything was still deleted after that point.
    runSql(file, {s("DELETE FROM Model"), s("INSERT INTO Vertices (VID, PID, Seq) VALUES (5, -10, 0)")});
    ScriptedPrompter prompter;
    prompter.expectMessage(s("Unhandled Error -- Contact the Authors"),
                           s("Unhandled error in DBIntegrity\rQUARN may have become unstable.  For best results, "
                             "exit QUARN and restart\rIf the problem persists, contact the authors\rNo current record."));
    RecordingBusyView view;
    BusyBox busy(view, prompter);
    Database connection = Database::open(file);
    // The error does not leave DBIntegrity as an exception: it is shown in the failure box and
    // reported as false.
    EXPECT_FALSE(DBIntegrity(connection, prompter, busy));
    // The busy box has to come down on the failure path too.
    EXPECT_FALSE(view.visible);
    EXPECT_EQ(column(file, s("SELECT count(*) FROM Vertices")), QStringList{s("1")});
}

} // namespace
