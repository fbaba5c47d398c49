// The whole road with the real solver and contouring program: a fresh solve of
// a small project, a continue and a regrid of its solution, then dropping it.

#include "RunFixture.h"

#include "solver/run/InvalidateSolution.h"
#include "solver/run/RunFiles.h"

using namespace quarn;
using namespace quarn::test;

class Quarn1Run : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        if (!QFile::exists(QStringLiteral(QUARN_BIN_DIR "/quarn1"))
            || !QFile::exists(QStringLiteral(QUARN_BIN_DIR "/isoliner")))
            FAIL() << "quarn1 and isoliner must be built beside the tests";
        setProgramFolderOverride(QStringLiteral(QUARN_BIN_DIR));
        fillModel();
    }

    double wellHead()
    {
        Database db = Database::open(mDbPath);
        return db.scalar(QStringLiteral("SELECT Head FROM WLResults WHERE QuarnLabel = 'WL_000011'")).toDouble();
    }
};

TEST_F(Quarn1Run, SolveContinueRegridAndInvalidate)
{
    // Fresh solve.
    EXPECT_EQ(ModelSolve(mSession, mServices), RunOutcome::Solved);
    ASSERT_TRUE(mSession.flags.validSolution);
    EXPECT_TRUE(mSession.flags.validContour);
    EXPECT_TRUE(QFileInfo(findRunFile(mSession.runFolder, QStringLiteral("basefile.SOL"))).isFile());
    EXPECT_GT(QFileInfo(findRunFile(mSession.runFolder, QStringLiteral("basefile.CTR"))).size(), 0);
    // Tracing is on in a new project: the pathline file is there, without
    // paths since no particle or well asks for one.
    EXPECT_TRUE(mSession.flags.validPath);
    EXPECT_TRUE(QFileInfo(findRunFile(mSession.runFolder, QStringLiteral("basefile.PTH"))).isFile());
    const double head = wellHead();
    // A pumping well between a river at 16 to 17 draws the water table below it.
    EXPECT_GT(head, 5.0);
    EXPECT_LT(head, 17.0);
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM TPResults WHERE VID = 21 AND ModelHead <> 0")), 0);
    // The grid block names the contour type in the status bar.
    EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("select mode"), QStringLiteral("note 'Contours: Heads'"),
                                        QStringLiteral("redraw 1"), QStringLiteral("view message.log")}));

    // Continue the saved solution: same results, contours drawn again.
    mHost.calls.clear();
    EXPECT_EQ(ModelContinueSolve(mSession, mServices), RunOutcome::Solved);
    EXPECT_EQ(mHost.calls.value(0), QStringLiteral("continue dialog"));
    EXPECT_TRUE(mSession.flags.validSolution && mSession.flags.validContour);
    EXPECT_NEAR(wellHead(), head, 1e-6);

    // Regrid only ("No"): the solver reads regrid.dat and the saved solution.
    mHost.calls.clear();
    mHost.promptAnswer = SolvePromptNo;
    mSession.flags.validContour = false;
    EXPECT_EQ(ToolbarRun(mSession, mServices), RunOutcome::Solved);
    EXPECT_EQ(mHost.calls, (QStringList{QStringLiteral("solve prompt"), QStringLiteral("select mode"),
                                        QStringLiteral("redraw 1")}));
    EXPECT_TRUE(QFile::exists(solutionFile(QStringLiteral("regrid.dat"))));
    EXPECT_EQ(mSession.write.errorLog, QStringLiteral("error_gr.log"));
    EXPECT_NEAR(wellHead(), head, 1e-6);

    // A model change drops it all.
    EXPECT_TRUE(InvalidateSolution(false, true, mSession, mMenus, mHost, mPrompter));
    for (const char *name :
         {"basefile.SOL", "basefile.DAT", "basefile.XTR", "basefile.CTR", "basefile.GRD", "basefile.PTH"})
        EXPECT_FALSE(QFileInfo(findRunFile(mSession.runFolder, QString::fromLatin1(name))).isFile()) << name;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM WLResults")), 0);
}

TEST_F(Quarn1Run, AFatalSolverErrorIsShownFromItsReport)
{
    // A model without conductivity cannot be solved: the solver reports it.
    {
        Database db = Database::open(mDbPath);
        db.execute(QStringLiteral("UPDATE Model SET AQHydCond = 0"));
        mSession.params = loadModelParameters(db);
    }
    mPrompter.expectMessage(QStringLiteral("Fatal execution error"),
                            QStringLiteral("QUARN Encountered a fatal error: \r\rFatal error in basefile.dat, line 16:\r"
                                           " permeability .0000000E+00\rThe hydraulic conductivity must be above 0.\r"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    RunArguments args{false, false, true, true, true, false};
    EXPECT_EQ(ModelRunQuarn(args, mSession, mServices), RunOutcome::FatalError);
    EXPECT_FALSE(mSession.flags.validSolution || mSession.flags.validContour || mSession.flags.validGrid
                 || mSession.flags.validPath);
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("QUARN.OPS"))));
    EXPECT_FALSE(QFile::exists(solutionFile(QStringLiteral("isoliner.txt"))));
    EXPECT_FALSE(QFileInfo(findRunFile(mSession.runFolder, QStringLiteral("basefile.CTR"))).isFile());
}

TEST_F(Quarn1Run, InhomogeneityAndBarrierResultsComeBack)
{
    // A zone of higher conductivity and recharge beside the well, and a wall
    // behind the river, as the program stores them.
    {
        Database db = Database::open(mDbPath);
        Transaction tx(db);
        for (const char *statement : {
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (61, 30, 1, 1300, 2100), (62, 30, 2, 1400, 2100), "
                 "(63, 30, 3, 1400, 2200), (64, 30, 4, 1300, 2200)",
                 "INSERT INTO Inhomogeneities (PID, Label, ChangeK, HydCond, Recharge) VALUES (30, 'Zone', 1, 50, 0.001)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (65, 31, 1, 1000, 2000), (66, 31, 2, 1000, 2300)",
                 "INSERT INTO NoFlowStrings (PID, Label, HydCond, Thickness, Porosity, BottomElevation, Closed) "
                 "VALUES (31, 'Wall', 0, 1, 0.2, -10, 0)"})
            db.execute(QString::fromLatin1(statement));
        tx.commit();
        mSession.params = loadModelParameters(db);
    }
    ASSERT_EQ(ModelSolve(mSession, mServices), RunOutcome::Solved);
    ASSERT_TRUE(mSession.flags.validSolution);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM INResults WHERE Label = 'Zone' AND Conductivity = 50 "
                                    "AND ExtractRate = -0.001 AND ABS(DomainArea - 10000) < 1e-6")),
              4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM INResults WHERE QuarnLabel = 'IN_000030_0002' "
                                    "AND ABS(X1 - 1400) < 1e-3 AND ABS(Y1 - 2100) < 1e-3 AND ABS(YC - 2150) < 1e-3")),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NFResults WHERE QuarnLabel = 'HB_000031_0001' AND Width = 1 "
                                    "AND ABS(X1 - 1000) < 1e-3 AND ABS(YC - 2150) < 1e-3")),
              1);
}
