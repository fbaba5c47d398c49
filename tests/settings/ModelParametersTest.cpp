// The live model parameters: the unit factor, the values read from a new
// project's Model row, and a save that reads back the same.

#include "settings/ModelParameters.h"

#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/TableDef.h"
#include "base/QuarnError.h"
#include "view/ModelCoordinates.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Tests the model parameters first as a plain object, then through a database. The plain tests set
// fields and read the derived values: unit factor, unit names, aquifer top, contour index and
// tracing step. The row tests use a project file that the ModelRow fixture creates anew, open it,
// and go through loadModelParameters and saveModelParameters. Some of them alter the table between
// opening and loading, to show which gaps are filled with defaults and which raise an error.
TEST(ModelParameters, UnitFactorFromTheTwoFlags)
{
    struct Case
    {
        bool computeMeters, basemapMeters;
        double factor;
        const char *length;
        const char *velocity;
    };
    // The factor turns a base map length into a computation length: a feet map with metre
    // computations gives 0.3048, the reverse 1 / 0.3048, and equal units 1. The unit names follow
    // ComputeMeters alone.
    const Case cases[]
        = { { true, true, 1, "meters", "meters/day" }, { true, false, 0.3048, "meters", "meters/day" },
              { false, true, 1 / 0.3048, "feet", "feet/day" }, { false, false, 1, "feet", "feet/day" } };
    for (const Case &c : cases) {
        ModelParameters p;
        p.ComputeMeters = c.computeMeters;
        p.BasemapMeters = c.basemapMeters;
        EXPECT_EQ(p.basemapConvert(), c.factor);
        EXPECT_EQ(p.lengthUnit(), QLatin1String(c.length));
        EXPECT_EQ(p.velocityUnit(), QLatin1String(c.velocity));
    }
    // The arguments come in the order compute, base map, so this is the metre map with feet
    // computations.
    EXPECT_DOUBLE_EQ(basemapConvertFor(false, true), 3.280839895013123);
}

TEST(ModelParameters, DerivedValues)
{
    ModelParameters p;
    p.AQBase = 100;
    p.AQThickness = QStringLiteral("50.5 m");
    // The thickness is text and its leading number counts: 100 + 50.5 = 150.5, the unit being
    // ignored.
    EXPECT_EQ(p.aquiferTop(), 150.5);
    p.AQThickness = QStringLiteral("abc");
    EXPECT_EQ(p.aquiferThickness(), 0);
    // The sign of the code is the on/off switch and its size picks the type, counted from zero: -5
    // gives index 4 and off, 6 gives 5 and on. The code 9 has no type and falls back to index 0,
    // yet still counts as on.
    for (auto [code, index, on] : { std::tuple { -5, 4, false }, std::tuple { 6, 5, true },
             std::tuple { 0, 0, false }, std::tuple { 9, 0, true } }) {
        p.CONTOURShow = code;
        EXPECT_EQ(p.contourTypeIndex(), index) << code;
        EXPECT_EQ(p.computeContours(), on) << code;
    }
    p.TRACEStep = 25;
    EXPECT_EQ(p.tracingStep(), 1000); // "Use Default Step Size of" is ticked after every load
    p.useDefaultStep = false;
    EXPECT_EQ(p.tracingStep(), 25);
}

// Gives each test its own project file in a temporary folder, which QTemporaryDir removes with the
// fixture.
class ModelRow : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path;

    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("p.qrn"));
        NewDatabaseSettings settings;
        settings.basemapMeters = false; // feet map, metre computations
        createProjectDatabase(path, settings);
    }
};

