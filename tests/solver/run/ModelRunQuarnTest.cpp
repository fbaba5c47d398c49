// Solver runs against stand-in solvers: how a run is started, what it deletes
// and writes, and how every way a solver can end is taken.

#include "RunFixture.h"

#include "base/CommandRegistry.h"
#include "app/main_window/ShellState.h"
#include "solver/run/SolverRunCommands.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// The flags are positional, so moving a field of RunArguments would change what the tests ask for
// without a compile error. The first two stay false here: other tests set the second for a
// continued solve and the first for an imported solution. Each test keeps the result in its own
// variable, because run() can write into it: after a No answer ShowLogs is expected to be false.
RunArguments solveArgs() { return RunArguments{false, false, true, true, true, false}; }

} // namespace

class RunQuarn : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        fillModel();
        writeContourer();
    }

    // What a finished earlier solve leaves behind.
    void leaveSolvedRun()
    {
        // With all four flags set, a test can tell a run that drops the old solution from one that
        // leaves it alone.
        mSession.flags = SolutionState{true, true, true, true};
        for (const char *name : {"basefile.SOL", "basefile.dat", "basefile.XTR", "QUARN1.INI", "error.log",
                                 "message.log"})
            writeFile(solutionFile(QString::fromLatin1(name)), "old");
    }
};

TEST_F(RunQuarn, FreshSolveStartsTheSolverInTheSolutionFolderAndTakesTheResultsIn)
{
    writeSolver();
    // A report of this name means a fatal error, even when it is empty, as the next test shows.
    // One left over from an earlier run must therefore go before the solver starts, or this good
    // run would be taken for a failed one.
    writeFile(solutionFile(QStringLiteral("QUARN.OPS")), "left from an old run");
    // The solver has to run in the solution folder, as its second recorded line shows, but the
    // current folder belongs to the whole process. It is noted here to prove that the run leaves
    // it as it was.
    const QString ourFolder = QDir::currentPath();
    RunArguments args = solveArgs();
    EXPECT_EQ(run(args), RunOutcome::Solved);

    // The estimate of two segments and one well is below the least, 61.
    EXPECT_EQ(solverCalls(), (QStringList{QStringLiteral("61 basefile"), QDir(mSession.runFolder).canonicalPath()}));
    EXPECT_EQ(QDir::currentPath(), ourFolder);
    // The session keeps the same number that went to the solver as its first argument, after the
    // raise to the minimum.
    EXPECT_EQ(mSession.EstimatedEquationCount, 61);
    EXPECT_TRUE(readFile(solutionFile(QStringLiteral("basefile.dat"))).startsWith("* Written by QUARN for Windows 2.2.4\r\n"));
    EXPECT_EQ(readFile(solutionFile(QStringLiteral("isoliner.txt"))), "basefile 15 .1 18\n");
    EXPECT_EQ(readFile(solutionFile(QStringLiteral("basefile.CTR"))), "contours");
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("QUARN.OPS"))));

    EXPECT_TRUE(mSession.flags.validSolution);
    EXPECT_TRUE(mSession.flags.validContour);
    EXPECT_TRUE(mSession.flags.validGrid);
    EXPECT_TRUE(mSession.flags.validPath); // a new project traces particles
    // A row for the model's well proves that the extract was read into the project and not merely
    // found. Exactly one row is expected, so a result stored twice would fail as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM WLResults WHERE QuarnLabel = 'WL_000011'")), 1);

    // The list is compared whole, so the order counts: the view is hidden as soon as the solver
    // has ended, and contouring and loading then show their own texts.
    EXPECT_EQ(mBusyView.calls, (QStringList{QStringLiteral("show Writing Data to Solver... 2520"),
                                            QStringLiteral("show Running Solver... 2520"), QStringLiteral("hide"),
                                            QStringLiteral("show Contouring... 2520"),
                                            QStringLiteral("show Loading Results... 2520")}));
    // The grid block names the contour type in the status bar.
    EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("select mode"), QStringLiteral("note 'Contours: Heads'"),
                                        QStringLiteral("redraw 1"), QStringLiteral("view message.log")}));
    namespace K = SolutionMenuKeys;
    for (const QString &key : {K::resultsTable(), K::modelRunFiles(), K::calibrationStats(), K::integrityCheck(),
                               K::continueSolve(), K::contours(), K::testPoints(), K::pathlines()})
        EXPECT_EQ(mMenus.enabled(key), true) << key.toStdString();
    EXPECT_EQ(mMenus.checked(K::contours()), true);
    // The results table ends up enabled, yet the first switch of the run turns it off. The menus
    // of the previous solution are withdrawn before the new results can switch them on again.
    EXPECT_EQ(mMenus.switches().first(), (MenuSwitch{K::resultsTable(), false, false}));
}

