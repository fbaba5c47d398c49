// The Scenarios dialog's lists: each parameter once with its current and
// default value, edited and written back to every row that carries the tag.

#include "estimation/ScenarioLists.h"

#include "db/SqlQuery.h"
#include "settings/ModelSettingsForm.h"

#include "EstimationProject.h"
#include "RecordingPrompter.h"

using namespace quarn;
using quarn::test::EstimationProject;

namespace {

// Runs ScenarioLists against a project database and checks both the lists and the model tables
// behind them. init() builds the lists from the tags, setCell() and replace() change only those
// lists, and update() carries the values into Model, LinesinkStrings and Inhomogeneities. done()
// ends a session and, when edits are pending, asks first whether to run that write. Cells are
// addressed by rowid, so a test fetches rows() after init() and before it edits. Results are read
// back through SQL, not through the object under test.
class ScenarioListsTest : public EstimationProject
{
protected:
    // Flattens a list to "scenario current default" strings, so one comparison covers order, count
    // and values. Numbers take Qt's short form: -10 gives "-10", not "-10.0".
    QStringList rows(ScenarioLists &lists, ScenarioLists::List list)
    {
        QStringList out;
        for (const ScenarioLists::Row &r : lists.rows(list))
            out << QStringLiteral("%1 %2 %3").arg(r.scenario).arg(r.current).arg(r.defaultValue);
        return out;
    }
    QString column(const QString &sql) { return scalar(sql).toString(); }
    // Takes the first column of the result in query order, so a query over several rows needs its
    // own ORDER BY.
    QStringList columnList(const QString &sql)
    {
        QStringList out;
        SqlQuery q(db, sql);
        while (q.next())
            out << q.toText(0);
        return out;
    }
};

TEST_F(ScenarioListsTest, NewProjectHasThreeEmptyListsAndNoButtons)
{
    ScenarioLists lists(db, prompter, nullptr);
    ASSERT_TRUE(lists.init());
    EXPECT_FALSE(lists.buttonsEnabled());
    for (int i = 0; i < 3; ++i) {
        // The list tables exist after init() even when no tag fills them.
        EXPECT_TRUE(db.hasTable(ScenarioLists::tableName(ScenarioLists::List(i))));
        EXPECT_TRUE(lists.rows(ScenarioLists::List(i)).isEmpty());
    }
    EXPECT_EQ(db.tableDef("Aquifer_Tab_Scenarios").fields.size(), 3);
    ASSERT_TRUE(lists.done());
    EXPECT_TRUE(prompter.records().isEmpty());
    // Nothing was written, so there is no reason to drop a solution. The checks below show that
    // done() also removes the list tables.
    EXPECT_FALSE(lists.invalidate());
    EXPECT_FALSE(db.hasTable("Aquifer_Tab_Scenarios"));
    EXPECT_FALSE(db.hasTable("Linesink_String_Scenarios"));
    EXPECT_FALSE(db.hasTable("Inhomogeneity_Scenarios"));
}

TEST_F(ScenarioListsTest, ListsOfTheTaggedModel)
{
    fillTaggedModel();
    ScenarioLists lists(db, prompter, nullptr);
    ASSERT_TRUE(lists.init());
    EXPECT_TRUE(lists.buttonsEnabled());
    // The base comes before the conductivity; the update tests rely on this order when they index
    // the rows.
    EXPECT_EQ(rows(lists, ScenarioLists::Aquifer), QStringList({"base -10 -10", "kaq 10 10"}));
    // Two strings carry res, yet it gives one row.
    EXPECT_EQ(rows(lists, ScenarioLists::Linesinks), QStringList({"res 1 1"}));
    // Conductivity tags first; a recharge tag already listed is not listed again.
    EXPECT_EQ(rows(lists, ScenarioLists::Inhomogeneities), QStringList({"k2 5 5", "rch 0.001 0.001", "kaq 0 0"}));
}

TEST_F(ScenarioListsTest, UpdateWritesEveryRowOfTheTagAndTheLiveSettings)
{
    fillTaggedModel();
    ModelSettingsForm form;
    form.load(db);
    ScenarioLists lists(db, prompter, &form);
    ASSERT_TRUE(lists.init());
    // Row 0 is the base and row 1 is kaq, as listed.
    const auto &aq = lists.rows(ScenarioLists::Aquifer);
    ASSERT_TRUE(lists.setCell(ScenarioLists::Aquifer, aq[0].rowid, ScenarioLists::Current, -12.5));
    ASSERT_TRUE(lists.setCell(ScenarioLists::Aquifer, aq[1].rowid, ScenarioLists::Current, 20));
    const auto ls = lists.rows(ScenarioLists::Linesinks);
    ASSERT_TRUE(lists.setCell(ScenarioLists::Linesinks, ls[0].rowid, ScenarioLists::Current, 15));
    ASSERT_TRUE(lists.setCell(ScenarioLists::Linesinks, ls[0].rowid, ScenarioLists::Default, 3));
    const auto in = lists.rows(ScenarioLists::Inhomogeneities);
    ASSERT_TRUE(lists.setCell(ScenarioLists::Inhomogeneities, in[0].rowid, ScenarioLists::Current, 6));
    // Row 2 is the recharge kaq. Row 1, rch, stays unedited, so its 0.001 must survive the update.
    ASSERT_TRUE(lists.setCell(ScenarioLists::Inhomogeneities, in[2].rowid, ScenarioLists::Current, 0.5));
    EXPECT_TRUE(lists.valuesChanged());
    ASSERT_TRUE(lists.update());
    // A completed write reports that the solution is out of date and clears the pending-edit
    // state, which is why done() below has nothing to ask.
    EXPECT_TRUE(lists.invalidate());
    EXPECT_FALSE(lists.valuesChanged());
    // Joining with || makes SQLite format the numbers, hence "20.0" here against "20" in the form.
    // The default base stays at -10 because only its current value was edited.
    EXPECT_EQ(column("SELECT AQBase || ' ' || DefaultAQBase || ' ' || AQHydCond FROM Model"), "-12.5 -10.0 20.0");
    EXPECT_EQ(form.values().base, "-12.5");
    EXPECT_EQ(form.values().hydCond, "20");
    // Both strings of the tag, and both inhomogeneities of k2.
    EXPECT_EQ(columnList("SELECT Resistance || ' ' || DefaultResistance FROM LinesinkStrings ORDER BY PID"),
              QStringList({"15.0 3.0", "15.0 3.0"}));
    EXPECT_EQ(columnList("SELECT HydCond || ' ' || Recharge FROM Inhomogeneities ORDER BY PID"),
              QStringList({"6.0 0.001", "6.0 0.5"}));
    // Done after the update asks nothing.
    ASSERT_TRUE(lists.done());
    EXPECT_TRUE(prompter.records().isEmpty());
}

TEST_F(ScenarioListsTest, AquiferRowsAreMatchedByPosition)
{
    // Both aquifer values under one tag: two rows, the first for the base.
    sql({"UPDATE Model SET chkScenarioHydCond = 1, ScenHydCond = 'AQ', chkScenarioBaseElev = 1, ScenBaseElev = 'AQ', "
         "AQBase = 1, AQHydCond = 2"});
    ScenarioLists lists(db, prompter, nullptr);
    ASSERT_TRUE(lists.init());
    const auto aq = lists.rows(ScenarioLists::Aquifer);
    ASSERT_EQ(aq.size(), 2);
    lists.setCell(ScenarioLists::Aquifer, aq[0].rowid, ScenarioLists::Current, 3);
    lists.setCell(ScenarioLists::Aquifer, aq[1].rowid, ScenarioLists::Current, 4);
    // An edited Scenario text in the aquifer list changes nothing.
    lists.setCell(ScenarioLists::Aquifer, aq[1].rowid, ScenarioLists::Scenario, QStringLiteral("other"));
    ASSERT_TRUE(lists.update());
    EXPECT_EQ(column("SELECT AQBase || ' ' || AQHydCond FROM Model"), "3.0 4.0");

    // Base flagged without a tag: only the conductivity is listed and written.
    sql({"UPDATE Model SET ScenBaseElev = '__NONE__', ScenHydCond = 'K'"});
    // A second init() without done() rebuilds the lists from the changed tags. The conductivity is
    // now row 0, so position counts the listed rows, and the 9 must not land in AQBase.
    ASSERT_TRUE(lists.init());
    const auto k = lists.rows(ScenarioLists::Aquifer);
    ASSERT_EQ(k.size(), 1);
    lists.setCell(ScenarioLists::Aquifer, k[0].rowid, ScenarioLists::Current, 9);
    ASSERT_TRUE(lists.update());
    EXPECT_EQ(column("SELECT AQBase || ' ' || AQHydCond FROM Model"), "3.0 9.0");
}

TEST_F(ScenarioListsTest, DefaultOfZeroOffersTheCurrentValue)
{
    // The first row with the tag supplies the list row: 5, with no default given, shows as 5 and
    // 5. The second row's 7 and default 4 are not consulted.
    sql({"INSERT INTO Inhomogeneities (PID, Label, HydCond, chkScenarioHydCond, ScenHydCond) VALUES (1, 'A', 5, 1, 'K1')",
         "INSERT INTO Inhomogeneities (PID, Label, HydCond, DefaultHydCond, chkScenarioHydCond, ScenHydCond) "
         "VALUES (2, 'B', 7, 4, 1, 'K1')"});
    ScenarioLists lists(db, prompter, nullptr);
    ASSERT_TRUE(lists.init());
    EXPECT_EQ(rows(lists, ScenarioLists::Inhomogeneities), QStringList{"K1 5 5"});
    // Current and default already agree, so replacing alters no value; the update then overwrites
    // 7 and 4 in the second row with 5 and 5.
    lists.replace(1);
    ASSERT_TRUE(lists.update());
    EXPECT_EQ(columnList("SELECT HydCond || ' ' || DefaultHydCond FROM Inhomogeneities ORDER BY PID"),
              QStringList({"5.0 5.0", "5.0 5.0"}));
}

TEST_F(ScenarioListsTest, RechargeTagEqualToAConductivityTag)
{
    sql({"INSERT INTO Inhomogeneities (PID, Label, HydCond, Recharge, chkScenarioHydCond, ScenHydCond) "
         "VALUES (1, 'A', 5, 0.1, 1, 'T')",
         "INSERT INTO Inhomogeneities (PID, Label, HydCond, Recharge, chkScenarioRecharge, ScenRecharge) "
         "VALUES (2, 'B', 7, 0.2, 1, 'T')",
         // A stale conductivity tag with its flag cleared is not written.
         "INSERT INTO Inhomogeneities (PID, Label, HydCond, Recharge, chkScenarioHydCond, ScenHydCond, "
         "chkScenarioRecharge, ScenRecharge) VALUES (3, 'C', 8, 0.3, 0, 'T', 1, 'R')"});
    ScenarioLists lists(db, prompter, nullptr);
    ASSERT_TRUE(lists.init());
    // T is listed once, with A's conductivity 5; B's recharge 0.2 under the same tag gets no row
    // of its own.
    EXPECT_EQ(rows(lists, ScenarioLists::Inhomogeneities), QStringList({"T 5 5", "R 0.3 0.3"}));
    const auto in = lists.rows(ScenarioLists::Inhomogeneities);
    lists.setCell(ScenarioLists::Inhomogeneities, in[0].rowid, ScenarioLists::Current, 9);
    ASSERT_TRUE(lists.update());
    // The 9 goes to both flagged uses of T: A's conductivity and B's recharge. A's recharge and
    // B's conductivity carry no flag and keep 0.1 and 7.
    EXPECT_EQ(columnList("SELECT HydCond || ' ' || Recharge FROM Inhomogeneities ORDER BY PID"),
              QStringList({"9.0 0.1", "7.0 9.0", "8.0 0.3"}));
}

TEST_F(ScenarioListsTest, ReplaceThenDoneWithoutSavingChangesNothing)
{
    fillTaggedModel();
    // Makes the default differ from the current 10, so that replace() has a visible effect.
    sql({"UPDATE Model SET DefaultAQHydCond = 3"});
    ScenarioLists lists(db, prompter, nullptr);
    ASSERT_TRUE(lists.init());
    lists.replace(0);
    EXPECT_EQ(rows(lists, ScenarioLists::Aquifer), QStringList({"base -10 -10", "kaq 3 3"}));
    // The answer must be queued before done(), which puts the question.
    prompter.expectMessage("Save Changes", "You have made changes would you like to update the database?",
                           MsgButtons::YesNo, MsgIcon::None, MsgAnswer::No);
    // Declining to save still counts as a successful close.
    ASSERT_TRUE(lists.done());
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(column("SELECT AQHydCond FROM Model"), "10");
    EXPECT_FALSE(lists.invalidate());
}

TEST_F(ScenarioListsTest, DoneAsksAndSavesOnYes)
{
    fillTaggedModel();
    ScenarioLists lists(db, prompter, nullptr);
    ASSERT_TRUE(lists.init());
    const auto ls = lists.rows(ScenarioLists::Linesinks);
    lists.setCell(ScenarioLists::Linesinks, ls[0].rowid, ScenarioLists::Current, 4);
    prompter.expectMessage("Save Changes", "You have made changes would you like to update the database?",
                           MsgButtons::YesNo, MsgIcon::None, MsgAnswer::Yes);
    ASSERT_TRUE(lists.done());
    EXPECT_TRUE(lists.invalidate());
    EXPECT_EQ(columnList("SELECT Resistance FROM LinesinkStrings ORDER BY PID"), QStringList({"4.0", "4.0"}));
    // A Scenario text edited to match no row writes nothing.
    ASSERT_TRUE(lists.init());
    // Fetched anew, because done() dropped the tables that the earlier rowids belonged to.
    const auto again = lists.rows(ScenarioLists::Linesinks);
    // Linesink rows are matched by tag text, unlike the aquifer's, so the 99 finds no string and
    // update() still succeeds.
    lists.setCell(ScenarioLists::Linesinks, again[0].rowid, ScenarioLists::Scenario, QStringLiteral("nothing"));
    lists.setCell(ScenarioLists::Linesinks, again[0].rowid, ScenarioLists::Current, 99);
    ASSERT_TRUE(lists.update());
    EXPECT_EQ(columnList("SELECT Resistance FROM LinesinkStrings ORDER BY PID"), QStringList({"4.0", "4.0"}));
}

TEST_F(ScenarioListsTest, LeftoverTablesAreReplacedAndFailuresReported)
{
    fillTaggedModel();
    // A leftover table with a different shape shows that init() replaces it and does not reuse it.
    db.execute(QStringLiteral("CREATE TABLE Aquifer_Tab_Scenarios (x)"));
    // The error text ends in the database's own wording, so the box is recorded and compared by
    // its beginning.
    quarn::test::RecordingPrompter recording;
    ScenarioLists lists(db, recording, nullptr);
    ASSERT_TRUE(lists.init());
    EXPECT_EQ(lists.rows(ScenarioLists::Aquifer).size(), 2);
    // A failed preparation shows its box; the dialog is shown all the same.
    db.execute(QStringLiteral("DROP TABLE Inhomogeneities"));
    EXPECT_FALSE(lists.init());
    ASSERT_EQ(recording.texts.size(), 1);
    EXPECT_TRUE(recording.texts[0].startsWith("Unhandled Error -- Contact the Authors|Unhandled error in "
                                              "Scenarios_init\rQUARN may have become unstable."));
    // The aquifer and linesink tags are still present, but a failed init() leaves the buttons off.
    EXPECT_FALSE(lists.buttonsEnabled());
}

} // namespace
