// Record sets as the program walks and edits project tables: auto-numbers
// known before the row is stored, positions, find-first with its no-match
// flag, bookmarks, requery, and values that come back exactly as written.

#include "DbTestSupport.h"

#include "db/Recordset.h"

#include <QDateTime>

#include <cmath>
#include <limits>

using namespace quarn;
using namespace quarn::test;

namespace {

// Builds the Vertices definition that the fixture turns into a table before a test runs, and that
// one test creates again after deleting it. The tests then work on that table by two routes,
// record sets and plain SQL on the same Database, so that what one route writes is checked through
// the other. VID is a required auto-number under a primary, unique index.
TableDef verticesTable()
{
    TableDef t;
    t.name = QStringLiteral("Vertices");
    t.indexes = {IndexDef{QStringLiteral("VID"), {QStringLiteral("VID")}, true, true}};
    FieldDef vid;
    vid.name = QStringLiteral("VID");
    vid.type = FieldType::Long;
    vid.required = true;
    vid.autoIncrement = true;
    // The four other fields are required but carry a default, so an insert that names PID alone
    // still gives a complete row. The default for X and Y is the integer 0, yet it reads back as
    // 0.0 because the field's type decides.
    auto num = [](const char *name, FieldType type, QVariant def) {
        FieldDef f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        f.required = true;
        f.defaultValue = def;
        return f;
    };
    t.fields = {vid, num("PID", FieldType::Long, -1), num("Seq", FieldType::Long, -1), num("X", FieldType::Double, 0),
                num("Y", FieldType::Double, 0)};
    return t;
}

class RecordsetTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on a database that
    // was never made.
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mDb = makeDatabase(mDir.filePath(QStringLiteral("rs.qrn")));
        mDb.createTable(verticesTable());
    }
    // Adds a vertex and returns its VID as read right after addNew().
    int addVertex(Recordset &rs, int pid, int seq, double x, double y)
    {
        rs.addNew();
        // VID has to be read while the new row is pending. After update() the set stands again on
        // the row that was current before addNew(), so a later read would give another row's
        // number or none.
        const int vid = rs.value(QStringLiteral("VID")).toInt();
        rs.setValue(QStringLiteral("PID"), pid);
        rs.setValue(QStringLiteral("Seq"), seq);
        rs.setValue(QStringLiteral("X"), x);
        rs.setValue(QStringLiteral("Y"), y);
        rs.update();
        return vid;
    }
    // The directory is declared before the database, so it is destroyed after it: the file's owner
    // goes first and the folder is removed last.
    QTemporaryDir mDir;
    Database mDb;
};

TEST_F(RecordsetTest, AutoNumberKnownAfterAddNewAndNeverReused)
{
    Recordset rs = mDb.openTable(QStringLiteral("Vertices"));
    // An empty set is at its end and at its beginning at once.
    EXPECT_TRUE(rs.isEof());
    EXPECT_TRUE(rs.isBof());
    EXPECT_EQ(addVertex(rs, -1, 0, 1, 2), 1);
    EXPECT_EQ(addVertex(rs, -1, 0, 3, 4), 2);
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT VID FROM Vertices WHERE X = 3")).toInt(), 2);
    // Deleting the last row does not hand its number out again.
    mDb.execute(QStringLiteral("DELETE FROM Vertices WHERE VID = 2"));
    EXPECT_EQ(addVertex(rs, -1, 0, 5, 6), 3);
    // Rows added by SQL count too.
    mDb.execute(QStringLiteral("INSERT INTO Vertices (PID) VALUES (7)"));
    rs.addNew();
    // The numbers 1, 2 and 3 went to addVertex() and the SQL insert took 4, so 5 is next although
    // only three rows are left. The set was opened before all of this and needs no requery to know
    // it.
    EXPECT_EQ(rs.value(QStringLiteral("VID")).toInt(), 5);
    rs.cancelUpdate();
}

TEST_F(RecordsetTest, RowsBegunTogetherGetTheirOwnNumbers)
{
    Recordset a = mDb.openTable(QStringLiteral("Vertices"));
    Recordset b = mDb.openTable(QStringLiteral("Vertices"));
    a.addNew();
    b.addNew();
    const int first = a.value(QStringLiteral("VID")).toInt();
    const int second = b.value(QStringLiteral("VID")).toInt();
    EXPECT_NE(first, second);
    // Stored in the opposite order to addNew(), to show that a number is bound when the row is
    // begun and not when it is written.
    b.update();
    a.update();
    // The inner query sorts by VID, so the text does not depend on the storing order. Putting
    // first before second also requires the set that began first to hold the lower number.
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT group_concat(VID) FROM (SELECT VID FROM Vertices ORDER BY VID)")),
              QVariant(QStringLiteral("%1,%2").arg(first).arg(second)));
    // A table deleted and made again starts from the beginning.
    mDb.deleteTable(QStringLiteral("Vertices"));
    mDb.createTable(verticesTable());
    Recordset c = mDb.openTable(QStringLiteral("Vertices"));
    c.addNew();
    // 1 is handed out again although the old table had already used 1 and 2: the counter goes away
    // with its table.
    EXPECT_EQ(c.value(QStringLiteral("VID")), QVariant(1));
}