// Runs one table of endings through the same steps. Each round writes a solver with a different
// last act, restores the files and flags of an earlier solve, and expects one box, the outcome and
// the same cleared state.
TEST_F(RunQuarn, HowTheSolverEndsDecidesTheRun)
{
    const QString fatalTitle = QStringLiteral("Fatal execution error");
    const QString failureTitle = QStringLiteral("Solver Failed");
    // Lines in a box are parted by a bare "\r", so the failure texts end with one and the full
    // path of the program that was run.
    const QString solver = QLatin1Char('\r') + mDir.filePath(QStringLiteral("bin/quarn1"));
    struct Case
    {
        const char *name;
        QByteArray extra; // appended to the stand-in solver
        RunOutcome outcome;
        QString title;
        QString text;
    };
    // The first case exits with status 1 and is still a FatalError, so a report outranks the exit
    // status. The second leaves an empty report and ends with status 0, so the existence of the
    // file decides and not its content. Each "\r\n" of the report becomes "\r" in the box; an
    // empty report leaves just the heading with its two "\r".
    const Case cases[] = {
        {"fatal error report", "printf 'Fatal error in basefile.dat, line 3:\\r\\n bogus\\r\\nUnknown command\\r\\n' > QUARN.OPS; exit 1\n",
         RunOutcome::FatalError, fatalTitle,
         QStringLiteral("QUARN Encountered a fatal error: \r\rFatal error in basefile.dat, line 3:\r bogus\rUnknown command\r")},
        {"empty report", ": > QUARN.OPS\n", RunOutcome::FatalError, fatalTitle,
         QStringLiteral("QUARN Encountered a fatal error: \r\r")},
        {"crash", "kill -SEGV $$\n", RunOutcome::Failed, failureTitle,
         QStringLiteral("quarn1 ended abnormally") + solver},
        {"exit status", "exit 3\n", RunOutcome::Failed, failureTitle,
         QStringLiteral("quarn1 ended with exit status 3") + solver},
        // A command file cut short: the solver reads to its end and leaves without results.
        {"no extract file", "rm -f basefile.xtr\n", RunOutcome::Failed, failureTitle,
         QStringLiteral("quarn1 ended without writing basefile.xtr") + solver},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSolver(c.extra);
        // Needed in each round, because the round before has deleted these files and cleared the
        // flags.
        leaveSolvedRun();
        // With a valid solution in place the run asks before solving, which the first test of this
        // file never meets. Yes lets the full solve go on.
        mHost.promptAnswer = SolvePromptYes;
        mHost.calls.clear();
        // A prompter of its own keeps the expected box of one round from being met by a box of
        // another. The services hold just its address, so they are pointed at the new one before
        // each run.
        ScriptedPrompter prompter;
        prompter.expectMessage(c.title, c.text, MsgButtons::Ok,
                               c.outcome == RunOutcome::FatalError ? MsgIcon::Critical : MsgIcon::Exclamation,
                               MsgAnswer::Ok);
        mServices.prompter = &prompter;
        RunArguments args = solveArgs();
        EXPECT_EQ(run(args), c.outcome);

        // No flag may claim a solution, and nothing of the old run is read.
        EXPECT_FALSE(mSession.flags.validSolution || mSession.flags.validContour || mSession.flags.validGrid
                     || mSession.flags.validPath);
        // In the first two rounds the solver itself wrote this report during the run. It must
        // therefore be removed after its text has been taken, not just before the start.
        EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("QUARN.OPS"))));
        EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("basefile.XTR"))));
        EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("QUARN1.INI"))));
        // This is the contourer's input. Its absence shows that contouring is not begun once the
        // solver has failed.
        EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("isoliner.txt"))));
        // The contour type named when the grid was asked for goes with the run.
        EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("solve prompt"), QStringLiteral("select mode"),
                                            QStringLiteral("note 'Contours: Heads'"), QStringLiteral("note ''")}));
        // Unlike the host's calls, the busy view's calls are not cleared between rounds, so just
        // the last two belong to this one for certain. The hide must follow a failed solver too,
        // or the window would stay covered.
        EXPECT_EQ(mBusyView.calls.mid(mBusyView.calls.size() - 2),
                  (QStringList{QStringLiteral("show Running Solver... 2520"), QStringLiteral("hide")}));
        EXPECT_EQ(mMenus.enabled(SolutionMenuKeys::resultsTable()), false);
        prompter.clear();
    }
}

