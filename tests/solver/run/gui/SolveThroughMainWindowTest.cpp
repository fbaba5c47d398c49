// The program as a user runs a model: a new project made through the main
// window, a well, a head-specified river and the reference point entered as
// the element dialogs store them, Model > Solve with the real solver and
// contouring program, then a change of the model settings that drops the
// solution.  The flags, menus and result tables must agree at every step,
// since they are one state shared by the project, the runs and the settings.

#include "results/display/gui/QueryCommands.h"
#include "app/project/ProjectLifecycle.h"
#include "base/NumberFormat.h"
#include "db/Database.h"
#include "settings/ModelSettingsCommit.h"
#include "settings/ModelSettingsForm.h"
#include "settings/ModelSettingsValues.h"
#include "results/import/gui/ResultViewer.h"
#include "settings/gui/ContinueSolveDialog.h"
#include "settings/gui/ModelSettingsDialog.h"
#include "solver/run/gui/SolvePromptDialog.h"
#include "solver/input/ElementLoader.h"
#include "solver/input/ModelSize.h"
#include "solver/run/InvalidateSolution.h"
#include "solver/run/SolutionMenus.h"

#include "WholeWindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;

namespace {

class SolveThroughMainWindow : public quarn::test::WholeWindowFixture
{
protected:
    // A pumping well between a river at 16 to 17 and a reference point, as the
    // element dialogs store them.
    void enterModel()
    {
        Database db = Database::open(mPath);
        for (const char *statement : {
                 "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5, "
                 "CONTOURShow = 1, CONTOURMinimum = 15, CONTOURInterval = 0.1, CONTOURMaximum = 18",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1200, 2250)",
                 "INSERT INTO Wells (VID, Label, Head, Radius) VALUES (11, 'Pump', 100, 0.3)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 2, 1100, 2400), "
                 "(3, 5, 3, 1100, 2700)",
                 "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead) "
                 "VALUES (5, 'River', 1, 16, 17)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1500, 2800)",
                 "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 2800, "
                 "UNIFLOWRefHead = 17, UNIFLOWGradient = 0, UNIFLOWOrientation = 0"})
            db.execute(QString::fromLatin1(statement));
        // The map shows the model, as a zoom to its extents would.
        state().ViewWindow.X1 = 900;
        state().ViewWindow.X2 = 1600;
        state().ViewWindow.Y1 = 1900;
        state().ViewWindow.Y2 = 2900;
        // The rows were written behind the program's back: the live model
        // settings (loaded by the map's first redraw) read them afresh, as an
        // open would.
        if (mModel->settingsLoaded())
            mModel->settingsForm().load(*state().database);
    }

    bool enabled(const QString &key) { return mWindow->state().isEnabled(key); }

    qint64 scalar(const QString &sql)
    {
        Database db = Database::open(mPath, Database::OpenMode::ReadOnly);
        return db.scalar(sql).toLongLong();
    }
    double wellHead()
    {
        Database db = Database::open(mPath, Database::OpenMode::ReadOnly);
        return db.scalar(QStringLiteral("SELECT Head FROM WLResults WHERE QuarnLabel = 'WL_000011'")).toDouble();
    }
};