TEST_F(RecordsetTest, AddNewShowsDefaultsAndKeepsPosition)
{
    Recordset rs = mDb.openTable(QStringLiteral("Vertices"));
    addVertex(rs, 5, 1, 0, 0);
    // Puts the set on the stored row at position 0, so there is a position for addNew() to keep.
    rs.requery();
    ASSERT_TRUE(rs.hasCurrent());
    rs.addNew();
    EXPECT_EQ(rs.value(QStringLiteral("PID")), QVariant(-1));
    rs.setValue(QStringLiteral("Seq"), 12.0);
    EXPECT_EQ(rs.value(QStringLiteral("Seq")), QVariant(12)); // read as the field's type while editing
    rs.setValue(QStringLiteral("Seq"), -1);
    EXPECT_EQ(rs.value(QStringLiteral("X")), QVariant(0.0));
    rs.update();
    // The new row joins the set at once, without a requery, but the current row stays the old one
    // with PID 5.
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.absolutePosition(), 0);
    EXPECT_EQ(rs.value(QStringLiteral("PID")).toInt(), 5);
    // lastModified() is the way to the row just added. It sits behind the existing one, at
    // position 1.
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("PID")).toInt(), -1);
    EXPECT_EQ(rs.value(QStringLiteral("Seq")).toInt(), -1);
}

TEST_F(RecordsetTest, WalkFindDeleteAndBookmarks)
{
    Recordset writer = mDb.openTable(QStringLiteral("Vertices"));
    // Gives Seq 100 to 500 with PID 10, 20, 10, 20, 10. The searches below count on this pattern:
    // PID 20 matches Seq 200 and 400, and the last PID 10 is Seq 500.
    for (int i = 1; i <= 5; ++i)
        addVertex(writer, i % 2 ? 10 : 20, i * 100, i, -i);
    // The main window binds its Vertices source to exactly this text.
    Recordset rs = mDb.openRecordset(QStringLiteral("select * from Vertices;"));
    EXPECT_TRUE(rs.isUpdatable());
    EXPECT_EQ(rs.recordCount(), 5);

    EXPECT_TRUE(rs.findFirst(QStringLiteral("PID=20")));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.value(QStringLiteral("Seq")).toInt(), 200);
    const Recordset::Bookmark mark = rs.bookmark();
    // The search starts behind the current row, so from Seq 200 it reaches 400 and not 200 again.
    // From 400 the same call finds nothing.
    EXPECT_TRUE(rs.findNext(QStringLiteral("PID = ?"), {20}));
    EXPECT_EQ(rs.value(QStringLiteral("Seq")).toInt(), 400);
    EXPECT_FALSE(rs.findNext(QStringLiteral("PID = ?"), {20}));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.value(QStringLiteral("Seq")).toInt(), 400); // no match: position kept
    EXPECT_TRUE(rs.findLast(QStringLiteral("PID = 10")));
    EXPECT_EQ(rs.value(QStringLiteral("Seq")).toInt(), 500);
    EXPECT_FALSE(rs.findFirst(QStringLiteral("VID=99")));
    EXPECT_TRUE(rs.noMatch());

    rs.setBookmark(mark);
    EXPECT_EQ(rs.value(QStringLiteral("Seq")).toInt(), 200);
    // The mark and the current row are the same here, so this delete also makes the bookmark stale
    // for the check further down.
    rs.delete_();
    EXPECT_FALSE(rs.hasCurrent());
    // With no current row a read raises 3021, but the set still remembers its place, which the
    // next move relies on.
    EXPECT_EQ(errorOf([&] { rs.value(0); }).number(), 3021);
    rs.moveNext(); // the row after the deleted one
    EXPECT_EQ(rs.value(QStringLiteral("Seq")).toInt(), 300);
    // A bookmark to a deleted row raises 3167, not the 3021 of a missing current row, so callers
    // can tell the two apart.
    EXPECT_EQ(errorOf([&] { rs.setBookmark(mark); }).number(), 3167);
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT count(*) FROM Vertices")).toInt(), 4);

    // Walking to the end and past it.
    rs.moveFirst();
    int seen = 0;
    while (!rs.isEof()) {
        ++seen;
        rs.moveNext();
    }
    EXPECT_EQ(seen, 4);
    // Reaching the end is no error, but moving on from there is. Loops have to test isEof() before
    // moveNext(), as the one above does.
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }).number(), 3021);
    // One step back from the end lands on the last row, not on the one before it.
    rs.movePrevious();
    EXPECT_EQ(rs.value(QStringLiteral("Seq")).toInt(), 500);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.isBof());
}

