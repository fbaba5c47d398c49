// The extract file of the real solver read into a project: the format the
// import reads is the one quarn1 writes.

#include "ImportFixture.h"
#include "ScriptedPrompter.h"

#include <QFile>
#include <QProcess>

#include <cmath>

using namespace quarn;
using namespace quarn::test;

class Quarn1Import : public ImportFixture
{
};

TEST_F(Quarn1Import, SmallModelSolvedAndLoaded)
{
    const QString solver = QStringLiteral(QUARN_BIN_DIR "/quarn1");
    if (!QFile::exists(solver))
        FAIL() << "quarn1 must be built beside the tests";

    // Two wells, a head-specified line-sink string of two segments, a piezometer
    // and a flux-inspection line, with the model origin at (1000, 2000).
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_TEST_DATA_DIR "/results/import/small.dat"),
                            mDir.filePath(QStringLiteral("small.dat"))));
    QProcess process;
    process.setWorkingDirectory(mDir.path());
    process.start(solver, {QStringLiteral("100"), QStringLiteral("small")});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    ASSERT_FALSE(QFile::exists(mDir.filePath(QStringLiteral("QUARN.OPS"))));

    seedWell(QStringLiteral("Pump"), QStringLiteral("WL_000011"));
    seedWell(QStringLiteral("Pond"), QStringLiteral("WL_000012"), 15.0);
    addString(5, QStringLiteral("River"));
    seedLineSink(QStringLiteral("River"), QStringLiteral("LS_000005_0002"));
    seedLineSink(QStringLiteral("River"), QStringLiteral("LS_000005_0003"));
    addTestPoint(21, QStringLiteral("P21"), QStringLiteral("Piezometer"), 17.0, 0.0, 1300.0, 2300.0);
    mRequest.solutionName = QStringLiteral("small");

    ScriptedPrompter prompter;
    const ResultImportResult result = runImport(prompter);
    ASSERT_EQ(result.outcome, ResultImportOutcome::Loaded);
    EXPECT_EQ(result.recordsStored, 6); // 2 wells, 2 segments, 1 piezometer, 1 flux line

    const auto field = [&](const char *table, const char *label, const char *name) {
        return value(QString::fromLatin1(table), QStringLiteral("QuarnLabel"), QString::fromLatin1(label),
                     QString::fromLatin1(name))
            .toDouble();
    };
    EXPECT_EQ(field("WLResults", "WL_000011", "X"), 1200.0);
    EXPECT_EQ(field("WLResults", "WL_000011", "Y"), 2250.0);
    EXPECT_EQ(field("WLResults", "WL_000011", "Discharge"), 100.0);
    EXPECT_EQ(field("WLResults", "WL_000011", "Radius"), 0.3);
    // A pumping well draws the water table down below the surrounding heads.
    EXPECT_GT(field("WLResults", "WL_000011", "Head"), 10.0);
    EXPECT_LT(field("WLResults", "WL_000011", "Head"), 20.0);
    EXPECT_EQ(field("WLResults", "WL_000012", "SpecifiedHead"), 15.0);
    EXPECT_NEAR(field("WLResults", "WL_000012", "Head"), 15.0, 0.01);
    EXPECT_NE(field("WLResults", "WL_000012", "Discharge"), 0.0);

    EXPECT_EQ(field("LSResults", "LS_000005_0002", "X1"), 1100.0);
    EXPECT_EQ(field("LSResults", "LS_000005_0003", "Y2"), 2700.0);
    EXPECT_EQ(field("LSResults", "LS_000005_0002", "SpecifiedHead"), 16.0);
    EXPECT_NEAR(field("LSResults", "LS_000005_0002", "CalculatedHead"), 16.0, 0.01);
    EXPECT_NEAR(field("LSResults", "LS_000005_0003", "CalculatedHead"), 17.0, 0.01);
    EXPECT_EQ(value(QStringLiteral("LSResults"), QStringLiteral("QuarnLabel"), QStringLiteral("LS_000005_0002"),
                    QStringLiteral("SearchType"))
                  .toString(),
              QStringLiteral("NearField"));
    // Each segment's whole discharge: the solver's discharge per unit length
    // times the segment's length (map and solver units are one here).
    for (const char *segment : {"LS_000005_0002", "LS_000005_0003"}) {
        const double length = std::hypot(field("LSResults", segment, "X2") - field("LSResults", segment, "X1"),
                                          field("LSResults", segment, "Y2") - field("LSResults", segment, "Y1"));
        EXPECT_NE(field("LSResults", segment, "Discharge"), 0.0) << segment;
        EXPECT_DOUBLE_EQ(field("LSResults", segment, "TotalDischarge"), field("LSResults", segment, "Discharge") * length)
            << segment;
    }

    const double head = value(QStringLiteral("TPResults"), QStringLiteral("VID"), 21, QStringLiteral("ModelHead")).toDouble();
    EXPECT_GT(head, 10.0);
    EXPECT_LT(head, 25.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("TPResults"), QStringLiteral("VID"), 21, QStringLiteral("Difference")).toDouble(),
                     head - 17.0);
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT COUNT(*) FROM FIResults WHERE PID = 31 AND Label = 'FL_000031'")).toInt(), 1);
}

