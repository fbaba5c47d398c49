// The coupled run with the real solver and contouring program and a small
// stand-in for the user's mflaunch.sh: a MODFLOW layer whose head rises with
// the leakage it receives, under an unconfined aquifer.  Three passes
// converge on the leakage the settled heads give; a fatal solver error, a
// failing MODFLOW script and one that writes no heads end the run.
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
        {
            // Top 30 above heads near 16: unconfined, so each cell's
            // condition depends on the head it settles on.
            Database db = Database::open(mDbPath);
            db.execute(QStringLiteral("UPDATE Model SET AQThickness = '40'"));
            mSession.params = loadModelParameters(db);
        }
        // A 2 x 2 grid of 100 m cells east of the river, its files named
        // after the run, the layer below at 15 behind a resistance of 100 days.
        writeFile(solutionFile(QStringLiteral("basefile.del")), "2 100 100\r\n2 100 100\r\n1250\r\n2200\r\n");
        writeFile(solutionFile(QStringLiteral("basefile.rla")), "  100 100\r\n  100 100\r\n");
        writeFile(solutionFile(QStringLiteral("basefile.fmt")), "  15 15\r\n  15 15\r\n");
        CouplingSettings &c = mSession.write.coupling;
        c.GridPresent = true;
        c.GridFile = solutionFile(QStringLiteral("basefile.del"));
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
            "echo MODFLOW-2000 stand-in\n"
            "echo heads written >&2\n"
            "pwd >> modflow.txt\n"
            "cat basefile.vlk >> passes.txt\n"
            "echo == >> passes.txt\n"
            "cat basefile.fmt >> lower.txt\n"
            "echo == >> lower.txt\n"
            "awk '{ line = \"\"; for (i = 1; i <= NF; i++) line = line sprintf(\"  %.6e\", 15 + 50 * $i); "
            "printf \"%s\\r\\n\", line }' basefile.vlk > basefile.fmt\n"
                + more);
    }

    // What the stand-in was handed, pass by pass: the leakages (passes.txt)
    // and the heads of the layer the pass had solved with (lower.txt).
    std::vector<std::vector<double>> passes(const char *name = "passes.txt")
    {
        std::vector<std::vector<double>> all;
        for (const QByteArray &block : readFile(solutionFile(QLatin1String(name))).split('='))
            if (!block.trimmed().isEmpty())
                all.push_back(numbersOf(block));
        return all;
    }
};

} // namespace

