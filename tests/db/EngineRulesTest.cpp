// The database itself refuses what the classic engine refused, whoever writes:
// the program through a record set, or free SQL typed into the viewer.

#include "DbTestSupport.h"

#include "db/Recordset.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

// Checks that a table made from rulesTable() refuses bad values with the expected error numbers
// and texts, by whichever route a value arrives. ruleCases() supplies field, value and outcome;
// the first test sends each case through a record set, an SQL UPDATE and an SQL INSERT, and
// expectOutcome() judges the QuarnError that errorOf() caught. Further tests cover duplicate keys,
// failed updates, fractions, text comparison and Booleans. Each test starts from a fresh database
// whose Rules table holds one row, Id 1 with the Name 'first'.
struct RuleCase
{
    const char *label;
    // Must name a field of rulesTable(). It is pasted into the SQL text, because SQLite binds
    // values but not column names.
    const char *field;
    QVariant value;
    int number; // -1: accepted
    QString description;
};

const QString kRequiredName = QStringLiteral(
    "The field 'Rules.Name' cannot contain a Null value because the Required property for this field is set to "
    "True.  Enter a value in this field.");
const QString kTooLong = QStringLiteral(
    "The field is too small to accept the amount of data you attempted to add.  Try inserting or pasting less data.");

// Most limits are tried from both sides: 8 and 9 characters for Name, 32767 and 32768 for Small.
// Note has size 0, which stands for a limit of 255, so 256 characters are refused. QVariant() and
// QString("") are different inputs: the first is Null and gives 3314, the second is empty but not
// null and gives 3315.
std::vector<RuleCase> ruleCases()
{
    return {
        {"required text Null", "Name", QVariant(), 3314, kRequiredName},
        {"required Boolean Null", "Flag", QVariant(), 3314,
         QStringLiteral("The field 'Rules.Flag' cannot contain a Null value because the Required property for this "
                        "field is set to True.  Enter a value in this field.")},
        {"empty text", "Name", QString(""), 3315, QStringLiteral("Field 'Rules.Name' cannot be a zero-length string.")},
        {"empty text in optional field", "Note", QString(""), 3315,
         QStringLiteral("Field 'Rules.Note' cannot be a zero-length string.")},
        {"text of its size", "Name", QStringLiteral("12345678"), -1, {}},
        {"text over its size", "Name", QStringLiteral("123456789"), 3163, kTooLong},
        {"text over the default size", "Note", QString(256, QLatin1Char('x')), 3163, kTooLong},
        {"text of the default size", "Note", QString(255, QLatin1Char('x')), -1, {}},
        {"memo without limit", "Memo", QString(5000, QLatin1Char('m')), -1, {}},
        {"Integer at its top", "Small", 32767, -1, {}},
        {"Integer at its bottom", "Small", -32768, -1, {}},
        {"Integer overflow", "Small", 32768, 6, QStringLiteral("Overflow")},
        {"Integer underflow", "Small", -32769, 6, QStringLiteral("Overflow")},
        {"huge number in an Integer", "Small", 1e20, 6, QStringLiteral("Overflow")},
        {"Byte at 255", "Tiny", 255, -1, {}},
        {"Byte over 255", "Tiny", 256, 6, QStringLiteral("Overflow")},
        {"Byte below 0", "Tiny", -1, 6, QStringLiteral("Overflow")},
        {"Long at its top", "Big", qlonglong(2147483647), -1, {}},
        {"Long overflow", "Big", qlonglong(2147483648LL), 6, QStringLiteral("Overflow")},
        {"text in a Double", "Real", QStringLiteral("abc"), 3421, QStringLiteral("Data type conversion error.")},
        {"text in an Integer", "Small", QStringLiteral("abc"), 3421, QStringLiteral("Data type conversion error.")},
        {"not a date", "Stamp", QStringLiteral("tomorrow"), 3421, QStringLiteral("Data type conversion error.")},
        {"a date", "Stamp", QStringLiteral("2024-02-29T13:45:00"), -1, {}},
    };
}

class EngineRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mDb = makeDatabase(mDir.filePath(QStringLiteral("rules.qrn")));
        mDb.createTable(rulesTable());
        // Flag is required as well, but its default of False fills it, so Id and Name are enough.
        mDb.execute(QStringLiteral("INSERT INTO Rules (Id, Name) VALUES (1, 'first')"));
    }
    int rows() { return mDb.scalar(QStringLiteral("SELECT count(*) FROM Rules")).toInt(); }

    // Declared before mDb and so destroyed after it: the connection goes first, which matters
    // where an open file cannot be deleted.
    QTemporaryDir mDir;
    Database mDb;
};

// errorOf() returns -1 when nothing was thrown, the same number an accepted case carries, so one
// comparison serves both outcomes. The text is compared for refusals only, since accepted cases
// leave their description empty.
void expectOutcome(const RuleCase &c, const QuarnError &e, const char *path)
{
    SCOPED_TRACE(std::string(c.label) + " through " + path);
    EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
    if (c.number >= 0) {
        EXPECT_EQ(e.description(), c.description);
    }
}

TEST_F(EngineRules, InsertThroughRecordSetAndSql)
{
    // Each attempt takes a new Id, whether it succeeds or not, so a duplicate key cannot hide the
    // outcome under test. The first case uses 11, 12 and 13, clear of the row with Id 1.
    int id = 10;
    for (const RuleCase &c : ruleCases()) {
        // Read afresh for each case, because the SQL attempts below add rows too: a refused UPDATE
        // still leaves the row inserted just before it.
        const int before = rows();
        // The refusal may come from setValue() or from update(); errorOf() catches either.
        const QuarnError viaCursor = errorOf([&] {
            Recordset rs = mDb.openTable(QStringLiteral("Rules"));
            rs.addNew();
            rs.setValue(QStringLiteral("Id"), ++id);
            // Filled first so that a case about another field does not fail for want of a Name; a
            // case about Name overwrites it.
            rs.setValue(QStringLiteral("Name"), QStringLiteral("n"));
            rs.setValue(QString::fromLatin1(c.field), c.value);
            rs.update();
        });
        expectOutcome(c, viaCursor, "a record set");
        EXPECT_EQ(rows(), before + (c.number < 0 ? 1 : 0)) << c.label;

        const QuarnError viaSql = errorOf([&] {
            mDb.execute(QStringLiteral("INSERT INTO Rules (Id, Name) VALUES (?, 'n')"), {++id});
            // The value goes in by an UPDATE of the fresh row too, so both
            // triggers are exercised.
            mDb.execute(QStringLiteral("UPDATE Rules SET \"%1\" = ? WHERE Id = ?").arg(QLatin1String(c.field)),
                        {c.value, id});
        });
        expectOutcome(c, viaSql, "an SQL UPDATE");
        const QuarnError viaInsert = errorOf([&] {
            // Name is already in the general statement's column list, so a case about Name needs a
            // statement of its own or the column would appear twice.
            const bool isName = QLatin1String(c.field) == QLatin1String("Name");
            if (isName) {
                mDb.execute(QStringLiteral("INSERT INTO Rules (Id, Name) VALUES (?, ?)"), {++id, c.value});
            } else {
                mDb.execute(QStringLiteral("INSERT INTO Rules (Id, Name, \"%1\") VALUES (?, 'n', ?)")
                                .arg(QLatin1String(c.field)),
                            {++id, c.value});
            }
        });
        expectOutcome(c, viaInsert, "an SQL INSERT");
    }
}

TEST_F(EngineRules, DuplicateKeyRefusedEitherWay)
{
    const QString duplicate = duplicateMessage();
    const QuarnError viaCursor = errorOf([&] {
        Recordset rs = mDb.openTable(QStringLiteral("Rules"));
        rs.addNew();
        rs.setValue(QStringLiteral("Id"), 1);
        rs.setValue(QStringLiteral("Name"), QStringLiteral("again"));
        rs.update();
    });
    EXPECT_EQ(viaCursor.number(), 3022);
    EXPECT_EQ(viaCursor.description(), duplicate);
    const QuarnError viaSql = errorOf([&] { mDb.execute(QStringLiteral("INSERT INTO Rules (Id, Name) VALUES (1, 'x')")); });
    EXPECT_EQ(viaSql.number(), 3022);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(duplicate,
              QStringLiteral("The changes you requested to the table were not successful because they would create "
                             "duplicate values in the index, primary key, or relationship.  Change the data in the "
                             "field or fields that contain duplicate data, remove the index, or redefine the index to "
                             "permit duplicate entries and try again."));
}