TEST_F(RunQuarn, AHangingSolverIsStoppedAtTheTestsPatience)
{
    // With exec the shell turns into sleep instead of starting it as a child. Stopping the
    // solver's process then ends the sleep as well, and no orphan runs on for 30 seconds.
    writeSolver("exec sleep 30\n");
    // The limit lies far below the 30 seconds of sleep, so the solver cannot end by itself first.
    // The box gives the same limit in seconds: 300 ms reads 0.3.
    mSession.solverTimeoutMs = 300;
    mPrompter.expectMessage(QStringLiteral("Solver Failed"),
                            QStringLiteral("quarn1 did not end within 0.3 seconds and was stopped\r")
                                + mDir.filePath(QStringLiteral("bin/quarn1")),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    RunArguments args = solveArgs();
    EXPECT_EQ(run(args), RunOutcome::Failed);
    EXPECT_FALSE(mSession.flags.validSolution);
    EXPECT_FALSE(mBusy.isShown());
}

// No writeSolver() here: the empty place in bin/ is the case under test. Two boxes are expected in
// this order, first the missing program with the folder that was searched, then the failed run
// with the full path.
TEST_F(RunQuarn, AMissingSolverIsNamedThenTheRunFails)
{
    mPrompter.expectMessage(QStringLiteral("Executable Missing"),
                            QStringLiteral("quarn1 does not exist in the quarn directory!\rLooked in: ")
                                + mDir.filePath(QStringLiteral("bin/")),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("Solver Failed"),
                            QStringLiteral("quarn1 could not be started\r") + mDir.filePath(QStringLiteral("bin/quarn1")),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    RunArguments args = solveArgs();
    EXPECT_EQ(run(args), RunOutcome::Failed);
    EXPECT_FALSE(mSession.flags.validSolution);
}

// A solver file that is there but is no program that starts: no missing
// program's box, only the failure, naming the solver's file.
TEST_F(RunQuarn, ASolverThatDoesNotStartIsNamedInItsOwnBox)
{
    // Written first and then overwritten, so that a file stands at the solver's path and the
    // missing-program box has no cause.
    writeSolver();
    leaveSolvedRun();
    const QString solver = mDir.filePath(QStringLiteral("bin/quarn1"));
    {
        QFile file(solver);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a program");
    }
    // Without an execute permission the system refuses to start the file. The run then has to take
    // the could-not-be-started path and not that of a program which ran and returned a status.
    QFile::setPermissions(solver, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    mHost.promptAnswer = SolvePromptYes;
    mPrompter.expectMessage(QStringLiteral("Solver Failed"),
                            QStringLiteral("quarn1 could not be started\r") + solver, MsgButtons::Ok,
                            MsgIcon::Exclamation, MsgAnswer::Ok);
    RunArguments args = solveArgs();
    EXPECT_EQ(run(args), RunOutcome::Failed);
    EXPECT_TRUE(mPrompter.allPlayed());
    // The earlier solution is given up although no solver ever ran: its files have to go before
    // the start, so the flags cannot wait for the outcome.
    EXPECT_FALSE(mSession.flags.validSolution || mSession.flags.validContour || mSession.flags.validGrid
                 || mSession.flags.validPath);
    EXPECT_EQ(mMenus.enabled(SolutionMenuKeys::resultsTable()), false);
}

TEST_F(RunQuarn, CancelledDialogsChangeNothing)
{
    writeSolver();
    leaveSolvedRun();
    // Taken before both runs, so one list serves to show that neither the solve prompt nor the
    // continue dialog has added or deleted a file when cancelled.
    const QStringList before = QDir(mSession.runFolder).entryList(QDir::Files);

    mHost.promptAnswer = SolvePromptCancel;
    RunArguments args = solveArgs();
    EXPECT_EQ(run(args), RunOutcome::Cancelled);
    mHost.continueAnswer = false;
    // The second flag makes this a continued solve, which asks through the continue dialog in
    // place of the solve prompt.
    args = RunArguments{false, true, true, true, true, false};
    EXPECT_EQ(run(args), RunOutcome::Cancelled);

    // No "select mode" follows either question, so a cancelled run returns before it touches the
    // window.
    EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("solve prompt"), QStringLiteral("continue dialog")}));
    EXPECT_EQ(QDir(mSession.runFolder).entryList(QDir::Files), before);
    EXPECT_TRUE(mSession.flags.validSolution && mSession.flags.validContour && mSession.flags.validGrid
                && mSession.flags.validPath);
    EXPECT_TRUE(mMenus.switches().isEmpty());
    // Cancelling leaves the caller's arguments alone, whereas the No answer in the next test turns
    // ShowLogs off.
    EXPECT_TRUE(args.ShowLogs);
}