TEST_F(CoupledRun, ThreePassesConvergeAndTheLeakagesAreReadBack)
{
    writeModflow();
    ProcessOutputFeed output;
    EXPECT_EQ(ConjunctiveQuarnModflow(3, mSession, mServices, &output), RunOutcome::Solved);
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
    // Each pass (the later ones continues of one iteration, as the Continue
    // dialog holds by default) lands near the leakage its settled heads give,
    // (h - hl) / c with the aquifer's head over each cell and the layer's
    // head that pass solved with: by the third pass within a fraction of a
    // percent (a continue that started from the confined transmissivity
    // stayed tens of percent off).
    const auto solvedWith = passes("lower.txt");
    ASSERT_EQ(solvedWith.size(), 3u);
    const auto heads = numbersOf(readFile(solutionFile(QStringLiteral("basefile.qhd"))));
    ASSERT_EQ(heads.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        const double consistent = (heads[k] - solvedWith[2][k]) / 100;
        EXPECT_NEAR(handed[2][k], consistent, 5e-3 * std::fabs(consistent)) << k;
    }

    // The script's output, both its channels, shown pass by pass with how it
    // ended, and the title says how the last pass ended.
    QString shown;
    for (int pass = 1; pass <= 3; ++pass)
        shown += QStringLiteral("== mflaunch.sh, pass %1, in %2 ==\nMODFLOW-2000 stand-in\nheads written\n"
                                "-- mflaunch.sh ended with exit status 0\n")
                     .arg(pass)
                     .arg(mSession.runFolder);
    EXPECT_EQ(output.text(), shown);
    EXPECT_EQ(output.title(), QStringLiteral("mflaunch.sh - exit status 0"));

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
    const QString lookedIn = QStringLiteral("\rLooked in: ") + mDir.filePath(QStringLiteral("bin/"));
    mPrompter.expectMessage(QStringLiteral("Executable Missing"),
        QStringLiteral("mf2k does not exist in the quarn directory!") + lookedIn, MsgButtons::Ok, MsgIcon::Critical,
        MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("Executable Missing"),
        QStringLiteral("hdread does not exist in the quarn directory!") + lookedIn, MsgButtons::Ok,
        MsgIcon::Critical, MsgAnswer::Ok);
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
        failureText(QStringLiteral("ConjunctiveQuarnModflow"), QStringLiteral("mflaunch.sh ended with exit status 3")));
    ProcessOutputFeed output;
    EXPECT_EQ(ConjunctiveQuarnModflow(2, mSession, mServices, &output), RunOutcome::Failed);
    EXPECT_EQ(output.text(), QStringLiteral("== mflaunch.sh, pass 1, in %1 ==\nMODFLOW-2000 stand-in\nheads written\n"
                                                "-- mflaunch.sh ended with exit status 3\n")
                                 .arg(mSession.runFolder));
    EXPECT_EQ(output.title(), QStringLiteral("mflaunch.sh - exit status 3"));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(mSession.flags.validSolution);
    EXPECT_EQ(passes().size(), 1u); // no second pass

    // A script that ends well but writes no heads: the pass failed, the next
    // one would solve with the old heads.
    QFile::remove(solutionFile(QStringLiteral("passes.txt")));
    writeProgram(QStringLiteral("mflaunch.sh"), "cat basefile.vlk >> passes.txt\necho == >> passes.txt\nexit 0\n");
    mPrompter.expectMessage(unhandledErrorTitle(),
        failureText(QStringLiteral("ConjunctiveQuarnModflow"),
            QStringLiteral("mflaunch.sh ended without writing basefile.fmt: the pass would go on with heads of the "
                           "MODFLOW layer it did not compute")));
    EXPECT_EQ(ConjunctiveQuarnModflow(3, mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(mSession.flags.validSolution);
    EXPECT_EQ(passes().size(), 1u);

    // No script at all: named as it must be installed, then the failed start.
    QFile::remove(mDir.filePath(QStringLiteral("bin/mflaunch.sh")));
    mPrompter.expectMessage(QStringLiteral("Executable Missing"),
        QStringLiteral("mflaunch.sh does not exist in the quarn directory!\rLooked in: ")
            + mDir.filePath(QStringLiteral("bin/")),
        MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    mPrompter.expectMessage(unhandledErrorTitle(),
        failureText(QStringLiteral("ConjunctiveQuarnModflow"), QStringLiteral("mflaunch.sh could not be started")));
    EXPECT_EQ(ConjunctiveQuarnModflow(1, mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());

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

TEST_F(CoupledRun, AGridOpenedFromAnotherFolderIsNotSolved)
{
    // The map shows a grid read elsewhere; the solver would build its own
    // from basefile.del of the run folder.
    writeModflow();
    ASSERT_TRUE(QDir(mDir.path()).mkpath(QStringLiteral("other")));
    const QString other = mDir.filePath(QStringLiteral("other/basefile.del"));
    writeFile(other, "3 10 10 10\r\n3 10 10 10\r\n");
    mSession.write.coupling.GridFile = other;
    mPrompter.expectMessage(unhandledErrorTitle(),
        failureText(QStringLiteral("ModelWriteInputFile"),
            QStringLiteral("The coupling grid on the map was read from ") + other
                + QStringLiteral(", but the solver builds the coupling grid from basefile.del in the solution "
                                 "folder ")
                + QDir(mSession.runFolder).absolutePath()
                + QStringLiteral(". Open that grid file in the Leakage from MODFLOW dialog, or copy this grid file "
                                 "there under that name, and solve again.")));
    EXPECT_EQ(ConjunctiveQuarnModflow(2, mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(mSession.flags.validSolution);
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("modflow.txt")))); // nothing ran
}

TEST(CoupledRunQuestion, TextAsTheMenuAsksIt)
{
    EXPECT_EQ(coupledSolutionTitle(), QStringLiteral("Conjunctive QUARN MODFLOW Solution"));
    EXPECT_EQ(coupledSolutionText(),
        QStringLiteral("Start iterations between QUARN and MODFLOW.\rMake sure that the correct solution parameters\r"
                       "are set on both the 'Model>Settings>Solver tab' and the\r"
                       "'Grid>Leakage to MODFLOW>Solution Settings' dialog."));
}
