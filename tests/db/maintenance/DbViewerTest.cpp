/*
 * Drives DbViewer without a window, through the calls a menu would make: choosing a table,
 * entering a query, switching modifications on and editing a cell. The fixture seeds one vertex
 * and one well, and open() then builds a viewer that starts with modifications off. Edits are
 * checked twice, in the grid the viewer holds and in the file through a separate read, because
 * both have to change together. The last test covers the question asked before the viewer starts.
 */
#include "db/maintenance/DbViewer.h"

#include "MaintenanceTestSupport.h"
#include "ScriptedPrompter.h"

using namespace quarn;
using namespace quarn::test;

namespace {

const QString SqlError = s("SQL Error");

class DbViewerTest : public ::testing::Test
{
protected:
    // The vertex and the well share VID 1. Seeding is done before any viewer exists, so the tests
    // start from a finished file.
    void SetUp() override
    {
        file = folder.newProject();
        runSql(file, {s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, -1, 0, 10, 20)"),
                      s("INSERT INTO Wells (VID, Head, Label) VALUES (1, 12.5, 'MW1')")});
    }
    // Gives -1 when the grid has no such column. Call open() first, as viewer is null until then.
    int wellsColumn(const char *name) const { return viewer->grid().columns.indexOf(s(name)); }

    ProjectFolder folder;
    QString file;
    Database connection;
    // Members are destroyed in reverse order, so the viewer goes before the connection it was
    // built on, and the folder goes last.
    std::unique_ptr<DbViewer> viewer = nullptr;
    ScriptedPrompter prompter;

    // Kept apart from SetUp so that a test can take the bytes of the file before a connection is
    // opened on it.
    DbViewer &open()
    {
        connection = Database::open(file);
        viewer = std::make_unique<DbViewer>(connection);
        return *viewer;
    }
};

