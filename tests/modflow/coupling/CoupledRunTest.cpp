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
        c.RowHeights = { 100, 100 };
        c.ColumnWidths = { 100, 100 };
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

    // The stand-in of a run whose leakage is given: the layer's heads stay at
    // 15 and the leakage is (h - 15) / 100 with the aquifer's heads quarn1
    // wrote; `writes` picks the files it writes.
    void writeGivenLeakageModflow(bool heads, bool leakages)
    {
        QByteArray body = "cat basefile.qhd >> qhd.txt\necho == >> qhd.txt\n";
        if (leakages)
            body += "awk '{ line = \"\"; for (i = 1; i <= NF; i++) line = line sprintf(\"  %.6e\", ($i - 15) / 100); "
                    "printf \"%s\\r\\n\", line }' basefile.qhd > basefile.vlk\n";
        if (heads)
            body += "printf '  15 15\\r\\n  15 15\\r\\n' > basefile.fmt\n";
        writeProgram(QStringLiteral("mflaunch.sh"), body);
    }

    QString script() const { return mDir.filePath(QStringLiteral("bin/mflaunch.sh")); }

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

TEST_F(CoupledRun, NoPassesOnlyProcessesTheResultsAndLooksForNoProgram)
{
    // No pass starts a program: none is looked for (MODFLOW-2000 and its
    // head reader are the script's business, never looked for here).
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

TEST_F(CoupledRun, TheProgramsOfThePassesAreLookedForBeforeTheFirst)
{
    // An earlier solution stays when the run cannot start.
    mSession.flags = SolutionState { true, true, true, true };
    writeFile(solutionFile(QStringLiteral("basefile.SOL")), "earlier");
    const QString lookedIn = QStringLiteral("\rLooked in: ") + mDir.filePath(QStringLiteral("bin/"));
    const auto missing = [&](const char *name) {
        mPrompter.expectMessage(QStringLiteral("Executable Missing"),
            QLatin1String(name) + QStringLiteral(" does not exist in the quarn directory!") + lookedIn, MsgButtons::Ok,
            MsgIcon::Critical, MsgAnswer::Ok);
    };
    // The script missing: said before quarn1 has run a pass, and nothing runs.
    missing("mflaunch.sh");
    EXPECT_EQ(ConjunctiveQuarnModflow(2, mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    // The solver missing, then both, each named once, quarn1 first.
    writeModflow();
    ASSERT_TRUE(QFile::remove(mDir.filePath(QStringLiteral("bin/quarn1"))));
    missing("quarn1");
    EXPECT_EQ(ConjunctiveQuarnModflow(2, mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(QFile::remove(script()));
    missing("quarn1");
    missing("mflaunch.sh");
    EXPECT_EQ(ConjunctiveQuarnModflow(1, mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());

    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("basefile.dat"))));
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("modflow.txt"))));
    EXPECT_EQ(readFile(solutionFile(QStringLiteral("basefile.SOL"))), "earlier");
    EXPECT_TRUE(mSession.flags.validSolution);
    EXPECT_TRUE(mBusyView.calls.isEmpty());
}

