// Changing table definitions as the schema upgrade does: fields appended
// behind the others, fields and tables deleted (indexed ones too), renames,
// indexes, and transactions around the whole.

#include "DbTestSupport.h"

#include "db/Recordset.h"
#include "db/Transaction.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Builds the field definitions that the tests pass to appendField() and createTable(); the
// arguments left out mean no default and size 0. The tests change a definition through Database
// and then check it twice, by reading it back with tableDef() or hasField() and by running SQL
// against the changed table. Most of them start from the Rules table and the two rows that the
// fixture stores, and the expected counts follow from those rows.
FieldDef makeField(const char *name, FieldType type, bool required, QVariant def = {}, int size = 0)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.required = required;
    f.defaultValue = def;
    f.size = size;
    return f;
}

class SchemaChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mDb = makeDatabase(mDir.filePath(QStringLiteral("schema.qrn")));
        mDb.createTable(rulesTable());
        // Small is 5 and 6, so the values are distinct until a test makes them equal, and Ids 1
        // and 2 are taken.
        mDb.execute(QStringLiteral("INSERT INTO Rules (Id, Name, Small) VALUES (1, 'one', 5), (2, 'two', 6)"));
    }
    // Keeps the order of the definition, which lets a test check that an appended field comes
    // last.
    QStringList fieldNames(const QString &table)
    {
        QStringList names;
        for (const FieldDef &f : mDb.tableDef(table).fields)
            names << f.name;
        return names;
    }
    // Declared before the database so that it is destroyed after it, when the file is no longer in
    // use.
    QTemporaryDir mDir;
    Database mDb;
};

TEST_F(SchemaChange, AppendedRequiredFieldLeavesOldRowsWithoutValue)
{
    mDb.appendField(QStringLiteral("Rules"), makeField("Added", FieldType::Text, true, QStringLiteral("__NONE__")));
    EXPECT_EQ(fieldNames(QStringLiteral("Rules")).last(), QStringLiteral("Added"));
    // Both old rows read Null although the field is required and has a default: appending does not
    // fill existing rows.
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT count(*) FROM Rules WHERE Added IS NULL")).toInt(), 2);
    // New rows get the default.
    mDb.execute(QStringLiteral("INSERT INTO Rules (Id, Name) VALUES (3, 'three')"));
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Added FROM Rules WHERE Id = 3")).toString(), QStringLiteral("__NONE__"));
    // An old row cannot be written back until the new field holds a value.
    Recordset rs = mDb.openRecordset(QStringLiteral("select * from Rules where Id = 1"));
    rs.edit();
    rs.setValue(QStringLiteral("Small"), 9);
    // Only Small was changed, but update() checks the whole row and refuses the Null in Added.
    EXPECT_EQ(errorOf([&] { rs.update(); }).number(), 3314);
    // The refused update() leaves the edit open with Small = 9 still in it, so filling in Added
    // and calling update() again is enough.
    rs.setValue(QStringLiteral("Added"), QStringLiteral("x"));
    rs.update();
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Small FROM Rules WHERE Id = 1")).toInt(), 9);
    // The new field's rules hold from the start.
    EXPECT_EQ(errorOf([&] { mDb.execute(QStringLiteral("UPDATE Rules SET Added = '' WHERE Id = 3")); }).number(), 3315);
    // Table and field names are compared without regard to case, so ADDED clashes with Added even
    // though its type differs.
    EXPECT_EQ(errorOf([&] {
                  mDb.appendField(QStringLiteral("rules"), makeField("ADDED", FieldType::Long, false));
              }).number(),
              3191);
}

TEST_F(SchemaChange, DeleteIndexedFieldRebuildsTableAndKeepsRest)
{
    // Rules now has two indexes, Id and Small. Deleting the field below has to take the second one
    // along and leave the first.
    mDb.createIndex(QStringLiteral("Rules"), IndexDef{QStringLiteral("Small"), {QStringLiteral("Small")}, false, false});
    mDb.deleteField(QStringLiteral("Rules"), QStringLiteral("Small"));
    const TableDef def = mDb.tableDef(QStringLiteral("Rules"));
    EXPECT_EQ(def.fieldIndex(QStringLiteral("Small")), -1);
    ASSERT_EQ(def.indexes.size(), 1);
    EXPECT_EQ(def.indexes[0].name, QStringLiteral("Id"));
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT group_concat(Name, ',') FROM Rules ORDER BY rowid")).toString(),
              QStringLiteral("one,two"));
    // Rules and the unique key still hold on the rebuilt table.
    EXPECT_EQ(errorOf([&] { mDb.execute(QStringLiteral("INSERT INTO Rules (Id, Name) VALUES (1, 'x')")); }).number(),
              3022);
    // Name is still required after the rebuild, so a row without it is refused.
    EXPECT_EQ(errorOf([&] { mDb.execute(QStringLiteral("INSERT INTO Rules (Id) VALUES (5)")); }).number(), 3314);
    EXPECT_EQ(errorOf([&] { mDb.deleteField(QStringLiteral("Rules"), QStringLiteral("Small")); }).number(), 3265);
}

