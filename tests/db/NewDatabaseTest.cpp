// A new project database: every table and field of schema version 123 in
// order, the first Model and Project rows, and what the tables accept.

#include "DbTestSupport.h"

#include "ScriptedPrompter.h"
#include "db/NewDatabase.h"
#include "db/Recordset.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

using namespace quarn;
using namespace quarn::test;

namespace {

// Creates complete project databases and compares them with what the schema promises. create()
// runs createProjectDatabase() on the fixture's file and reopens the result, so the tests see what
// the file holds. They read definitions through tableDef() and rows through scalar() and
// Recordset, then try inserts and updates to see what the tables refuse. Creation does not
// overwrite an existing file, so a test that calls create() in a loop removes the file first.
const QString kBaseFolder = QStringLiteral("/home/o'brien/runs");

// A def that is left out stays an invalid QVariant, which is how a field without a default is
// expected to read back. autoIncrement is not set here; the caller sets it on the result for
// counter fields.
FieldDef fd(const char *name, FieldType type, int size, bool required, QVariant def = {})
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    f.required = required;
    f.defaultValue = def;
    return f;
}

class NewDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mFile = mDir.filePath(QStringLiteral("model.qrn"));
    }
    Database create(const NewDatabaseSettings &settings)
    {
        createProjectDatabase(mFile, settings);
        return Database::open(mFile);
    }
    Database create()
    {
        NewDatabaseSettings s;
        // This folder name contains an apostrophe and becomes the default of QuarnBasePath, so a
        // quote that is not doubled in the SQL would break the creation of the Project table.
        s.currentFolder = kBaseFolder;
        return create(s);
    }
    QTemporaryDir mDir;
    QString mFile;
};

TEST_F(NewDatabase, TablesInCreationOrderWithTheirFieldCounts)
{
    Database db = create();
    // Listed in the order of creation, which tableNames() must return as well; sorting this list
    // would break the comparison.
    const QList<std::pair<const char *, int>> expected = {
        {"Basemaps", 5},         {"MapLabels", 2},   {"Lakes", 9},         {"LinesinkStrings", 29},
        {"Model", 65},           {"NoFlowStrings", 9}, {"Inhomogeneities", 19}, {"Particles", 4},
        {"Polygons", 2},         {"Project", 5},     {"TestPoints", 7},    {"TextLabels", 11},
        {"Vertices", 5},         {"Wells", 18},      {"LSResults", 18},    {"INResults", 20},
        {"NFResults", 14},       {"TPResults", 10},  {"FIResults", 3},     {"WLResults", 8},
        {"SavedWindows", 5},     {"FluxInspect", 2}, {"Domains", 5},       {"Capzones", 2}};
    QStringList names;
    int total = 0;
    for (const auto &[name, count] : expected) {
        names << QString::fromLatin1(name);
        EXPECT_EQ(db.tableDef(QString::fromLatin1(name)).fields.size(), count) << name;
        total += count;
    }
    EXPECT_EQ(db.tableNames(), names);
    // The sum is taken from the expected counts, so it guards the list above against a careless
    // edit.
    EXPECT_EQ(total, 277);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // SQLite keeps this number in the file header, apart from any table.
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA application_id")).toLongLong(), kQuarnApplicationId);
    // No relations and no stored queries.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'view'")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA foreign_key_check")), QVariant());
}