TEST_F(CoupledRun, AFailingModflowScriptOrSolverEndsTheRun)
{
    // The user's script, not this program: plain boxes naming it.
    const auto failed = [&](const QString &cause) {
        mPrompter.expectMessage(QStringLiteral("MODFLOW Run Failed"), cause + QLatin1Char('\r') + script(),
            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    };
    writeModflow("exit 3\n");
    failed(QStringLiteral("mflaunch.sh ended with exit status 3"));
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
    failed(QStringLiteral("mflaunch.sh ended without writing basefile.fmt: the pass would go on with heads of the "
                          "MODFLOW layer it did not compute"));
    EXPECT_EQ(ConjunctiveQuarnModflow(3, mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(mSession.flags.validSolution);
    EXPECT_EQ(passes().size(), 1u);

    // A script that is there but cannot be started.
    QFile::setPermissions(script(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    failed(QStringLiteral("mflaunch.sh could not be started"));
    EXPECT_EQ(ConjunctiveQuarnModflow(1, mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_EQ(passes().size(), 1u); // it never ran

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

TEST_F(CoupledRun, ASolverThatFailsIsNamedAsInstalled)
{
    writeModflow();
    const QString solver = mDir.filePath(QStringLiteral("bin/quarn1"));
    const struct
    {
        const char *name;
        QByteArray body; // empty: there, but not a program that starts
        const char *ending;
    } cases[] = {
        { "exit status", "exit 3\n", "quarn1 ended with exit status 3" },
        { "not startable", QByteArray(), "quarn1 could not be started" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::remove(solver));
        if (c.body.isEmpty())
            writeFile(solver, "not a program");
        else
            writeProgram(QStringLiteral("quarn1"), c.body);
        mPrompter.expectMessage(QStringLiteral("Solver Failed"), QLatin1String(c.ending) + QLatin1Char('\r') + solver,
            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_EQ(ConjunctiveQuarnModflow(2, mSession, mServices), RunOutcome::Failed);
        EXPECT_TRUE(mPrompter.allPlayed());
        EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("modflow.txt")))); // MODFLOW never ran
        EXPECT_FALSE(mSession.flags.validSolution);
    }
}

TEST_F(CoupledRun, AGivenLeakagePassNeedsTheLeakagesWrittenAnew)
{
    // "Solve for Leakage in QUARN" unchecked: quarn1 takes the leakage the
    // MODFLOW side writes each pass into basefile.vlk.
    mSession.write.coupling.IncludeLeakage = false;
    writeGivenLeakageModflow(true, true);
    EXPECT_EQ(ConjunctiveQuarnModflow(3, mSession, mServices), RunOutcome::Solved);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(mSession.flags.validSolution);
    EXPECT_TRUE(mHost.calls.contains(QStringLiteral("leakages")));
    EXPECT_EQ(passes("qhd.txt").size(), 3u);
    EXPECT_FALSE(QString::fromLatin1(readFile(solutionFile(QStringLiteral("basefile.dat")))).contains(
        QStringLiteral(" leakage\r\n solve")));

    const struct
    {
        const char *name;
        QByteArray oldLeakages; // left before the run; empty: none
    } cases[] = {
        { "no leakage file", QByteArray() },
        { "the old leakage file left", "  1.000000e-003  1.000000e-003\r\n  1.000000e-003  1.000000e-003\r\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(solutionFile(QStringLiteral("basefile.vlk")));
        QFile::remove(solutionFile(QStringLiteral("qhd.txt")));
        if (!c.oldLeakages.isEmpty())
            writeFile(solutionFile(QStringLiteral("basefile.vlk")), c.oldLeakages);
        mHost.calls.clear();
        // The heads written, the leakages not: the next pass would solve with
        // none or with stale ones.
        writeGivenLeakageModflow(true, false);
        mPrompter.expectMessage(QStringLiteral("MODFLOW Run Failed"),
            QStringLiteral("mflaunch.sh ended without writing basefile.vlk: the pass would go on with leakages the "
                           "MODFLOW side did not compute\r")
                + script(),
            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_EQ(ConjunctiveQuarnModflow(4, mSession, mServices), RunOutcome::Failed);
        EXPECT_TRUE(mPrompter.allPlayed());
        EXPECT_FALSE(mSession.flags.validSolution);
        EXPECT_FALSE(mHost.calls.contains(QStringLiteral("leakages")));
        EXPECT_EQ(passes("qhd.txt").size(), 1u); // no second pass
        EXPECT_EQ(readFile(solutionFile(QStringLiteral("basefile.vlk"))), c.oldLeakages);
    }
}

TEST_F(CoupledRun, AContinueSolvesOnlyTheGridOnTheMap)
{
    // Solved with the 2 x 2 grid of basefile.del on the map.
    ASSERT_EQ(ModelSolve(mSession, mServices), RunOutcome::Solved);
    ASSERT_TRUE(mPrompter.allPlayed());
    const QString saved = findRunFile(mSession.runFolder, QStringLiteral("basefile.SOL"));
    const QString savedName = QFileInfo(saved).fileName();
    const QStringList runFiles = QDir(mSession.runFolder).entryList(QDir::Files);
    const QByteArray solution = readFile(saved);
    const QByteArray command = readFile(solutionFile(QStringLiteral("basefile.dat")));
    const CouplingSettings onTheMap = mSession.write.coupling;

    const auto refused = [&](const QString &text) {
        mHost.calls.clear();
        mPrompter.expectMessage(QStringLiteral("Coupling Grid Mismatch"), text, MsgButtons::Ok, MsgIcon::Exclamation,
            MsgAnswer::Ok);
        EXPECT_EQ(ModelContinueSolve(mSession, mServices), RunOutcome::Failed);
        EXPECT_TRUE(mPrompter.allPlayed());
        // Nothing was deleted, written or run; the solution stays.
        EXPECT_EQ(QDir(mSession.runFolder).entryList(QDir::Files), runFiles);
        EXPECT_EQ(readFile(saved), solution);
        EXPECT_EQ(readFile(solutionFile(QStringLiteral("basefile.dat"))), command);
        EXPECT_TRUE(mSession.flags.validSolution);
        EXPECT_EQ(mHost.calls, QStringList { QStringLiteral("continue dialog") });
    };

    // Open Grid of other/other.del (3 x 3), No to "Model Changed!".
    ASSERT_TRUE(QDir(mDir.path()).mkpath(QStringLiteral("other")));
    const QString other = mDir.filePath(QStringLiteral("other/other.del"));
    writeFile(other, "3 10 10 10\r\n3 10 10 10\r\n");
    CouplingSettings &map = mSession.write.coupling;
    map.GridFile = other;
    map.RowHeights = { 10, 10, 10 };
    map.ColumnWidths = { 10, 10, 10 };
    map.NCells = 9;
    refused(QStringLiteral("The coupling grid on the map was read from ") + other
        + QStringLiteral(", but the solver builds the coupling grid from basefile.del in the solution folder ")
        + QDir(mSession.runFolder).absolutePath()
        + QStringLiteral(". Open that grid file in the Leakage from MODFLOW dialog, or copy this grid file there "
                         "under that name, and solve again."));

    // Remove Grid, No to "Model Changed!".
    map = CouplingSettings();
    refused(QStringLiteral("The saved solution ") + savedName
        + QStringLiteral(" was solved with a coupling grid of 2 rows and 2 columns, but no coupling grid is on the "
                         "map. Open the grid it was solved with in the Leakage from MODFLOW dialog to continue it, "
                         "or solve afresh (Model > Solve)."));

    // The grid's file in the run folder, but moved on the map (or the file
    // rewritten and opened again): not the grid of the saved solution.
    map = onTheMap;
    map.LeakageX = 1260;
    const QString differs = QStringLiteral("The saved solution ") + savedName
        + QStringLiteral(" was solved with a coupling grid of 2 rows and 2 columns; the coupling grid on the map, ")
        + onTheMap.GridFile
        + QStringLiteral(" of %1 rows and %2 columns, differs from it in its cells or its corner. Open the grid it "
                         "was solved with in the Leakage from MODFLOW dialog to continue it, or solve afresh "
                         "(Model > Solve) to solve with the grid on the map.");
    refused(differs.arg(2).arg(2));
    map = onTheMap;
    writeFile(onTheMap.GridFile, "1 200\r\n2 100 100\r\n1250\r\n2200\r\n");
    map.RowHeights = { 200 };
    refused(differs.arg(1).arg(2));
    writeFile(onTheMap.GridFile, "2 100 100\r\n2 100 100\r\n1250\r\n2200\r\n");

    // The grid it was solved with: the continue runs.
    map = onTheMap;
    mHost.calls.clear();
    EXPECT_EQ(ModelContinueSolve(mSession, mServices), RunOutcome::Solved);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(readFile(solutionFile(QStringLiteral("basefile.dat"))).contains(" load basefile"));

    // A solution solved without a grid is not continued with one.
    map = CouplingSettings();
    ASSERT_EQ(ModelSolve(mSession, mServices), RunOutcome::Solved);
    map = onTheMap;
    mHost.calls.clear();
    mPrompter.expectMessage(QStringLiteral("Coupling Grid Mismatch"),
        QStringLiteral("The saved solution ") + savedName
            + QStringLiteral(" was solved without a coupling grid, but the coupling grid ") + onTheMap.GridFile
            + QStringLiteral(" is on the map. Solve afresh (Model > Solve) to solve with it, or remove it in the "
                             "Leakage from MODFLOW dialog to continue the saved solution."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(ModelContinueSolve(mSession, mServices), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(mSession.flags.validSolution);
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
    // A file choice of the user's: a plain box, not the failure box.
    mPrompter.expectMessage(QStringLiteral("Coupling Grid Mismatch"),
        QStringLiteral("The coupling grid on the map was read from ") + other
            + QStringLiteral(", but the solver builds the coupling grid from basefile.del in the solution folder ")
            + QDir(mSession.runFolder).absolutePath()
            + QStringLiteral(". Open that grid file in the Leakage from MODFLOW dialog, or copy this grid file there "
                             "under that name, and solve again."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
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
