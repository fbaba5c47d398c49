// The lookup indexes of a project: the per-element queries use them, they stay
// out of the table definitions, schema changes keep them, and projects without
// them get them.

#include "DbTestSupport.h"

#include "db/LookupIndexes.h"
#include "db/NewDatabase.h"
#include "db/Recordset.h"

#include <QSet>

using namespace quarn;
using namespace quarn::test;

namespace {

// The plan SQLite picks for `sql`, its detail lines joined.
QString planOf(Database &db, const QString &sql)
{
    QStringList lines;
    // Each question mark gets the value 1, as only the plan matters; numbered ones such as ?1 and
    // ?2 are counted the same way. EXPLAIN QUERY PLAN does not run the statement, so the DELETE
    // and UPDATE cases change no rows.
    const QVariantList params(sql.count(QLatin1Char('?')), QVariant(1));
    Recordset rs = db.openRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    for (; !rs.isEof(); rs.moveNext())
        lines << rs.value(QStringLiteral("detail")).toString();
    return lines.join(QStringLiteral(" | "));
}

QStringList lookupIndexNames(Database &db)
{
    QStringList names;
    // The prefix tells lookup indexes from the others, and the sorting lets the result be compared
    // with kAllLookups as a whole list.
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND name LIKE 'find.%' ORDER BY name"));
    for (; !rs.isEof(); rs.moveNext())
        names << rs.value(0).toString();
    return names;
}

// Must stay in the byte order in which lookupIndexNames() sorts, where capitals come before small
// letters: TPResults precedes TestPoints because P sorts before e. The names follow the pattern
// find, table, index, joined by dots.
const QStringList kAllLookups = {
    QStringLiteral("find.FIResults.PID"), QStringLiteral("find.FluxInspect.Label"), QStringLiteral("find.LSResults.Label"),
    QStringLiteral("find.LSResults.QuarnLabel"), QStringLiteral("find.NFResults.QuarnLabel"),
    QStringLiteral("find.TPResults.VID"), QStringLiteral("find.TestPoints.Label"),
    QStringLiteral("find.Vertices.PIDSeq"), QStringLiteral("find.WLResults.QuarnLabel"),
};

// Works on a complete project from createProjectDatabase(), reopened from its file, so the indexes
// found are those that creation stored.
class LookupIndexes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mFile = mDir.filePath(QStringLiteral("model.qrn"));
        NewDatabaseSettings settings;
        settings.currentFolder = QStringLiteral("/");
        createProjectDatabase(mFile, settings);
        mDb = Database::open(mFile);
    }
    QTemporaryDir mDir;
    QString mFile;
    Database mDb;
};

TEST_F(LookupIndexes, NewProjectHasThemAndTheQueriesOfOneElementUseThem)
{
    EXPECT_EQ(lookupIndexNames(mDb), kAllLookups);
    // The query shapes that run once per element; a scan of the table in any
    // of them makes its command grow with the square of the model.
    const QList<std::pair<const char *, const char *>> cases = {
        {"SELECT X, Y FROM Vertices WHERE PID = ? ORDER BY Seq", "find.Vertices.PIDSeq"},
        {"SELECT VID, PID, Seq, X, Y FROM Vertices WHERE PID = ? ORDER BY Seq, VID", "find.Vertices.PIDSeq"},
        {"SELECT COUNT(*) FROM Vertices WHERE PID = ?", "find.Vertices.PIDSeq"},
        {"DELETE FROM Vertices WHERE PID = ?", "find.Vertices.PIDSeq"},
        {"SELECT X, Y FROM Vertices WHERE PID = ? ORDER BY VID LIMIT 1", "find.Vertices.PIDSeq"},
        {"SELECT QuarnLabel, Discharge FROM LSResults WHERE QuarnLabel = ? ORDER BY rowid LIMIT 1",
         "find.LSResults.QuarnLabel"},
        {"SELECT QuarnLabel, BaseFlow FROM LSResults WHERE Label = ? ORDER BY rowid", "find.LSResults.Label"},
        {"SELECT rowid FROM NFResults WHERE QuarnLabel = ? ORDER BY rowid LIMIT 1", "find.NFResults.QuarnLabel"},
        {"SELECT Head FROM WLResults WHERE QuarnLabel = ? ORDER BY rowid LIMIT 1", "find.WLResults.QuarnLabel"},
        {"SELECT rowid, ObsHead FROM TPResults WHERE VID = ? ORDER BY rowid LIMIT 1", "find.TPResults.VID"},
        {"UPDATE FIResults SET TotalFlux = TotalFlux + ?1 WHERE rowid = (SELECT rowid FROM FIResults WHERE PID = ?2 "
         "ORDER BY rowid LIMIT 1)",
         "find.FIResults.PID"},
        {"SELECT VID FROM TestPoints WHERE Label = ? ORDER BY VID LIMIT 1", "find.TestPoints.Label"},
        {"SELECT PID FROM FluxInspect WHERE Label = ? ORDER BY rowid LIMIT 1", "find.FluxInspect.Label"},
        // Labels compare without regard to case, and so does the index.
        {"SELECT Label FROM FluxInspect WHERE Label = ? COLLATE NOCASE", "find.FluxInspect.Label"},
    };
    for (const auto &[sql, index] : cases) {
        const QString plan = planOf(mDb, QString::fromLatin1(sql));
        EXPECT_TRUE(plan.contains(QString::fromLatin1(index))) << sql << "\n  plan: " << plan.toStdString();
        // SQLite's plan text starts a step with SCAN when it walks through a table or index and
        // with SEARCH when it looks rows up. The test looks at the first step.
        EXPECT_FALSE(plan.startsWith(QStringLiteral("SCAN"))) << sql << "\n  plan: " << plan.toStdString();
    }
}

