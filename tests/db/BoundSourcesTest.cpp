/*
 * Checks how LoadDataControls() binds the set of BoundSource objects to a project database, and
 * what state they are left in when binding fails or is undone. The tests create a project file in
 * a temporary directory, open a Database on it, bind mSources to that connection and then work
 * through the record sets. Where it matters what has reached the file, a second connection looks
 * at it. The last test carries an edit through to the solver's input file.
 */
#include "db/BoundSources.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/Transaction.h"
#include "settings/ModelParameters.h"
#include "solver/input/ModelWriteInputFile.h"
#include "base/QuarnError.h"

#include "ScriptedPrompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedPrompter;

// Members are destroyed in reverse order, so mSources goes before mDir removes the directory with
// the project files.
class BoundSourcesTest : public ::testing::Test
{
protected:
    QString newProject(const QString &name)
    {
        const QString path = mDir.filePath(name);
        ScriptedPrompter quiet;
        // EXPECT_TRUE, because the ASSERT macros cannot be used in a function that returns a
        // value. A failure is recorded and the path is still returned.
        EXPECT_TRUE(DBNewDatabase(path, NewDatabaseSettings{}, quiet));
        return path;
    }

    QTemporaryDir mDir;
    BoundSources mSources;
};

// The project's one connection, as the program state holds it.
Database connectionTo(const QString &path)
{
    return Database::open(path);
}

