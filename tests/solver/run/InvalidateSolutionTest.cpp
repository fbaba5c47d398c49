// Dropping the solution after a model change.

#include "RunFixture.h"

#include "solver/run/InvalidateSolution.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// The tables that resultRows adds up; a dropped solution must leave no row in them.
const char *const kResultTables[] = {"NFResults", "TPResults", "FIResults", "INResults", "WLResults", "LSResults"};

} // namespace

// Starts each test with a complete solution: flags up, a solution time, result rows and run files.
// A test can then show both what a call removes and what it leaves alone.
class Invalidate : public RunFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines below write into the session, database and
        // folder it provides.
        RunFixture::SetUp();
        // All four flags start true, so a flag that is not cleared shows up.
        mSession.flags = SolutionState{true, true, true, true};
        mSession.write.solutionTime = 365;
        Database db = Database::open(mDbPath);
        // One row here and one in TPResults below make the count of 2 that the tests expect when
        // nothing is dropped.
        db.execute(QStringLiteral("INSERT INTO WLResults (Label, QuarnLabel, X, Y, Radius, SpecifiedHead, Discharge, "
                                  "Head) VALUES ('W', 'WL_000001', 0, 0, 0, 0, 0, 0)"));
        db.execute(QStringLiteral("INSERT INTO TPResults (VID, Label, ObsHead, ModelHead, Difference) VALUES (21, 'P21', 17, 16, -1)"));
        // Mixed on purpose: BASEFILE.dat checks that the base name matches whatever its case,
        // basefile.log has the right name but is kept, and other.SOL and regrid.dat have a
        // solution file's ending under another name.
        for (const char *name : {"basefile.SOL", "BASEFILE.dat", "basefile.xtr", "basefile.PTH", "basefile.ctr",
                                 "basefile.GRD", "basefile.log", "other.SOL", "regrid.dat"})
            writeFile(solutionFile(QString::fromLatin1(name)), "x");
    }

    // Returns true when the solution was dropped, and false when there was none or the question
    // was answered No.
    bool invalidate(bool message, bool redraw)
    {
        return InvalidateSolution(message, redraw, mSession, mMenus, mHost, mPrompter);
    }

    QStringList runFolderFiles() const
    {
        QStringList files = QDir(mSession.runFolder).entryList(QDir::Files);
        // Sorts by character code, capitals before small letters, so basefile.SOL comes before
        // basefile.ctr. The expected lists are written in this order.
        files.sort();
        return files;
    }

    qint64 resultRows()
    {
        qint64 rows = 0;
        // The table name is joined into the statement because SQL cannot bind a table name as a
        // value.
        for (const char *table : kResultTables)
            rows += scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        return rows;
    }

    // What runFolderFiles returns while nothing is deleted. It must hold the same names as the
    // loop in SetUp, in sorted order.
    const QStringList mAllFiles{QStringLiteral("BASEFILE.dat"), QStringLiteral("basefile.GRD"), QStringLiteral("basefile.PTH"),
                                QStringLiteral("basefile.SOL"), QStringLiteral("basefile.ctr"), QStringLiteral("basefile.log"),
                                QStringLiteral("basefile.xtr"), QStringLiteral("other.SOL"), QStringLiteral("regrid.dat")};
};

TEST_F(Invalidate, AskedAndAnsweredYesDropsTheWholeSolution)
{
    mPrompter.expectMessage(QStringLiteral("Model Changed!"),
                            QStringLiteral("This change may make the current solution inconsistent with your\r"
                                           "current element layout.  Do you want to remove the current solution\r"
                                           "results from view and invalidate the solution?  "),
                            MsgButtons::YesNo, MsgIcon::Information, MsgAnswer::Yes);
    // The first argument asks the user before dropping, the second asks for a redraw afterwards.
    EXPECT_TRUE(invalidate(true, true));

    EXPECT_EQ(runFolderFiles(), (QStringList{QStringLiteral("basefile.log"), QStringLiteral("other.SOL"),
                                             QStringLiteral("regrid.dat")}));
    EXPECT_FALSE(mSession.flags.validSolution || mSession.flags.validContour || mSession.flags.validGrid
                 || mSession.flags.validPath);
    EXPECT_EQ(mSession.SolutionTime(), 0.0);
    EXPECT_EQ(resultRows(), 0);
    // The order is checked as well: the redraw comes before the note is emptied and the search
    // reset.
    EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("redraw 1"), QStringLiteral("note ''"), QStringLiteral("search reset")}));
    // No test points in the project: their layer goes off with the rest.
    const QList<MenuSwitch> expected = {
        {QStringLiteral("Layermenu(2)"), false, false},     {QStringLiteral("Layermenu(3)"), false, false},
        {QStringLiteral("Layermenu(4)"), false, false},     {QStringLiteral("Layermenu(5)"), false, true},
        {QStringLiteral("Layermenu(6)"), false, false},     {QStringLiteral("Layermenu(12)"), false, false},
        {QStringLiteral("MODELRUNFILES(0)"), false, false}, {QStringLiteral("RESULTS_TABLE(0)"), false, false},
        {QStringLiteral("CALIBRATION_STATS(0)"), false, false}, {QStringLiteral("SolverIntegrityCheck"), false, false},
        {QStringLiteral("SolverIntegrityCheck"), true, false},  {QStringLiteral("MODEL_CMDS(3)"), false, false},
    };
    // Compares the whole sequence, so an extra, missing or reordered switch fails.
    // SolverIntegrityCheck is expected twice in a row with different values.
    EXPECT_EQ(mMenus.switches(), expected);
}

