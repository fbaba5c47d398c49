// The alternative solver's run through the main window: a project made as
// the program makes it, solved with the real quarn1 and contouring program,
// then solved with a stand-in ModAEM.  From then on the map, the View menu,
// the model settings, the exports and the point queries show ModAEM's
// results or none, never the contours, paths, grid and solution quarn1 left
// beside them, until quarn1 solves again.

#include "db/Database.h"
#include "export/shapefile/ShapeExportKind.h"
#include "export/shapefile/gui/ExportShapefileDialog.h"
#include "results/display/gui/QueryCommands.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/SolverSession.h"
#include "solver/run/gui/SolutionRunCommands.h"
#include "solver/run/gui/SolvePromptDialog.h"

#include "WholeWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::onNextDialog;

namespace {

class AlternativeRunThroughMainWindow : public quarn::test::WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mWindow->resize(900, 700);
        mSubsystems->find<SolutionRunCommands>()->setModAemTimeout(60000);
    }

    // A pumping well beside a river, with uniform flow, as the element entry
    // stores them, and contour levels over the heads; the live settings read
    // the Model row again.
    void enterModel()
    {
        Database &db = *state().database;
        for (const char *statement : {
                 "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5, "
                 "CONTOURMinimum = 15, CONTOURInterval = 0.1, CONTOURMaximum = 18",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1200, 2250)",
                 "INSERT INTO Wells (VID, Label, Head, Radius) VALUES (11, 'Pump', 100, 0.3)",
                 "INSERT INTO Polygons (PID, Closed) VALUES (5, 0)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 101, 1100, 2400), "
                 "(3, 5, 201, 1100, 2700)",
                 "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, Resistance) "
                 "VALUES (5, 'River', 1, 17, 16, 1)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1500, 2800)",
                 "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 2800, "
                 "UNIFLOWRefHead = 17, UNIFLOWGradient = 0, UNIFLOWOrientation = 0"})
            db.execute(QString::fromLatin1(statement));
        state().ViewWindow = WorldWindow{900, 1600, 2900, 1900};
        mModel->settingsForm().load(db);
    }

    // Model > Solve; Yes to a fresh solve when a solution is there already.
    void solve()
    {
        if (state().validSolution())
            onNextDialog([](QWidget *dialog) {
                auto *prompt = qobject_cast<SolvePromptDialog *>(dialog);
                ASSERT_NE(prompt, nullptr);
                prompt->button(0)->click();
            });
        mWindow->chooseMenuItem(k("MODEL_CMDS", 2));
        ASSERT_TRUE(mPrompter.allPlayed());
        ASSERT_TRUE(state().validSolution());
        closeLogViewers();
    }

    // A stand-in ModAEM in the program folder: it writes a 3 x 3 head grid
    // that the real contouring program contours and an inquiry file with no
    // records (the project has no test point); `extra` runs first.
    void installModAem(const QByteArray &extra = QByteArray())
    {
        const QString path = mDir.filePath(QStringLiteral("prog/modaem_qva"));
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + extra +
                   "[ -f QUARN95.AEM ] || exit 3\n"
                   "printf 'DSAA\\r\\n3 3\\r\\n0 700\\r\\n0 1000\\r\\n10 12\\r\\n10 11 12\\r\\n10 11 12\\r\\n"
                   "10 11 12\\r\\n' > QUARN95.GRD\n"
                   ": > QUARN95.INQ\n");
        file.close();
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }

    void runModAem() { mWindow->commands().run(QStringLiteral("ModelRunModAEM")); }

    // The map drawn anew with the Contours tick set as given (the tick the
    // layer reads), the items then as the redraw leaves them.
    QImage mapWithContoursTicked(bool ticked)
    {
        mWindow->state().setChecked(k("Layermenu", 2), ticked);
        // The second of two redraws: what the first leaves for the next is drawn alike.
        mMap->zoomActions(0);
        mMap->zoomActions(0);
        mMap->map().map().endPainting();
        return mMap->map().map().image().copy();
    }

    QString solutionFile(const char *extension) const
    {
        const SolverSession &s = mProject->projectState().solver;
        return s.write.solutionPath + s.write.solutionName + QLatin1String(extension);
    }

    bool enabled(const QString &key) { return mWindow->state().isEnabled(key); }
    bool checked(const QString &key) { return mWindow->state().isChecked(key); }

    // Tools > Export > Shapefile: whether it offers contours and path lines;
    // left with Cancel.
    std::pair<bool, bool> shapefileOffersContoursAndPaths()
    {
        std::pair<bool, bool> offered{false, false};
        bool shown = false;
        onNextDialog([&](QWidget *w) {
            auto *dialog = qobject_cast<ExportShapefileDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            offered = {dialog->option(shapeExportKindInfo(ShapeExportKind::Contours).option)->isEnabled(),
                       dialog->option(shapeExportKindInfo(ShapeExportKind::PathLines).option)->isEnabled()};
            quarn::test::clickButton(w, QStringLiteral("Cancel"));
        });
        mWindow->chooseMenuItem(k("EXPORT", 4));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(mPrompter.allPlayed());
        return offered;
    }

    // Tools > Export > SURFER Grid's own handler, as its item runs it.
    void exportGrid() { mWindow->commands().run(QStringLiteral("Export"), k("EXPORT", 2)); }
};