TEST_F(NewDatabase, WholeTablesAsWrittenDown)
{
    Database db = create();
    // With both flags set the index is primary and unique, as in rulesTable(). The index on
    // TextLabels has only the first one set, and TablesAcceptAndRefuseRows stores X = 5 there
    // twice.
    const IndexDef pidKey{QStringLiteral("PID"), {QStringLiteral("PID")}, true, true};
    const IndexDef vidKey{QStringLiteral("VID"), {QStringLiteral("VID")}, true, true};
    // VID is a counter in Vertices, as PID is in Polygons. The same names in other tables, such as
    // PID in Vertices with its default of -1, are plain numbers.
    FieldDef vid = fd("VID", FieldType::Long, 0, true);
    vid.autoIncrement = true;
    FieldDef pid = fd("PID", FieldType::Long, 0, true);
    pid.autoIncrement = true;

    // Seven tables written out by hand and not taken from projectSchema(), so that a mistake in
    // the schema list cannot stand on both sides of the comparison.
    const QList<TableDef> expected = {
        {QStringLiteral("Project"),
         {},
         {fd("Description", FieldType::Text, 255, false, QStringLiteral("New QUARN Model")),
          fd("Updated", FieldType::DateTime, 0, true),
          fd("QuarnBaseName", FieldType::Text, 0, true, QStringLiteral("basename")),
          fd("QuarnBasePath", FieldType::Text, 0, true, kBaseFolder),
          fd("ProjectVersion", FieldType::Long, 0, true, 123)}},
        {QStringLiteral("Polygons"), {pidKey}, {pid, fd("Closed", FieldType::Integer, 0, true, 0)}},
        {QStringLiteral("Vertices"),
         {vidKey},
         {vid, fd("PID", FieldType::Long, 0, true, -1), fd("Seq", FieldType::Long, 0, true, -1),
          fd("X", FieldType::Double, 0, true, 0.0), fd("Y", FieldType::Double, 0, true, 0.0)}},
        {QStringLiteral("TextLabels"),
         {IndexDef{QStringLiteral("X"), {QStringLiteral("X")}, true, false}},
         {fd("Text", FieldType::Text, 255, false), fd("X", FieldType::Double, 0, true, 0.0),
          fd("Y", FieldType::Double, 0, false, 0.0), fd("ScalerX", FieldType::Double, 0, false, 0.0),
          fd("FontName", FieldType::Text, 255, true, QStringLiteral("Arial")),
          fd("FontSize", FieldType::Integer, 0, true, 10), fd("FontBold", FieldType::Boolean, 0, true, false),
          fd("FontItalic", FieldType::Boolean, 0, true, false),
          fd("FontUnderline", FieldType::Boolean, 0, true, false),
          fd("FontStrikeThru", FieldType::Boolean, 0, true, false),
          fd("LabelType", FieldType::Integer, 0, true, 0)}},
        {QStringLiteral("MapLabels"),
         {IndexDef{QStringLiteral("MapName"), {QStringLiteral("MapName")}, false, false}},
         {fd("MapName", FieldType::Text, 255, true), fd("TextField", FieldType::Text, 32, true)}},
        {QStringLiteral("Domains"),
         {},
         {fd("Label", FieldType::Text, 32, true), fd("PID", FieldType::Long, 0, true),
          fd("Color", FieldType::Long, 0, true), fd("FarFieldBoundary", FieldType::Boolean, 0, true),
          fd("NearFieldHU", FieldType::Boolean, 0, true)}},
        {QStringLiteral("TPResults"),
         {},
         {fd("Label", FieldType::Text, 32, false), fd("VID", FieldType::Long, 0, true),
          fd("ObsHead", FieldType::Double, 0, true), fd("ModelHead", FieldType::Double, 0, true),
          fd("Difference", FieldType::Double, 0, true), fd("X", FieldType::Double, 0, false, 0.0),
          fd("Y", FieldType::Double, 0, false, 0.0), fd("ObsStreamFlow", FieldType::Double, 0, false, 0.0),
          fd("ModelFlow", FieldType::Double, 0, false, 0.0),
          fd("Type", FieldType::Text, 0, false, QStringLiteral("Piezometer"))}},
    };
    for (const TableDef &t : expected) {
        const TableDef actual = db.tableDef(t.name);
        EXPECT_EQ(actual.name, t.name);
        EXPECT_EQ(actual.indexes, t.indexes) << t.name.toStdString();
        // Has to stop the test, because the loop below indexes both lists by the same number and
        // would run past the end of a shorter one.
        ASSERT_EQ(actual.fields.size(), t.fields.size()) << t.name.toStdString();
        for (int i = 0; i < t.fields.size(); ++i) {
            const FieldDef &a = actual.fields[i];
            const FieldDef &e = t.fields[i];
            SCOPED_TRACE((t.name + QLatin1Char('.') + e.name).toStdString());
            EXPECT_EQ(a.name, e.name);
            EXPECT_EQ(a.type, e.type);
            EXPECT_EQ(a.size, e.size);
            EXPECT_EQ(a.required, e.required);
            EXPECT_EQ(a.autoIncrement, e.autoIncrement);
            EXPECT_EQ(a.defaultValue, e.defaultValue);
            // QVariant compares numbers by value, so a Double default that came back as the
            // integer 0 would still equal 0.0 above. Comparing the types as well catches that.
            EXPECT_EQ(a.defaultValue.typeId(), e.defaultValue.typeId());
        }
    }
}