TEST_F(RecordsetTest, DynasetSeesChangesMadeElsewhere)
{
    Recordset rs = mDb.openRecordset(QStringLiteral("select * from Vertices where PID = ?"), {3});
    Recordset writer = mDb.openTable(QStringLiteral("Vertices"));
    const int a = addVertex(writer, 3, 1, 1, 1);
    addVertex(writer, 3, 2, 2, 2);
    // The rows of a query are settled when it is opened. Rows added later by another set appear
    // after requery(), even if they match the criterion.
    EXPECT_EQ(rs.recordCount(), 0);
    rs.requery();
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_TRUE(rs.isUpdatable());
    mDb.execute(QStringLiteral("UPDATE Vertices SET X = 42 WHERE VID = ?"), {a});
    rs.moveFirst();
    // The values, unlike the list of rows, are current: the change made by SQL shows after a move,
    // with no requery.
    EXPECT_EQ(rs.value(QStringLiteral("X")).toDouble(), 42.0);
    mDb.execute(QStringLiteral("DELETE FROM Vertices WHERE VID = ?"), {a});
    rs.moveFirst();
    // The deleted row keeps its place in the set, so moveFirst() succeeds and the error comes with
    // the read.
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("X")); }).number(), 3167);
    // Editing through the query writes the table.
    rs.moveLast();
    rs.edit();
    rs.setValue(QStringLiteral("Y"), 7.5);
    rs.update();
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Y FROM Vertices WHERE Seq = 2")).toDouble(), 7.5);
}

TEST_F(RecordsetTest, OnlyOneTableQueriesCanBeEdited)
{
    struct Case
    {
        const char *sql;
        bool updatable;
    };
    // Column lists, aliases, criteria and sorting leave a set editable. Grouping, DISTINCT, a
    // computed column or a second table do not, since a result row then no longer stands for one
    // table row.
    const Case cases[] = {
        {"SELECT * FROM Vertices", true},
        {"select X, Y from vertices v where v.PID > 0 order by Seq", true},
        {"SELECT PID, count(*) AS n FROM Vertices GROUP BY PID", false},
        {"SELECT DISTINCT PID FROM Vertices", false},
        {"SELECT X + Y AS s FROM Vertices", false},
        {"SELECT v.X, p.ProjectVersion FROM Vertices v, Project p", false},
    };
    for (const Case &c : cases) {
        Recordset rs = mDb.openRecordset(QString::fromLatin1(c.sql));
        EXPECT_EQ(rs.isUpdatable(), c.updatable) << c.sql;
        if (!c.updatable) {
            // Refused at addNew() already, before any value could be entered.
            EXPECT_EQ(errorOf([&] { rs.addNew(); }).number(), 3027) << c.sql;
            EXPECT_EQ(rs.tableName(), QString());
        }
    }
    Recordset sums = mDb.openRecordset(QStringLiteral("SELECT PID, count(*) AS n FROM Vertices GROUP BY PID"));
    EXPECT_EQ(sums.recordCount(), 0);
}

TEST_F(RecordsetTest, SnapshotFindsByCriterion)
{
    Recordset writer = mDb.openTable(QStringLiteral("Vertices"));
    addVertex(writer, 1, 1, 0, 0);
    addVertex(writer, 2, 1, 0, 0);
    addVertex(writer, 2, 2, 0, 0);
    Recordset rs = mDb.openRecordset(QStringLiteral("SELECT PID, count(*) AS n FROM Vertices GROUP BY PID"));
    ASSERT_EQ(rs.recordCount(), 2);
    // n exists in the result and not in the table, so the criterion has to be matched against the
    // query's own columns. PID 1 has n = 1 and PID 2 has n = 2, which makes the match the PID 2
    // row.
    EXPECT_TRUE(rs.findFirst(QStringLiteral("n = 2")));
    EXPECT_EQ(rs.value(QStringLiteral("PID")).toLongLong(), 2);
    EXPECT_EQ(rs.value(1).toLongLong(), 2);
    EXPECT_FALSE(rs.findFirst(QStringLiteral("n = 3")));
    EXPECT_TRUE(rs.noMatch());
}

