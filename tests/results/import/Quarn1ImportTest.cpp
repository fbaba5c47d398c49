// The extract file of the real solver read into a project: the format the
// import reads is the one quarn1 writes.

#include "ImportFixture.h"
#include "ScriptedPrompter.h"

#include <QFile>
#include <QProcess>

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

    const double head = value(QStringLiteral("TPResults"), QStringLiteral("VID"), 21, QStringLiteral("ModelHead")).toDouble();
    EXPECT_GT(head, 10.0);
    EXPECT_LT(head, 25.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("TPResults"), QStringLiteral("VID"), 21, QStringLiteral("Difference")).toDouble(),
                     head - 17.0);
    EXPECT_EQ(mDb.scalar(QStringLiteral("SELECT COUNT(*) FROM FIResults WHERE PID = 31 AND Label = 'FL_000031'")).toInt(), 1);
}