TEST_F(LookupIndexes, StayOutOfTheTableDefinitions)
{
    // Vertices also has find.Vertices.PIDSeq in the file, yet tableDef() must report the primary
    // index on VID and nothing else.
    EXPECT_EQ(mDb.tableDef(QStringLiteral("Vertices")).indexes,
              (QList<IndexDef>{IndexDef{QStringLiteral("VID"), {QStringLiteral("VID")}, true, true}}));
    for (const char *table : {"LSResults", "NFResults", "WLResults", "TPResults", "FIResults", "FluxInspect"})
        EXPECT_TRUE(mDb.tableDef(QString::fromLatin1(table)).indexes.isEmpty()) << table;
    // The schema's own index operations do not see them either.
    EXPECT_THROW(mDb.deleteIndex(QStringLiteral("Vertices"), QStringLiteral("PIDSeq")), QuarnError);
}

TEST_F(LookupIndexes, AProjectWithoutThemGetsThemOnceAndTablesItLacksAreLeftAlone)
{
    // Imitates a project made without the indexes. The quotes are needed because of the dots:
    // unquoted, SQLite would read find as the name of a database.
    for (const QString &name : kAllLookups)
        mDb.execute(QStringLiteral("DROP INDEX \"%1\"").arg(name));
    // Two ways of lacking the ground for an index: FluxInspect is gone as a table, while TPResults
    // is there but without the indexed field. Neither may make the call below fail.
    mDb.deleteTable(QStringLiteral("FluxInspect"));
    mDb.deleteField(QStringLiteral("TPResults"), QStringLiteral("VID"));
    ASSERT_TRUE(lookupIndexNames(mDb).isEmpty());

    // Called twice to show that a second run finds the indexes in place and neither fails nor adds
    // to them.
    ensureProjectLookupIndexes(mDb);
    ensureProjectLookupIndexes(mDb);
    QStringList expected = kAllLookups;
    expected.removeAll(QStringLiteral("find.FluxInspect.Label"));
    expected.removeAll(QStringLiteral("find.TPResults.VID"));
    EXPECT_EQ(lookupIndexNames(mDb), expected);
}

TEST_F(LookupIndexes, SchemaChangesKeepThemWhileTheirFieldsRemain)
{
    // Seq runs against the insertion order: the first row has Seq 1 and X 1.5, the second Seq 0
    // and X 3.5. The last query sorts by Seq and so must give 3.5 first, which also shows that the
    // rows came through the rebuild and the rename.
    mDb.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (7, 1, 1.5, 2.5), (7, 0, 3.5, 4.5)"));
    // A rebuilt table keeps the lookup index of the fields it keeps ...
    mDb.deleteField(QStringLiteral("Vertices"), QStringLiteral("Y"));
    // SQLite drops a table's indexes along with the table, so a rebuild has to create the lookup
    // index again.
    EXPECT_TRUE(lookupIndexNames(mDb).contains(QStringLiteral("find.Vertices.PIDSeq")));
    EXPECT_TRUE(planOf(mDb, QStringLiteral("SELECT X FROM Vertices WHERE PID = 7 ORDER BY Seq"))
                    .contains(QStringLiteral("find.Vertices.PIDSeq")));
    // ... and loses one on a deleted field.
    mDb.deleteField(QStringLiteral("LSResults"), QStringLiteral("Label"));
    // LSResults has two lookup indexes, and only the one on the deleted field may go.
    EXPECT_FALSE(lookupIndexNames(mDb).contains(QStringLiteral("find.LSResults.Label")));
    EXPECT_TRUE(lookupIndexNames(mDb).contains(QStringLiteral("find.LSResults.QuarnLabel")));
    // A renamed table takes it along under its new name.
    mDb.renameTable(QStringLiteral("Vertices"), QStringLiteral("Points"));
    // SQLite's own table rename leaves index names as they are, so the change from Vertices to
    // Points in the index name has to be made by renameTable().
    EXPECT_TRUE(lookupIndexNames(mDb).contains(QStringLiteral("find.Points.PIDSeq")));
    EXPECT_FALSE(lookupIndexNames(mDb).contains(QStringLiteral("find.Vertices.PIDSeq")));
    Recordset rs = mDb.openRecordset(QStringLiteral("SELECT X FROM Points WHERE PID = 7 ORDER BY Seq"));
    ASSERT_FALSE(rs.isEof());
    EXPECT_EQ(rs.value(0).toDouble(), 3.5);
}

} // namespace