// A routed stream into a lake whose stage quarn1 balances: the import takes
// the routed flow of each segment as its base flow, the link of the stream
// into the lake, the gage's routed flow and the lake's stage.
TEST_F(Quarn1Import, RoutedStreamIntoALake)
{
    const QString solver = QStringLiteral(QUARN_BIN_DIR "/quarn1");
    if (!QFile::exists(solver))
        FAIL() << "quarn1 must be built beside the tests";
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_TEST_DATA_DIR "/results/import/routed.dat"),
                            mDir.filePath(QStringLiteral("routed.dat"))));
    QProcess process;
    process.setWorkingDirectory(mDir.path());
    process.start(solver, {QStringLiteral("100"), QStringLiteral("routed")});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    ASSERT_FALSE(QFile::exists(mDir.filePath(QStringLiteral("QUARN.OPS"))));
    ASSERT_TRUE(QFile::exists(mDir.filePath(QStringLiteral("Lakes.out"))));

    addString(1, QStringLiteral("Creek"));
    addString(2, QStringLiteral("Pond"));
    for (const char *label : {"LS_000001_0002", "LS_000001_0003"})
        seedLineSink(QStringLiteral("Creek"), QString::fromLatin1(label));
    for (const char *label : {"LS_000002_0002", "LS_000002_0003", "LS_000002_0004", "LS_000002_0005"})
        seedLineSink(QStringLiteral("Pond"), QString::fromLatin1(label));
    addTestPoint(22, QStringLiteral("G22"), QStringLiteral("Gage"), 0.0, 2000.0, -400.0, 10.0);
    addTestPoint(23, QStringLiteral("S23"), QStringLiteral("Lake Stage"), 52.0, 0.0, 10.0, 20.0);
    mRequest.solutionName = QStringLiteral("routed");

    ScriptedPrompter prompter;
    const ResultImportResult result = runImport(prompter);
    ASSERT_EQ(result.outcome, ResultImportOutcome::Loaded);

    const auto field = [&](const char *label, const char *name) {
        return value(QStringLiteral("LSResults"), QStringLiteral("QuarnLabel"), QString::fromLatin1(label),
                     QString::fromLatin1(name));
    };
    // The creek's flow: its inflow, its overland flow (50 a segment) and
    // what it exchanges with the aquifer, added down the string.
    const double first = 2000.0 + 50.0 + 500.0 * field("LS_000001_0002", "Discharge").toDouble();
    EXPECT_NEAR(field("LS_000001_0002", "BaseFlow").toDouble(), first, 1e-3 * first);
    const double second = first + 50.0 + 500.0 * field("LS_000001_0003", "Discharge").toDouble();
    EXPECT_NEAR(field("LS_000001_0003", "BaseFlow").toDouble(), second, 1e-3 * second);
    EXPECT_EQ(field("LS_000001_0002", "OverlandFlow").toDouble(), 50.0);
    EXPECT_EQ(field("LS_000001_0002", "LinkedTo").toString(), QStringLiteral("LS_000001_0003"));
    EXPECT_EQ(field("LS_000001_0003", "LinkedTo").toString(), QStringLiteral("LS_000002_0002"));
    // The gage beside the creek's second segment reads its flow.
    const double flow = value(QStringLiteral("TPResults"), QStringLiteral("VID"), 22, QStringLiteral("ModelFlow")).toDouble();
    EXPECT_NEAR(flow, second, 1e-3 * second);
    // The lake's stage is its segments' common specified head.
    const double stage = value(QStringLiteral("TPResults"), QStringLiteral("VID"), 23, QStringLiteral("ModelHead")).toDouble();
    EXPECT_NEAR(field("LS_000002_0003", "SpecifiedHead").toDouble(), stage, 1e-4);
    EXPECT_GT(stage, 50.0);
}
