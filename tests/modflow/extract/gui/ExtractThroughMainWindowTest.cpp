// The MODFLOW Extract as a user works it: a new project with a well, a
// river and uniform flow, Grid > MODFLOW Extract > Show Grid Dialog, a new
// rotated grid placed with the mouse on the map, the elements applied, the
// model solved, the results extracted and the MODFLOW-96 files written, a
// cell queried, and the dialog left.

#include "db/Database.h"
#include "modflow/extract/gui/ExtractCommands.h"
#include "modflow/extract/gui/GridInfoDialog.h"
#include "modflow/extract/gui/ModflowOptionsDialog.h"
#include "settings/ModelSettingsForm.h"
#include "view/MapController.h"

#include "WholeWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QAbstractButton>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;

namespace {

class ExtractThroughMainWindow : public quarn::test::WholeWindowFixture
{
protected:
    void SetUp() override
    {
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        mWindow->resize(1000, 760);
        mExtract = mSubsystems->find<ExtractCommands>();
        // Looked at under a display: the windows as the user sees them.
        if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
            mWindow->show();
        ASSERT_NE(mExtract, nullptr);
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
                "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 1100, 2100), (2, 5, 2, 1100, "
                "2400), "
                "(3, 5, 3, 1100, 2700)",
                "INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, "
                "Resistance, "
                "Width, Depth) VALUES (5, 'River', 1, 16, 17, 1, 5, 1)",
                "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (31, -10, 0, 1500, 2800)",
                "UPDATE Model SET UNIFLOWCompute = 1, UNIFLOWRefX = 1500, UNIFLOWRefY = 2800, "
                "UNIFLOWRefHead = 17, UNIFLOWGradient = 0.001, UNIFLOWOrientation = 20" })
            db.execute(QString::fromLatin1(statement));
        mModel->settingsForm().load(db);
        // As entering an element through its dialog does.
        mWindow->state().setEnabled(itemKey(QStringLiteral("Layermenu"), 1), true);
        mWindow->state().setChecked(itemKey(QStringLiteral("Layermenu"), 1), true);
        // The start-up took the stored size; the user makes room for the map.
        mWindow->resize(1000, 760);
        QApplication::processEvents();
        state().ViewWindow.X1 = 900;
        state().ViewWindow.X2 = 1600;
        state().ViewWindow.Y1 = 1900;
        state().ViewWindow.Y2 = 2900;
        mMap->zoomActions(0);
    }

    ExtractCommands *mExtract = nullptr;
};