TEST_F(BoundSourcesTest, BindsEverySourceToItsWholeTableInOrder)
{
    const QString path = newProject(QStringLiteral("a.qrn"));
    Database db = connectionTo(path);
    ScriptedPrompter prompter;
    ASSERT_TRUE(LoadDataControls(mSources, db, prompter));

    // Listed in binding order, which the loop below relies on. Source name and table name are not
    // always the same: Inho reads Inhomogeneities and FluxInspectors reads FluxInspect.
    const struct
    {
        const char *name;
        const char *recordSource;
    } expected[] = {
        {"Vertices", "select * from Vertices;"},
        {"Polygons", "select * from Polygons;"},
        {"Wells", "select * from Wells;"},
        {"LSResults", "select * from LSResults;"},
        {"Lakes", "select * from Lakes;"},
        {"LinesinkStrings", "select * from LinesinkStrings;"},
        {"NoFlowStrings", "select * from NoFlowStrings;"},
        {"Project", "select * from Project;"},
        {"Inho", "select * from Inhomogeneities;"},
        {"TestPoints", "select * from TestPoints;"},
        {"Particles", "select * from Particles;"},
        {"TextLabels", "select * from TextLabels;"},
        {"FluxInspectors", "select * from FluxInspect;"},
        {"Capzones", "select * from Capzones;"},
        {"Domains", "select * from Domains;"},
    };
    // Has to stop the test on a mismatch, since the loop runs over mSources and indexes this table
    // with the same counter.
    ASSERT_EQ(std::size(expected), std::size_t(BoundSources::Count));
    int i = 0;
    for (BoundSource &s : mSources) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(s.name(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(s.recordSource(), QString::fromLatin1(expected[i].recordSource));
        EXPECT_TRUE(s.isBound());
        // Compares addresses, not paths: a source on a second connection to the same file would
        // fail here.
        EXPECT_EQ(&s.database(), &db) << "every source works on the project's one connection";
        ++i;
    }

    // A new project holds only its Project row: every other source sits at EOF.
    EXPECT_EQ(mSources[BoundSources::Project].recordCount(), 1);
    EXPECT_TRUE(mSources[BoundSources::Project].recordset().hasCurrent());
    EXPECT_EQ(mSources[BoundSources::Project].recordset().value(QStringLiteral("ProjectVersion")).toInt(), 123);
    for (BoundSources::Id id : {BoundSources::Wells, BoundSources::LinesinkStrings, BoundSources::NoFlowStrings,
                                BoundSources::Inho, BoundSources::FluxInspectors}) {
        EXPECT_EQ(mSources[id].recordCount(), 0) << mSources[id].name().toStdString();
        EXPECT_TRUE(mSources[id].recordset().isEof());
    }
    // Lookup goes by the source's own name; the name of the table behind it finds nothing.
    EXPECT_EQ(mSources.byName(QStringLiteral("Inho")), &mSources[BoundSources::Inho]);
    EXPECT_EQ(mSources.byName(QStringLiteral("Inhomogeneities")), nullptr);
}

TEST_F(BoundSourcesTest, SourcesAreUpdatableAndHandOutKeysBeforeUpdate)
{
    const QString path = newProject(QStringLiteral("a.qrn"));
    Database db = connectionTo(path);
    ScriptedPrompter prompter;
    ASSERT_TRUE(LoadDataControls(mSources, db, prompter));

    Recordset &polygons = mSources[BoundSources::Polygons].recordset();
    polygons.addNew();
    // The key is read between addNew() and update(), so the vertices below can refer to the
    // polygon without a query to find out its number.
    const int pid = polygons.value(QStringLiteral("PID")).toInt();
    EXPECT_GT(pid, 0);
    polygons.update();

    Recordset &vertices = mSources[BoundSources::Vertices].recordset();
    // Gives the rows (10.5, -2) and (21, -4), different enough to tell below which one was found
    // and which was deleted.
    for (int seq = 1; seq <= 2; ++seq) {
        vertices.addNew();
        vertices.setValue(QStringLiteral("PID"), pid);
        vertices.setValue(QStringLiteral("Seq"), seq);
        vertices.setValue(QStringLiteral("X"), 10.5 * seq);
        vertices.setValue(QStringLiteral("Y"), -2.0 * seq);
        vertices.update();
    }
    EXPECT_EQ(vertices.recordCount(), 2);

    // The database side finds vertices by "PID=" and "VID=" criteria, reads X
    // and Y and deletes the current row.
    EXPECT_FALSE(vertices.findFirst(QStringLiteral("PID=%1").arg(pid + 1)));
    EXPECT_TRUE(vertices.noMatch());
    ASSERT_TRUE(vertices.findFirst(QStringLiteral("PID=%1").arg(pid)));
    EXPECT_FALSE(vertices.noMatch());
    EXPECT_EQ(vertices.value(QStringLiteral("X")).toDouble(), 10.5);
    EXPECT_EQ(vertices.value(QStringLiteral("Y")).toDouble(), -2.0);
    vertices.delete_();

    // The changes are in the file, seen through a connection of its own.
    Database other = Database::open(path);
    // The row with X = 10.5 was deleted, so the query for X needs no condition: the one row left
    // is the second vertex, at 21.
    EXPECT_EQ(other.scalar(QStringLiteral("select count(*) from Polygons")).toInt(), 1);
    EXPECT_EQ(other.scalar(QStringLiteral("select count(*) from Vertices")).toInt(), 1);
    EXPECT_EQ(other.scalar(QStringLiteral("select X from Vertices")).toDouble(), 21.0);
}

TEST_F(BoundSourcesTest, RefreshAndRebindShowRowsWrittenByOtherStatementsFromTheFirstRow)
{
    const QString path = newProject(QStringLiteral("a.qrn"));
    Database db = connectionTo(path);
    ScriptedPrompter prompter;
    ASSERT_TRUE(LoadDataControls(mSources, db, prompter));

    // Written by plain statements, past the bound source, which is why its count stays at 0 until
    // refresh().
    for (int i = 1; i <= 3; ++i)
        db.execute(QStringLiteral("insert into Polygons (Closed) values (?)"), {i % 2});
    BoundSource &polygons = mSources[BoundSources::Polygons];
    EXPECT_EQ(polygons.recordCount(), 0);
    polygons.refresh();
    ASSERT_EQ(polygons.recordCount(), 3);
    EXPECT_EQ(polygons.recordset().absolutePosition(), 0);

    // Binding again while open (after the project settings dialog) re-queries
    // every source and leaves each on its first row; the old position and
    // bookmarks do not carry over.
    polygons.recordset().moveLast();
    db.execute(QStringLiteral("insert into Polygons (Closed) values (1)"));
    ASSERT_TRUE(LoadDataControls(mSources, db, prompter));
    EXPECT_EQ(polygons.recordCount(), 4);
    EXPECT_EQ(polygons.recordset().absolutePosition(), 0);
    // The keys of the four rows start at 1, so PID 1 confirms that the current row really is the
    // first, not just that the position reads 0.
    EXPECT_EQ(polygons.recordset().value(QStringLiteral("PID")).toInt(), 1);
}

TEST_F(BoundSourcesTest, MissingTableStopsBindingAtThatSource)
{
    const QString first = newProject(QStringLiteral("first.qrn"));
    const QString second = newProject(QStringLiteral("second.qrn"));
    {
        // The inner block closes this connection before the test opens the file again for binding.
        Database db = Database::open(second);
        db.deleteTable(QStringLiteral("Capzones"));
    }
    Database firstDb = connectionTo(first);
    Database secondDb = connectionTo(second);
    ScriptedPrompter quiet;
    // Binding to an intact project first gives each source an earlier record set, so the checks
    // below can tell a replaced binding from one that was kept or dropped.
    ASSERT_TRUE(LoadDataControls(mSources, firstDb, quiet));

    ScriptedPrompter prompter;
    // The failure is reported through the prompter and a false result, not by an exception
    // reaching the caller. The last line of the text is the database's own message and names the
    // missing table.
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in LoadDataControls\r"
                                          "QUARN may have become unstable.  For best results, exit QUARN and restart\r"
                                          "If the problem persists, contact the authors\r"
                                          "no such table: Capzones"));
    EXPECT_FALSE(LoadDataControls(mSources, secondDb, prompter));

    // Binding runs in source order and is not rolled back. Sources ahead of Capzones are already
    // on the second project, Capzones has its new query but no record set, and Domains, which
    // comes after it, was not reached and still shows the first project. A caller that gets false
    // therefore holds a mixture of both.
    for (BoundSource &s : mSources) {
        SCOPED_TRACE(s.name().toStdString());
        if (&s == &mSources[BoundSources::Capzones]) {
            EXPECT_EQ(s.recordSource(), QStringLiteral("select * from Capzones;"));
            // No record set of the first project is left under the second's name.
            EXPECT_FALSE(s.isBound());
        } else if (&s == &mSources[BoundSources::Domains]) {
            EXPECT_TRUE(s.isBound());
            EXPECT_EQ(s.database().path(), first);
        } else {
            EXPECT_TRUE(s.isBound());
            EXPECT_EQ(s.database().path(), second);
        }
    }
}