TEST_F(NewDatabase, EveryTableReadsBackAsTheSchemaListDefinesIt)
{
    Database db = create();
    // The units and the folder both end up in field defaults, so these arguments must match what
    // create() uses: the default units and kBaseFolder.
    const QList<TableDef> schema = projectSchema(UnitChoice{}, kBaseFolder);
    ASSERT_EQ(schema.size(), 24);
    for (const TableDef &def : schema) {
        const TableDef actual = db.tableDef(def.name);
        EXPECT_EQ(actual.indexes, def.indexes) << def.name.toStdString();
        ASSERT_EQ(actual.fields.size(), def.fields.size());
        for (int i = 0; i < def.fields.size(); ++i) {
            SCOPED_TRACE((def.name + QLatin1Char('.') + def.fields[i].name).toStdString());
            EXPECT_EQ(actual.fields[i].name, def.fields[i].name);
            EXPECT_EQ(actual.fields[i].type, def.fields[i].type);
            EXPECT_EQ(actual.fields[i].size, def.fields[i].size);
            EXPECT_EQ(actual.fields[i].required, def.fields[i].required);
            // Numeric defaults compare by value: 0 written for a Double field reads 0.0,
            // for a Boolean field False.
            EXPECT_EQ(actual.fields[i].defaultValue, def.fields[i].defaultValue);
        }
    }
}

TEST_F(NewDatabase, FirstRows)
{
    // The margin of a second allows for a stored time without milliseconds. With a start at
    // 12:00:00.800 and a row stamped 12:00:00, the unshifted start would be later than the stamp;
    // shifted to 11:59:59.800 it is not.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Database db = create();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    Recordset project = db.openTable(QStringLiteral("Project"));
    ASSERT_EQ(project.recordCount(), 1);
    // Differs from the field's own default, 'New QUARN Model', so the creation must write this
    // text itself, including the line break at its end.
    EXPECT_EQ(project.value(QStringLiteral("Description")).toString(), QStringLiteral("New QUARN Project\r\n"));
    const QDateTime updated = project.value(QStringLiteral("Updated")).toDateTime();
    EXPECT_GE(updated, before);
    EXPECT_LE(updated, after);
    EXPECT_EQ(project.value(QStringLiteral("QuarnBaseName")).toString(), QStringLiteral("basename"));
    EXPECT_EQ(project.value(QStringLiteral("QuarnBasePath")).toString(), kBaseFolder);
    EXPECT_EQ(db.scalar(QStringLiteral("select ProjectVersion from Project;")), QVariant(qlonglong(123)));

    Recordset model = db.openRecordset(QStringLiteral("select * from model"));
    ASSERT_EQ(model.recordCount(), 1);
    const QList<std::pair<const char *, QVariant>> values = {
        {"AQBase", 0.0},
        {"AQThickness", QStringLiteral("1")},
        {"AQPorosity", 0.2},
        {"BasemapMeters", true},
        {"ComputeMeters", true},
        {"CONTOURShow", 1},
        {"TRACEMaxTime", 3650.0},
        {"WINDOWX1", 100.0},
        {"WINDOWX2", -100.0},
        {"EDITGRIDShow", false},
        {"SOLVERX0", -100.0},
        {"FastSolution", false},
        {"SaltWSpecGravity", 1.035},
        {"ContourLineType", QStringLiteral("DOT")},
        {"ContourLineColor", 8388608},
        {"PathlineLineType", QStringLiteral("SOLID")},
        {"PathlineLineColor", 128},
        {"ScenBaseElev", QStringLiteral("__NONE__")},
        {"DefaultAQHydCond", 0.0},
    };
    for (const auto &[field, value] : values)
        EXPECT_EQ(model.value(QString::fromLatin1(field)), value) << field;
    // Takes in the Model fields that the list above leaves out: none of them may be Null in the
    // first row.
    for (int i = 0; i < model.fieldCount(); ++i)
        EXPECT_FALSE(model.value(i).isNull()) << model.fieldName(i).toStdString();

    for (const QString &table : db.tableNames()) {
        if (table != QLatin1String("Model") && table != QLatin1String("Project")) {
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt(), 0)
                << table.toStdString();
        }
    }
    // The first numbers handed out are the engine's first.
    Recordset polygons = db.openTable(QStringLiteral("Polygons"));
    // addNew() already hands out the counter, so PID can be read before update(). The row is never
    // saved here.
    polygons.addNew();
    EXPECT_EQ(polygons.value(QStringLiteral("PID")).toInt(), 1);
}

