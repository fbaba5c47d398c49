// The all-in-one run and its command file with the real solver and
// contouring program: a fresh solve, a continued solve that keeps the valid
// contours and paths, a continue with no iterations, a regrid asked for with
// skip, and the No at the solve prompt.
#include "../../solver/run/RunFixture.h"

#include "modflow/legacy_run/LegacyCommandFile.h"
#include "modflow/legacy_run/ModelRunMODFLOWQuarn.h"
#include "base/FailureReport.h"
#include "solver/run/RunFiles.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Runs the all-in-one solve against a small project and checks three things: the outcome, the
// session's flags and the command file left in the solution folder. The fixture points the program
// folder at the built solver and contouring program, so the results in the database are computed
// and not canned. Tests that continue or regrid must first make a fresh solve, because those runs
// start from its saved solution and valid flags. User answers come from the scripted prompter and
// the host, and these also show which boxes and views were opened.
class LegacyRun : public RunFixture
{
protected:
    void SetUp() override
    {
        // Goes first, since the steps below use the project and folders of the base fixture.
        RunFixture::SetUp();
        // A missing program is a failure and not a skip. FAIL also returns from SetUp, and the
        // test body is then not run.
        if (!QFile::exists(QStringLiteral(QUARN_BIN_DIR "/quarn1")) || !QFile::exists(QStringLiteral(QUARN_BIN_DIR "/isoliner")))
            FAIL() << "quarn1 and isoliner must be built beside the tests";
        setProgramFolderOverride(QStringLiteral(QUARN_BIN_DIR));
        fillModel();
    }

    // Shortens the call to the three switches that vary between tests. showLogs is passed by
    // reference because the run may clear it, so callers set it again before checking it.
    RunOutcome legacy(bool skip, bool continueSolve, bool prompt, bool &showLogs)
    {
        return ModelRunMODFLOWQuarn(skip, continueSolve, prompt, true, showLogs, mSession, mServices);
    }

    QStringList lines(const QString &name)
    {
        // Lines are split at CR LF only. A file that ends with a line break therefore gives one
        // empty string as its last element.
        return QString::fromLatin1(readFile(solutionFile(name))).split(QStringLiteral("\r\n"));
    }
};

} // namespace

TEST_F(LegacyRun, AFreshSolveWritesItsOwnFileAndLoadsTheResults)
{
    // Planted leftovers of an earlier extraction; a fresh solve must remove both, because they
    // would describe a solution that is gone.
    writeFile(solutionFile(QStringLiteral("GRID__.DAT")), "old extraction");
    writeFile(solutionFile(QStringLiteral("GRID__.XTR")), "old extraction");
    bool showLogs = true;
    EXPECT_EQ(legacy(false, false, true, showLogs), RunOutcome::Solved);
    EXPECT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(mSession.flags.validSolution);
    EXPECT_TRUE(mSession.flags.validContour);
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("GRID__.DAT"))));
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("GRID__.XTR"))));
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM LSResults WHERE Discharge <> 0")), 0);
    // The message log, under its fixed name, opened as the settings ask.
    EXPECT_TRUE(mHost.calls.contains(QStringLiteral("view message.log"))) << mHost.calls.join(QLatin1Char('|')).toStdString();

    const QStringList file = lines(QStringLiteral("basefile.DAT"));
    const QStringList head { QStringLiteral("* Written by QUARN for Windows Version 2.2.4"), QStringLiteral(" error error.log"),
        QStringLiteral(" yes"), QStringLiteral(" message message.log"), QStringLiteral(" yes"),
        QStringLiteral(" echo echo.log"), QStringLiteral(" yes"), QStringLiteral(" picture off"), QStringLiteral(" quit"),
        QStringLiteral(" "), QStringLiteral(" bfname  basefile") };
    // Compares only the opening lines, whose order is fixed; the element sections that follow
    // depend on the model.
    EXPECT_EQ(file.mid(0, head.size()), head);
    const qsizetype time0 = file.indexOf(QStringLiteral(" time 0"));
    // Stops here if the line is absent: indexOf would give -1, and the offsets below would be
    // wrong or out of range.
    ASSERT_GT(time0, 0);
    // The first number after solve is the iteration count of the model. The second is 3 here and 0
    // in a continued solve.
    EXPECT_EQ(file.mid(time0, 6), (QStringList { QStringLiteral(" time 0"), QStringLiteral(" solve 5 3 0 1"),
                                       QStringLiteral(" "), QStringLiteral(" save basefile"), QStringLiteral("y"),
                                       QStringLiteral(" time          0 ") }));
    EXPECT_EQ(file.at(time0 - 3), QStringLiteral(" layout "));
    // The six lines compared above start at time0, so this is the line right after them.
    EXPECT_EQ(file.at(time0 + 6), QStringLiteral(" extract"));
    EXPECT_TRUE(file.contains(QStringLiteral(" grid")));
    // The last real line is second from the end, because the closing line break leaves an empty
    // element after it.
    EXPECT_EQ(file.at(file.size() - 2), QStringLiteral(" stop"));
    // The logs of a fresh solve go to their fixed names; the element sections
    // are the standard writer's (the river's labels seed the result table).
    EXPECT_TRUE(file.contains(QStringLiteral(" linesink ")));
}