TEST_F(RunQuarn, AnswerNoRegridsKeepsTheSolutionAndLeavesTheMessageLogClosed)
{
    writeSolver();
    leaveSolvedRun();
    mSession.flags.validContour = false;
    writeFile(solutionFile(QStringLiteral("error_gr.log")), "*\r\n");
    // No means that the solution is kept and just a new grid is wanted. The solver is then started
    // on REGRID.DAT and not on basefile.
    mHost.promptAnswer = SolvePromptNo;
    RunArguments args = solveArgs();
    EXPECT_EQ(run(args), RunOutcome::Solved);
    // run() clears the flag in the caller's arguments, which is why the host calls below hold no
    // "view message.log".
    EXPECT_FALSE(args.ShowLogs);
    EXPECT_EQ(solverCalls().value(0), QStringLiteral("61 REGRID.DAT"));
    EXPECT_TRUE(QFile::exists(solutionFile(QStringLiteral("regrid.dat"))));
    // The solution a regrid works on stays; only what the solver rewrites went.
    EXPECT_EQ(readFile(solutionFile(QStringLiteral("basefile.SOL"))), "old");
    // A regrid gets a command file of its own, so that of the solve must not be rewritten. The
    // import test below is the case where both are written.
    EXPECT_EQ(readFile(solutionFile(QStringLiteral("basefile.dat"))), "old");
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("QUARN1.INI"))));
    EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("solve prompt"), QStringLiteral("select mode"),
                                        QStringLiteral("redraw 1")}));
    EXPECT_TRUE(mSession.flags.validSolution);
}