TEST_F(NewDatabase, UnitChoicesBecomeModelDefaults)
{
    // The two mixed cases catch an exchange of the two settings, which the cases with equal values
    // would let through.
    const struct
    {
        bool basemapMeters;
        bool computeMeters;
    } cases[] = {{true, true}, {false, false}, {true, false}, {false, true}};
    for (const auto &c : cases) {
        // Creation refuses an existing file with 3204. The Database of the previous round went out
        // of scope with the loop body, so nothing in this test still holds the file.
        QFile::remove(mFile);
        NewDatabaseSettings s;
        s.basemapMeters = c.basemapMeters;
        s.computeMeters = c.computeMeters;
        Database db = create(s);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT BasemapMeters FROM Model")).toBool(), c.basemapMeters);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT ComputeMeters FROM Model")).toBool(), c.computeMeters);
        // The choice has to reach the field defaults as well as the first row, so that a Model row
        // inserted without these fields gets the same units.
        const TableDef model = db.tableDef(QStringLiteral("Model"));
        EXPECT_EQ(model.field(QStringLiteral("BasemapMeters"))->defaultValue, QVariant(c.basemapMeters));
        EXPECT_EQ(model.field(QStringLiteral("ComputeMeters"))->defaultValue, QVariant(c.computeMeters));
    }
}

TEST_F(NewDatabase, UserLocaleDoesNotChangeNumbers)
{
    // A default-constructed QLocale takes on the current default, which is how the setting is kept
    // for later.
    const QLocale saved;
    // German writes 0.2 as 0,2. A number formatted by the default locale would put a comma into
    // the SQL, where it separates values.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Database db = create();
    // The default locale holds for the whole process, so it is put back before the checks and does
    // not carry over into later tests.
    QLocale::setDefault(saved);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SaltWSpecGravity FROM Model")), QVariant(1.035));
    // dflt_value is the text of the DEFAULT clause, so this sees how the number was written and
    // not just its value.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT dflt_value FROM pragma_table_info('Model') WHERE name = "
                                       "'AQPorosity'")),
              QVariant(QStringLiteral("0.2")));
}

TEST_F(NewDatabase, Descriptions)
{
    // 255 characters fill Project.Description exactly and must be stored uncut. The second text
    // has apostrophes, which would end an SQL literal if they were not escaped or bound. The third
    // is a null QString and must be stored as Null, because the tables refuse a zero-length string
    // with 3315.
    const struct
    {
        QString description;
        QVariant stored;
    } cases[] = {
        {QString(255, QLatin1Char('d')), QString(255, QLatin1Char('d'))},
        {QStringLiteral("Glacial aquifer, 'north' basin"), QStringLiteral("Glacial aquifer, 'north' basin")},
        {QString(), QVariant()}, // an emptied box stores no description
    };
    for (const auto &c : cases) {
        QFile::remove(mFile);
        NewDatabaseSettings s;
        s.description = c.description;
        Database db = create(s);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Description FROM Project")), c.stored);
    }
}