TEST_F(LegacyRun, AGridOpenedFromAnotherFolderIsNotSolved)
{
    ASSERT_TRUE(QDir(mDir.path()).mkpath(QStringLiteral("other")));
    // Same file name as the solver's own grid file but in a different folder, so the folder alone
    // decides the refusal.
    const QString other = mDir.filePath(QStringLiteral("other/basefile.del"));
    writeFile(other, "1 100 1 100\r\n");
    CouplingSettings &c = mSession.write.coupling;
    c.GridPresent = true;
    c.GridFile = other;
    c.NCells = 1;
    // A file choice of the user's: a plain box, not the failure box.
    mPrompter.expectMessage(QStringLiteral("Coupling Grid Mismatch"),
        QStringLiteral("The coupling grid on the map was read from ") + other
            + QStringLiteral(", but the solver builds the coupling grid from basefile.del in the solution folder ")
            + QDir(mSession.runFolder).absolutePath()
            + QStringLiteral(". Open that grid file in the Leakage from MODFLOW dialog, or copy this grid file there "
                             "under that name, and solve again."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    bool showLogs = true;
    EXPECT_EQ(legacy(false, false, true, showLogs), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(mSession.flags.validSolution);
    // The check comes before any writing, so a refused run leaves no command file behind.
    EXPECT_FALSE(runFileExists(mSession.runFolder, QStringLiteral("basefile.DAT")));
}

TEST_F(LegacyRun, AContinuedSolveKeepsValidContoursAndPaths)
{
    bool showLogs = true;
    ASSERT_EQ(legacy(false, false, true, showLogs), RunOutcome::Solved);
    // Forgets the calls of the first solve, so the checks below speak of the continued one only.
    mHost.calls.clear();
    {
        // The inner block ends this database object before the run reads the changed setting.
        Database db = Database::open(mDbPath);
        db.execute(QStringLiteral("UPDATE Model SET SOLVERIterations = 4"));
    }
    EXPECT_EQ(legacy(false, true, true, showLogs), RunOutcome::Solved);
    EXPECT_TRUE(mHost.calls.contains(QStringLiteral("continue dialog")));
    EXPECT_TRUE(mSession.flags.validContour);
    // A continued solve writes its commands to REGRID.DAT, the name a regrid uses too, and not to
    // basefile.DAT.
    const QStringList file = lines(QStringLiteral("REGRID.DAT"));
    const qsizetype load = file.indexOf(QStringLiteral(" load basefile"));
    ASSERT_GT(load, 0);
    // Loads the saved solution, solves on and saves under the same name. The 4 is the iteration
    // count just stored in the model.
    EXPECT_EQ(file.mid(load, 7), (QStringList { QStringLiteral(" load basefile"), QStringLiteral(" time          0 "),
                                     QStringLiteral(" solve 4 0 0 1"), QStringLiteral(" "),
                                     QStringLiteral(" save basefile"), QStringLiteral("y"), QStringLiteral(" extract") }));
    // The contours and paths were valid: neither is asked for again.
    EXPECT_FALSE(file.contains(QStringLiteral(" grid")));
    EXPECT_FALSE(file.contains(QStringLiteral(" trace")));
    // The file stays after a continued solve, unlike after a regrid asked for with skip.
    EXPECT_TRUE(QFile::exists(solutionFile(QStringLiteral("REGRID.DAT"))));
    EXPECT_FALSE(mHost.calls.contains(QStringLiteral("leakages")));

    // No inner iterations: nothing is written and nothing runs.
    {
        Database db = Database::open(mDbPath);
        db.execute(QStringLiteral("UPDATE Model SET SOLVERIterations = 0"));
    }
    // The solve above left this file, so it must go first, or its absence below would prove
    // nothing.
    QFile::remove(solutionFile(QStringLiteral("REGRID.DAT")));
    mBusyView.calls.clear();
    // Zero iterations count as a cancelled run, not as a failed one, and no box is shown.
    EXPECT_EQ(legacy(false, true, true, showLogs), RunOutcome::Cancelled);
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("REGRID.DAT"))));
    EXPECT_FALSE(mBusyView.calls.contains(QStringLiteral("show Running Solver... 2520")));
    EXPECT_TRUE(mPrompter.allPlayed());
}