TEST_F(RunQuarn, ContinueOfASavedSolutionRecomputesContoursAndGrid)
{
    writeSolver();
    leaveSolvedRun();
    // The number of iterations is held as text and goes into the command file as it stands: "7"
    // becomes " solve 7 ".
    mSession.write.continueIterations = QStringLiteral("7");
    RunArguments args{false, true, true, false, true, false};
    EXPECT_EQ(run(args), RunOutcome::Solved);
    EXPECT_EQ(solverCalls().value(0), QStringLiteral("61 basefile"));
    EXPECT_EQ(mHost.calls.value(0), QStringLiteral("continue dialog"));
    EXPECT_TRUE(QFile::exists(solutionFile(QStringLiteral("isoliner.txt"))));
    EXPECT_EQ(readFile(solutionFile(QStringLiteral("basefile.SOL"))), "saved");
    EXPECT_TRUE(readFile(solutionFile(QStringLiteral("basefile.dat"))).contains(" solve 7 "));
    EXPECT_TRUE(mSession.flags.validSolution && mSession.flags.validContour);
}

TEST_F(RunQuarn, ModelSolveTakesTheProjectsRunFolderAndName)
{
    writeSolver();
    // Path and name are first set to something foreign, as an import could leave them. ModelSolve
    // has to replace both with the project's own, or the run would go to the wrong folder.
    mSession.write.solutionPath = mDir.filePath(QStringLiteral("elsewhere/"));
    mSession.write.solutionName = QStringLiteral("imported");
    const QString runFolder = mSession.runFolder;
    mSession.runFolder.chop(1); // a folder without its closing "/" is the same folder
    EXPECT_EQ(ModelSolve(mSession, mServices), RunOutcome::Solved);
    EXPECT_EQ(mSession.write.solutionPath, runFolder);
    mSession.runFolder = runFolder;
    EXPECT_EQ(mSession.write.solutionName, QStringLiteral("basefile"));
    EXPECT_EQ(solverCalls().value(0), QStringLiteral("61 basefile"));
}

TEST_F(RunQuarn, ABaseNameThatIsNoRunFileNameStopsBeforeAnyFileIsTouched)
{
    writeSolver();
    leaveSolvedRun();
    // This name would lead out of the run folder. It has to be refused before anything is deleted
    // or written, because file names are built from it.
    mSession.write.solutionName = QStringLiteral("../x");
    const QStringList before = QDir(mSession.runFolder).entryList(QDir::Files);
    mPrompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                            failureText(QStringLiteral("ModelRunQuarn"), QStringLiteral("Bad file name or number")),
                            MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    RunArguments args = solveArgs();
    EXPECT_EQ(run(args), RunOutcome::Failed);
    EXPECT_EQ(QDir(mSession.runFolder).entryList(QDir::Files), before);
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("calls.txt"))));
}

TEST_F(RunQuarn, AnImportedSolutionWritesBothFilesAndRegridsWithNewContours)
{
    writeSolver();
    leaveSolvedRun();
    // The earlier solution is valid, yet the host calls below hold no "solve prompt": an imported
    // solution is regridded without asking.
    RunArguments args{true, false, false, true, false, true};
    EXPECT_EQ(run(args), RunOutcome::Solved);
    EXPECT_EQ(solverCalls().value(0), QStringLiteral("61 REGRID.DAT"));
    EXPECT_TRUE(readFile(solutionFile(QStringLiteral("basefile.dat"))).startsWith("* Written by QUARN"));
    EXPECT_TRUE(QFile::exists(solutionFile(QStringLiteral("regrid.dat"))));
    EXPECT_EQ(mSession.write.errorLog, QStringLiteral("error_gr.log"));
    // The imported contours are redrawn from the new grid.
    EXPECT_TRUE(QFile::exists(solutionFile(QStringLiteral("isoliner.txt"))));
    // The solver has run, but the imported solution itself must come through unchanged, since the
    // new grid is computed from it.
    EXPECT_EQ(readFile(solutionFile(QStringLiteral("basefile.SOL"))), "old");
    EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("select mode"), QStringLiteral("redraw 1")}));
}