TEST_F(NewDatabase, FailureIsReportedAndLeavesNoFile)
{
    // An existing file is refused and left as it was.
    {
        QFile f(mFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // createProjectDatabase() lets the QuarnError through to its caller, while DBNewDatabase()
    // further down shows a message and returns false.
    const QuarnError exists = errorOf([&] { createProjectDatabase(mFile); });
    EXPECT_EQ(exists.number(), 3204);
    EXPECT_EQ(fileBytes(mFile), QByteArray("keep me"));

    const QString missingFolder = mDir.filePath(QStringLiteral("gone"));
    const QString file = missingFolder + QStringLiteral("/new.qrn");
    ScriptedPrompter prompter;
    // Set up before the call, as the message appears while DBNewDatabase() runs. Its lines are
    // parted by a lone carriage return, and the path it names is the missing folder, not the file
    // inside it.
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in DBNewDatabase\r"
                                          "QUARN may have become unstable.  For best results, exit QUARN and restart\r"
                                          "If the problem persists, contact the authors\r"
                                          "'%1' is not a valid path.  Make sure that the path name is spelled "
                                          "correctly and that you are connected to the server on which the file "
                                          "resides.")
                               .arg(missingFolder),
                           MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    EXPECT_FALSE(DBNewDatabase(file, NewDatabaseSettings(), prompter));
    EXPECT_FALSE(QFileInfo::exists(file));

    // Gets no message to expect, since a successful creation has nothing to report.
    ScriptedPrompter quiet;
    const QString good = mDir.filePath(QStringLiteral("good.qrn"));
    EXPECT_TRUE(DBNewDatabase(good, NewDatabaseSettings(), quiet));
    EXPECT_TRUE(Database::isQuarnDatabase(good));
    // The two are model.qrn, written at the start of this test, and good.qrn. Hidden files are
    // counted so that a temporary one cannot go unnoticed.
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary left
}

// What the tables accept and refuse, row by row, as their writers rely on it.
TEST_F(NewDatabase, TablesAcceptAndRefuseRows)
{
    Database db = create();
    struct Case
    {
        // Run as it stands; several entries are UPDATE statements in spite of the name.
        const char *insert;
        // The refusals used here are 3314 for Null in a required field, 3315 for a zero-length
        // string, 3163 for text over its size, 3022 for a duplicate key and 6 for a number out of
        // range.
        int error;         // -1: accepted
        const char *check; // evaluated after an accepted insert
        // Several checks join fields with ||, and SQLite's text then shows the storage type: a
        // Double holding one gives 1.0, while a Boolean or whole number gives 1.
        QVariant expected;
    };
    // The cases share one database and run in order, so later ones build on earlier rows. The
    // second is refused with 3022 because the first stored PID 1, and the UPDATE of
    // LinesinkStrings counts 1 because that row is still the only one. The second TextLabels
    // insert likewise expects 2 rows with X = 5. Moving or removing an entry can change the result
    // of those after it.
    const Case cases[] = {
        {"INSERT INTO LinesinkStrings (PID, Label) VALUES (1, 'S1')", -1,
         "SELECT HeadSpecified || ',' || RoutePID || ',' || ScenResistance || ',' || OutletTable || ',' || chkScenario "
         "|| ',' || Farfield FROM LinesinkStrings WHERE PID = 1",
         QStringLiteral("1,0,__NONE__,__NONE__,0,0")},
        {"INSERT INTO LinesinkStrings (PID, Label) VALUES (1, 'S2')", 3022, nullptr, {}},
        {"INSERT INTO LinesinkStrings (PID) VALUES (2)", 3314, nullptr, {}},
        {"UPDATE LinesinkStrings SET RoutePID = NULL, RouteVID = NULL, Drain = NULL, TotalDischarge = NULL", -1,
         "SELECT count(*) FROM LinesinkStrings WHERE TotalDischarge IS NULL", 1},
        {"INSERT INTO Lakes (PID, Label, StageTableFilename) VALUES (1, 'L', '')", 3315, nullptr, {}},
        {"INSERT INTO Lakes (PID, Label) VALUES (1, 'L')", 3314, nullptr, {}},
        {"INSERT INTO Wells (Head) VALUES (1)", 3314, nullptr, {}},
        {"INSERT INTO Wells (VID, Label) VALUES (1, 'ThirtyTwoCharactersLongLabel1234')", -1,
         "SELECT Radius || ',' || NParticles FROM Wells WHERE VID = 1", QStringLiteral("1.0,-1")},
        {"INSERT INTO TestPoints (ObsHead) VALUES (1)", -1,
         "SELECT VID || ',' || Type || ',' || PESTWeight || ',' || UCODEWeight FROM TestPoints",
         QStringLiteral("0,Piezometer,1.0,1.0")},
        {"INSERT INTO Particles DEFAULT VALUES", -1, "SELECT VID || ',' || SatdThick || ',' || Forward FROM Particles",
         QStringLiteral("0,1,1")},
        {"INSERT INTO TextLabels (Text, X) VALUES ('a', 5)", -1, nullptr, {}},
        {"INSERT INTO TextLabels (Text, X) VALUES ('b', 5)", -1, "SELECT count(*) FROM TextLabels WHERE X = 5", 2},
        {"INSERT INTO NoFlowStrings (PID, HydCond, Thickness, Porosity, BottomElevation, Closed, Label) "
         "VALUES (4, 0, 1, 0.2, -10, 0, 'B')",
         -1, "SELECT Color || ',' || ScenHydCond FROM NoFlowStrings", QStringLiteral("0,K")},
        {"INSERT INTO Inhomogeneities (PID, Label) VALUES (5, 'I')", -1,
         "SELECT chkScenarioHydCond || ',' || chkScenarioRecharge || ',' || DefaultHydCond || ',' || ScenRecharge "
         "FROM Inhomogeneities",
         QStringLiteral("0,0,0.0,__NONE__")},
        {"INSERT INTO Domains (Label, PID, Color, FarFieldBoundary) VALUES ('D', 6, 0, 0)", 3314, nullptr, {}},
        {"INSERT INTO Domains (Label, PID, Color, FarFieldBoundary, NearFieldHU) VALUES ('D', 6, 0, 0, 1), "
         "('E', 6, 0, 0, 1)",
         -1, "SELECT count(*) FROM Domains WHERE PID = 6", 2},
        {"INSERT INTO FluxInspect (Label, PID) VALUES ('F', 7), ('G', 7)", -1, "SELECT count(*) FROM FluxInspect", 2},
        {"INSERT INTO Capzones (Label) VALUES ('C')", 3314, nullptr, {}},
        {"INSERT INTO SavedWindows (Name, X1, Y1, X2) VALUES ('w', 10, 20, 30)", -1, "SELECT Y2 FROM SavedWindows", 0.0},
        {"INSERT INTO SavedWindows (Name, Y1, X2, Y2) VALUES ('w', 20, 30, 40)", 3314, nullptr, {}},
        {"INSERT INTO Basemaps (MapName) VALUES ('/maps/roads.shp')", -1,
         "SELECT Color || ',' || Show || ',' || ColorField || ',' || UseColorField FROM Basemaps",
         QStringLiteral("0,1,__NONE__,1")},
        {"INSERT INTO MapLabels (MapName, TextField) VALUES ('/maps/roads.shp', 'ThirtyTwoCharacterFieldName12345')",
         -1, nullptr, {}},
        {"INSERT INTO MapLabels (MapName, TextField) VALUES ('/maps/roads.shp', 'ThirtyThreeCharacterFieldName1234')",
         3163, nullptr, {}},
        {"INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, Discharge, CalculatedHead, "
         "Resistance) VALUES ('S1', 'LS_000001_0101', 0, 0, 1, 1, 0, 0, 0, 0)",
         -1, "SELECT LinkedTo || ',' || SearchType || ',' || TotalDischarge FROM LSResults",
         QStringLiteral("__NONE__,Unassigned,0.0")},
        {"INSERT INTO LSResults (Label, QuarnLabel) VALUES ('S1', 'LS_000001_0201')", 3314, nullptr, {}},
        {"INSERT INTO NFResults (Label, QuarnLabel) VALUES ('B', 'HB_000004_0001')", 3314, nullptr, {}},
        {"INSERT INTO TPResults (VID, ObsHead, ModelHead, Difference) VALUES (1, 2, 0, 0)", -1,
         "SELECT Type FROM TPResults", QStringLiteral("Piezometer")},
        {"UPDATE Model SET CONTOURLevel = 40000", 6, nullptr, {}},
        {"UPDATE Project SET QuarnBaseName = ''", 3315, nullptr, {}},
    };
    // A field left out is refused only if it is required and has no default: SavedWindows without
    // Y2 stores 0.0, but without X1 it gives 3314. The two MapLabels names have 32 and 33
    // characters against a size of 32, so the first is stored and the second gives 3163.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.insert);
        const QuarnError e = errorOf([&] { db.execute(QString::fromLatin1(c.insert)); });
        EXPECT_EQ(e.number(), c.error) << e.description().toStdString();
        if (c.check) {
            // Both sides are compared as text, so the int 2 in the list matches the 64-bit count
            // from SQLite. A Double of 0.0 becomes 0 on either side.
            EXPECT_EQ(db.scalar(QString::fromLatin1(c.check)).toString(), c.expected.toString());
        }
    }
}

} // namespace