TEST_F(EngineRules, FailedUpdateLeavesRowAsItWas)
{
    Recordset rs = mDb.openTable(QStringLiteral("Rules"));
    rs.edit();
    // A valid change set ahead of the bad one. 40000 is above 32767, so update() fails with 6, and
    // Note must not have been written either.
    rs.setValue(QStringLiteral("Note"), QStringLiteral("kept"));
    rs.setValue(QStringLiteral("Small"), 40000);
    EXPECT_EQ(errorOf([&] { rs.update(); }).number(), 6);
    rs.cancelUpdate();
    EXPECT_TRUE(mDb.scalar(QStringLiteral("SELECT Note FROM Rules WHERE Id = 1")).isNull());
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Small FROM Rules WHERE Id = 1")).toInt(), 0);
}

TEST_F(EngineRules, FractionsInWholeNumberFields)
{
    // The record set converts as the classic engine did; SQL gets no silent
    // rounding.
    Recordset rs = mDb.openTable(QStringLiteral("Rules"));
    rs.edit();
    // A half does not go up here: 2.5 is stored as 2, not 3.
    rs.setValue(QStringLiteral("Big"), 2.5);
    rs.update();
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Big FROM Rules")), QVariant(qlonglong(2)));
    const QuarnError e = errorOf([&] { mDb.execute(QStringLiteral("UPDATE Rules SET Big = 2.5")); });
    EXPECT_EQ(e.number(), 3421);
    EXPECT_EQ(e.description(), QStringLiteral("Data type conversion error."));
    // 3.0 has no fraction and '7' reads as a whole number, so both are accepted. The typeof()
    // check shows that they are stored as integers, not as real and text.
    mDb.execute(QStringLiteral("UPDATE Rules SET Big = 3.0, Tiny = '7'"));
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT typeof(Big) || typeof(Tiny) FROM Rules")),
              QVariant(QStringLiteral("integerinteger")));
}

TEST_F(EngineRules, TextComparesWithoutCase)
{
    mDb.execute(QStringLiteral("INSERT INTO Rules (Id, Name) VALUES (2, 'Gage')"));
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Id FROM Rules WHERE Name = ?"), {QStringLiteral("GAGE")}).toInt(), 2);
    EXPECT_EQ(mDb.scalar(QStringLiteral("select id from rules where name = 'gage'")).toInt(), 2);
    // The answer depends on the collation: without case, f comes before g and 'first' is the
    // smaller, while by byte value the capital G would put 'Gage' first.
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT min(Name) FROM Rules WHERE Name IN ('FIRST', 'gAGE')")).toString(),
              QStringLiteral("first"));
    Recordset rs = mDb.openRecordset(QStringLiteral("SELECT * FROM rules ORDER BY name"));
    EXPECT_TRUE(rs.findFirst(QStringLiteral("NAME = 'FIRST'")));
    EXPECT_EQ(rs.value(QStringLiteral("iD")).toInt(), 1);
}

TEST_F(EngineRules, BooleansStoredAsOneAndZero)
{
    Recordset rs = mDb.openTable(QStringLiteral("Rules"));
    rs.edit();
    rs.setValue(QStringLiteral("Flag"), true);
    rs.update();
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Flag FROM Rules")).toLongLong(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("Flag")), QVariant(true));
    rs.edit();
    // Must be turned into 1 on the way in, or SQL that asks for Flag = 1 would miss the row.
    rs.setValue(QStringLiteral("Flag"), -1); // the classic True
    rs.update();
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Flag FROM Rules")).toLongLong(), 1);
}

} // namespace