TEST_F(RunQuarn, MenuCommandsRunAndSwitchTheWindowsMenus)
{
    writeSolver();
    CommandRegistry registry;
    ShellState shell;
    // The function below captures this by reference and is asked again for each command. Setting
    // it to true later thus opens the project without registering the commands anew.
    bool projectOpen = false;
    registerSolverRunCommands(registry, [&] {
        SolverRunTarget target;
        if (projectOpen) {
            target.session = &mSession;
            target.services = mServices;
            target.menuSwitches = [&shell](const MenuSwitch &s) {
                // One kind of switch serves both purposes: check chooses between the check mark
                // and the enabled state, and on is the new value of either.
                if (s.check)
                    shell.setChecked(s.key, s.on);
                else
                    shell.setEnabled(s.key, s.on);
            };
        }
        return target;
    });

    // The command counts as run even without a project. What must not happen is a start of the
    // solver, which the missing calls.txt shows.
    EXPECT_TRUE(registry.run(QStringLiteral("ModelSolve")));
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("calls.txt"))));

    projectOpen = true;
    EXPECT_FALSE(shell.isEnabled(QStringLiteral("RESULTS_TABLE(0)")));
    EXPECT_TRUE(registry.run(QStringLiteral("ModelSolve")));
    EXPECT_TRUE(mSession.flags.validSolution);
    for (const char *key : {"RESULTS_TABLE(0)", "MODELRUNFILES(0)", "CALIBRATION_STATS(0)", "MODEL_CMDS(3)",
                            "SolverIntegrityCheck", "Layermenu(2)", "Layermenu(4)"})
        EXPECT_TRUE(shell.isEnabled(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(shell.isChecked(QStringLiteral("Layermenu(2)")));
    // The switches went to the shell through the target's own function, so the fixture's recorder
    // must have received none.
    EXPECT_TRUE(mMenus.switches().isEmpty());

    // By now a solution is valid, so both commands reach their questions. Both are cancelled and
    // still return true, as the return value does not tell the outcome of the run.
    mHost.continueAnswer = false;
    EXPECT_TRUE(registry.run(QStringLiteral("ModelContinueSolve")));
    mHost.promptAnswer = SolvePromptCancel;
    EXPECT_TRUE(registry.run(QStringLiteral("ToolbarRun")));
    EXPECT_EQ(mHost.calls.mid(mHost.calls.size() - 2),
              (QStringList{QStringLiteral("continue dialog"), QStringLiteral("solve prompt")}));
}

TEST_F(RunQuarn, AFailedResultImportLeavesNoFlagAndTheMenusOfADroppedSolution)
{
    // The solver ends well, but its extract file holds a bad record; the
    // user stops the import.
    writeSolver("printf '@ wells\\r\\nWL_000011 x y z\\r\\n' > basefile.xtr\n");
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Import error"),
                           QStringLiteral("Bad DATA record: Record 1 of QUARN results file:\r\r@ wells\r\r"
                                          "Continue reading the results file?"),
                           MsgAnswer::No);
    mServices.prompter = &prompter;
    RunArguments args = solveArgs();
    // A good exit of the solver is not enough: the run counts as failed when its results could not
    // be read in.
    EXPECT_EQ(run(args), RunOutcome::Failed);
    EXPECT_TRUE(prompter.allPlayed());

    EXPECT_FALSE(mSession.flags.validSolution || mSession.flags.validContour || mSession.flags.validGrid
                 || mSession.flags.validPath);
    namespace K = SolutionMenuKeys;
    // The list goes beyond what a good solve switches on, so that entries which depend on a
    // solution in other ways are withdrawn as well.
    for (const QString &key : {K::resultsTable(), K::modelRunFiles(), K::calibrationStats(), K::integrityCheck(),
                               K::continueSolve(), K::contours(), K::pathlines(), K::wellheadAreas(),
                               K::streamLinkages()})
        EXPECT_EQ(mMenus.enabled(key), false) << key.toStdString();
    EXPECT_EQ(mMenus.checked(K::integrityCheck()), false);
}
