// The coupled run with the real solver and contouring program and a small
// stand-in for the user's MFLAUNCH script: a MODFLOW layer whose head rises
// with the leakage it receives.  Three passes converge; a fatal solver error
// and a failing MODFLOW script end the run.
#include "../../solver/run/RunFixture.h"

#include "modflow/coupling/CoupledRun.h"
#include "base/FailureReport.h"
#include "solver/run/RunFiles.h"

#include <QTextStream>

using namespace quarn;
using namespace quarn::test;

namespace {

std::vector<double> numbersOf(const QByteArray &text)
{
    std::vector<double> values;
    for (const QByteArray &word : text.simplified().split(' '))
        if (!word.isEmpty())
            values.push_back(word.toDouble());
    return values;
}

class CoupledRun : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        const QString bin = QStringLiteral(QUARN_BIN_DIR "/");
        if (!QFile::exists(bin + QStringLiteral("quarn1")) || !QFile::exists(bin + QStringLiteral("isoliner")))
            FAIL() << "quarn1 and isoliner must be built beside the tests";
        for (const char *name : { "quarn1", "isoliner" })
            ASSERT_TRUE(QFile::link(bin + QLatin1String(name), mDir.filePath(QStringLiteral("bin/")) + QLatin1String(name)));
        writeProgram(QStringLiteral("mf2k"), "exit 0\n");
        writeProgram(QStringLiteral("hdread"), "exit 0\n");
        fillModel();
        // A 2 x 2 grid of 100 m cells east of the river, its files named
        // after the run, the layer below at 15 behind a resistance of 100 days.
        writeFile(solutionFile(QStringLiteral("basefile.del")), "2 100 100\r\n2 100 100\r\n1250\r\n2200\r\n");
        writeFile(solutionFile(QStringLiteral("basefile.rla")), "  100 100\r\n  100 100\r\n");
        writeFile(solutionFile(QStringLiteral("basefile.fmt")), "  15 15\r\n  15 15\r\n");
        CouplingSettings &c = mSession.write.coupling;
        c.GridPresent = true;
        c.LeakageX = 1250;
        c.LeakageY = 2200;
        c.NCells = 4;
        c.IncludeLeakage = true;
        c.relax = 1.0;
    }

    // The stand-in: keeps every leakage file it is given and raises the
    // layer's head by 50 days times the leakage it receives.
    void writeModflow(const QByteArray &more = QByteArray())
    {
        writeProgram(QStringLiteral("mflaunch.sh"),
            "pwd >> modflow.txt\n"
            "cat basefile.vlk >> passes.txt\n"
            "echo == >> passes.txt\n"
            "awk '{ line = \"\"; for (i = 1; i <= NF; i++) line = line sprintf(\"  %.6e\", 15 + 50 * $i); "
            "printf \"%s\\r\\n\", line }' basefile.vlk > basefile.fmt\n"
                + more);
    }

    std::vector<std::vector<double>> passes()
    {
        std::vector<std::vector<double>> all;
        for (const QByteArray &block : readFile(solutionFile(QStringLiteral("passes.txt"))).split('='))
            if (!block.trimmed().isEmpty())
                all.push_back(numbersOf(block));
        return all;
    }
};

} // namespace