TEST_F(RecordsetTest, ValuesComeBackExactly)
{
    mDb.createTable(rulesTable());
    // Values that break easily on the way through text: fractions without an exact binary form,
    // and the smallest and largest a double can hold. The last literal is 2^53 + 1, which already
    // becomes 9007199254740992 as a double, and that is the value expected back.
    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              -123456.789012345678,
                              1e-300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              9007199254740993.0};
    Recordset rs = mDb.openTable(QStringLiteral("Rules"));
    int id = 0;
    for (double v : doubles) {
        rs.addNew();
        rs.setValue(QStringLiteral("Id"), ++id);
        rs.setValue(QStringLiteral("Name"), QStringLiteral("d"));
        rs.setValue(QStringLiteral("Real"), v);
        rs.update();
    }
    // Restarts the count so that Ids 1 to 8 pair up with the values in the order they were stored.
    id = 0;
    for (double v : doubles) {
        const double back = mDb.scalar(QStringLiteral("SELECT Real FROM Rules WHERE Id = ?"), {++id}).toDouble();
        // Compares the bytes, so a difference in the last bit fails too.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
    }
    // Whole-number fields round half to even, as the classic conversion did.
    rs.moveFirst();
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. 2.4999 is no tie and simply goes
    // to the nearest number.
    const struct
    {
        double in;
        int out;
    } rounding[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {7.0, 7}};
    // The same row, Id 1, is edited every time, since update() after edit() leaves the position
    // alone. The checks below by Id = 1 depend on this.
    for (const auto &r : rounding) {
        rs.edit();
        rs.setValue(QStringLiteral("Small"), r.in);
        rs.update();
        EXPECT_EQ(rs.value(QStringLiteral("Small")), QVariant(r.out)) << r.in;
    }
    // Dates are ISO text in the file and QDateTime in the set.
    const QDateTime when(QDate(2026, 3, 1), QTime(8, 30, 15));
    rs.edit();
    rs.setValue(QStringLiteral("Stamp"), when);
    // The apostrophe goes in as a field value here and as a query parameter below, with no quoting
    // by the caller in either place.
    rs.setValue(QStringLiteral("Note"), QStringLiteral("it's"));
    rs.update();
    EXPECT_EQ(rs.value(QStringLiteral("Stamp")), QVariant(when));
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Stamp FROM Rules WHERE Id = 1")).toString(),
              QStringLiteral("2026-03-01T08:30:15"));
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Id FROM Rules WHERE Note = ?"), {QStringLiteral("it's")}).toInt(), 1);
    // Null stays distinct from zero and from the empty text.
    EXPECT_TRUE(rs.value(QStringLiteral("Tiny")).isNull());
    // Small still holds 7 from the last rounding step, while Tiny was not set for this row.
    EXPECT_FALSE(rs.value(QStringLiteral("Small")).isNull());
}

TEST_F(RecordsetTest, EditingNeedsAddNewOrEdit)
{
    Recordset rs = mDb.openTable(QStringLiteral("Vertices"));
    addVertex(rs, 1, 1, 1, 1);
    rs.requery();
    // Having a current row is not enough: without edit() or addNew() both setValue() and update()
    // raise 3020.
    EXPECT_EQ(errorOf([&] { rs.setValue(QStringLiteral("X"), 3); }).number(), 3020);
    EXPECT_EQ(errorOf([&] { rs.update(); }).number(), 3020);
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("Nope")); }).number(), 3265);
    rs.addNew();
    // The auto-number cannot be set by hand, even on a new row. Which error it gives is left open.
    EXPECT_NE(errorOf([&] { rs.setValue(QStringLiteral("VID"), 9); }).number(), -1);
    rs.cancelUpdate();
    // The cancelled row left nothing behind, so the count is still the one vertex added at the
    // start.
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT count(*) FROM Vertices")).toInt(), 1);
}

TEST_F(RecordsetTest, SetOutlivingItsDatabaseFailsCleanly)
{
    Recordset rs = mDb.openTable(QStringLiteral("Vertices"));
    mDb.close();
    // Closing the database closes the sets opened from it. Later calls on them raise an error the
    // caller can catch.
    EXPECT_FALSE(rs.isOpen());
    EXPECT_NE(errorOf([&] { rs.recordCount(); }).number(), -1);
}

} // namespace