TEST_F(SchemaChange, DeleteFieldKeepsAutoNumberCounter)
{
    TableDef t;
    t.name = QStringLiteral("Polygons");
    FieldDef pid = makeField("PID", FieldType::Long, true);
    pid.autoIncrement = true;
    t.indexes = {IndexDef{QStringLiteral("PID"), {QStringLiteral("PID")}, true, true}};
    // Closed has a default and Gone may be Null, so the inserts below can store rows without
    // naming a single field.
    t.fields = {pid, makeField("Closed", FieldType::Integer, true, 0), makeField("Gone", FieldType::Long, false)};
    mDb.createTable(t);
    for (int i = 0; i < 3; ++i)
        mDb.execute(QStringLiteral("INSERT INTO Polygons DEFAULT VALUES"));
    // Removes the highest number before the field is deleted. A counter worked out from the
    // remaining rows 1 and 2 would then give 3, while a kept one gives 4.
    mDb.execute(QStringLiteral("DELETE FROM Polygons WHERE PID = 3"));
    mDb.deleteField(QStringLiteral("Polygons"), QStringLiteral("Gone"));
    Recordset rs = mDb.openTable(QStringLiteral("Polygons"));
    rs.addNew();
    EXPECT_EQ(rs.value(QStringLiteral("PID")).toInt(), 4);
    rs.update();
    // The auto-number property has to survive as well as the count.
    EXPECT_EQ(mDb.tableDef(QStringLiteral("Polygons")).fields[0].autoIncrement, true);
}

TEST_F(SchemaChange, LastFieldCannotGo)
{
    TableDef t;
    t.name = QStringLiteral("Single");
    t.fields = {makeField("Only", FieldType::Long, false)};
    mDb.createTable(t);
    // A table needs at least one field. The refusal must also leave the definition as it was,
    // which the next check confirms.
    EXPECT_NE(errorOf([&] { mDb.deleteField(QStringLiteral("Single"), QStringLiteral("Only")); }).number(), -1);
    EXPECT_TRUE(mDb.hasField(QStringLiteral("Single"), QStringLiteral("Only")));
}

TEST_F(SchemaChange, RenamesKeepIndexesAndRules)
{
    mDb.renameField(QStringLiteral("Rules"), QStringLiteral("name"), QStringLiteral("Label"));
    // The field is renamed first, under the old table name; from here on the table answers to
    // Renamed alone.
    mDb.renameTable(QStringLiteral("Rules"), QStringLiteral("Renamed"));
    EXPECT_FALSE(mDb.hasTable(QStringLiteral("Rules")));
    const TableDef def = mDb.tableDef(QStringLiteral("renamed"));
    // Lookup ignores case, but the definition keeps the spelling given to renameTable().
    EXPECT_EQ(def.name, QStringLiteral("Renamed"));
    EXPECT_EQ(def.fields[1].name, QStringLiteral("Label"));
    // The length limit belongs to the field and not to its name, so Label keeps the 8 that Name
    // had.
    EXPECT_EQ(def.fields[1].size, 8);
    ASSERT_EQ(def.indexes.size(), 1);
    EXPECT_EQ(def.indexes[0], (IndexDef{QStringLiteral("Id"), {QStringLiteral("Id")}, true, true}));
    const QuarnError e = errorOf([&] { mDb.execute(QStringLiteral("INSERT INTO Renamed (Id) VALUES (9)")); });
    EXPECT_EQ(e.number(), 3314);
    // The message names table and field as they are now, so the Required rule has followed both
    // renames.
    EXPECT_EQ(e.description(),
              QStringLiteral("The field 'Renamed.Label' cannot contain a Null value because the Required property "
                             "for this field is set to True.  Enter a value in this field."));
    // Project exists in the new database, and the different case does not make the name free.
    EXPECT_EQ(errorOf([&] { mDb.renameTable(QStringLiteral("Renamed"), QStringLiteral("project")); }).number(), 3010);
}