TEST_F(SolveThroughMainWindow, SolveThenASettingsChangeDropsTheSolution)
{
    createProject();
    enterModel();
    const QString runFolder = state().solutionPath();
    const QString base = state().solutionName();
    ASSERT_FALSE(base.isEmpty());
    EXPECT_EQ(state().solver.runFolder, runFolder);
    EXPECT_FALSE(enabled(SolutionMenuKeys::resultsTable()));

    // Model > Solve (F9).
    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
    EXPECT_TRUE(mPrompter.allPlayed());
    // A new project shows the message log after the run; the user closes it.
    EXPECT_EQ(closeLogViewers(), QStringList{QStringLiteral("message.log")});
    const SolutionState &flags = state().solver.flags;
    ASSERT_TRUE(flags.validSolution);
    EXPECT_TRUE(flags.validContour);
    EXPECT_TRUE(state().validSolution());
    EXPECT_EQ(state().solver.write.solutionPath, runFolder);
    for (const QString &key : {SolutionMenuKeys::resultsTable(), SolutionMenuKeys::modelRunFiles(),
                               SolutionMenuKeys::continueSolve(), SolutionMenuKeys::contours()})
        EXPECT_TRUE(enabled(key)) << key.toStdString();
    const double head = wellHead();
    EXPECT_GT(head, 5.0);
    EXPECT_LT(head, 17.0);
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM LSResults WHERE QuarnLabel LIKE 'LS_000005%'")), 0);
    EXPECT_TRUE(QFileInfo::exists(runFolder + base + QStringLiteral(".dat"))
                || QFileInfo::exists(runFolder + base + QStringLiteral(".DAT")));
    if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
        mWindow->grab().save(qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QStringLiteral("/solved.png"));

    // View Results Table shows the project's results.
    QString viewerTitle;
    onNextDialog([&](QWidget *dialog) {
        auto *viewer = qobject_cast<ResultViewer *>(dialog);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->database().path(), mPath);
        viewerTitle = viewer->windowTitle();
        viewer->reject();
    });
    mWindow->chooseMenuItem(SolutionMenuKeys::resultsTable());
    EXPECT_FALSE(viewerTitle.isEmpty());

    // Model > Continue Solve: its dialog confirmed, the saved solution is
    // carried on and stays valid with the same heads.
    onNextDialog([](QWidget *dialog) {
        ASSERT_NE(qobject_cast<ContinueSolveDialog *>(dialog), nullptr);
        clickButton(dialog, QStringLiteral("OK"));
    });
    mWindow->chooseMenuItem(SolutionMenuKeys::continueSolve());
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(flags.validSolution && flags.validContour);
    EXPECT_NEAR(wellHead(), head, 1e-6);

    // The toolbar's Run! over a valid solution asks first; "No" only regrids.
    onNextDialog([](QWidget *dialog) {
        auto *prompt = qobject_cast<SolvePromptDialog *>(dialog);
        ASSERT_NE(prompt, nullptr);
        prompt->button(1)->click();
    });
    mWindow->clickToolbarButton(QStringLiteral("MODELCALC"));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(flags.validSolution && flags.validContour);
    EXPECT_TRUE(QFileInfo::exists(runFolder + QStringLiteral("regrid.dat"))
                || QFileInfo::exists(runFolder + QStringLiteral("REGRID.DAT")));
    EXPECT_NEAR(wellHead(), head, 1e-6);

    // A new contour interval: the commit offers a new grid at once, and the
    // regrid it runs leaves the solution valid with fresh contours.
    for (const char *name : {"regrid.dat", "REGRID.DAT"})
        QFile::remove(runFolder + QLatin1String(name));
    mPrompter.expectMessage(regridQuestionTitle(), regridQuestionText(), MsgAnswer::Yes);
    onNextDialog([](QWidget *dialog) {
        auto *settings = qobject_cast<ModelSettingsDialog *>(dialog);
        ASSERT_NE(settings, nullptr);
        settings->box(SettingsBox::ContourInt)->setText(QStringLiteral("0.2"));
        clickButton(settings, QStringLiteral("OK"));
    });
    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 1));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(flags.validSolution && flags.validContour);
    EXPECT_TRUE(QFileInfo::exists(runFolder + QStringLiteral("regrid.dat"))
                || QFileInfo::exists(runFolder + QStringLiteral("REGRID.DAT")));
    EXPECT_NEAR(wellHead(), head, 1e-6);

    // A new hydraulic conductivity in Model > Settings: the commit asks
    // whether to drop the solution, and the same flags go off.
    mPrompter.expectMessage(modelChangedTitle(), modelChangedText(), MsgButtons::YesNo, MsgIcon::Information,
                            MsgAnswer::Yes);
    onNextDialog([](QWidget *dialog) {
        auto *settings = qobject_cast<ModelSettingsDialog *>(dialog);
        ASSERT_NE(settings, nullptr);
        QLineEdit *box = settings->box(SettingsBox::HydCond);
        box->setText(QStringLiteral("12"));
        clickButton(settings, QStringLiteral("OK"));
    });
    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 1));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(flags.validSolution || flags.validContour || flags.validGrid || flags.validPath);
    EXPECT_FALSE(enabled(SolutionMenuKeys::resultsTable()));
    EXPECT_FALSE(enabled(SolutionMenuKeys::continueSolve()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM WLResults")), 0);
    {
        Database db = Database::open(mPath, Database::OpenMode::ReadOnly);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT AQHydCond FROM Model")).toDouble(), 12.0);
    }

    // Solving again reads the new value live from the settings: a more
    // conductive aquifer draws the well down less.
    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
    EXPECT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(flags.validSolution);
    EXPECT_GT(wellHead(), head);

    // Closing the project leaves no flag behind, and asks nothing: no
    // coupling grid is loaded whose removal could change the solution.
    mWindow->chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 4));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(state().ProjectIsOpen);
    EXPECT_FALSE(state().validSolution());
    EXPECT_FALSE(mModel->settingsLoaded());
}