TEST_F(BoundSourcesTest, CloseAllLetsGoOfTheConnection)
{
    const QString path = newProject(QStringLiteral("a.qrn"));
    // Held in an optional so that the connection can be ended in the middle of the test and a new
    // one put in its place.
    std::optional<Database> db(connectionTo(path));
    ScriptedPrompter prompter;
    ASSERT_TRUE(LoadDataControls(mSources, *db, prompter));
    mSources.closeAll();

    for (BoundSource &s : mSources) {
        EXPECT_FALSE(s.isBound());
        // Counting an unbound source gives 0, whereas asking it for its record set, as below,
        // throws.
        EXPECT_EQ(s.recordCount(), 0);
    }
    try {
        mSources[BoundSources::Vertices].recordset();
        FAIL() << "an unbound source handed out a record set";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.number(), 91);
        EXPECT_EQ(e.description(), QStringLiteral("Object variable or With block variable not set"));
    }
    // With the sources closed the connection can go and the file be compacted.
    db.reset();
    EXPECT_NO_THROW(Database::compact(path));
    db.emplace(connectionTo(path));
    ASSERT_TRUE(LoadDataControls(mSources, *db, prompter));
    EXPECT_EQ(mSources[BoundSources::Project].recordCount(), 1);
}

TEST_F(BoundSourcesTest, ClosedConnectionFailsAtTheFirstSource)
{
    // A default-constructed Database has no file open. Binding to it produces the same description
    // as using an unbound source, here wrapped in the long form of the unhandled error text.
    Database closed;
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           unhandledErrorText(QStringLiteral("LoadDataControls"), FailureForm::Long,
                                              QStringLiteral("Object variable or With block variable not set")));
    EXPECT_FALSE(LoadDataControls(mSources, closed, prompter));
    // Vertices is the first source and Polygons the second; neither is bound, so the failure came
    // before any record set was opened.
    EXPECT_FALSE(mSources[BoundSources::Vertices].isBound());
    EXPECT_FALSE(mSources[BoundSources::Polygons].isBound());
}