TEST_F(AlternativeRunThroughMainWindow, AfterModAemNoViewOrExportOffersQuarn1sResultsUntilQuarn1SolvesAgain)
{
    createProject();
    enterModel();
    solve();
    const QString contours = k("Layermenu", 2), pathlines = k("Layermenu", 3), grid = k("EXPORT", 2);
    // quarn1's run: its contours on the map, its grid offered.
    EXPECT_TRUE(enabled(contours));
    EXPECT_TRUE(checked(contours));
    EXPECT_TRUE(enabled(grid));
    ASSERT_TRUE(QFileInfo::exists(solutionFile(".GRD")));
    ASSERT_TRUE(QFileInfo::exists(solutionFile(".CTR")));
    EXPECT_NE(mapWithContoursTicked(true), mapWithContoursTicked(false)) << "quarn1's contours are drawn";
    EXPECT_EQ(shapefileOffersContoursAndPaths().first, true);
    mWindow->state().setChecked(contours, true);

    // A ModAEM that fails leaves quarn1's solution and everything it offers.
    installModAem("exit 4\n");
    mPrompter.expectMessage(QStringLiteral("ModAEM"),
                            QStringLiteral("MODAEM_QVA.EXE ended with exit status 4\r") +
                                mDir.filePath(QStringLiteral("prog/modaem_qva")),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    runModAem();
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(enabled(contours));
    EXPECT_TRUE(checked(contours));
    EXPECT_TRUE(enabled(grid));

    // ModAEM's run succeeds: its results are the solution.
    installModAem();
    runModAem();
    ASSERT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(state().validSolution());
    EXPECT_TRUE(QFileInfo::exists(QDir(mSubsystems->find<SolutionRunCommands>()->modAemFolder())
                                      .filePath(QStringLiteral("QUARN95.CTR"))));
    const auto expectQuarn1sOff = [&](const char *after) {
        SCOPED_TRACE(after);
        EXPECT_FALSE(enabled(contours));
        EXPECT_FALSE(checked(contours));
        EXPECT_FALSE(enabled(pathlines));
        EXPECT_FALSE(enabled(grid));
    };
    expectQuarn1sOff("the run");

    // View > Contours: the item is off, and each redraw leaves it off.
    mWindow->chooseMenuItem(contours);
    EXPECT_FALSE(checked(contours));
    mMap->zoomActions(0);
    expectQuarn1sOff("a redraw");
    // Even ticked, the layer draws nothing of quarn1's contour file.
    EXPECT_EQ(mapWithContoursTicked(true), mapWithContoursTicked(false));
    mWindow->state().setChecked(contours, false);

    // Model > Settings left with Cancel.
    onNextDialog([](QWidget *dialog) { quarn::test::clickButton(dialog, QStringLiteral("Cancel")); });
    mWindow->chooseMenuItem(k("MODEL_CMDS", 1));
    ASSERT_TRUE(mPrompter.allPlayed());
    expectQuarn1sOff("Model > Settings, Cancel");
    mMap->zoomActions(0);
    expectQuarn1sOff("Model > Settings and a redraw");

    // Tools > Export > SURFER Grid: the item does nothing while off, and its
    // handler refuses quarn1's grid before asking for a file.
    mWindow->chooseMenuItem(grid);
    ASSERT_TRUE(mPrompter.allPlayed());
    mPrompter.expectMessage(QStringLiteral("Can't Export"), QStringLiteral("No grid of the last run to be exported"),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    exportGrid();
    EXPECT_TRUE(mPrompter.allPlayed());

    // Tools > Export > Shapefile offers neither quarn1's contours nor its paths.
    EXPECT_EQ(shapefileOffersContoursAndPaths(), std::make_pair(false, false));

    // The Instant Inspector and the single streamline would ask quarn1's
    // solution file: refused as without a solution.
    QueryCommands *queries = mSubsystems->find<QueryCommands>();
    ASSERT_NE(queries, nullptr);
    for (int query = 0; query < 2; ++query) {
        mPrompter.expectMessage(QStringLiteral("Error"),
                                QStringLiteral("No solution is present.  Solve the model and try again."),
                                MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        query == 0 ? queries->inspectAt(MapPoint{1300, 2300}) : queries->traceFrom(MapPoint{1300, 2300});
        EXPECT_TRUE(mPrompter.allPlayed()) << query;
    }

    // quarn1 solves again: its contours and grid are the solution's once more.
    solve();
    EXPECT_TRUE(enabled(contours));
    EXPECT_TRUE(checked(contours));
    EXPECT_TRUE(enabled(grid));
    EXPECT_NE(mapWithContoursTicked(true), mapWithContoursTicked(false));
    EXPECT_EQ(shapefileOffersContoursAndPaths().first, true);
}

} // namespace