// A new project keeps its defaults, tracing included: the aquifer entered in
// the model settings, a well that releases particles, a river, test points
// and a particle, then Model > Solve.  The pathlines come back with the
// solution.
TEST_F(SolveThroughMainWindow, ANewProjectAtItsDefaultsSolvesWithPathlines)
{
    createProject();
    {
        // The open project's own connection.
        ASSERT_TRUE(state().database);
        Database &db = *state().database;
        for (const char *statement : {
                 // What Model > Settings stores for the aquifer.
                 "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5",
                 // What the element dialogs store.
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1250, 2250)",
                 "INSERT INTO Wells (VID, Label, Head, Radius, NParticles, StartElev) "
                 "VALUES (11, 'Pump', 100, 0.3, 8, 0)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 2, 1100, 2400), "
                 "(3, 5, 3, 1100, 2700)",
                 "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead) "
                 "VALUES (5, 'River', 1, 16, 17)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (21, -1, 0, 1350, 2300), (22, -1, 0, 1300, 2600)",
                 "INSERT INTO TestPoints (VID, Label, Type, ObsHead) VALUES (21, 'P21', 'Piezometer', 16.5)",
                 "INSERT INTO TestPoints (VID, Label, Type, ObsHead) VALUES (22, 'P22', 'Piezometer', 16.9)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (41, -1, 0, 1450, 2500)",
                 "INSERT INTO Particles (VID) VALUES (41)",
                 "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1500, 2800)",
                 "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 2800, "
                 "UNIFLOWRefHead = 17, UNIFLOWGradient = 0, UNIFLOWOrientation = 0"})
            db.execute(QString::fromLatin1(statement));
        ASSERT_NE(db.scalar(QStringLiteral("SELECT TRACECompute FROM Model")).toInt(), 0);
        // Written behind the program's back: the live model settings read them afresh.
        if (mModel->settingsLoaded())
            mModel->settingsForm().load(db);
    }
    state().ViewWindow.X1 = 900;
    state().ViewWindow.X2 = 1600;
    state().ViewWindow.Y1 = 1900;
    state().ViewWindow.Y2 = 2900;

    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
    EXPECT_TRUE(mPrompter.allPlayed());
    const SolutionState &flags = state().solver.flags;
    ASSERT_TRUE(flags.validSolution);
    EXPECT_TRUE(flags.validPath);
    EXPECT_EQ(closeLogViewers(), QStringList{QStringLiteral("message.log")});
    EXPECT_TRUE(enabled(SolutionMenuKeys::pathlines()));
    const QString runFolder = state().solutionPath();
    const QString base = state().solutionName();
    EXPECT_FALSE(QFileInfo::exists(runFolder + QStringLiteral("QUARN.OPS")));

    // The pathline file: the particle's path, then the well's eight, each
    // opened by its start line and closed by its end line with its label
    // from column 97.
    QFile pth(runFolder + base + QStringLiteral(".PTH"));
    ASSERT_TRUE(pth.open(QIODevice::ReadOnly));
    QStringList labels;
    int points = 0;
    for (const QByteArray &line : pth.readAll().split('\n')) {
        if (line.startsWith("END"))
            labels << QString::fromLatin1(line.mid(96)).trimmed();
        else if (!line.startsWith("STA") && !line.trimmed().isEmpty())
            ++points;
    }
    ASSERT_EQ(labels.size(), 9);
    EXPECT_EQ(labels.first(), QStringLiteral("PT_000001"));
    EXPECT_EQ(labels.at(1), QStringLiteral("WL_000011_001"));
    EXPECT_EQ(labels.last(), QStringLiteral("WL_000011_008"));
    EXPECT_GE(points, 9 * 2); // at least the start and the end of each

    // The results came in: the test points' heads lie between the pumped
    // well and the river, and the river's discharge per unit length times
    // the 300 of each segment is the line sinks' total of the solver's water
    // balance.
    EXPECT_EQ(state().database->scalar(QStringLiteral("SELECT COUNT(*) FROM TPResults WHERE ModelHead > 5 AND "
                                                      "ModelHead < 17.5"))
                  .toLongLong(),
              2);
    {
        Database &db = *state().database;
        const double river = db.scalar(QStringLiteral("SELECT SUM(Discharge * 300) FROM LSResults "
                                                      "WHERE QuarnLabel LIKE 'LS_000005%'"))
                                 .toDouble();
        QFile log(runFolder + QStringLiteral("message.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(log.readAll());
        const qsizetype at = text.indexOf(QStringLiteral("line sinks "), text.indexOf(QStringLiteral("Water balance")));
        ASSERT_GT(at, 0);
        const double total = text.mid(at + 11).section(QLatin1Char(','), 0, 0).trimmed().toDouble();
        EXPECT_NE(total, 0.0);
        EXPECT_NEAR(river, total, 1e-4 * std::fabs(total));
    }
    if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
        mWindow->grab().save(qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QStringLiteral("/pathlines.png"));
}

TEST_F(SolveThroughMainWindow, ModelAndToolsCommandsWorkOnTheOpenProject)
{
    createProject();
    enterModel();
    const QString sizeText = [&] {
        Database db = Database::open(mPath, Database::OpenMode::ReadOnly);
        return modelSizeReport(countModelSize(loadSizeElements(db), 0), false);
    }();
    struct Case
    {
        QString item;
        QString title;
        QString text;
        MsgAnswer answer;
    };
    const Case cases[] = {
        {QStringLiteral("MODELSIZE"), QStringLiteral("Model Size"), sizeText, MsgAnswer::Ok},
        {itemKey(QStringLiteral("TOOLS_CMDS"), 5), QStringLiteral("QUARN Database Viewer"),
         QStringLiteral("The database viewer is intended for advanced users only.  Its intended\r"
                        "use is as an inspection tool for debugging purposes.  You cannot modify\r"
                        "QUARN's underlying tables with this tool. Some of the structure of the\r"
                        "database may not be intuitive to you; a detailed description of the \r"
                        "database structure may be included in the future.\r\r"
                        "To view the results of a solution, use the results viewer under the 'Model' menu.\r\r"
                        "Do you wish to start the database viewer?"),
         MsgAnswer::No},
        {QStringLiteral("DBRepair"), QStringLiteral("Database Repair"),
         QStringLiteral("When clicking OK any of the following outside the current window will be removed:\r"
                        "- Test Points\r- Text Labels\r- Wells\r- Linesink Strings\r- Inhomogeneities\r"
                        "Click CANCEL and enlarge window if necessary."),
         MsgAnswer::Cancel},
    };
    for (const Case &c : cases) {
        // Each item is reachable with a project open and reaches its operation.
        EXPECT_TRUE(enabled(c.item)) << c.item.toStdString();
        mPrompter.expectMessage(c.title, c.text, c.answer);
        mWindow->chooseMenuItem(c.item);
        EXPECT_TRUE(mPrompter.allPlayed()) << c.item.toStdString();
    }
    // Nothing was removed by the cancelled repair.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wells")), 1);

    // Closing drops the database tools with the project.
    mWindow->chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 4));
    EXPECT_FALSE(enabled(itemKey(QStringLiteral("TOOLS_CMDS"), 5)));
    EXPECT_FALSE(enabled(QStringLiteral("DBRepair")));
}

} // namespace

