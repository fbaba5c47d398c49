// The result import killed at every point where it touches the project's
// file: the next open finds the result tables as before the import or as
// after it, never half filled.  The import runs in a child process that
// kills itself (KillHarness.h).

#include "ImportFixture.h"
#include "KillHarness.h"

#include <QProcess>

using namespace quarn;
using namespace quarn::test;

class ImportKill : public ImportFixture
{
};

TEST_F(ImportKill, AKilledImportLeavesTheResultsAsBeforeOrAfter)
{
    const QString solver = QStringLiteral(QUARN_BIN_DIR "/quarn1");
    ASSERT_TRUE(QFile::exists(solver)) << "quarn1 must be built beside the tests";
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_TEST_DATA_DIR "/results/import/small.dat"),
                            mDir.filePath(QStringLiteral("small.dat"))));
    QProcess process;
    process.setWorkingDirectory(mDir.path());
    process.start(solver, {QStringLiteral("100"), QStringLiteral("small")});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0);

    // The rows the solver-input writer seeds for the model of small.dat.
    seedWell(QStringLiteral("Pump"), QStringLiteral("WL_000011"));
    seedWell(QStringLiteral("Pond"), QStringLiteral("WL_000012"), 15.0);
    addString(5, QStringLiteral("River"));
    seedLineSink(QStringLiteral("River"), QStringLiteral("LS_000005_0002"));
    seedLineSink(QStringLiteral("River"), QStringLiteral("LS_000005_0003"));
    addTestPoint(21, QStringLiteral("P21"), QStringLiteral("Piezometer"), 17.0, 0.0, 1300.0, 2300.0);
    const QString start = mDir.filePath(QStringLiteral("start.qrn"));
    const QString work = mDir.filePath(QStringLiteral("work.qrn"));
    ASSERT_TRUE(QFile::copy(mDbPath, start));
    const auto fresh = [&] {
        QFile::remove(work);
        QFile::remove(work + QStringLiteral("-journal"));
        return QFile::copy(start, work);
    };
    const QStringList import{QStringLiteral("import"), work, mDir.path(), QStringLiteral("small"),
                             QStringLiteral("1000"), QStringLiteral("2000")};

    const QString before = projectRows(start);
    ASSERT_TRUE(fresh());
    const KillRun whole = runKillChild(import);
    ASSERT_TRUE(whole.ended) << whole.output.toStdString();
    const QString after = projectRows(work);
    ASSERT_NE(after, before);
    ASSERT_GT(whole.events, 0);
    for (const int point : killPoints(whole.events)) {
        ASSERT_TRUE(fresh());
        const KillRun run = runKillChild(import, KillOptions{.killAt = point, .killAtRename = {}, .programFolder = {}});
        ASSERT_TRUE(run.killed) << point << ": " << run.output.toStdString();
        const QString rows = projectRows(work);
        EXPECT_TRUE(rows == before || rows == after) << "killed at " << run.output.toStdString();
    }
}