TEST_F(LegacyRun, AContinueIsRefusedAGridItsSolutionWasNotSolvedWith)
{
    bool showLogs = true;
    ASSERT_EQ(legacy(false, false, true, showLogs), RunOutcome::Solved);
    // A grid opened after the solve, No to "Model Changed!".
    const QString grid = solutionFile(QStringLiteral("basefile.del"));
    // One row and one column of 100 with the corner at 1200, 2200, the same grid as the settings
    // below describe. It lies in the solution folder under the expected name, so the only mismatch
    // is with the saved solution.
    writeFile(grid, "1 100\r\n1 100\r\n1200\r\n2200\r\n");
    CouplingSettings &c = mSession.write.coupling;
    c.GridPresent = true;
    c.GridFile = grid;
    c.RowHeights = { 100 };
    c.ColumnWidths = { 100 };
    c.LeakageX = 1200;
    c.LeakageY = 2200;
    c.NCells = 1;
    // Takes the name as it stands on disk, since the message quotes that spelling.
    const QString saved = QFileInfo(findRunFile(mSession.runFolder, QStringLiteral("basefile.SOL"))).fileName();
    mPrompter.expectMessage(QStringLiteral("Coupling Grid Mismatch"),
        QStringLiteral("The saved solution ") + saved
            + QStringLiteral(" was solved without a coupling grid, but the coupling grid ") + grid
            + QStringLiteral(" is on the map. Solve afresh (Model > Solve) to solve with it, or remove it in the "
                             "Leakage from MODFLOW dialog to continue the saved solution."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(legacy(false, true, true, showLogs), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    // As with the grid from another folder, the refusal comes before the command file is written.
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("REGRID.DAT"))));
}

TEST_F(LegacyRun, RegridsBySkipAndByTheSolvePrompt)
{
    bool showLogs = true;
    ASSERT_EQ(legacy(false, false, true, showLogs), RunOutcome::Solved);
    // skip: a regrid whose message log is regrid.log; its REGRID.DAT goes after.
    mSession.flags.validGrid = false;
    // With grid and contours marked as not valid the regrid has work to do, and the flag being
    // true afterwards shows that it was done.
    mSession.flags.validContour = false;
    EXPECT_EQ(legacy(true, false, false, showLogs), RunOutcome::Solved);
    // The run removes its command file after a skip, which is why the test of the log name calls
    // the writer directly.
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("REGRID.DAT"))));
    const QStringList calls = solverCalls();
    ASSERT_TRUE(calls.isEmpty()); // the real solver keeps no call list
    EXPECT_TRUE(mSession.flags.validContour);

    // No at the solve prompt: a regrid, and the logs stay closed.
    mHost.promptAnswer = SolvePromptNo;
    // Set again so that the false below can only come from this run.
    showLogs = true;
    // No declines the solve but still regrids, so the outcome is Solved and not Cancelled.
    EXPECT_EQ(legacy(false, false, true, showLogs), RunOutcome::Solved);
    EXPECT_TRUE(mHost.calls.contains(QStringLiteral("solve prompt")));
    EXPECT_FALSE(showLogs);
    // Cancel changes nothing.
    mHost.promptAnswer = SolvePromptCancel;
    EXPECT_EQ(legacy(false, false, true, showLogs), RunOutcome::Cancelled);
    // Cancelling leaves the earlier solution usable.
    EXPECT_TRUE(mSession.flags.validSolution);
}

TEST_F(LegacyRun, TheMessageLogOfASkippedRegridIsRegridLog)
{
    bool showLogs = true;
    ASSERT_EQ(legacy(false, false, true, showLogs), RunOutcome::Solved);
    SolverWriteServices services;
    services.prompter = &mPrompter;
    LegacyCommandFileInput input;
    input.mode = LegacyRunMode::Regrid;
    input.skipRegrid = true;
    // Calls the writer without running the solver, so REGRID.DAT is still there to be read.
    ASSERT_EQ(writeLegacyCommandFile(input, mSession.params, mSession.write, services), LegacyWrite::Written);
    // Index 3 is the fourth line, the place where a fresh solve's file also names its message log.
    EXPECT_EQ(lines(QStringLiteral("REGRID.DAT")).at(3), QStringLiteral(" message regrid.log"));
    input.skipRegrid = false;
    ASSERT_EQ(writeLegacyCommandFile(input, mSession.params, mSession.write, services), LegacyWrite::Written);
    const QStringList file = lines(QStringLiteral("REGRID.DAT"));
    EXPECT_EQ(file.at(3), QStringLiteral(" message message.log"));
    // A regrid works from the saved solution and must not write it again.
    EXPECT_FALSE(file.contains(QStringLiteral(" save basefile")));
    EXPECT_EQ(legacyCommandFileName(LegacyRunMode::FreshSolve, QStringLiteral("basefile")), QStringLiteral("basefile.DAT"));
}

TEST_F(LegacyRun, ASolverThatFailsIsNamedInTheSolversOwnBox)
{
    // A solver of the program folder that ends with an error status and
    // leaves no report: the user is told which program failed, not that
    // this program may have become unstable.
    setProgramFolderOverride(mDir.filePath(QStringLiteral("bin")));
    // Stands in for the solver: a script that does nothing but end with status 3. It is found
    // because the folder override was changed after SetUp had set it.
    writeProgram(QStringLiteral("quarn1"), "exit 3\n");
    const QString solver = mDir.filePath(QStringLiteral("bin/quarn1"));
    // The box must name the program, its exit status and its full path.
    mPrompter.expectMessage(QStringLiteral("Solver Failed"), QStringLiteral("quarn1 ended with exit status 3\r") + solver,
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    bool showLogs = false;
    EXPECT_EQ(legacy(false, false, true, showLogs), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    // A failed solver must not leave the session claiming a solution.
    EXPECT_FALSE(mSession.flags.validSolution);
}
