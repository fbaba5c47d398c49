// The UCODE dialog's logic: the set written in its order, an older set
// offered for deletion first, the run through the program folder's Perl
// interpreter, and which files the viewer lets the user edit.

#include "estimation/UcodeWorkbench.h"

#include "solver/run/RunFiles.h"

#include "WorkbenchFixture.h"

using namespace quarn;
using quarn::test::WorkbenchFixture;

namespace {

class UcodeBench : public WorkbenchFixture
{
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        context.prompter = &prompter;
    }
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
    fillTaggedModel();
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
    EXPECT_TRUE(QFileInfo(folder + "q-ucode.sh").isExecutable());
    EXPECT_EQ(host.depth, 0);
}

TEST_F(UcodeBench, OlderSetOfferedForDeletionAndAStaleFunctionFileKeptOnNo)
{
    fillTaggedModel();
    UcodeWorkbench bench(context);
    bench.load();
    prompter.expectMessage("Write UCODE", written(true), MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    bench.writeInputFiles();
    sql({"UPDATE Inhomogeneities SET chkScenarioRecharge = 0"});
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
    fillTaggedModel();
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
    QFile::copy(folder + "basefile.pre", folder + "OTHER.PRE");
    bench.inputDoubleClicked("OTHER.PRE");
    EXPECT_FALSE(bench.viewerEditable());
    // The input list's save prompt has no icon.
    bench.inputDoubleClicked("basefile.uni");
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
    fillTaggedModel();
    installScript("perl", "printf '%s\\n' \"$@\" > perl.args\nprintf 'done' > basefile._ot\n");
    QFile sol(folder + "basefile.SOL");
    ASSERT_TRUE(sol.open(QIODevice::WriteOnly));
    sol.close();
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
    EXPECT_EQ(host.calls, QStringList{"invalidate"});
    EXPECT_FALSE(exists("basefile.SOL"));
    EXPECT_EQ(bench.outputList(), QStringList{"basefile._ot"});
}

TEST_F(UcodeBench, DeleteAllRemovesBothSets)
{
    fillTaggedModel();
    UcodeWorkbench bench(context);
    bench.load();
    prompter.expectMessage("Write UCODE", written(true), MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    bench.writeInputFiles();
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