TEST_F(SolveThroughMainWindow, PointQueriesOnTheSolvedModel)
{
    // The map's redraw after the solve enables the inspector's settings.
    QueryCommands &queries = *mSubsystems->find<QueryCommands>();
    createProject();
    enterModel();
    // The inspector's elevation is the aquifer base stored when the project
    // opened (0 in a new project), not the one entered since.
    EXPECT_EQ(queries.settings().elevationText, QStringLiteral("0"));

    // Without a solution the map clicks only say so.
    const QString noSolution = QStringLiteral("No solution is present.  Solve the model and try again.");
    mPrompter.expectMessage(QStringLiteral("Error"), noSolution, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    mPrompter.expectMessage(QStringLiteral("Error"), noSolution, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    queries.inspectAt(MapPoint{1300, 2300});
    queries.traceFrom(MapPoint{1300, 2300});
    EXPECT_TRUE(mPrompter.allPlayed());

    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
    ASSERT_TRUE(state().validSolution());
    EXPECT_TRUE(enabled(QStringLiteral("SolverIntegrityCheck")));

    // The integrity switch: ticking it explains where its data come from.
    mPrompter.expectMessage(QStringLiteral("Solver Integrity Check"),
                            QStringLiteral("Solver Integrity data will be supplied by using\rthe Instant Inspector "
                                           "(Shift left-mouse click)."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->chooseMenuItem(QStringLiteral("SolverIntegrityCheck"));
    EXPECT_TRUE(mWindow->state().isChecked(QStringLiteral("SolverIntegrityCheck")));
    mWindow->chooseMenuItem(QStringLiteral("SolverIntegrityCheck"));
    EXPECT_FALSE(mWindow->state().isChecked(QStringLiteral("SolverIntegrityCheck")));

    // The settings dialog, then a backward trace from beside the river.
    bool shown = false;
    onNextDialog([&shown](QWidget *dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Instant Inspector Settings    (F1 for Help)"));
        clickButton(dialog, QStringLiteral("OK"));
    });
    mWindow->chooseMenuItem(itemKey(QStringLiteral("INSPECTORMENU"), 0));
    EXPECT_TRUE(shown);
    EXPECT_EQ(queries.settings().TraceDirection(), 1);
    const QString pth = state().solutionPath() + state().solutionName() + QStringLiteral(".PTH");
    const qint64 before = QFileInfo(pth).size();
    queries.traceFrom(MapPoint{1206, 2250});
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_GT(QFileInfo(pth).size(), before);
}

namespace {

// The lines of a command file that hold `keyword` at their start.
QStringList commandLines(const QString &path, const QString &keyword)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file)")};
    QStringList lines;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(keyword.toLatin1()))
            lines << QString::fromLatin1(line).remove(QLatin1Char('\r'));
    return lines;
}

} // namespace

// The uniform flow that its own dialog stores is what the next solve writes,
// with no visit to Model > Settings in between: placed through Element >
// Uniform Flow..., solved with Model > Solve, then removed through the same
// command and solved again.  Each solve's command file carries what the
// project held at that moment.
TEST_F(SolveThroughMainWindow, TheUniformFlowItsDialogStoresIsSolvedAtOnce)
{
    createProject();
    // A new project at its defaults with one small pumping well, as its dialog stores it.
    const WorldWindow view = state().ViewWindow;
    const double cx = (view.X1 + view.X2) / 2, cy = (view.Y1 + view.Y2) / 2;
    const double dx = (view.X2 - view.X1) / 8, dy = (view.Y2 - view.Y1) / 8;
    state().database->execute(QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, ?, ?)"),
                              {cx - dx, cy - dy});
    state().database->execute(QStringLiteral("INSERT INTO Wells (VID, Label, Head, Radius) VALUES (11, 'Pump', 1, 0.3)"));
    // The live settings are in use before the uniform flow exists.
    ASSERT_TRUE(mModel->settingsLoaded());

    placeUniformFlow(cx + dx, cy + dy, QStringLiteral("114"), QStringLiteral("0"), QStringLiteral("0"));
    EXPECT_EQ(state().database->firstRow(QStringLiteral("SELECT UNIFLOWCompute, UNIFLOWRefHead FROM Model")),
              (QVariantList{1, 114.0}));

    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
    ASSERT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(state().validSolution());
    closeLogViewers();
    const QString commandFile = state().solutionPath() + state().solutionName() + QStringLiteral(".dat");
    // The reference point in model coordinates: from the origin the solve fixed.
    const QVariantList origin = state().database->firstRow(QStringLiteral("SELECT SOLVERX0, SOLVERY0, UNIFLOWRefX, "
                                                                          "UNIFLOWRefY FROM Model"));
    const auto f7 = [](double v) { return formatNumber(v, QStringLiteral("#.0000000E+00")); };
    EXPECT_EQ(commandLines(commandFile, QStringLiteral(" uniflow")),
              QStringList{QStringLiteral(" uniflow      .0000000E+00 .0000000E+00 ")});
    EXPECT_EQ(commandLines(commandFile, QStringLiteral(" reference")),
              QStringList{QStringLiteral(" reference    ") + f7(origin[2].toDouble() - origin[0].toDouble())
                          + QLatin1Char(' ') + f7(origin[3].toDouble() - origin[1].toDouble())
                          + QStringLiteral(" 1.1400000E+02 ")});
    // The model holds the reference head: the well draws the aquifer down from 114.
    const double head = state().database->scalar(QStringLiteral("SELECT Head FROM WLResults")).toDouble();
    EXPECT_LT(head, 114.0);
    EXPECT_GT(head, 100.0);

    // No, then Yes to the removal: the uniform flow goes, the solution with it,
    // and the next solve takes the aquifer top as its reference head, far out.
    mPrompter.expectMessage(QStringLiteral("Warning - Uniform Flow"), uniformFlowWarning(), MsgButtons::YesNoCancel,
                            MsgIcon::Exclamation, MsgAnswer::No);
    mPrompter.expectMessage(QStringLiteral("Remove function"), QStringLiteral("Remove the current uniform flow field?"),
                            MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    mPrompter.expectMessage(modelChangedTitle(), modelChangedText(), MsgButtons::YesNo, MsgIcon::Information,
                            MsgAnswer::Yes);
    mWindow->chooseMenuItem(k("ELEM_CMDS", 3));
    ASSERT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(state().validSolution());
    mPrompter.expectMessage(QStringLiteral("Warning"),
                            QStringLiteral("No head-specified conditions exist.\rReference head will be set to "
                                           "aquifer top."),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
    ASSERT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(state().validSolution());
    closeLogViewers();
    EXPECT_TRUE(commandLines(commandFile, QStringLiteral(" uniflow")).isEmpty());
    const QStringList reference = commandLines(commandFile, QStringLiteral(" reference"));
    ASSERT_EQ(reference.size(), 1);
    const QVariantList aquifer = state().database->firstRow(QStringLiteral("SELECT AQBase, AQThickness FROM Model"));
    const QString top = f7(aquifer[0].toDouble() + aquifer[1].toString().toDouble());
    EXPECT_TRUE(reference[0].endsWith(QLatin1Char(' ') + top + QLatin1Char(' '))) << reference[0].toStdString();
}