TEST_F(Invalidate, AnsweredNoChangesNothing)
{
    mPrompter.expectMessage(QStringLiteral("Model Changed!"), modelChangedText(), MsgButtons::YesNo,
                            MsgIcon::Information, MsgAnswer::No);
    // Everything is checked after the No, because the question has to come before the first
    // deletion or flag change.
    EXPECT_FALSE(invalidate(true, true));
    EXPECT_EQ(runFolderFiles(), mAllFiles);
    EXPECT_TRUE(mSession.flags.validSolution && mSession.flags.validContour && mSession.flags.validGrid
                && mSession.flags.validPath);
    EXPECT_EQ(mSession.SolutionTime(), 365.0);
    EXPECT_EQ(resultRows(), 2);
    EXPECT_TRUE(mHost.calls.isEmpty());
    EXPECT_TRUE(mMenus.switches().isEmpty());
}

TEST_F(Invalidate, WithoutSolutionNothingIsAskedOrTouched)
{
    // This flag alone decides whether there is anything to drop; the other three are still true,
    // and validContour must stay so.
    mSession.flags.validSolution = false;
    EXPECT_FALSE(invalidate(true, true)); // the scripted prompter fails on any box
    EXPECT_EQ(runFolderFiles(), mAllFiles);
    EXPECT_TRUE(mSession.flags.validContour);
    EXPECT_EQ(resultRows(), 2);
    EXPECT_TRUE(mMenus.switches().isEmpty());
}

TEST_F(Invalidate, SecondCallDoesNothingAndNoRedrawWhenNotAsked)
{
    // With both arguments false no box appears and the host gets no redraw call, yet the solution
    // is dropped all the same.
    EXPECT_TRUE(invalidate(false, false));
    EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("note ''"), QStringLiteral("search reset")}));
    // Emptied so that the checks below see the second call alone. That call finds validSolution
    // already false and returns before asking, although its message argument is true.
    mHost.calls.clear();
    mMenus.takeSwitches();
    EXPECT_FALSE(invalidate(true, true));
    EXPECT_TRUE(mHost.calls.isEmpty());
    EXPECT_TRUE(mMenus.switches().isEmpty());
}

TEST_F(Invalidate, RunFilesGoFromTheProjectFolderUnderTheSolutionName)
{
    // A solution imported from elsewhere under another name: the files of that
    // name in the project's run-file folder go, the project's own stay.
    mSession.write.solutionPath = mDir.filePath(QStringLiteral("elsewhere/"));
    mSession.write.solutionName = QStringLiteral("other");
    // A file of the same name outside the run folder, which has to survive.
    writeFile(mDir.filePath(QStringLiteral("other.SOL")), "outside the run folder");
    EXPECT_TRUE(invalidate(false, true));
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("other.SOL"))));
    // SetUp's basefile.SOL stays because the session now names the solution other, and the name
    // picks the files.
    EXPECT_TRUE(QFile::exists(solutionFile(QStringLiteral("basefile.SOL"))));
    EXPECT_TRUE(QFile::exists(mDir.filePath(QStringLiteral("other.SOL"))));
}

TEST_F(Invalidate, TestPointLayerFollowsTheProjectsTestPoints)
{
    // Adds the test points that the Yes test lacks, where Layermenu(4) goes off; here it must end
    // up enabled.
    fillModel();
    EXPECT_TRUE(invalidate(false, true));
    EXPECT_EQ(mMenus.enabled(QStringLiteral("Layermenu(4)")), true);
}

TEST_F(Invalidate, ABaseNameThatIsNoRunFileNameDeletesNothing)
{
    // Joined to a folder, this name would lead through the parent directory. Such a name matches
    // no run file, so all nine stay, but the solution still counts as dropped: the call returns
    // true and validSolution goes down.
    mSession.write.solutionName = QStringLiteral("../sol/basefile");
    EXPECT_TRUE(invalidate(false, false));
    EXPECT_EQ(runFolderFiles(), mAllFiles);
    EXPECT_FALSE(mSession.flags.validSolution);
}