TEST_F(CoupledRun, ThreePassesConvergeAndTheLeakagesAreReadBack)
{
    writeModflow();
    EXPECT_EQ(ConjunctiveQuarnModflow(3, mSession, mServices), RunOutcome::Solved);
    EXPECT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(mSession.flags.validSolution);
    EXPECT_TRUE(mSession.flags.validContour);

    // MODFLOW ran after each of the three passes, in the solution folder.
    EXPECT_EQ(QString::fromLatin1(readFile(solutionFile(QStringLiteral("modflow.txt")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        QStringList(3, QDir(mSession.runFolder).absolutePath()));
    const auto handed = passes();
    ASSERT_EQ(handed.size(), 3u);
    for (const auto &leakages : handed)
        ASSERT_EQ(leakages.size(), 4u);
    // The cells near the river lose water downward; each pass changes the
    // leakage less than the one before.
    for (std::size_t k = 0; k < 4; ++k) {
        const double first = std::fabs(handed[1][k] - handed[0][k]);
        const double second = std::fabs(handed[2][k] - handed[1][k]);
        EXPECT_GT(first, 0) << k;
        EXPECT_LT(second, 0.5 * first) << k;
    }
    // The layer's heads are the stand-in's answer to the last leakages.
    const auto lower = numbersOf(readFile(solutionFile(QStringLiteral("basefile.fmt"))));
    ASSERT_EQ(lower.size(), 4u);
    EXPECT_NEAR(lower[0], 15 + 50 * handed[2][0], 1e-5);

    // The busy boxes of the passes, then the post-run step with the leakages.
    const QStringList expected { QStringLiteral("show Running QUARN, iteration  1 2520"),
        QStringLiteral("show Running MODFLOW... 2520"), QStringLiteral("show Running QUARN, iteration  2 2520"),
        QStringLiteral("show Running MODFLOW... 2520"), QStringLiteral("show Running QUARN, iteration  3 2520"),
        QStringLiteral("show Running MODFLOW... 2520") };
    QStringList shows;
    for (const QString &call : mBusyView.calls)
        if (call.startsWith(QLatin1String("show Running")))
            shows << call;
    EXPECT_EQ(shows, expected);
    EXPECT_TRUE(mHost.calls.contains(QStringLiteral("leakages")));

    // Pass 1 asked for no results; the last pass continued and asked for them.
    const QString command = QString::fromLatin1(readFile(solutionFile(QStringLiteral("basefile.dat"))));
    EXPECT_TRUE(command.contains(QStringLiteral(" load basefile")));
    EXPECT_TRUE(command.contains(QStringLiteral("\r\n leakage\r\n solve 1 0 0 0 1.00 \r\n quit\r\n")));
    EXPECT_TRUE(command.contains(QStringLiteral(" extract")));
}

TEST_F(CoupledRun, NoPassesOnlyProcessesTheResultsAndWarnsOfMissingPrograms)
{
    QFile::remove(mDir.filePath(QStringLiteral("bin/mf2k")));
    QFile::remove(mDir.filePath(QStringLiteral("bin/hdread")));
    writeModflow();
    mPrompter.expectMessage(QStringLiteral("Executable Missing"), QStringLiteral("mf2k.EXE does not exist in the quarn directory!"),
        MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("Executable Missing"), QStringLiteral("HDREAD.EXE does not exist in the quarn directory!"),
        MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    // No earlier solution to process: the post-run step finds nothing to contour.
    mPrompter.expectMessage(unhandledErrorTitle(),
        failureText(QStringLiteral("ModelProcessSolverResults"),
            QStringLiteral("The contouring program failed (exit status 1)")));
    EXPECT_EQ(ConjunctiveQuarnModflow(0.4, mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(mSession.flags.validSolution);
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("modflow.txt"))));
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("basefile.dat"))));
}

TEST_F(CoupledRun, AFailingModflowScriptOrSolverEndsTheRun)
{
    writeModflow("exit 3\n");
    mPrompter.expectMessage(unhandledErrorTitle(),
        failureText(QStringLiteral("ConjunctiveQuarnModflow"), QStringLiteral("MFLAUNCH.BAT ended with exit status 3")));
    EXPECT_EQ(ConjunctiveQuarnModflow(2, mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(mSession.flags.validSolution);
    EXPECT_EQ(passes().size(), 1u); // no second pass

    // The solver stops on a grid file it cannot use: its report, no MODFLOW run.
    QFile::remove(solutionFile(QStringLiteral("passes.txt")));
    writeModflow();
    writeFile(solutionFile(QStringLiteral("basefile.del")), "2 100 100\r\n");
    mPrompter.expectMessage(fatalErrorTitle(),
        QStringLiteral("QUARN Encountered a fatal error: \r\rFatal error in basefile.dat, line 37:\r origin 150 100\r"
                       "The coupling file basefile.del cannot be used: it ends before the number of columns.\r"),
        MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    EXPECT_EQ(ConjunctiveQuarnModflow(3, mSession, mServices), RunOutcome::FatalError);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(runFileExists(mSession.runFolder, QStringLiteral("QUARN.OPS")));
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("passes.txt"))));
    EXPECT_FALSE(mSession.flags.validSolution);
}

TEST(CoupledRunQuestion, TextAsTheMenuAsksIt)
{
    EXPECT_EQ(coupledSolutionTitle(), QStringLiteral("Conjunctive QUARN MODFLOW Solution"));
    EXPECT_EQ(coupledSolutionText(),
        QStringLiteral("Start iterations between QUARN and MODFLOW.\rMake sure that the correct solution parameters\r"
                       "are set on both the 'Model>Settings>Solver tab' and the\r"
                       "'Grid>Leakage to MODFLOW>Solution Settings' dialog."));
}