TEST_F(DbViewerTest, OnlyRecordSetsRunWhateverModificationsAllow)
{
    struct Case
    {
        const char *sql;
        int error;
    };
    const QString other = folder.path("other.db");
    // The case table stores bare pointers into this array and the next one, so both must live as
    // long as the table.
    const QByteArray attach = QStringLiteral("ATTACH '%1' AS x").arg(other).toUtf8();
    const QByteArray vacuumInto = QStringLiteral("VACUUM INTO '%1'").arg(other).toUtf8();
    // Statements that change something or give no plain record set end in 3219, even DELETE with
    // RETURNING, which does return rows, and a lower-case vacuum behind blanks. A second statement
    // after a SELECT gives 3142, an unknown first keyword 3129 and an unknown table 3078.
    const Case cases[] = {{"DELETE FROM Wells", 3219},
                          {"INSERT INTO Wells (VID, Label) VALUES (2, 'MW2')", 3219},
                          {"UPDATE Wells SET Head = 5", 3219},
                          {"DROP TABLE Wells", 3219},
                          {"ALTER TABLE Wells ADD COLUMN Extra INTEGER", 3219},
                          {"CREATE TABLE Extra (a INTEGER)", 3219},
                          {"DELETE FROM Wells RETURNING *", 3219},
                          {attach.constData(), 3219},
                          {vacuumInto.constData(), 3219},
                          {"  vacuum", 3219},
                          {"BEGIN", 3219},
                          {"SAVEPOINT a", 3219},
                          {"PRAGMA user_version = 7", 3219},
                          {"SELECT 1; DELETE FROM Wells", 3142},
                          {"SELEC * FROM Model", 3129},
                          {"SELECT * FROM NoSuchTable", 3078}};
    const QByteArray before = fileBytes(file);
    DbViewer &v = open();
    // The whole list runs twice, as allowing modifications opens the cells for editing but must
    // not let a statement through.
    for (const bool allowed : {false, true}) {
        // Clicking option 0 switches modifications on; the first round relies on the initial
        // state, which is off.
        if (allowed)
            v.OPTIONS_Click(0);
        ASSERT_EQ(v.allowModifications(), allowed);
        for (const Case &c : cases) {
            prompter.expectMessage(SqlError, s("Query failed, error code ") + QString::number(c.error),
                                   MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
            EXPECT_FALSE(v.runStatement(s(c.sql), prompter)) << c.sql << " allowed " << allowed;
            EXPECT_FALSE(v.gridVisible()) << c.sql;
        }
    }
    // Viewer and connection are given up before the bytes are compared, so that nothing still held
    // by them could be missed.
    viewer.reset();
    connection = Database();
    EXPECT_EQ(fileBytes(file), before);
    // ATTACH and VACUUM INTO would each have created this second file, which the bytes of the
    // project would not show.
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(DbViewerTest, CellsOfAQueryOfOneTableCanBeEditedWhenAllowed)
{
    DbViewer &v = open();
    ASSERT_TRUE(v.runStatement(s("SELECT Label, Head FROM Wells WHERE Head > 10"), prompter));
    // The query itself qualifies for editing; it is the switch that still forbids it.
    EXPECT_FALSE(v.cellsEditable());
    EXPECT_FALSE(v.setCell(0, 1, s("4"), prompter));
    EXPECT_EQ(scalarOf(file, s("SELECT Head FROM Wells")).toDouble(), 12.5);

    v.OPTIONS_Click(0);
    EXPECT_TRUE(v.cellsEditable());
    EXPECT_TRUE(v.setCell(0, 1, s("4"), prompter));
    EXPECT_EQ(scalarOf(file, s("SELECT Head FROM Wells")).toDouble(), 4.0);
    // With Head at 4 the row no longer meets Head > 10, yet it stays in the grid with its new
    // value: the query is not run again after an edit.
    EXPECT_EQ(v.grid().rows[0][1].toDouble(), 4.0);
    // The edit changes the existing row and does not add one.
    EXPECT_EQ(scalarOf(file, s("SELECT count(*) FROM Wells")).toInt(), 1);

    // Rows that stand for no one row of a table stay read-only.
    ASSERT_TRUE(v.runStatement(s("SELECT count(*) AS n FROM Wells"), prompter));
    // Modifications are still on here, so the refusal comes from the count, which belongs to no
    // single well.
    EXPECT_FALSE(v.cellsEditable());
    EXPECT_FALSE(v.setCell(0, 0, s("9"), prompter));
}

TEST_F(DbViewerTest, BooleansReadAlikeInTableAndQuery)
{
    DbViewer &v = open();
    v.TABLES_Click(3, prompter);
    const int column = v.grid().columns.indexOf(s("EDITGRIDShow"));
    ASSERT_GE(column, 0);
    const QVariant inTable = v.grid().rows[0][column];
    ASSERT_TRUE(v.runStatement(s("SELECT EDITGRIDShow FROM Model"), prompter));
    const QVariant inQuery = v.grid().rows[0][0];
    // The types are checked apart from the values, since a number and a boolean in a QVariant can
    // compare equal.
    EXPECT_EQ(inTable.typeId(), QMetaType::Bool);
    EXPECT_EQ(inQuery.typeId(), QMetaType::Bool);
    EXPECT_EQ(inTable, inQuery);

    v.OPTIONS_Click(0);
    // The typed word is converted: the file gets 1 and the grid a real boolean, not the text.
    EXPECT_TRUE(v.setCell(0, 0, s("True"), prompter));
    EXPECT_EQ(scalarOf(file, s("SELECT EDITGRIDShow FROM Model")).toInt(), 1);
    EXPECT_EQ(v.grid().rows[0][0], QVariant(true));
}

TEST_F(DbViewerTest, QueryOfTheModelTableShowsItsRow)
{
    DbViewer &v = open();
    prompter.expectInput(s("Enter the SQL query for data retrieval:"), s("select * from Model"));
    v.SQL_Click(prompter);
    ASSERT_TRUE(v.gridVisible());
    EXPECT_EQ(v.grid().caption, s("SQL: select * from Model"));
    EXPECT_EQ(v.grid().rows.size(), 1);
    EXPECT_EQ(v.grid().columns.first(), s("AQBase"));
    // The grid names no table for a query, even one that reads a single table.
    EXPECT_TRUE(v.grid().table.isEmpty());
}

TEST_F(DbViewerTest, ChoosingTheShownTableAgainHidesIt)
{
    DbViewer &v = open();
    v.TABLES_Click(11, prompter);
    ASSERT_TRUE(v.gridVisible());
    EXPECT_EQ(v.currentTable(), 11);
    EXPECT_EQ(v.grid().caption, s("Table: Wells"));
    EXPECT_EQ(v.grid().rows.size(), 1);
    // A second click on the same table works as a switch: the grid is hidden and the current table
    // goes back to -1, which stands for none.
    v.TABLES_Click(11, prompter);
    EXPECT_FALSE(v.gridVisible());
    EXPECT_EQ(v.currentTable(), -1);
}

TEST_F(DbViewerTest, CancelledQueryLeavesTheGridHiddenAfterATable)
{
    DbViewer &v = open();
    v.TABLES_Click(10, prompter);
    // An empty optional plays the Cancel button. The table shown before does not come back.
    prompter.expectInput(s("Enter the SQL query for data retrieval:"), std::nullopt);
    v.SQL_Click(prompter);
    EXPECT_FALSE(v.gridVisible());
    EXPECT_EQ(v.currentTable(), -1);
}

TEST_F(DbViewerTest, CellEditsNeedModificationsAndAFittingValue)
{
    DbViewer &v = open();
    v.TABLES_Click(11, prompter);
    const int head = wellsColumn("Head");
    // With modifications off the edit is refused without a message; a box is expected only for the
    // value that does not fit.
    EXPECT_FALSE(v.setCell(0, head, s("3"), prompter));
    EXPECT_EQ(scalarOf(file, s("SELECT Head FROM Wells")).toDouble(), 12.5);

    v.OPTIONS_Click(0);
    EXPECT_TRUE(v.setCell(0, head, s("3.25"), prompter));
    EXPECT_EQ(scalarOf(file, s("SELECT Head FROM Wells")).toDouble(), 3.25);
    EXPECT_EQ(v.grid().rows[0][head].toDouble(), 3.25);

    prompter.expectMessage(s("QUARN Database Viewer"),
                           s("Data type conversion error."), MsgButtons::Ok,
                           MsgIcon::Exclamation, MsgAnswer::Ok);
    // The text cannot be converted to a number, so the edit fails and the stored 3.25 is kept.
    EXPECT_FALSE(v.setCell(0, head, s("abc"), prompter));
    EXPECT_EQ(scalarOf(file, s("SELECT Head FROM Wells")).toDouble(), 3.25);
}

TEST(DBViewDatabase, NoShowsNothingAndDoesNotRedraw)
{
    ScriptedPrompter prompter;
    prompter.expectMessage(s("QUARN Database Viewer"),
                           s("The database viewer is intended for advanced users only.  Its intended\r"
                             "use is as an inspection tool for debugging purposes.  You cannot modify\r"
                             "QUARN's underlying tables with this tool. Some of the structure of the\r"
                             "database may not be intuitive to you; a detailed description of the \r"
                             "database structure may be included in the future.\r\r"
                             "To view the results of a solution, use the results viewer under the 'Model' menu.\r\r"
                             "Do you wish to start the database viewer?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No);
    int shown = 0;
    int redraws = 0;
    EXPECT_FALSE(DBViewDatabase(prompter, [&] { ++shown; }, [&] { ++redraws; }));
    // Both counters can only grow, so a sum of zero proves that neither callback ran.
    EXPECT_EQ(shown + redraws, 0);
}

} // namespace
