// The conjunctive surface water - groundwater solution end to end: a new
// project with the model settings' box checked, a routed stream that flows
// into a new line-sink lake whose stage-table box was left as the dialog
// opens it, solved through Model > Solve with the real solver.  The writer
// writes " solve conjunctive", quarn1 solves it, the lake balances without a
// table and the stream's routed flow reaches it.

#include "db/Database.h"
#include "dialogs/LinesinkDialogValues.h"
#include "dialogs/PropertyEditing.h"
#include "elements/Lakes.h"
#include "elements/Linesinks.h"
#include "settings/ModelSettingsForm.h"
#include "settings/gui/ModelSettingsDialog.h"
#include "solver/run/SolutionMenus.h"

#include "WholeWindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;

namespace {

class ConjunctiveSolve : public quarn::test::WholeWindowFixture
{
protected:
    // A string's row as the line-sink dialog stores it after OK.
    void enterString(std::int32_t pid, const LinesinkDialogForm &form, const std::vector<QPointF> &vertices)
    {
        Database &db = *state().database;
        insertLinesinkRow(db, pid, linesinkPropertiesOf(form));
        int seq = 1;
        for (const QPointF &p : vertices)
            db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"),
                       {pid, seq++, p.x(), p.y()});
    }

    // Model > Settings: the conjunctive box checked, OK.
    void checkConjunctiveBox()
    {
        onNextDialog([](QWidget *dialog) {
            auto *settings = qobject_cast<ModelSettingsDialog *>(dialog);
            ASSERT_NE(settings, nullptr);
            QCheckBox *box = nullptr;
            for (QCheckBox *check : settings->findChildren<QCheckBox *>())
                if (check->text() == QStringLiteral("Conjunctive Surface Water - Groundwater Solution"))
                    box = check;
            ASSERT_NE(box, nullptr);
            box->setChecked(true);
            clickButton(settings, QStringLiteral("OK"));
        });
        mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 1));
        EXPECT_TRUE(mPrompter.allPlayed());
        EXPECT_EQ(state().database->scalar(QStringLiteral("SELECT SOLVERConjunctive FROM Model")).toInt(), 1);
    }

    QString runFile(const QString &name) const
    {
        const QString folder = const_cast<ConjunctiveSolve *>(this)->state().solutionPath();
        QFile file(folder + name);
        if (!file.open(QIODevice::ReadOnly))
            file.setFileName(folder + name.toUpper());
        if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll());
    }

    // Model > Solve, its logs read and closed; the command file it wrote.
    // The solver left no QUARN.OPS (its report of a failed run).
    QString solveThroughMenu()
    {
        mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
        EXPECT_TRUE(mPrompter.allPlayed());
        closeLogViewers();
        EXPECT_FALSE(QFileInfo::exists(state().solutionPath() + QStringLiteral("QUARN.OPS")))
            << runFile(QStringLiteral("QUARN.OPS")).toStdString();
        return runFile(state().solutionName() + QStringLiteral(".dat"));
    }

    // A new project with a 40 m aquifer of conductivity 10 and a reference
    // head of 50 m far to the north.
    void createProjectWithAquifer()
    {
        createProject();
        Database &db = *state().database;
        for (const char *statement : {
                 "UPDATE Model SET AQBase = 0, AQThickness = '40', AQHydCond = 10, SOLVERIterations = 20",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1000, 20000)",
                 "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1000, UNIFLOWRefY = 20000, "
                 "UNIFLOWRefHead = 50, UNIFLOWGradient = 0, UNIFLOWOrientation = 0"})
            db.execute(QString::fromLatin1(statement));
        // Written behind the program's back: the live model settings (loaded
        // by the map's first redraw) read them afresh, as an open would.
        if (mModel->settingsLoaded())
            mModel->settingsForm().load(db);
    }
};

} // namespace