TEST_F(ModelRow, NewProjectDefaults)
{
    Database db = Database::open(path);
    const ModelParameters p = loadModelParameters(db);
    EXPECT_EQ(p.AQThickness, "1");
    EXPECT_EQ(p.AQHydCond, 1);
    EXPECT_EQ(p.AQPorosity, 0.2);
    EXPECT_FALSE(p.BasemapMeters);
    EXPECT_TRUE(p.ComputeMeters);
    EXPECT_EQ(p.basemapConvert(), 0.3048);
    EXPECT_EQ(p.CONTOURShow, 1);
    EXPECT_EQ(p.CONTOURLevel, 40);
    EXPECT_EQ(p.TRACEMaxTime, 3650);
    EXPECT_EQ(p.SOLVERX0, -100);
    EXPECT_EQ(p.SaltWSpecGravity, 1.035);
    EXPECT_EQ(p.ContourLineColor, 8388608);
    EXPECT_EQ(p.PathlineLineType, "SOLID");
    EXPECT_EQ(p.ScenHydCond, "__NONE__");
    EXPECT_FALSE(p.contourAtElevation);
    EXPECT_TRUE(p.useDefaultStep);
}

TEST_F(ModelRow, SaveReadsBackTheStoredFields)
{
    Database db = Database::open(path);
    ModelParameters p = loadModelParameters(db);
    p.AQBase = -12.25;
    p.AQThickness = QStringLiteral("30");
    // A negative code must come back with its sign, or the switched-off state would be lost.
    p.CONTOURShow = -5;
    p.OuterIterationsFlag = true;
    p.OuterIterations = 7;
    p.chkScenarioHydCond = true;
    p.ScenHydCond = QStringLiteral("KAQ");
    p.contourAtElevation = true; // memory only: not stored
    saveModelParameters(db, p);
    const ModelParameters back = loadModelParameters(db);
    EXPECT_EQ(back.AQBase, -12.25);
    EXPECT_EQ(back.AQThickness, "30");
    EXPECT_EQ(back.CONTOURShow, -5);
    EXPECT_TRUE(back.OuterIterationsFlag);
    EXPECT_EQ(back.OuterIterations, 7);
    EXPECT_TRUE(back.chkScenarioHydCond);
    EXPECT_EQ(back.ScenHydCond, "KAQ");
    EXPECT_FALSE(back.contourAtElevation);
}

// A row from an older project: fields added since hold Null or are missing,
// and every value converts as the field's type reads it.
TEST_F(ModelRow, OlderRowsReadByTheirFieldTypes)
{
    Database db = Database::open(path);
    // Values that do not match their columns: 2 for a yes/no field, a number for a text field. The
    // 99 goes when its column is dropped below, so reading 3650 proves the default was used.
    db.execute(QStringLiteral("UPDATE Model SET EDITGRIDShow = 2, AQThickness = 60, TRACEMaxTime = 99"));
    // Dropping and re-adding a column leaves Null in the existing row; the default of 0 in the
    // definition does not fill it.
    const auto addedLater = [&](const char *name, FieldType type) {
        db.deleteField(QStringLiteral("Model"), QLatin1String(name));
        db.appendField(QStringLiteral("Model"), FieldDef{QLatin1String(name), type, 0, true, QVariant(0)});
    };
    addedLater("BasemapMeters", FieldType::Boolean);
    addedLater("CONTOURShow", FieldType::Integer);
    db.deleteField(QStringLiteral("Model"), QStringLiteral("TRACEMaxTime"));
    const ModelParameters p = loadModelParameters(db);
    EXPECT_FALSE(p.BasemapMeters);   // a missing unit flag reads as false
    EXPECT_EQ(p.CONTOURShow, 1);     // a missing contour code keeps its default
    EXPECT_EQ(p.TRACEMaxTime, 3650); // so does a missing field
    EXPECT_TRUE(p.EDITGRIDShow);
    EXPECT_EQ(p.AQThickness, "60");  // the text the number became in its text column

    // The base has no fallback: Null raises an error that names table and field, unlike the
    // contour code above.
    addedLater("AQBase", FieldType::Double);
    try {
        loadModelParameters(db);
        ADD_FAILURE() << "a Null base was read";
    } catch (const QuarnError &error) {
        EXPECT_EQ(error.number(), 94);
        EXPECT_EQ(error.description(), "Invalid use of Null (Model.AQBase)");
    }
}

TEST_F(ModelRow, MissingRowFails)
{
    Database db = Database::open(path);
    // Without a row there is nothing to fill with defaults, so the load throws instead of
    // returning a default object.
    db.execute(QStringLiteral("DELETE FROM Model"));
    EXPECT_THROW(loadModelParameters(db), QuarnError);
}

} // namespace
