// The map as a user meets it: a project opened from the command line shows
// its map between toolbar and status bar; the keys, the Window menu and the
// View menu's Toolbar reach the map through the redraw; the window drawn is
// the one stored; the default tracing step follows the window.

#include "app/gui/MainWindow.h"
#include "app/main_window/MenuTable.h"
#include "app/main_window/StartupSettings.h"
#include "MapOnly.h"
#include "solver/run/gui/ModelCommands.h"
#include "app/project/gui/ProjectController.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "platform/SettingsStore.h"
#include "settings/ModelSettingsForm.h"
#include "view/gui/MapWidget.h"

#include "DialogDriver.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::ScriptedPrompter;

namespace {

// Fixture around one temporary project. The window, the controllers and the map are built on one
// another, so they are declared in the order of their making; mMap is a plain pointer into
// mMapOnly and is valid just as long as that object lives.
class MapThroughMainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mPath = mDir.filePath(QStringLiteral("map.qrn"));
        createProjectDatabase(mPath);
        {
            // The inner block closes this connection before startUp() opens the same file. The
            // window stored here is 2000 units wide and the grid spacing 250, which makes eight
            // grid intervals across.
            Database db = Database::open(mPath);
            db.execute(QStringLiteral("update Model set WINDOWX1 = -1000, WINDOWX2 = 1000, WINDOWY1 = -1000, "
                                      "WINDOWY2 = 1000, EDITGRIDShow = 1, EDITGRIDSpacing = 250"));
            db.execute(QStringLiteral("update Project set QuarnBasePath = ?"), {mDir.path() + QLatin1Char('/')});
        }
        mStore = std::make_unique<SettingsStore>(mDir.filePath(QStringLiteral("QUARN2K.ini")));
        mStore->setValue(settingsApplication(), settingsStartupSection(), QStringLiteral("WelcomeBox"),
                         QStringLiteral("1"));
        // Each object from here on takes earlier ones by pointer or reference, which fixes this
        // order.
        mWindow = std::make_unique<MainWindow>(mStore.get(), &mPrompter);
        mProject = std::make_unique<ProjectController>(*mWindow);
        mModel = std::make_unique<ModelCommands>(*mProject);
        mMapOnly = std::make_unique<test::MapOnly>(*mWindow, *mProject, *mModel);
        mMap = &mMapOnly->map;
        mWindow->resize(900, 700);
        mWindow->startUp({{mPath}, false});
        ASSERT_TRUE(mProject->projectState().ProjectIsOpen);
        // Layout and paint events may still be queued after startUp(); they have to run before a
        // test reads the map's size or picture.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at its first assertion, and mWindow is still null
        // then.
        if (mWindow)
            mWindow->close();
        // Taken down in the reverse order of making, because the later objects were given
        // references to the earlier ones. The plain pointer is cleared before its owner goes.
        mMap = nullptr;
        mMapOnly.reset();
        mModel.reset();
        mProject.reset();
        mWindow.reset();
    }

    // Reads the window back from the file through a second, read-only connection, so it sees what
    // was saved and not what the program holds in memory. The select names WINDOWY2 before
    // WINDOWY1; the column order and the initialiser have to stay in step.
    WorldWindow stored()
    {
        Database db = Database::open(mPath, Database::OpenMode::ReadOnly);
        const QVariantList r = db.firstRow(QStringLiteral("select WINDOWX1, WINDOWX2, WINDOWY2, WINDOWY1 from Model"));
        return WorldWindow{r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble()};
    }
    // The key goes to the QWindow, from where Qt passes it on to the widget with the focus.
    // sendEvent() returns after the event is handled, so a test can read the new view in its next
    // line, and the event can live on the stack.
    void key(int qtKey)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(mWindow->windowHandle(), &press);
    }

    QTemporaryDir mDir;
    QString mPath;
    ScriptedPrompter mPrompter;
    std::unique_ptr<SettingsStore> mStore;
    std::unique_ptr<MainWindow> mWindow;
    std::unique_ptr<ProjectController> mProject;
    std::unique_ptr<ModelCommands> mModel;
    std::unique_ptr<test::MapOnly> mMapOnly;
    MapCommands *mMap = nullptr;
};