TEST_F(ExtractThroughMainWindow, DefineAGridApplyTheModelExtractAndWriteModflowFiles)
{
    createProject();
    enterModel();

    // Grid > MODFLOW Extract > Show Grid Dialog: only the menu bar until New Grid.
    mWindow->chooseMenuItem(QStringLiteral("GRID_SHOW"));
    GridInfoDialog *dialog = mExtract->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("MODFLOW Extract   (F1 for Help)"));
    EXPECT_FALSE(dialog->tabs()->isVisible());
    EXPECT_FALSE(dialog->processItem(0)->isEnabled());
    dialog->fileItem(0)->trigger();
    EXPECT_TRUE(dialog->tabs()->isVisible());
    EXPECT_EQ(dialog->box(BoxRows)->text(), QStringLiteral("30"));

    // A rotated grid of 10 rows of 40 and 12 columns of 30 in 2 layers.
    const std::pair<int, const char *> boxes[]
        = { { BoxRows, "10" }, { BoxRowSpacing, "40" }, { BoxColumns, "12" }, { BoxColumnSpacing, "30" },
              { BoxRotation, "25" }, { BoxLayers, "2" }, { BoxLayerThickness, "10" } };
    for (const auto &[box, text] : boxes) {
        dialog->box(box)->setText(QString::fromLatin1(text));
        emit dialog->box(box)->textEdited(QString::fromLatin1(text));
    }
    dialog->createButton()->click();
    // The corner pick: the dialog hides, the map waits for the corner.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(mWindow->state().mouseMode(), 1);
    EXPECT_EQ(mWindow->state().mouseAction(), 10);
    EXPECT_FALSE(mWindow->state().isEnabled(QStringLiteral("MODELMENU")));
    moveTo(1100, 2000); // the outline follows the pointer
    click(1050, 1950);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(mWindow->state().mouseMode(), 0);
    EXPECT_TRUE(mWindow->state().isEnabled(QStringLiteral("MODELMENU")));
    GridInfo &info = *mExtract->gridInfo();
    EXPECT_NEAR(info.grid().LowerLeftX, 1050, 1.5);
    EXPECT_NEAR(info.grid().LowerLeftY, 1950, 1.5);
    EXPECT_EQ(dialog->box(BoxLowerLeftX)->text(), info.boxes().boxes[BoxLowerLeftX]);
    EXPECT_FALSE(dialog->box(BoxRows)->isEnabled());
    EXPECT_TRUE(dialog->box(BoxLowerLeftX)->isEnabled());
    // The map shows the grid: its bottom edge halfway along.
    const MapPoint edge = info.grid().GridToWorld(195, 0, 1.0);
    EXPECT_EQ(mapPixel(edge.X, edge.Y), 0x808000u);

    // The tracking tab follows the mouse.
    const MapPoint inside = info.grid().GridToWorld(45, 390, 1.0); // row 1, column 2
    moveTo(inside.X, inside.Y);
    EXPECT_EQ(dialog->trackBox(4)->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->trackBox(5)->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog->trackBox(8)->text(), QStringLiteral("not available"));

    // Processing > Apply Analytic Elements: the well and the river's cells.
    dialog->processItem(0)->trigger();
    EXPECT_EQ(info.grid().WellCells.size(), 1u);
    EXPECT_FALSE(info.grid().RiverCells.empty());
    EXPECT_TRUE(dialog->processItem(1)->isEnabled());
    EXPECT_FALSE(dialog->processItem(2)->isEnabled());
    mMap->zoomActions(5);
    const GridPoint wellAt = info.grid().WorldToGrid(1200, 2250, 1.0);
    const CellIndex wellCell = info.grid().FindCell(wellAt.u, wellAt.v);
    const GridPoint wellCentre = info.grid().cellCentre(wellCell.row, wellCell.col);
    const MapPoint wellCentreWorld = info.grid().GridToWorld(wellCentre.u + 10, wellCentre.v + 10, 1.0);
    EXPECT_EQ(mapPixel(wellCentreWorld.X, wellCentreWorld.Y), 0xFF0000u); // the well cell, red
    shoot(mWindow.get(), "extract-map.png");
    shoot(dialog, "extract-dialog.png");

    // Model > Solve, then Processing > Extract QUARN Results.
    mWindow->chooseMenuItem(itemKey(QStringLiteral("MODEL_CMDS"), 2));
    ASSERT_TRUE(state().validSolution());
    closeLogViewers();
    dialog->processItem(1)->trigger();
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(dialog->processItem(2)->isEnabled());
    EXPECT_GT(info.grid().cell(5, 5).Head, 10);
    moveTo(inside.X, inside.Y);
    EXPECT_EQ(dialog->trackBox(8)->text(), QStringLiteral("10.0"));
    dialog->tabs()->setCurrentIndex(2);
    shoot(dialog, "extract-tracking.png");

    // Processing > Make MODFLOW Files: the options, then the eight files.
    onNextDialog([this](QWidget *options) {
        auto *d = qobject_cast<ModflowOptionsDialog *>(options);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("MODFLOW-96 Options"));
        EXPECT_EQ(d->fileBox(PkgRiv)->text(), state().solver.runBaseName + QStringLiteral(".riv"));
        EXPECT_FALSE(d->unitBox(PkgBas)->isVisible());
        // The Options buttons stay disabled; their handler says why.
        EXPECT_FALSE(d->optionsButton(PkgRch)->isEnabled());
        mPrompter.expectMessage(QStringLiteral("Not yet implemented"),
            QStringLiteral("No package options are available at this time"), MsgButtons::Ok, MsgIcon::Exclamation,
            MsgAnswer::Ok);
        d->optionsClicked();
        EXPECT_TRUE(mPrompter.allPlayed());
        shoot(d, "extract-options.png");
        clickButton(options, QStringLiteral("OK"));
    });
    dialog->processItem(2)->trigger();
    const QString base = state().solver.runFolder + state().solver.runBaseName;
    for (const char *extension : { ".bas", ".bcf", ".wel", ".riv", ".ckr", ".drn", ".rch", ".pcg", ".oc" })
        EXPECT_TRUE(QFileInfo::exists(base + QLatin1String(extension))) << extension;

    // Edit > MODFLOW Elements and a click on the well's cell.
    dialog->editItem(1)->trigger();
    EXPECT_EQ(mWindow->state().mouseAction(), 11);
    mPrompter.expectMessage(QStringLiteral("Query"), cellQueryText(info.grid(), wellCell.row, wellCell.col),
        MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    click(1200, 2250);
    EXPECT_TRUE(mPrompter.allPlayed());
    EXPECT_TRUE(cellQueryText(info.grid(), wellCell.row, wellCell.col)
                    .contains(QStringLiteral("WL_000011: Q = -100.0")));

    // File > Exit Grid Dialog: the grid is discarded, select mode again.
    mPrompter.expectMessage(QStringLiteral("Save grid?"),
        QStringLiteral("The current grid has been changed -- save it?"), MsgButtons::YesNo, MsgIcon::Question,
        MsgAnswer::No);
    dialog->fileItem(5)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(mExtract->dialog(), nullptr);
    EXPECT_EQ(mWindow->state().mouseMode(), 0);
    EXPECT_TRUE(mWindow->state().isEnabled(QStringLiteral("MODELMENU")));
    EXPECT_TRUE(mPrompter.allPlayed());
    // Showing it again starts from its first state.
    mWindow->chooseMenuItem(QStringLiteral("GRID_SHOW"));
    ASSERT_NE(mExtract->dialog(), nullptr);
    EXPECT_FALSE(mExtract->gridInfo()->GridPresent());
}

