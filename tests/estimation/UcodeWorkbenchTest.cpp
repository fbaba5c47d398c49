// The UCODE dialog's logic: the set written in its order, an older set
// offered for deletion first, the run through the program folder's Perl
// interpreter, and which files the viewer lets the user edit.

#include "estimation/UcodeWorkbench.h"

#include "solver/run/RunFiles.h"

#include "WorkbenchFixture.h"

using namespace quarn;
using quarn::test::WorkbenchFixture;
using quarn::test::estimableRechargeStatement;

namespace {

// Drives the bench with a scripted prompter: a test queues each message box it expects together
// with the answer, calls the bench, and then looks at the folder, the file lists and what the
// recording host was told. A box must be queued before the call that raises it, and load() comes
// before the other calls. The files are real ones in the project folder, so what one step leaves
// there is what the next one finds.
class UcodeBench : public WorkbenchFixture
{
protected:
    void SetUp() override
    {
        // The base fills the context with database, session, runner and host but no prompter, so
        // it is added here.
        WorkbenchFixture::SetUp();
        context.prompter = &prompter;
    }
    // The box lists the files as tpl, fnc, pre, uni, ext and sh, unlike inputList(), which returns
    // them by name. The fnc entry drops out when no recharge is estimated.
    QString written(bool fnc) const
    {
        QString text = "The following files were written:\r\r- " + folder + "basefile.tpl";
        if (fnc)
            text += "\r\r- " + folder + "basefile.fnc";
        return text + "\r\r- " + folder + "basefile.pre\r\r- " + folder + "basefile.uni\r\r- " + folder
               + "basefile.ext\r\r- " + folder + "q-ucode.sh";
    }
    const QString deleteQuestion = "Warning: All Input and Output Files of the latest\rUCODE run will be deleted from "
                                   "the working directory.\r\rDo you wish to Continue?";
};

TEST_F(UcodeBench, WritesTheWholeSet)
{
    // The plain tagged model would be refused here because of its recharge of 0.
    fillEstimableModel();
    UcodeWorkbench bench(context);
    bench.load();
    EXPECT_EQ(bench.caption(), "UCODE: Computer Code for Universal Inverse Modeling" + QString(79, ' ') + "(F1 for Help)");
    prompter.expectMessage("Write UCODE", written(true), MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    bench.writeInputFiles();
    ASSERT_TRUE(prompter.allPlayed());
    EXPECT_EQ(bench.inputList(), QStringList({"basefile.ext", "basefile.fnc", "basefile.pre", "basefile.tpl",
                                              "basefile.uni", "q-ucode.sh"}));
    EXPECT_EQ(lines("basefile.pre")[6], "F YES");
    EXPECT_EQ(lines("basefile.uni").last(), "END");
    // The universal file names ./q-ucode.sh as the command to execute, so the script needs its
    // execute permission.
    EXPECT_TRUE(QFileInfo(folder + "q-ucode.sh").isExecutable());
    // The host adds 1 for setBusy(true) and takes 1 away for setBusy(false), so 0 means that the
    // busy state was ended as often as it was begun.
    EXPECT_EQ(host.depth, 0);
}

// What UCODE could not estimate or take is refused before any file of the
// set is written or an older set offered for deletion (and before the
// solution is dropped), with the PEST set's texts naming UCODE.
TEST_F(UcodeBench, SetsUcodeCannotRunAreRefusedBeforeWriting)
{
    const QString noFiles = "No UCODE Input files will be written.";
    const QString names = "These test points cannot name observations:\r";
    const QString own = "Give each of them a label of its own.\r" + noFiles;
    const QString parameters = "UCODE cannot estimate these scenario parameters from their values:\r";
    const QString give = "Give each a starting value UCODE can change (Model > Implement Scenario).\r" + noFiles;
    struct Case
    {
        QStringList statements;
        QString text;
    };
    // Every case after the first replaces the recharge of 0, so that the box names only what the
    // case itself breaks. A conductivity has to be above 0, so -3 is refused, while the negative
    // base elevation of the tagged model passes. Two bad parameters share one box, and PZ1 and pz1
    // count as one name because case is ignored.
    const QList<Case> cases = {
        // The tagged model as it is: the second zone's recharge of 0, which
        // UCODE's perturbation (a fraction of the value) cannot move.
        {{}, parameters + "kaq_______rc (Inhomogeneity Recharge, tag kaq): a value of 0 cannot change by a factor.\r"
                 + give},
        {{estimableRechargeStatement(), "UPDATE Inhomogeneities SET HydCond = 0 WHERE PID = 7",
          "UPDATE Model SET AQBase = 0"},
         parameters + "base________ (Model Aquifer Base Elevation, tag base): a value of 0 cannot change by a factor.\r"
                      "k2__________ (Inhomogeneity Hydraulic Conductivity, tag k2): a hydraulic conductivity of 0 (it "
                      "must be above 0).\r" + give},
        {{estimableRechargeStatement(), "UPDATE Model SET AQHydCond = -3"},
         parameters + "kaq_________ (Model Aquifer Hydraulic Conductivity, tag kaq): a hydraulic conductivity of -3 "
                      "(it must be above 0).\r" + give},
        {{estimableRechargeStatement(), "UPDATE LinesinkStrings SET Resistance = 0 WHERE PID = 5"},
         parameters + "res_________ (Linesink Resistance, tag res): a value of 0 cannot change by a factor.\r" + give},
        {{estimableRechargeStatement(), "UPDATE TestPoints SET Label = 'pz1' WHERE Label = 'PZ2'"},
         names + "\"PZ1\" (Piezometer), \"pz1\" (Piezometer): one observation name for several test points.\r" + own},
        {{estimableRechargeStatement(), "DELETE FROM TestPoints"},
         "There are no test points in this project!\rUCODE needs at least one observation.\r" + noFiles},
    };
    fillTaggedModel();
    // An older set in the folder: a refusal neither offers it for deletion nor touches it.
    QFile older(folder + "basefile.uni");
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The transaction and the rollback below give each case the tagged model untouched by the
        // case before. The bench is made and loaded after the statements, so it starts from the
        // changed rows.
        db.beginTransaction();
        sql(c.statements);
        UcodeWorkbench bench(context);
        bench.load();
        prompter.expectMessage("Bad Entry", c.text, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        // Only the refusal is queued: the question about deleting the older set must not come up.
        bench.writeInputFiles();
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_EQ(bench.inputList(), QStringList{"basefile.uni"});
        EXPECT_EQ(bytes("basefile.uni"), "older");
        EXPECT_TRUE(host.calls.isEmpty()); // the solution was not dropped either
        EXPECT_EQ(host.depth, 0);
        // The checks in this loop are EXPECT and do not leave the test, so the rollback is reached
        // even after a failed one.
        db.rollback();
    }
}

TEST_F(UcodeBench, OlderSetOfferedForDeletionAndAStaleFunctionFileKeptOnNo)
{
    fillEstimableModel();
    UcodeWorkbench bench(context);
    bench.load();
    prompter.expectMessage("Write UCODE", written(true), MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    bench.writeInputFiles();
    // With the flags cleared no recharge is estimated, so the next set has no function file and
    // the one on disk becomes stale. The same bench notices this without another load().
    sql({"UPDATE Inhomogeneities SET chkScenarioRecharge = 0"});
    // No declines the deletion, not the writing: the second box still reports a new set.
    prompter.expectMessage("Delete UCODE Files?", deleteQuestion, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
    prompter.expectMessage("Write UCODE", written(false), MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    bench.writeInputFiles();
    ASSERT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(exists("basefile.fnc"));
    EXPECT_EQ(lines("basefile.pre")[6], "F no");
    // Yes deletes the older set first: the function file goes.
    prompter.expectMessage("Delete UCODE Files?", deleteQuestion, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    prompter.expectMessage("Write UCODE", written(false), MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    bench.writeInputFiles();
    ASSERT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(exists("basefile.fnc"));
}

TEST_F(UcodeBench, OnlyThePrepareAndUniversalFilesAreEditable)
{
    fillEstimableModel();
    UcodeWorkbench bench(context);
    bench.load();
    prompter.expectMessage("Write UCODE", written(true), MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    bench.writeInputFiles();
    for (const char *name : {"basefile.pre", "basefile.uni"}) {
        bench.inputDoubleClicked(name);
        EXPECT_TRUE(bench.viewerEditable()) << name;
    }
    for (const char *name : {"basefile.tpl", "basefile.fnc", "basefile.ext", "q-ucode.sh"}) {
        bench.inputDoubleClicked(name);
        EXPECT_FALSE(bench.viewerEditable()) << name;
    }
    // The copy has the same content as an editable file, but its name is not one of the set's, so
    // it opens read-only.
    QFile::copy(folder + "basefile.pre", folder + "OTHER.PRE");
    bench.inputDoubleClicked("OTHER.PRE");
    EXPECT_FALSE(bench.viewerEditable());
    // The input list's save prompt has no icon.
    bench.inputDoubleClicked("basefile.uni");
    // The edit marks the open file as changed. The prompt comes when the next file is opened, and
    // Yes saves the text with a line end added: x becomes x, CR, LF.
    bench.textEdited("x");
    prompter.expectMessage("Save Changes", "You have made changes to the File: " + folder
                                               + "basefile.uni\rWould you like to save these changes?",
                           MsgButtons::YesNo, MsgIcon::None, MsgAnswer::Yes);
    bench.inputDoubleClicked("basefile.pre");
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(bytes("basefile.uni"), "x\r\n");
}

TEST_F(UcodeBench, RunsThePerlOfTheProgramFolder)
{
    fillEstimableModel();
    // The script records its arguments one to a line and leaves an output file. Both names are
    // relative, so finding them in the project folder also shows where the process was started.
    installScript("perl", "printf '%s\\n' \"$@\" > perl.args\nprintf 'done' > basefile._ot\n");
    QFile sol(folder + "basefile.SOL");
    ASSERT_TRUE(sol.open(QIODevice::WriteOnly));
    sol.close();
    // The flag and the .SOL file together make up a present solution, which the run has to ask
    // about.
    session.flags.validSolution = true;
    UcodeWorkbench bench(context);
    bench.load();
    prompter.expectMessage("Warning", "Running UCODE will invalidate and remove your present solution.\rDo you wish to "
                                      "continue?",
                           MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
    bench.runEstimator();
    EXPECT_FALSE(exists("perl.args"));
    prompter.expectMessage("Warning", "Running UCODE will invalidate and remove your present solution.\rDo you wish to "
                                      "continue?",
                           MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    bench.runEstimator();
    ASSERT_TRUE(prompter.allPlayed());
    EXPECT_EQ(bytes("perl.args"), (program + "/ucode.pl\nbasefile\n").toUtf8());
    // One entry after two calls: the run answered with No told the host nothing.
    EXPECT_EQ(host.calls, QStringList{"invalidate"});
    // The recording host only notes the call and deletes nothing, so the .SOL file was removed on
    // the bench's side.
    EXPECT_FALSE(exists("basefile.SOL"));
    EXPECT_EQ(bench.outputList(), QStringList{"basefile._ot"});
}

TEST_F(UcodeBench, DeleteAllRemovesBothSets)
{
    fillEstimableModel();
    UcodeWorkbench bench(context);
    bench.load();
    prompter.expectMessage("Write UCODE", written(true), MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    bench.writeInputFiles();
    // The upper-case name has to be found as output too, which makes three. Opening for writing
    // creates the empty file, and the QFile closes it at the end of each pass.
    for (const char *name : {"basefile._ck", "basefile._r", "BASEFILE._ST"}) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(bench.outputList().size(), 3);
    prompter.expectMessage("Delete UCODE Files?", deleteQuestion, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    bench.deleteAll();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(bench.inputList().isEmpty());
    EXPECT_TRUE(bench.outputList().isEmpty());
}

} // namespace