TEST_F(MapThroughMainWindow, OpenProjectShowsItsMap)
{
    ASSERT_EQ(mWindow->mapWidget(), mMap->widget());
    EXPECT_EQ(mMap->map().map().size(), mMap->widget()->size()) << "the picture fills the map";
    EXPECT_GE(mMap->map().baseRebuilds(), 1);
    const WorldWindow view = mProject->projectState().ViewWindow;
    EXPECT_EQ(stored(), view) << "the window drawn is stored";
    EXPECT_TRUE(mWindow->state().isEnabled(QStringLiteral("VIEWMENU")));
    EXPECT_TRUE(mWindow->state().isEnabled(itemKey(QStringLiteral("FILE_CMDS"), 7)));
    EXPECT_FALSE(mWindow->state().isEnabled(itemKey(QStringLiteral("Layermenu"), 2))) << "no solution";
    EXPECT_TRUE(mWindow->state().isChecked(itemKey(QStringLiteral("EDITORGRID"), 1))) << "the stored grid shows";
    // The editor grid is drawn: grey lines on the white map.  Its lines are
    // dotted, so a band of rows is looked at, not one row that may fall
    // between the dots.
    const QImage &picture = mMap->map().map().image();
    int grey = 0;
    // Counts picture columns, not pixels: a column adds one as soon as one of its eight rows is
    // not white. The mask drops the alpha byte, so opaque white 0xFFFFFFFF compares as 0xFFFFFF.
    for (int x = 0; x < picture.width(); ++x) {
        bool hit = false;
        for (int y = picture.height() / 3; y < picture.height() / 3 + 8 && !hit; ++y)
            hit = (picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        grey += hit;
    }
    EXPECT_GT(grey, 2);
    // The default tracing step follows the window.
    EXPECT_NEAR(mModel->settingsForm().values().defaultStepSize.toDouble(), MapView::ComputeDefaultStep(view),
                1e-3);
}

TEST_F(MapThroughMainWindow, KeysAndWindowMenuReachTheZoomCommands)
{
    const WorldWindow start = mProject->projectState().ViewWindow;
    key(Qt::Key_PageDown); // zoom in
    const WorldWindow in = mProject->projectState().ViewWindow;
    // A view 2000 units wide becomes 1000 wide. The steps below build on this view, so their order
    // matters.
    EXPECT_DOUBLE_EQ(in.X2 - in.X1, (start.X2 - start.X1) / 2);
    EXPECT_EQ(stored(), in);
    key(Qt::Key_Left);
    // The arrow moves by a quarter of the current width, 250 units for a width of 1000. Right then
    // has to take back the same amount, or the zoom out would not end at the start.
    EXPECT_DOUBLE_EQ(mProject->projectState().ViewWindow.X1, in.X1 - (in.X2 - in.X1) / 4);
    key(Qt::Key_Right);
    mWindow->chooseMenuItem(itemKey(QStringLiteral("ZOOM_CMDS"), 2));
    const WorldWindow back = mProject->projectState().ViewWindow;
    // Halving, shifting and doubling can each round, hence the small tolerance in place of an
    // exact comparison.
    EXPECT_NEAR(back.X1, start.X1, 1e-9) << "zoom out comes back";
    EXPECT_NEAR(back.X2, start.X2, 1e-9);
    EXPECT_NEAR(back.Y1, start.Y1, 1e-9);
    EXPECT_NEAR(back.Y2, start.Y2, 1e-9);
}

TEST_F(MapThroughMainWindow, ToolbarItemSwitchesThroughTheRedraw)
{
    const int heightWithToolbar = mMap->widget()->height();
    mWindow->chooseMenuItem(itemKey(QStringLiteral("Layermenu"), 9));
    EXPECT_FALSE(mWindow->toolbar()->isVisible());
    // The second round handles events that the first one put in the queue, such as a redraw that
    // follows the new layout.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GT(mMap->widget()->height(), heightWithToolbar) << "the map takes the toolbar's place";
    EXPECT_EQ(mMap->map().map().size(), mMap->widget()->size());
}

TEST_F(MapThroughMainWindow, OneMouseDisabledFlag)
{
    // A reference, not a copy: the flag is set through the shell state and read here, then cleared
    // here and read there, which shows that both reach one value.
    ProjectState &state = mProject->projectState();
    EXPECT_FALSE(state.MouseDisabled);
    EXPECT_FALSE(mWindow->state().mouseDisabled());
    mWindow->state().disableMouse();
    EXPECT_TRUE(state.MouseDisabled);
    state.MouseDisabled = false;
    EXPECT_FALSE(mWindow->state().mouseDisabled());
}

} // namespace

// File > Print on a desktop without a printer: the print dialog comes with
// its own "Print to File (PDF)" chosen and offers a file beside the project,
// named after it.  Cancel prints nothing and says nothing; Print writes the
// map on one page of a PDF file that the PDF tools read.
TEST_F(MapThroughMainWindow, PrintWritesTheMapToAPdfFileWithoutAPrinter)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is set up here: a test sends nothing to it";
    const QString pdf = mDir.filePath(QStringLiteral("map.pdf"));
    // Cancel has to come first: the file does not exist yet, so the check after it can expect
    // none. After Print it would find the file already written.
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print ? "Print" : "Cancel");
        QString choice, offered;
        // Registered before the menu item is chosen, because the dialog comes up during that call.
        // The captured strings are read right after it.
        quarn::test::onNextDialog([&](QWidget *dialog) {
            auto *d = qobject_cast<QPrintDialog *>(dialog);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->testOption(QAbstractPrintDialog::PrintToFile));
            // The boxes are looked up by the object names inside Qt's own dialog. If one is not
            // found, its string stays empty and the comparison after the dialog fails.
            if (auto *printers = d->findChild<QComboBox *>(QStringLiteral("printers")))
                choice = printers->currentText();
            if (auto *file = d->findChild<QLineEdit *>(QStringLiteral("filename")))
                offered = file->text();
            // Both rounds save to the same name, so the picture that stays is the one from the
            // Print round.
            if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR")) {
                QApplication::processEvents();
                d->grab().save(qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QStringLiteral("/print.png"));
            }
            if (print)
                d->accept();
            else
                d->reject();
        });
        mWindow->chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 7));
        EXPECT_EQ(choice, QStringLiteral("Print to File (PDF)"));
        EXPECT_EQ(offered, pdf);
        EXPECT_TRUE(mPrompter.records().isEmpty());
        EXPECT_EQ(QFileInfo::exists(pdf), print);
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // This also fails when pdfinfo could not be started, so the test needs that program on the
    // path.
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_EQ(info.exitCode(), 0);
    const QString text = QString::fromLatin1(info.readAllStandardOutput());
    // The line end in the pattern keeps a count such as 10 or 12 from passing as 1.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << text.toStdString();
}
