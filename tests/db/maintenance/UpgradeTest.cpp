/*
 * Checks DBUpdate from each starting version 100 to 122: against a freshly made database, by
 * worked rows and by forced failures. The upgrade helper scripts the message boxes, runs DBUpdate
 * and passes back the version reached; the tests then reopen the file read-only and compare.
 * Expected definitions are read from the new file and then edited by applyStatedDifferences, so
 * that function is the full list of tolerated deviations. Failure cases compare the bytes of the
 * file before and after instead.
 */
#include "db/maintenance/DbUpdate.h"

#include "db/LookupIndexes.h"

#include "MaintenanceTestSupport.h"
#include "base/QuarnError.h"
#include "ScriptedPrompter.h"

#include <QHash>

using namespace quarn;
using namespace quarn::test;

namespace {

// The space before the \r belongs to the expected text.
const QString PleaseNoteText = s("This update has made any previous solutions invalid. \r"
                                 "You will need to re-solve the model");

// Plays one upgrade of `file` from `version`, expecting the "Please Note" boxes
// that the version calls for.
bool upgrade(const QString &file, int version, int &working)
{
    ScriptedPrompter prompter;
    // Starts 100 to 102 meet two boxes, 103 meets one, and 104 or later none. UpgradeFailure
    // repeats this formula, so the two have to change together.
    const int notes = version <= 102 ? 2 : version == 103 ? 1 : 0;
    for (int i = 0; i < notes; ++i)
        prompter.expectMessage(s("Please Note"), PleaseNoteText, MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    RecordingBusyView view;
    BusyBox busy(view, prompter);
    // The argument works both ways: DBUpdate takes the starting version from it and leaves there
    // the version it reached, 123 after a success or the failing step after a failure.
    working = version;
    Database connection = Database::open(file);
    const bool ok = DBUpdate(connection, working, prompter, busy);
    // One entry means one busy window for the whole upgrade, however many steps it runs. The
    // BusyBox is still alive at this point, so the window has to be hidden by DBUpdate itself and
    // not by the end of this function.
    EXPECT_EQ(view.shown, QStringList{s("Updating Database.../2520")});
    EXPECT_FALSE(view.visible);
    return ok;
}

// Puts a definition on one line, so that name, type, size, required flag and default are compared
// together and a mismatch prints as readable text. A null default becomes "-", which keeps it
// apart from 0, false and an empty string. Defaults are compared by their text, so a numeric 0 and
// a text "0" look the same.
QString describe(const FieldDef &f)
{
    return QStringLiteral("%1 %2 size %3 %4 default %5")
        .arg(f.name, fieldTypeName(f.type))
        .arg(f.size)
        .arg(f.required ? s("required") : s("optional"),
             f.defaultValue.isNull() ? s("-") : f.defaultValue.toString());
}

// What an upgrade from `from` leaves different from a new database: the
// definitions the upgraded file holds in place of the new file's.
void applyStatedDifferences(int from, QHash<QString, TableDef> &expected)
{
    // Gives a field for editing in place. The name has to exist in the new schema: operator[] on
    // the hash would silently add an empty table for a misspelled one, and there would be no field
    // to refer to.
    auto field = [&](const char *table, const char *name) -> FieldDef & {
        TableDef &t = expected[s(table)];
        return t.fields[t.fieldIndex(s(name))];
    };
    // The bounds are cumulative, because an older file passes through the later steps too. A start
    // at 105 skips this block and takes all the others; a start at 122 takes just the last one. No
    // two blocks edit the same property of a field, so their order is free and 110 may stand
    // before 108.
    if (from <= 103) {
        field("LinesinkStrings", "TotalDischarge").required = true;
        field("LSResults", "TotalDischarge").required = true;
        field("LinesinkStrings", "OutletTable").defaultValue = QVariant();
    }
    if (from <= 110) {
        for (const char *f : {"X1", "Y1", "XC", "YC", "StrPotJumpNode", "ParabStrPotJump", "RealStrExtrNode",
                              "ImagStrExtrNode", "RealStrExtrCntr"})
            field("INResults", f).defaultValue = 0.0;
        // Chosen by type and not by name, so a Double field added to NFResults later is expected
        // to have this default as well.
        for (FieldDef &f : expected[s("NFResults")].fields) {
            if (f.type == FieldType::Double)
                f.defaultValue = 0.0;
        }
    }
    if (from <= 108) {
        field("Domains", "PID").defaultValue = 0;
        field("Domains", "Color").defaultValue = 0;
        // Replaces the whole index list: after a start up to 108 the table must have this one
        // index and no other.
        expected[s("Domains")].indexes = {IndexDef{s("PID"), {s("PID")}, true, true}};
    }
    if (from <= 109) {
        field("Domains", "FarFieldBoundary").defaultValue = false;
        field("Domains", "NearFieldHU").defaultValue = true;
    }
    if (from <= 112)
        field("Basemaps", "ColorField").size = 0;
    if (from <= 114) {
        field("TestPoints", "ObsStreamFlow").required = true;
        field("TestPoints", "Type").required = true;
        for (const char *f : {"ObsStreamFlow", "ModelFlow", "Type"})
            field("TPResults", f).required = true;
    }
    if (from <= 120) {
        field("Inhomogeneities", "chkScenarioHydCond").required = false;
        field("Inhomogeneities", "chkScenarioRecharge").required = false;
    }
    // Covers each start the suite runs, since the last one is 122.
    if (from <= 122)
        field("TestPoints", "UCODEWeight").defaultValue = 10.0;
}

class UpgradeEveryVersion : public ::testing::TestWithParam<int>
{
};

// Compares the sets of tables, then the indexes and fields of each table. Fields are looked up by
// name, so a different field order passes here; the order is checked for Model and Domains in a
// test of its own.
TEST_P(UpgradeEveryVersion, EndsLikeANewDatabaseButForTheStatedDifferences)
{
    const int from = GetParam();
    ProjectFolder folder;
    const QString fresh = folder.newProject();
    const QString old = folder.oldProject(from);
    int working = 0;
    ASSERT_TRUE(upgrade(old, from, working));
    EXPECT_EQ(working, 123);

    Database newDb = Database::open(fresh, Database::OpenMode::ReadOnly);
    Database upDb = Database::open(old, Database::OpenMode::ReadOnly);
    QStringList newTables = newDb.tableNames();
    QStringList upTables = upDb.tableNames();
    // Sorting both lists takes the order of creation out of the comparison.
    newTables.sort(Qt::CaseInsensitive);
    upTables.sort(Qt::CaseInsensitive);
    ASSERT_EQ(upTables, newTables);

    QHash<QString, TableDef> expected;
    for (const QString &t : newTables)
        expected.insert(t, newDb.tableDef(t));
    // Has to come after all definitions are in the hash and before the comparison, as it edits the
    // copies taken from the new file.
    applyStatedDifferences(from, expected);
    for (const QString &t : newTables) {
        const TableDef want = expected.value(t);
        const TableDef got = upDb.tableDef(t);
        EXPECT_EQ(got.indexes, want.indexes) << t.toStdString();
        // Equal counts, together with each wanted name being found below, leave no room for an
        // extra field in the upgraded table. ASSERT ends the test here, since comparing fields
        // would add little once the counts differ.
        ASSERT_EQ(got.fields.size(), want.fields.size()) << t.toStdString();
        for (const FieldDef &w : want.fields) {
            const FieldDef *g = got.field(w.name);
            ASSERT_NE(g, nullptr) << t.toStdString() << "." << w.name.toStdString();
            EXPECT_EQ(describe(*g), describe(w)) << t.toStdString();
        }
    }
    EXPECT_EQ(upDb.scalar(s("SELECT ProjectVersion FROM Project")).toInt(), 123);
    // The query above reads one value and would not reveal a second Project row, so the count is
    // checked too.
    EXPECT_EQ(upDb.scalar(s("SELECT count(*) FROM Project")).toInt(), 1);
}

// Range leaves out its end, so the starts are 100 to 122. The instantiation also serves the TEST_P
// of the same suite that stands below it.
INSTANTIATE_TEST_SUITE_P(From, UpgradeEveryVersion, ::testing::Range(100, 123));

// A file that already carries the program's lookup indexes (an older file
// opened once by this program) upgrades to the same tables as one without,
// and keeps them.
TEST_P(UpgradeEveryVersion, LookupIndexesChangeNothingTheUpgradeDoes)
{
    const int from = GetParam();
    ProjectFolder folder;
    const QString plain = folder.oldProject(from, "plain.qrn");
    const QString indexed = folder.oldProject(from, "indexed.qrn");
    {
        // The inner block ends this connection before the upgrade opens its own on the same file.
        Database db = Database::open(indexed);
        ensureProjectLookupIndexes(db);
    }
    int working = 0;
    ASSERT_TRUE(upgrade(plain, from, working));
    ASSERT_TRUE(upgrade(indexed, from, working));

    Database plainDb = Database::open(plain, Database::OpenMode::ReadOnly);
    Database indexedDb = Database::open(indexed, Database::OpenMode::ReadOnly);
    // No sorting here: both files went through the same steps, so even the order of the tables has
    // to agree.
    ASSERT_EQ(indexedDb.tableNames(), plainDb.tableNames());
    for (const QString &t : plainDb.tableNames())
        EXPECT_EQ(indexedDb.tableDef(t), plainDb.tableDef(t)) << t.toStdString();
    // Asks SQLite's own catalogue for one of the lookup indexes by name, because equal table
    // definitions alone would not tell whether it survived the upgrade.
    EXPECT_EQ(indexedDb.scalar(s("SELECT count(*) FROM sqlite_schema WHERE name = 'find.Vertices.PIDSeq'")).toInt(),
              1);
}

// Starts at 100, the oldest version tested, so that the fields added by all the steps are present
// in one file.
TEST(Upgrade, AddedModelFieldsStandBehindTheOlderOnesInStepOrder)
{
    ProjectFolder folder;
    const QString old = folder.oldProject(100);
    int working = 0;
    ASSERT_TRUE(upgrade(old, 100, working));
    Database db = Database::open(old, Database::OpenMode::ReadOnly);
    QStringList names;
    for (const FieldDef &f : db.tableDef(s("Model")).fields)
        names << f.name;
    const QStringList added = {
        s("SOLVERX0"), s("SOLVERY0"), s("OuterIterations"), s("FastSolution"), s("OuterIterationsFlag"),
        s("LocalSeaLevel"), s("FreshWSpecGravity"), s("SaltWSpecGravity"), s("AddASaltWaterInterface"),
        s("ViewErrorLog"), s("ViewMessageLog"), s("StoreMatrixOnDisk"), s("CONTOURLevel"), s("ContourLineWidth"),
        s("ContourLineType"), s("ContourLineColor"), s("PathlineLineWidth"), s("PathlineLineType"),
        s("PathlineLineColor"), s("NumberStreamLines"), s("ScenHydCond"), s("ScenBaseElev"), s("DefaultAQBase"),
        s("DefaultAQHydCond"), s("chkScenarioHydCond"), s("chkScenarioBaseElev")};
    // Compares the tail of the field list, as long as `added`, and leaves the older fields before
    // it unchecked. A further step that adds a Model field needs its name at the end of `added`,
    // or the tail shifts and the test fails.
    EXPECT_EQ(names.mid(names.size() - added.size()), added);
    QStringList domains;
    for (const FieldDef &f : db.tableDef(s("Domains")).fields)
        domains << f.name;
    // Domains is compared from its first field on, unlike Model.
    EXPECT_EQ(domains, (QStringList{s("PID"), s("Label"), s("Color"), s("FarFieldBoundary"), s("NearFieldHU")}));
}

// One worked example: a database at `from`, fixture rows, then the values a
// query reads after the upgrade.
struct StepCase
{
    // Becomes part of the test's name, so it must be unique in its suite and hold letters and
    // digits without spaces.
    const char *name;
    int from;
    // Runs on the old file before the upgrade, so the statements may use just the tables and
    // fields that version `from` has.
    QStringList fixture;
    QString query;
    QString expected; // the query's row values joined by "|"
};

// Joins rows with ";" and writes a null as "Null", so two rows may read "3|Null;4|1"; a query
// without rows gives an empty string. Other values take QVariant's text: 0.0001 reads "1e-04", and
// a yes/no value reads "true" or "1" depending on the type the recordset returns, as ChangeK and
// StoreMatrixOnDisk show below.
QString rowsOf(const QString &file, const QString &query)
{
    Database db = Database::open(file, Database::OpenMode::ReadOnly);
    Recordset rs = db.openRecordset(query);
    QStringList rows;
    for (; !rs.isEof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << (rs.value(i).isNull() ? s("Null") : rs.value(i).toString());
        rows << values.join(u'|');
    }
    return rows.join(u';');
}

class UpgradeStepExample : public ::testing::TestWithParam<StepCase>
{
};

// The whole chain from `from` to 123 runs, not a single step, so an expected value includes what
// later steps do to it. A Recharge of 0.002 stored at 119, for instance, is expected as -0.002,
// because the sign change at 121 still follows.
TEST_P(UpgradeStepExample, ConvertsStoredRows)
{
    const StepCase &c = GetParam();
    ProjectFolder folder;
    const QString old = folder.oldProject(c.from);
    runSql(old, c.fixture);
    int working = 0;
    ASSERT_TRUE(upgrade(old, c.from, working));
    EXPECT_EQ(rowsOf(old, c.query).toStdString(), c.expected.toStdString());
}

// Each arg call fills the lowest marker left, and %1 stands twice. arg(2).arg(0).arg(0.5).arg(0)
// therefore gives PID 2, label S2, Resistance 0, Depth 0.5 and Width 0.
const QString LsInsert = s("INSERT INTO LinesinkStrings (PID, Label, Resistance, Depth, Width, ScenResistance) "
                           "VALUES (%1, 'S%1', %2, %3, %4, '__NONE__')");

// Many cases pair a row that converts with one that must not. For the reference point, VID 57 is
// stored before 12, so the expected 58 proves highest plus one; last stored plus one would be 13.
// An AverageHead of -9999 becomes 30, which is AQBase 10 plus AQThickness 20, and ChangeA is set
// just for the head of 25 that differs from it. An interval of -32767.6 rounds to -32768, the
// lowest 16-bit value, and still fits. StoreMatrixOnDisk is tested on both sides of its step: set
// from 108, kept from 109.
INSTANTIATE_TEST_SUITE_P(
    Steps, UpgradeStepExample,
    ::testing::Values(
        StepCase{"FarfieldOnlyWithoutResistanceDepthAndWidth", 106,
                 {LsInsert.arg(1).arg(0).arg(0).arg(0), LsInsert.arg(2).arg(0).arg(0.5).arg(0)},
                 s("SELECT PID, Farfield, OutletTable FROM LinesinkStrings ORDER BY PID"),
                 s("1|1|__NONE__;2|0|__NONE__")},
        StepCase{"OldResultRowsKeepNoLinkage", 105,
                 {s("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, Discharge, "
                    "CalculatedHead, Resistance, TotalDischarge) VALUES ('a', 'LS_000001_0001', 0, 0, 1, 1, 5, "
                    "2, 5, 1, 3)")},
                 s("SELECT TotalDischarge, LinkedTo, SearchType FROM LSResults"), s("3|Null|Null")},
        StepCase{"StoreMatrixOnDiskIsSetFrom108", 108, {}, s("SELECT StoreMatrixOnDisk FROM Model"), s("1")},
        StepCase{"StoreMatrixOnDiskIsKeptFrom109", 109, {s("UPDATE Model SET StoreMatrixOnDisk = 0")},
                 s("SELECT StoreMatrixOnDisk FROM Model"), s("0")},
        StepCase{"ReferencePointBecomesTheNextVertex", 111,
                 {s("UPDATE Model SET UNIFLOWRefX = 250, UNIFLOWRefY = 300"),
                  s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (57, 3, 1, 1, 1)"),
                  s("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (12, 3, 0, 1, 1)")},
                 s("SELECT VID, PID, Seq, X, Y FROM Vertices WHERE PID = -10"), s("58|-10|0|250|300")},
        StepCase{"ReferencePointOnAnAxisAddsNoVertex", 111,
                 {s("UPDATE Model SET UNIFLOWRefX = 250, UNIFLOWRefY = 0")},
                 s("SELECT count(*) FROM Vertices"), s("0")},
        StepCase{"InhomogeneitySwitchesFromStoredValues", 111,
                 {s("UPDATE Model SET AQBase = 10, AQThickness = '20', CONTOURDetailed = 1"),
                  s("INSERT INTO Inhomogeneities (PID, Label, ChangeK, ChangeB, Recharge, Porosity, AverageHead) "
                    "VALUES (1, 'a', 1, 0, 0, 0.2, -9999)"),
                  s("INSERT INTO Inhomogeneities (PID, Label, ChangeK, ChangeB, Recharge, Porosity, AverageHead) "
                    "VALUES (2, 'b', -1, 1, 0.001, 0.25, 30)"),
                  s("INSERT INTO Inhomogeneities (PID, Label, ChangeK, ChangeB, Recharge, Porosity, AverageHead) "
                    "VALUES (3, 'c', 0, 0, 0, 0.2, 25)")},
                 s("SELECT PID, ChangeK, ChangeR, ChangeP, ChangeB, ChangeA, AverageHead, "
                   "(SELECT CONTOURLevel FROM Model) FROM Inhomogeneities ORDER BY PID"),
                 s("1|true|false|false|false|false|30|80;2|false|true|true|true|false|30|80;"
                   "3|false|false|false|false|true|25|80")},
        StepCase{"StreamFunctionIntervalBecomesTheNumberOfLines", 114,
                 {s("UPDATE Model SET CONTOURShow = -5, CONTOURInterval = 20, EDITGRIDShow = 1, EDITGRIDSnap = 1")},
                 s("SELECT NumberStreamLines, CONTOURInterval, EDITGRIDSpacing, EDITGRIDShow, EDITGRIDSnap FROM Model"),
                 s("20|1|0|false|false")},
        // A number of stream lines that rounds into the Integer range fits.
        StepCase{"StreamLinesRoundingIntoTheIntegerRange", 114,
                 {s("UPDATE Model SET CONTOURShow = 5, CONTOURInterval = -32767.6")},
                 s("SELECT NumberStreamLines, CONTOURInterval FROM Model"), s("-32768|1")},
        StepCase{"HeadContoursKeepTheirInterval", 114, {s("UPDATE Model SET CONTOURShow = 1, CONTOURInterval = 2.5")},
                 s("SELECT NumberStreamLines, CONTOURInterval FROM Model"), s("10|2.5")},
        StepCase{"OnlyGaugeSpelledSoBecomesGage", 116,
                 {s("INSERT INTO Vertices (VID, PID, Seq) VALUES (1, -1, 0)"),
                  s("INSERT INTO TestPoints (VID, ObsHead, Label, Type, ObsStreamFlow) VALUES (1, 0, 'a', 'Gauge', 0)"),
                  s("INSERT INTO TestPoints (VID, ObsHead, Label, Type, ObsStreamFlow) VALUES (2, 0, 'b', 'gauge', 0)"),
                  s("INSERT INTO TestPoints (VID, ObsHead, Label, Type, ObsStreamFlow) VALUES (3, 0, 'c', 'Lake "
                    "Stage', 0)")},
                 s("SELECT Type, PESTWeight, UCODEWeight FROM TestPoints ORDER BY VID"),
                 s("Gage|1e-04|0.1;gauge|1|10;Lake Stage|1|10")},
        StepCase{"LinesinkScenarioFlagFromEitherTag", 117,
                 {LsInsert.arg(1).arg(0).arg(0).arg(0),
                  s("UPDATE LinesinkStrings SET ScenFluxName = 'Flux1' WHERE PID = 1"),
                  LsInsert.arg(2).arg(0).arg(0).arg(0)},
                 s("SELECT PID, chkScenario FROM LinesinkStrings ORDER BY PID"), s("1|true;2|false")},
        StepCase{"InhomogeneityFlagsNeedTheTransitionalFlagAndANonEmptyTag", 120,
                 {s("INSERT INTO Inhomogeneities (PID, Label, chkScenario, ScenHydCond, ScenRecharge) "
                    "VALUES (1, 'a', 1, 'KZone', '__NONE__')"),
                  s("INSERT INTO Inhomogeneities (PID, Label, chkScenario, ScenHydCond, ScenRecharge) "
                    "VALUES (2, 'b', 0, 'KZone', 'RZone')")},
                 s("SELECT PID, chkScenarioHydCond, chkScenarioRecharge FROM Inhomogeneities ORDER BY PID"),
                 s("1|true|false;2|false|false")},
        StepCase{"ModelScenarioTagsAreResetFrom118", 118,
                 {s("UPDATE Model SET chkScenario = 1, ScenHydCond = 'K1', ScenBaseElev = 'B1'")},
                 s("SELECT ScenHydCond, ScenBaseElev, chkScenarioHydCond, chkScenarioBaseElev FROM Model"),
                 s("__NONE__|__NONE__|false|false")},
        StepCase{"RechargeChangesSign", 121,
                 {s("INSERT INTO Inhomogeneities (PID, Label, Recharge, DefaultRecharge) VALUES (1, 'a', 0.0005, "
                    "0.0005)"),
                  s("INSERT INTO Inhomogeneities (PID, Label, Recharge, DefaultRecharge) VALUES (2, 'b', 0, 0)")},
                 s("SELECT Recharge, DefaultRecharge FROM Inhomogeneities ORDER BY PID"), s("-5e-04|-5e-04;0|0")},
        StepCase{"DefaultsCopiedBeforeTheSignChange", 119,
                 {s("UPDATE Model SET AQBase = 7, AQHydCond = 3"),
                  s("INSERT INTO Inhomogeneities (PID, Label, HydCond, Recharge, ScenHydCond, ScenRecharge) "
                    "VALUES (1, 'a', 4, 0.002, '__NONE__', '__NONE__')")},
                 s("SELECT m.DefaultAQBase, m.DefaultAQHydCond, i.DefaultHydCond, i.DefaultRecharge, i.Recharge "
                   "FROM Model m, Inhomogeneities i"),
                 s("7|3|4|-0.002|-0.002")},
        StepCase{"BaseMapColourFieldFilled", 112,
                 {s("INSERT INTO Basemaps (MapName, Color, Show) VALUES ('/maps/a.shp', 0, 1)")},
                 s("SELECT ColorField, UseColorField FROM Basemaps"), s("__NONE__|true")}),
    [](const ::testing::TestParamInfo<StepCase> &p) { return std::string(p.param.name); });

// A failure at any step rolls the whole upgrade back.
struct FailureCase
{
    const char *name;
    int from;
    QStringList fixture;
    // The version DBUpdate is at when it fails, which may lie well above `from`. A file of version
    // 100 without a Model row gets through the steps before 106 and fails there.
    int failingStep;
    int errorNumber;
    const char *errorText;
};

class UpgradeFailure : public ::testing::TestWithParam<FailureCase>
{
};

// Starts below the failing step give the rollback something to undo: from 112, the step that adds
// the Basemaps colour field has already run when step 113 fails. Comparing bytes is stricter than
// comparing rows, as it also catches changes to the schema or the file header.
TEST_P(UpgradeFailure, LeavesTheFileByteForByteAsItWas)
{
    const FailureCase &c = GetParam();
    ProjectFolder folder;
    const QString old = folder.oldProject(c.from);
    runSql(old, c.fixture);
    // Taken after the fixture, whose statements change the file themselves.
    const QByteArray before = fileBytes(old);

    ScriptedPrompter prompter;
    // The notes come before the error even when the upgrade fails: from 100, both are shown by the
    // time step 106 is reached.
    const int notes = c.from <= 102 ? 2 : c.from == 103 ? 1 : 0;
    for (int i = 0; i < notes; ++i)
        prompter.expectMessage(s("Please Note"), PleaseNoteText);
    // Two boxes end a failed upgrade, in this order: the error of the step with "  DBUpdate"
    // appended, then the general failure message.
    prompter.expectMessage(QString(), QString::fromUtf8(c.errorText) + s("  DBUpdate"), MsgButtons::Ok,
                           MsgIcon::Critical, MsgAnswer::Ok);
    prompter.expectMessage(s("Update Failed"),
                           s("Database Update encountered errors!\rThis Database may have become corrupted.\r"
                             "Please contact the authors."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    RecordingBusyView view;
    BusyBox busy(view, prompter);
    int working = c.from;
    Database connection = Database::open(old);
    EXPECT_FALSE(DBUpdate(connection, working, prompter, busy));
    EXPECT_EQ(working, c.failingStep);
    EXPECT_FALSE(view.visible);
    // `connection` is still open here, so the rollback has to be complete when DBUpdate returns
    // and cannot wait for the connection to close. EXPECT_TRUE keeps a mismatch from printing the
    // contents of both files.
    EXPECT_TRUE(fileBytes(old) == before);
    // SQLite keeps its rollback journal beside the database under this name. One left behind would
    // point to an unfinished transaction, which the next connection might roll back.
    EXPECT_FALSE(QFile::exists(old + s("-journal")));
}

// A reference point of 5 and 6 lies on no axis and so calls for a new vertex, but an empty
// Vertices table has no highest VID to count from, hence 3021. CONTOURShow 5 makes the interval a
// number of stream lines, and 40000 is above 32767, the largest 16-bit Integer, hence the
// overflow. With CONTOURShow 1 the interval would stay as it is.
INSTANTIATE_TEST_SUITE_P(
    Steps, UpgradeFailure,
    ::testing::Values(
        FailureCase{"NoModelRowAt106", 100, {s("DELETE FROM Model")}, 106, 3021,
                    "There is no current record. (error number 3021)"},
        FailureCase{"ReferencePointWithoutVerticesAt111", 108, {s("UPDATE Model SET UNIFLOWRefX = 5, UNIFLOWRefY = 6")},
                    111, 3021, "There is no current record. (error number 3021)"},
        FailureCase{"StreamLinesBeyondIntegerAt114", 112,
                    {s("UPDATE Model SET CONTOURShow = 5, CONTOURInterval = 40000")}, 114, 6,
                    "Overflow (error number 6)"},
        FailureCase{"NoModelRowAt113", 112, {s("DELETE FROM Model")}, 113, 3021,
                    "There is no current record. (error number 3021)"}),
    [](const ::testing::TestParamInfo<FailureCase> &p) { return std::string(p.param.name); });

TEST(Upgrade, AFileThatIsNoProjectDatabaseNeverReachesTheUpgrade)
{
    // The upgrade works on the project's connection, and a file of another
    // kind gets none: it is refused before anything could "upgrade" it.
    ProjectFolder folder;
    const QString file = folder.path("notes.qrn");
    {
        // The block closes the file, so its bytes are on disk before they are read back below.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is explicit because the text contains zero bytes: 15 characters and three
        // zeros make 18. Without it, writing would stop at the first zero.
        f.write("Standard Jet DB\0\0\0", 18);
    }
    const QByteArray before = fileBytes(file);
    try {
        Database::open(file);
        // Reached when open does not throw. An exception of a type other than QuarnError is not
        // caught here and fails the test as well.
        FAIL() << "a Jet file was opened as a project";
    } catch (const QuarnError &e) {
        EXPECT_EQ(e.number(), 3343);
    }
    // A refused file must not be written to either, not even with a new header.
    EXPECT_EQ(fileBytes(file), before);
}

} // namespace