// An edit made through a bound source and a solve right after it work on the
// one connection: the command file carries the edited value even while the
// edit's transaction is still open, which a second connection would not see.
TEST_F(BoundSourcesTest, SolveRightAfterAnEditThroughASourceWritesTheEditedValue)
{
    const QString path = newProject(QStringLiteral("a.qrn"));
    Database db = connectionTo(path);
    // Both rows go in before binding, so the Wells source sees them without a refresh. The well
    // and its vertex share VID 42, and the vertex holds the position.
    db.execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (42, -1, 0, 1100, 2100)"));
    db.execute(QStringLiteral("INSERT INTO Wells (VID, Label, Head, Radius) VALUES (42, 'PW1', -1500, 0.5)"));
    ScriptedPrompter prompter;
    ASSERT_TRUE(LoadDataControls(mSources, db, prompter));

    // Stays open until the test ends, with no commit before the solver file is written.
    Transaction edit(db);
    Recordset &wells = mSources[BoundSources::Wells].recordset();
    ASSERT_TRUE(wells.findFirst(QStringLiteral("VID=42")));
    wells.edit();
    wells.setValue(QStringLiteral("Head"), -2750);
    wells.update();

    SolverWriteContext ctx;
    ctx.database = &db;
    // The trailing slash is needed because the path is a prefix for the file name; the result is
    // read back below as RUN.dat in the same directory.
    ctx.solutionPath = mDir.path() + QLatin1Char('/');
    ctx.solutionName = QStringLiteral("RUN");
    ctx.baseName = QStringLiteral("run");
    // The window contains the well at (1100, 2100). Designated initialisers have to follow the
    // order in which the members are declared, hence Y2 before Y1.
    ctx.viewWindow = WorldWindow{.X1 = 900, .X2 = 1400, .Y2 = 2500, .Y1 = 1900};
    ctx.showIterations = false;
    ModelParameters params = loadModelParameters(db);
    SolverWriteServices services;
    services.prompter = &prompter;
    // The project's only feature is a well, which does not count as a head-specified condition, so
    // writing the file raises this warning. It has to be scripted before the call that shows it.
    prompter.expectMessage(QStringLiteral("Warning"),
                           QStringLiteral("No head-specified conditions exist.\rReference head will be set to "
                                          "aquifer top."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    ASSERT_TRUE(ModelWriteInputFile(1, false, false, params, ctx, services));

    QFile file(mDir.filePath(QStringLiteral("RUN.dat")));
    // Opened without the Text flag, so the carriage returns stay in the data and the "\r\n" below
    // can match.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The edited head -2750 appears as -2.75000E+03 and the radius 0.5 as 5.00000E-01. The name is
    // built from VID 42 padded to six digits, not from the label PW1.
    EXPECT_TRUE(text.contains(" -2.75000E+03 5.00000E-01 WL_000042\r\n")) << text.toStdString();
    // The head before the edit, -1500, would be written in this form if the writer had read the
    // committed row.
    EXPECT_FALSE(text.contains("-1.50000E+03"));
}

} // namespace
} // namespace quarn