TEST_F(ConjunctiveSolve, RoutedStreamIntoANewLakeSolvesWithTheBoxChecked)
{
    createProjectWithAquifer();
    checkConjunctiveBox();

    // A new lake: the dialog as it opens, the Lake option chosen and its
    // levels typed; the stage-table box is left as it is.
    LinesinkDialogForm lake;
    lake.setLabel(QStringLiteral("Pond"));
    lake.selectKind(LinesinkKind::Lake);
    lake.setText(LsStartHead, QStringLiteral("51"));
    lake.setText(LsEndHead, QStringLiteral("52"));
    lake.setText(LsTotalDischarge, QStringLiteral("45"));
    lake.setText(LsResistance, QStringLiteral("1"));
    lake.setText(LsWidth, QStringLiteral("2"));
    lake.fillEmptyBoxes();
    ASSERT_EQ(lake.values().boxes[LsOutletTable], QStringLiteral("Filename"));
    std::vector<QPointF> ring;
    for (int k = 0; k <= 12; ++k)
        ring.emplace_back(1000.0 + 150.0 * std::cos(2 * M_PI * (k % 12) / 12), 1000.0 + 150.0 * std::sin(2 * M_PI * (k % 12) / 12));
    enterString(7, lake, ring);
    // A routed stream ending on the lake's west vertex.
    LinesinkDialogForm stream;
    stream.setLabel(QStringLiteral("Creek"));
    stream.selectKind(LinesinkKind::HeadSpecified);
    stream.setText(LsStartHead, QStringLiteral("56"));
    stream.setText(LsEndHead, QStringLiteral("52"));
    stream.setText(LsResistance, QStringLiteral("5"));
    stream.setText(LsWidth, QStringLiteral("2"));
    stream.setText(LsDepth, QStringLiteral("0.5"));
    stream.setRouting(LsUseRouting, true);
    stream.setText(LsEndInflow, QStringLiteral("800"));
    enterString(8, stream, {QPointF(-150.0, 1000.0), QPointF(350.0, 1000.0), QPointF(850.0, 1000.0)});
    state().ViewWindow.X1 = -500;
    state().ViewWindow.X2 = 1500;
    state().ViewWindow.Y1 = 0;
    state().ViewWindow.Y2 = 2000;

    const QString dat = solveThroughMenu();
    EXPECT_TRUE(dat.contains(QStringLiteral("\r\n solve conjunctive 20 ")));
    EXPECT_TRUE(dat.contains(QStringLiteral("\r\n Lake __NONE__\r\n")));
    ASSERT_TRUE(state().solver.flags.validSolution);
    EXPECT_TRUE(runFile(QStringLiteral("message.log"))
                    .contains(QStringLiteral("Solving with the conjunctive surface water - groundwater solution")));
    // The lake's balance closes at a stage of its own (Lakes.out: first and
    // last label, then the stage, the area, the flows and the error in
    // percent, a line each), and the creek's water reaches it.
    const QStringList lakes = runFile(QStringLiteral("Lakes.out")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lakes.size(), 11);
    EXPECT_EQ(lakes.at(0), QStringLiteral("LS_000007_0002"));
    const double stage = lakes.at(2).toDouble();
    EXPECT_GT(stage, 45.0);
    EXPECT_NE(stage, 51.0);
    EXPECT_GT(lakes.at(6).toDouble(), 0.0);              // streams in
    EXPECT_LT(std::fabs(lakes.at(10).toDouble()), 1e-3); // balance error, percent
    // The creek's segments came back into the result table with their heads.
    EXPECT_EQ(state().database->scalar(QStringLiteral("SELECT COUNT(*) FROM LSResults WHERE QuarnLabel LIKE "
                                                      "'LS_000008%' AND CalculatedHead > 40"))
                  .toInt(),
              2);
}

