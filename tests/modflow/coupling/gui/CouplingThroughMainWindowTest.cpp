// The MODFLOW leakage coupling as a user works it: a new project with a
// well, a river and uniform flow; Grid > Leakage from MODFLOW > Show Grid
// Dialog; a grid file of the run opened and seen on the map, tracked, moved
// by picking its corner; a cell's sub-grid resolution edited; the model
// solved with the grid's leakage; the coupled solution settings and a
// coupled run of two passes with a stand-in MODFLOW script; the project
// closed, which removes the grid.

#include "db/Database.h"
#include "base/FormatPrintf.h"
#include "base/NumberFormat.h"
#include "modflow/coupling/CoupledRun.h"
#include "modflow/coupling/gui/CouplingCommands.h"
#include "settings/gui/ContinueSolveDialog.h"
#include "settings/ModelSettingsForm.h"
#include "solver/run/InvalidateSolution.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolutionMenus.h"
#include "view/MapController.h"

#include "WholeWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;

namespace {

class CouplingThroughMainWindow : public quarn::test::WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mWindow->resize(1000, 760);
        mCoupling = mSubsystems->find<CouplingCommands>();
        if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
            mWindow->show();
        ASSERT_NE(mCoupling, nullptr);
    }

    void enterModel()
    {
        Database &db = *state().database;
        for (const char *statement :
            { "UPDATE Model SET AQBase = -10, AQThickness = '20', AQHydCond = 10, SOLVERIterations = 5, "
              "CONTOURShow = 1, CONTOURMinimum = 15, CONTOURInterval = 0.1, CONTOURMaximum = 18, "
              "ViewMessageLog = 0",
                "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (11, -1, 0, 1200, 2250)",
                "INSERT INTO Wells (VID, Label, Head, Radius) VALUES (11, 'Pump', 100, 0.3)",
                "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 2, 1100, 2400), "
                "(3, 5, 3, 1100, 2700)",
                "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead) "
                "VALUES (5, 'River', 1, 16, 17)",
                "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1500, 2800)",
                "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 2800, "
                "UNIFLOWRefHead = 17, UNIFLOWGradient = 0.001, UNIFLOWOrientation = 20" })
            db.execute(QString::fromLatin1(statement));
        mModel->settingsForm().load(db);
        mWindow->state().setEnabled(k("Layermenu", 1), true);
        mWindow->state().setChecked(k("Layermenu", 1), true);
        mWindow->resize(1000, 760);
        QApplication::processEvents();
        state().ViewWindow.X1 = 900;
        state().ViewWindow.X2 = 1600;
        state().ViewWindow.Y1 = 1900;
        state().ViewWindow.Y2 = 2900;
        mMap->zoomActions(0);
    }

    // A file of the run: its folder, its base name and the extension.
    QString runFile(const QString &extension) const
    {
        const SolverSession &s = mProject->projectState().solver;
        return s.runFolder + (extension.startsWith(QLatin1Char('.')) ? s.runBaseName + extension : extension);
    }
    void write(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
        file.close();
        if (path.endsWith(QLatin1String(".sh")))
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CouplingCommands *mCoupling = nullptr;
};

const QRgb kGridLine = qRgb(162, 154, 157) & 0xFFFFFFu;