TEST_F(ExtractThroughMainWindow, TheGridOutlivesTheProject)
{
    createProject();
    enterModel();
    mWindow->chooseMenuItem(QStringLiteral("GRID_SHOW"));
    GridInfoDialog *dialog = mExtract->dialog();
    dialog->fileItem(0)->trigger();
    dialog->createButton()->click();
    click(1000, 2000);
    ASSERT_TRUE(mExtract->gridInfo()->GridPresent());
    // Closing the project leaves the grid; without a project its steps say so.
    mWindow->chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 4));
    ASSERT_FALSE(state().ProjectIsOpen);
    EXPECT_TRUE(mExtract->gridInfo()->GridPresent());
    mPrompter.expectMessage(QStringLiteral("No Solution"),
        QStringLiteral("No QUARN solution is present.\rPlease run QUARN before extracting grid "
                       "information."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    mExtract->gridInfo()->process(1);
    EXPECT_TRUE(mPrompter.allPlayed());
}

// Every name the help's entry of the dialog sets in bold is a caption of the
// dialog: a tab, a label, a button, a menu or its item, or a perimeter choice.
TEST_F(ExtractThroughMainWindow, TheHelpEntryNamesTheDialogsOwnCaptions)
{
    mWindow->chooseMenuItem(QStringLiteral("GRID_SHOW"));
    GridInfoDialog *dialog = mExtract->dialog();
    ASSERT_NE(dialog, nullptr);
    QSet<QString> captions;
    const auto add = [&captions](QString text) { captions.insert(text.remove(QLatin1Char('&')).simplified()); };
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        add(label->text());
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        add(button->text());
    for (const QAction *action : dialog->findChildren<QAction *>())
        add(action->text());
    for (const QMenu *menu : dialog->findChildren<QMenu *>())
        add(menu->title());
    for (int i = 0; i < dialog->tabs()->count(); ++i)
        add(dialog->tabs()->tabText(i));
    for (const QComboBox *box : dialog->findChildren<QComboBox *>())
        for (int i = 0; i < box->count(); ++i)
            add(box->itemText(i));

    QFile file(QStringLiteral(QUARN_TEST_DATA_DIR "/../../src/platform/gui/help/files.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    const qsizetype start = page.indexOf(QStringLiteral("<a name=\"ModflowExtract\">"));
    ASSERT_GE(start, 0);
    const QString entry = page.mid(start, page.indexOf(QStringLiteral("<h2>"), start) - start);
    const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"), QRegularExpression::DotMatchesEverythingOption);
    int named = 0;
    for (auto match = bold.globalMatch(entry); match.hasNext(); ++named) {
        const QString name = match.next().captured(1).simplified();
        EXPECT_TRUE(captions.contains(name)) << name.toStdString();
    }
    // The fields the entry explains, at least.
    EXPECT_GE(named, 30);
    for (const char *field : {"Rows", "Columns", "Row Spacing", "Column Spacing", "Layers", "Rotation", "Perimeter",
                              "Apply Analytic Elements", "Extract QUARN Results", "Make MODFLOW Files"})
        EXPECT_TRUE(entry.contains(QStringLiteral("<b>") + QLatin1String(field) + QStringLiteral("</b>"))) << field;
}

} // namespace