// A lake polygon (its row as the lake dialog stores it: interior
// conductivity, recharge, evapotranspiration, lambda, no stage table of its
// own) between a routed creek flagged "Inlet Stream" that ends in it and a
// routed outlet flagged "Outlet Stream" with its stage table: the writer's
// lines solve, the creek's water reaches the lake, the outlet leaves it with
// its table's discharge at the lake's stage, and the balance closes.
TEST_F(ConjunctiveSolve, LakePolygonBetweenAnInletAndAnOutletStream)
{
    createProjectWithAquifer();
    checkConjunctiveBox();
    {
        Database &db = *state().database;
        LakeProperties lake;
        lake.Label = QStringLiteral("Pond");
        lake.InterriorConductivity = 1000.0;
        lake.AddedRechargeRate = 0.001;
        lake.Evapotranspiration = 0.0002;
        lake.Resistance = 10.0;
        insertLakeRow(db, 20, lake);
        int seq = 1;
        for (const QPointF &p : {QPointF(850, 850), QPointF(1150, 850), QPointF(1150, 1150), QPointF(850, 1150)})
            db.execute(QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"),
                       {20, seq++, p.x(), p.y()});
    }
    LinesinkDialogForm creek;
    creek.setLabel(QStringLiteral("Creek"));
    creek.selectKind(LinesinkKind::HeadSpecified);
    creek.setText(LsStartHead, QStringLiteral("56"));
    creek.setText(LsEndHead, QStringLiteral("52"));
    creek.setText(LsResistance, QStringLiteral("5"));
    creek.setText(LsWidth, QStringLiteral("2"));
    creek.setText(LsDepth, QStringLiteral("0.5"));
    creek.setRouting(LsUseRouting, true);
    creek.setRouting(LsInletStream, true);
    creek.setText(LsEndInflow, QStringLiteral("800"));
    enterString(8, creek, {QPointF(-150.0, 1000.0), QPointF(350.0, 1000.0), QPointF(900.0, 1000.0)});
    LinesinkDialogForm outlet;
    outlet.setLabel(QStringLiteral("Brook"));
    outlet.selectKind(LinesinkKind::HeadSpecified);
    outlet.setText(LsStartHead, QStringLiteral("49"));
    outlet.setText(LsEndHead, QStringLiteral("47"));
    outlet.setText(LsResistance, QStringLiteral("5"));
    outlet.setText(LsWidth, QStringLiteral("2"));
    outlet.setText(LsDepth, QStringLiteral("0.5"));
    outlet.setRouting(LsUseRouting, true);
    outlet.setRouting(LsEndStream, true);
    outlet.setRouting(LsOutletStream, true);
    outlet.setText(LsOutletTable, QStringLiteral("OUT1"));
    enterString(9, outlet, {QPointF(1100.0, 1000.0), QPointF(1600.0, 1000.0), QPointF(2100.0, 1000.0)});
    state().ViewWindow.X1 = -500;
    state().ViewWindow.X2 = 2500;
    state().ViewWindow.Y1 = 0;
    state().ViewWindow.Y2 = 2000;
    // The outlet's stage table in the run folder: 400 m3/d a metre above 49.
    ASSERT_TRUE(QDir().mkpath(state().solutionPath()));
    {
        QFile table(state().solutionPath() + QStringLiteral("OUT1.stg"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("49 0\r\n59 4000\r\n");
    }

    const QString dat = solveThroughMenu();
    EXPECT_TRUE(dat.contains(QStringLiteral("\r\n Inlet \r\n")));
    EXPECT_TRUE(dat.contains(QStringLiteral("\r\n Outlet OUT1\r\n")));
    ASSERT_TRUE(state().solver.flags.validSolution);
    EXPECT_TRUE(runFile(QStringLiteral("message.log"))
                    .contains(QStringLiteral("Lake polygon LK_000020_0000: 1 inlet and 1 outlet streams, stage from "
                                             "its water balance.")))
        << runFile(QStringLiteral("message.log")).toStdString();
    // Lakes.out: the lake polygon's block (label twice, stage, area,
    // seepage in and out, streams in and out, overland, error, percent).
    const QStringList lakes = runFile(QStringLiteral("Lakes.out")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lakes.size(), 11);
    EXPECT_EQ(lakes.at(0), QStringLiteral("LK_000020_0000"));
    const double stage = lakes.at(2).toDouble();
    EXPECT_GT(stage, 49.0);
    EXPECT_NEAR(lakes.at(3).toDouble(), 90000.0, 1e-6);
    EXPECT_GT(lakes.at(6).toDouble(), 0.0); // the creek's water
    EXPECT_NEAR(lakes.at(7).toDouble(), 400.0 * (stage - 49.0), 1e-4 * lakes.at(7).toDouble());
    EXPECT_LT(std::fabs(lakes.at(10).toDouble()), 1e-3);
}