TEST_F(SchemaChange, IndexesCreatedAndDeleted)
{
    // A unique index refuses a table that already breaks it.
    mDb.execute(QStringLiteral("UPDATE Rules SET Small = 5"));
    // Both rows now hold 5. The error is 3022, the same as for inserting a duplicate key.
    EXPECT_EQ(errorOf([&] {
                  mDb.createIndex(QStringLiteral("Rules"),
                                  IndexDef{QStringLiteral("Small"), {QStringLiteral("Small")}, false, true});
              }).number(),
              3022);
    // Not unique, so equal values in Small are no obstacle here.
    mDb.createIndex(QStringLiteral("Rules"),
                    IndexDef{QStringLiteral("Pair"), {QStringLiteral("Name"), QStringLiteral("Small")}, false, false});
    const TableDef def = mDb.tableDef(QStringLiteral("Rules"));
    // index() gives a null pointer for an unknown name, so this has to hold before the result is
    // used below.
    ASSERT_NE(def.index(QStringLiteral("pair")), nullptr);
    // The order of the fields in an index is kept.
    EXPECT_EQ(def.index(QStringLiteral("Pair"))->fields, (QStringList{QStringLiteral("Name"), QStringLiteral("Small")}));
    EXPECT_NE(errorOf([&] {
                  mDb.createIndex(QStringLiteral("Rules"),
                                  IndexDef{QStringLiteral("Second"), {QStringLiteral("Name")}, true, false});
              }).number(),
              -1); // one primary index per table
    mDb.deleteIndex(QStringLiteral("Rules"), QStringLiteral("Pair"));
    // What is left is the index on Id. The count also shows that the two refused indexes left no
    // entry behind.
    EXPECT_EQ(mDb.tableDef(QStringLiteral("Rules")).indexes.size(), 1);
    EXPECT_EQ(errorOf([&] { mDb.deleteIndex(QStringLiteral("Rules"), QStringLiteral("Pair")); }).number(), 3265);
}

TEST_F(SchemaChange, TransactionGuardRollsBackUnlessCommitted)
{
    try {
        Transaction tx(mDb);
        mDb.appendField(QStringLiteral("Rules"), makeField("Temp", FieldType::Double, false, 1));
        mDb.execute(QStringLiteral("DELETE FROM Rules WHERE Id = 1"));
        mDb.deleteTable(QStringLiteral("Project"));
        // Leaves the block without a commit. The guard is destroyed on the way out, before the
        // handler runs, so the depth is 0 again below.
        throw QuarnError(1, QStringLiteral("stop"));
    } catch (const QuarnError &) {
    }
    EXPECT_EQ(mDb.transactionDepth(), 0);
    EXPECT_FALSE(mDb.hasField(QStringLiteral("Rules"), QStringLiteral("Temp")));
    // Deleting a table and appending a field are undone along with the row changes.
    EXPECT_TRUE(mDb.hasTable(QStringLiteral("Project")));
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT count(*) FROM Rules")).toInt(), 2);

    {
        Transaction outer(mDb);
        mDb.execute(QStringLiteral("DELETE FROM Rules WHERE Id = 1"));
        {
            // A guard within a guard can be given up by itself: the row with Id 2 comes back,
            // while the outer delete of Id 1 stands.
            Transaction inner(mDb);
            mDb.execute(QStringLiteral("DELETE FROM Rules WHERE Id = 2"));
        } // inner rolled back alone
        EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT count(*) FROM Rules")).toInt(), 1);
        // Without this call the end of the block would undo the outer delete too.
        outer.commit();
    }
    // One row is left, so the query needs no criterion to show that it is Id 2.
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT Id FROM Rules")).toInt(), 2);
    // No transaction is open any more, and a commit without one is an error.
    EXPECT_NE(errorOf([&] { mDb.commit(); }).number(), -1);
}

TEST_F(SchemaChange, DeleteTable)
{
    mDb.deleteTable(QStringLiteral("rules"));
    EXPECT_FALSE(mDb.hasTable(QStringLiteral("Rules")));
    // Project is part of a newly made database and remains as the last table.
    EXPECT_EQ(mDb.tableNames(), QStringList{QStringLiteral("Project")});
    EXPECT_EQ(errorOf([&] { mDb.deleteTable(QStringLiteral("Rules")); }).number(), 3078);
    // Opening a missing table raises the same 3078 as deleting it.
    EXPECT_EQ(errorOf([&] { mDb.openTable(QStringLiteral("Rules")); }).number(), 3078);
}

} // namespace
