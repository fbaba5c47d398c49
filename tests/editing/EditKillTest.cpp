// Element edits killed at every point where they touch the project's file
// (each write, sync, truncation and deletion of the project or its journal):
// the next open finds the project as it was before the edit or as it is
// after it, never in between.  The edit runs in a child process that kills
// itself (KillHarness.h).

#include "EditingFixture.h"
#include "KillHarness.h"

#include <QFile>

namespace quarn::test {
namespace {

class EditKill : public EditingFixture
{
protected:
    // The layout every edit starts from: two inhomogeneities sharing an
    // edge, a hydrologic unit with its far-field and model boundaries, a
    // line-sink string, a well and a test point with its result row.
    void SetUp() override
    {
        EditingFixture::SetUp();
        left = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("L"),
                          {{60, 60}, {100, 60}, {100, 100}, {60, 100}});
        right = addElement(QStringLiteral("Inhomogeneities"), QStringLiteral("R"),
                           {{100, 60}, {140, 60}, {140, 100}, {100, 100}});
        unit = addElement(QStringLiteral("Domains"), QStringLiteral("U"), {{10, 150}, {30, 150}, {20, 170}});
        addElement(QStringLiteral("Domains"), QStringLiteral("Far_Field_U"), {{5, 145}, {35, 145}, {20, 180}},
                   QStringLiteral("FarFieldBoundary"), {1});
        addElement(QStringLiteral("Domains"), QStringLiteral("Model_U"), {{0, 140}, {40, 140}, {20, 190}});
        stream = addElement(QStringLiteral("LinesinkStrings"), QStringLiteral("S"), {{150, 10}, {190, 10}, {190, 50}});
        well = addWell(20, 20);
        testPoint = addPoint(QStringLiteral("TestPoints"), 180, 180);
        db.execute(QStringLiteral("INSERT INTO TPResults (VID, Label, Type, X, Y, ObsHead, ModelHead, ObsStreamFlow, "
                                  "ModelFlow, Difference) VALUES (?, 'T', 'Piezometer', 180, 180, 1, 1, 0, 0, 0)"),
                   {testPoint});
        start = dir.filePath(QStringLiteral("start.qrn"));
        work = dir.filePath(QStringLiteral("work.qrn"));
        ASSERT_TRUE(QFile::copy(db.path(), start));
    }

    void fresh() const
    {
        QFile::remove(work);
        QFile::remove(work + QStringLiteral("-journal"));
        ASSERT_TRUE(QFile::copy(start, work));
    }

    // Runs the edit whole once, then killed at each of its points: every
    // kill leaves the project as before or as after the edit.
    void killEverywhere(const QStringList &edit)
    {
        const QString before = projectRows(start);
        fresh();
        const KillRun whole = runKillChild(QStringList{edit[0], work} + edit.mid(1));
        ASSERT_TRUE(whole.ended) << whole.output.toStdString();
        ASSERT_GT(whole.events, 0);
        const QString after = projectRows(work);
        ASSERT_NE(after, before) << "the edit changed nothing";
        for (const int point : killPoints(whole.events)) {
            fresh();
            const KillRun run = runKillChild(QStringList{edit[0], work} + edit.mid(1), KillOptions{.killAt = point, .killAtRename = {}, .programFolder = {}});
            ASSERT_TRUE(run.killed) << point << ": " << run.output.toStdString();
            const QString rows = projectRows(work);
            EXPECT_TRUE(rows == before || rows == after) << "killed at " << run.output.toStdString();
        }
    }

    std::int32_t left = 0, right = 0, unit = 0, stream = 0, well = 0, testPoint = 0;
    QString start, work;
};

TEST_F(EditKill, MovingASharedVertex)
{
    killEverywhere({QStringLiteral("move"), QString::number(vids(left).at(1)), QStringLiteral("110"),
                    QStringLiteral("55")});
}

TEST_F(EditKill, MovingAWell)
{
    killEverywhere({QStringLiteral("move"), QString::number(well), QStringLiteral("30"), QStringLiteral("40")});
}

TEST_F(EditKill, RefiningAString)
{
    killEverywhere({QStringLiteral("refine"), QString::number(vids(stream).at(1))});
}

// Deletions with their cascades: a hydrologic unit goes with its
// boundaries, a shared vertex from both inhomogeneities, a string with its
// vertices, a test point with its result row.
TEST_F(EditKill, DeletingAHydrologicUnitWithItsBoundaries)
{
    killEverywhere({QStringLiteral("delete"), QString::number(vids(unit).at(0)), QStringLiteral("0")});
}

TEST_F(EditKill, DeletingASharedVertex)
{
    killEverywhere({QStringLiteral("delete"), QString::number(vids(right).at(0)), QStringLiteral("1")});
}

TEST_F(EditKill, DeletingAWholeString)
{
    killEverywhere({QStringLiteral("delete"), QString::number(vids(stream).at(0)), QStringLiteral("0")});
}

TEST_F(EditKill, DeletingATestPointWithItsResult)
{
    killEverywhere({QStringLiteral("delete"), QString::number(testPoint), QStringLiteral("0")});
}

} // namespace
} // namespace quarn::test