TEST_F(CouplingThroughMainWindow, LoadSeeTrackMoveEditSolveAndCouple)
{
    createProject();
    enterModel();
    // The MODFLOW side's grid of 3 rows and 4 columns of 50 m east of the
    // well, named after the run, with the leakages MODFLOW last computed.
    write(runFile(QStringLiteral(".del")), "3 50 50 50\r\n4 50 50 50 50\r\n1250\r\n2150\r\n");
    const QByteArray leakage = "  1.000000e-003  1.000000e-003  1.000000e-003  1.000000e-003\r\n";
    write(runFile(QStringLiteral(".vlk")), leakage + leakage + leakage);

    // Grid > Leakage from MODFLOW > Show Grid Dialog.
    mWindow->chooseMenuItem(k("QuarnModflow", 2));
    ModflowQuarnDialog *dialog = mCoupling->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Leakage from MODFLOW (F1 for Help)"));
    EXPECT_EQ(dialog->label(0)->text(), QStringLiteral("Select From File Menu..."));
    EXPECT_FALSE(dialog->tabs()->isTabEnabled(1));
    EXPECT_FALSE(dialog->editMenu()->menuAction()->isVisible());
    EXPECT_FALSE(dialog->fileItem(2)->isVisible());
    EXPECT_EQ(dialog->trackUnit(8)->text(), QStringLiteral("m/day"));

    // File > Open Grid: the run's grid file.
    mPrompter.expectOpenFiles(QStringLiteral("Open MODFLOW Grid"), { runFile(QStringLiteral(".del")) });
    dialog->fileItem(1)->trigger();
    ASSERT_TRUE(mPrompter.allPlayed());
    ModflowQuarn &quarn = mCoupling->quarn();
    ASSERT_TRUE(quarn.GridPresent());
    EXPECT_EQ(dialog->label(0)->text(), state().solver.runBaseName + QStringLiteral(".del"));
    EXPECT_EQ(dialog->label(1)->text(), mProject->projectState().solver.runFolder);
    EXPECT_EQ(dialog->label(2)->text(), QStringLiteral("12 cells  (3x4)"));
    EXPECT_EQ(dialog->lowerLeftBox(0)->text(), QStringLiteral("1250"));
    EXPECT_TRUE(dialog->tabs()->isTabEnabled(1));
    EXPECT_TRUE(quarn.LeakagesPresent());

    // On the map: its lines over the base map, also after a redraw.
    EXPECT_EQ(mapPixel(1350, 2150), kGridLine);
    mMap->zoomActions(0);
    EXPECT_EQ(mapPixel(1350, 2150), kGridLine);
    EXPECT_EQ(mapPixel(1300, 2230), kGridLine);
    EXPECT_NE(mapPixel(1275, 2225), kGridLine);
    shoot(mWindow.get(), "coupling-map.png");
    shoot(dialog, "coupling-general.png");

    // The Tracking tab follows the mouse: row 1, column 3 and its leakage.
    moveTo(1360, 2280);
    EXPECT_EQ(dialog->trackBox(4)->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->trackBox(5)->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->trackBox(6)->text(), QStringLiteral("50"));
    EXPECT_EQ(dialog->trackBox(8)->text(), QStringLiteral("1.00000e-03"));
    moveTo(1000, 2280);
    EXPECT_EQ(dialog->trackBox(4)->text(), QStringLiteral("out of range"));
    moveTo(1360, 2280);
    dialog->tabs()->setCurrentIndex(1);
    shoot(dialog, "coupling-tracking.png");
    dialog->tabs()->setCurrentIndex(0);

    // Select: the next click on the map is the grid's new corner.
    dialog->selectButton()->click();
    EXPECT_EQ(mWindow->state().mouseMode(), 1);
    EXPECT_EQ(mWindow->state().mouseAction(), 16);
    click(1260, 2160);
    EXPECT_NEAR(quarn.grid().LowerLeftX, 1260, 1);
    EXPECT_NEAR(quarn.grid().LowerLeftY, 2160, 1);
    EXPECT_EQ(dialog->lowerLeftBox(0)->text(), cstrNumber(quarn.grid().LowerLeftX));
    EXPECT_EQ(dialog->lowerLeftBox(1)->text(), cstrNumber(quarn.grid().LowerLeftY));
    // The map's redraw shows the grid in its new place.
    const MapPoint corner { quarn.grid().LowerLeftX, quarn.grid().LowerLeftY };
    EXPECT_EQ(mapPixel(corner.X + 100, corner.Y), kGridLine);
    mWindow->state().endMapMode();

    // A cell's resolution, through the (hidden) Edit menu's first way.
    dialog->cellSelectItem(1)->trigger();
    EXPECT_EQ(mWindow->state().mouseMode(), 1);
    EXPECT_EQ(mWindow->state().mouseAction(), 12);
    onNextDialog([this](QWidget *edit) {
        auto *d = qobject_cast<EditModflowCellDialog *>(edit);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Cell                         (F1 for Help)"));
        EXPECT_EQ(d->rowLabel()->text(), QStringLiteral("2"));
        EXPECT_EQ(d->columnLabel()->text(), QStringLiteral("3"));
        EXPECT_EQ(d->cellCountBox()->text(), QStringLiteral("1"));
        EXPECT_EQ(d->resolutionBox()->text(), QStringLiteral("1"));
        d->resolutionBox()->setText(QStringLiteral("7.8"));
        EXPECT_EQ(d->resolutionBox()->text(), QStringLiteral("7"));
        shoot(d, "coupling-edit-cell.png");
        clickButton(edit, QStringLiteral("OK"));
    });
    click(corner.X + 120, corner.Y + 75); // row 2, column 3 of the moved grid
    EXPECT_EQ(quarn.grid().cell(2, 3).Resolution, 7);
    EXPECT_EQ(quarn.grid().cell(2, 2).Resolution, 1);
    EXPECT_EQ(mWindow->state().mouseAction(), 12); // the next click edits the next cell
    mWindow->state().endMapMode();

    // Model > Solve: the cells carry MODFLOW's leakage.
    mWindow->chooseMenuItem(k("MODEL_CMDS", 2));
    ASSERT_TRUE(state().validSolution());
    closeLogViewers();
    EXPECT_TRUE(mPrompter.allPlayed());
    const QByteArray command = read(runFile(QStringLiteral(".dat")));
    EXPECT_TRUE(command.contains("\r\n leakage\r\n origin ")) << command.toStdString();
    EXPECT_FALSE(command.contains(" solve 1 "));

    // Solution Settings and Solve (hidden items, through their handler).
    mWindow->commands().run(QStringLiteral("QuarnModflow"), k("QuarnModflow", 4));
    MQSolutionSettingsDialog *settings = mCoupling->settingsDialog();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_FALSE(settings->averageHeadsBox()->isEnabled());
    settings->leakageBox()->click();
    EXPECT_TRUE(settings->averageHeadsBox()->isEnabled());
    EXPECT_FALSE(settings->subGridBox()->isEnabled());
    settings->iterationsBox()->setText(QStringLiteral("2"));
    emit settings->iterationsBox()->textEdited(QStringLiteral("2"));
    shoot(settings, "coupling-settings.png");
    settings->okButton()->click();
    EXPECT_FALSE(settings->isVisible());

    write(runFile(QStringLiteral(".rla")), "  100 100 100 100\r\n  100 100 100 100\r\n  100 100 100 100\r\n");
    write(runFile(QStringLiteral(".fmt")), "  15 15 15 15\r\n  15 15 15 15\r\n  15 15 15 15\r\n");
    write(programFolder() + QStringLiteral("mflaunch.sh"),
        "#!/bin/sh\necho pass >> modflow.txt\necho MODFLOW stand-in: pass\n"
        "awk '{ line = \"\"; for (i = 1; i <= NF; i++) line = line sprintf(\"  %.6e\", 15 + 50 * $i); "
        "printf \"%s\\r\\n\", line }' " + state().solver.runBaseName.toLatin1() + ".vlk > "
            + state().solver.runBaseName.toLatin1() + ".fmt\n");
    mPrompter.expectMessage(coupledSolutionTitle(), coupledSolutionText(), MsgButtons::OkCancel, MsgIcon::None,
        MsgAnswer::Ok);
    // Only the programs the passes start are looked for; both are there.
    mWindow->commands().run(QStringLiteral("QuarnModflow"), k("QuarnModflow", 5));
    EXPECT_TRUE(mPrompter.allPlayed());
    closeLogViewers();
    ASSERT_TRUE(state().validSolution());
    EXPECT_EQ(read(runFile(QStringLiteral("modflow.txt"))), QByteArray("pass\npass\n"));
    // The script's output stayed on show in its window, with how each pass ended.
    ProcessOutputWindow *output = mCoupling->outputWindow();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->isVisible());
    EXPECT_EQ(output->text(),
        QStringLiteral("== mflaunch.sh, pass 1, in %1 ==\nMODFLOW stand-in: pass\n-- mflaunch.sh ended with exit "
                       "status 0\n== mflaunch.sh, pass 2, in %1 ==\nMODFLOW stand-in: pass\n-- mflaunch.sh ended "
                       "with exit status 0\n")
            .arg(state().solver.runFolder));
    shoot(output, "coupling-modflow-output.png");
    // The solved leakages came back into the cells: the river side loses water.
    EXPECT_NE(quarn.grid().cell(1, 1).Leakage, 0.001);
    EXPECT_TRUE(read(runFile(QStringLiteral(".dat"))).contains(" solve 1 0 0 0 1.00 "));
    moveTo(corner.X + 25, corner.Y + 125);
    EXPECT_EQ(dialog->trackBox(8)->text(), FormatPrintf(QStringLiteral("%1.6z"), { quarn.grid().cell(1, 1).Leakage }));

    // File > Open Grid of another file, No to "Model Changed!": the map shows
    // that grid, so Model > Continue Solve may not carry on the saved
    // solution's grid.  Refused in a plain box; nothing runs, the solution stays.
    ASSERT_TRUE(QDir(QFileInfo(runFile(QStringLiteral(".del"))).absolutePath()).mkpath(QStringLiteral("other")));
    const QString other = runFile(QStringLiteral("other/other.del"));
    write(other, "3 10 10 10\r\n3 10 10 10\r\n1250\r\n2150\r\n");
    write(runFile(QStringLiteral("other/other.vlk")), "  0 0 0\r\n  0 0 0\r\n  0 0 0\r\n");
    const QString saved = findRunFile(state().solver.runFolder, state().solver.runBaseName + QStringLiteral(".SOL"));
    const QByteArray solution = read(saved);
    const QByteArray lastCommand = read(runFile(QStringLiteral(".dat")));
    const auto continueRefused = [&](const QString &text) {
        mPrompter.expectMessage(QStringLiteral("Coupling Grid Mismatch"), text, MsgButtons::Ok, MsgIcon::Exclamation,
            MsgAnswer::Ok);
        onNextDialog([](QWidget *continueDialog) {
            ASSERT_NE(qobject_cast<ContinueSolveDialog *>(continueDialog), nullptr);
            clickButton(continueDialog, QStringLiteral("OK"));
        });
        mWindow->chooseMenuItem(SolutionMenuKeys::continueSolve());
        EXPECT_TRUE(mPrompter.allPlayed());
        EXPECT_TRUE(state().validSolution());
        EXPECT_EQ(read(saved), solution);
        EXPECT_EQ(read(runFile(QStringLiteral(".dat"))), lastCommand);
    };
    mPrompter.expectOpenFiles(QStringLiteral("Open MODFLOW Grid"), { other });
    mPrompter.expectMessage(modelChangedTitle(), modelChangedText(), MsgButtons::YesNo, MsgIcon::Information,
        MsgAnswer::No);
    dialog->fileItem(1)->trigger();
    ASSERT_TRUE(mPrompter.allPlayed());
    ASSERT_EQ(quarn.grid().NRows, 3);
    continueRefused(QStringLiteral("The coupling grid on the map was read from ") + other
        + QStringLiteral(", but the solver builds the coupling grid from ") + state().solver.runBaseName
        + QStringLiteral(".del in the solution folder ") + QDir(state().solver.runFolder).absolutePath()
        + QStringLiteral(". Open that grid file in the Leakage from MODFLOW dialog, or copy this grid file there "
                         "under that name, and solve again."));
    // File > Remove Grid, No to "Model Changed!": no grid on the map.
    mPrompter.expectMessage(modelChangedTitle(), modelChangedText(), MsgButtons::YesNo, MsgIcon::Information,
        MsgAnswer::No);
    dialog->fileItem(3)->trigger();
    ASSERT_TRUE(mPrompter.allPlayed());
    ASSERT_FALSE(quarn.GridPresent());
    continueRefused(QStringLiteral("The saved solution ") + QFileInfo(saved).fileName()
        + QStringLiteral(" was solved with a coupling grid of 3 rows and 4 columns, but no coupling grid is on the "
                         "map. Open the grid it was solved with in the Leakage from MODFLOW dialog to continue it, "
                         "or solve afresh (Model > Solve)."));
    // The run's grid again (No once more).
    mPrompter.expectOpenFiles(QStringLiteral("Open MODFLOW Grid"), { runFile(QStringLiteral(".del")) });
    mPrompter.expectMessage(modelChangedTitle(), modelChangedText(), MsgButtons::YesNo, MsgIcon::Information,
        MsgAnswer::No);
    dialog->fileItem(1)->trigger();
    ASSERT_TRUE(mPrompter.allPlayed());

    // Closing the project removes the grid, asking about the solution first.
    mPrompter.expectMessage(modelChangedTitle(), modelChangedText(), MsgButtons::YesNo, MsgIcon::Information,
        MsgAnswer::Yes);
    mWindow->chooseMenuItem(k("FILE_CMDS", 4));
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_FALSE(state().ProjectIsOpen);
    EXPECT_FALSE(quarn.GridPresent());
    EXPECT_EQ(dialog->label(0)->text(), QStringLiteral("Select From File Menu..."));
}

} // namespace
