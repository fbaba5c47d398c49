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
    void SetUp() override
    {
        file = folder.newProject();
        runSql(file, {s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, -1, 0, 10, 20)"),
                      s("INSERT INTO Wells (VID, Head, Label) VALUES (1, 12.5, 'MW1')")});
    }
    int wellsColumn(const char *name) const { return viewer->grid().columns.indexOf(s(name)); }

    ProjectFolder folder;
    QString file;
    Database connection;
    std::unique_ptr<DbViewer> viewer = nullptr;
    ScriptedPrompter prompter;

    DbViewer &open()
    {
        connection = Database::open(file);
        viewer = std::make_unique<DbViewer>(connection);
        return *viewer;
    }
};

TEST_F(DbViewerTest, ReadOnlyRefusesAWritingStatementAndLeavesTheFileAlone)
{
    const QByteArray before = fileBytes(file);
    DbViewer &v = open();
    prompter.expectMessage(SqlError,
                           s("This statement would change the database, and the viewer is read-only.\r"
                             "Tick Options > Allow Modifications to run it."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_FALSE(v.runStatement(s("DELETE FROM Wells"), prompter));
    EXPECT_FALSE(v.gridVisible());
    EXPECT_EQ(fileBytes(file), before);
}

TEST_F(DbViewerTest, StatementsThatAreRefusedOrFail)
{
    struct Case
    {
        const char *sql;
        const char *message;
    };
    DbViewer &v = open();
    v.OPTIONS_Click(0);
    for (const Case &c : {Case{"SELECT 1; DELETE FROM Wells", "Enter one SQL statement at a time."},
                          Case{"SELEC * FROM Model", "Query failed, error code 3129"},
                          Case{"SELECT * FROM NoSuchTable", "Query failed, error code 3078"},
                          Case{"UPDATE Wells SET Label = ''", "Query failed, error code 3315"}}) {
        prompter.expectMessage(SqlError, s(c.message), MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_FALSE(v.runStatement(s(c.sql), prompter)) << c.sql;
    }
    EXPECT_EQ(scalarOf(file, s("SELECT count(*) FROM Wells WHERE Label = 'MW1'")).toInt(), 1);
}

TEST_F(DbViewerTest, StatementsOnOtherFilesOrTransactionsAreNeverRun)
{
    DbViewer &v = open();
    v.OPTIONS_Click(0);
    const QString other = folder.path("other.db");
    for (const QString &sql : {QStringLiteral("ATTACH '%1' AS x").arg(other), QStringLiteral("VACUUM INTO '%1'").arg(other),
                               s("  vacuum"), s("BEGIN"), s("SAVEPOINT a")}) {
        prompter.expectMessage(SqlError, s("The database viewer does not run this statement."), MsgButtons::Ok,
                               MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_FALSE(v.runStatement(sql, prompter)) << sql.toStdString();
    }
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(DbViewerTest, WritingStatementRunsWithModificationsAllowed)
{
    DbViewer &v = open();
    v.OPTIONS_Click(0);
    EXPECT_TRUE(v.runStatement(s("UPDATE Wells SET Head = 5"), prompter));
    EXPECT_EQ(scalarOf(file, s("SELECT Head FROM Wells")).toDouble(), 5.0);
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
    v.TABLES_Click(11, prompter);
    EXPECT_FALSE(v.gridVisible());
    EXPECT_EQ(v.currentTable(), -1);
}

TEST_F(DbViewerTest, CancelledQueryLeavesTheGridHiddenAfterATable)
{
    DbViewer &v = open();
    v.TABLES_Click(10, prompter);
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
    EXPECT_FALSE(v.setCell(0, head, s("3"), prompter));
    EXPECT_EQ(scalarOf(file, s("SELECT Head FROM Wells")).toDouble(), 12.5);

    v.OPTIONS_Click(0);
    EXPECT_TRUE(v.setCell(0, head, s("3.25"), prompter));
    EXPECT_EQ(scalarOf(file, s("SELECT Head FROM Wells")).toDouble(), 3.25);
    EXPECT_EQ(v.grid().rows[0][head].toDouble(), 3.25);

    prompter.expectMessage(s("QUARN Database Viewer"),
                           s("Data type conversion error."), MsgButtons::Ok,
                           MsgIcon::Exclamation, MsgAnswer::Ok);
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
    EXPECT_EQ(shown + redraws, 0);
}

} // namespace
