/*
 * Drives a real main window through start, menus, toolbar, keys, help and shut-down, and checks
 * what a user would see. Each test gets its own temporary folder with a settings file and a
 * scripted prompter; it stores settings and queues expected messages first, then starts the window
 * and sends it commands. Commands are found by name in the window's command table, so a test can
 * put a counter or a throwing lambda behind a menu item or button and follow the click to it.
 * Anything that answers a modal dialog must be registered before the call that opens the dialog,
 * because that call returns only after the dialog closes.
 */
#include "elements/ElementMapModes.h"
#include "app/gui/MainWindow.h"

#include "app/main_window/StartupSettings.h"
#include "app/main_window/gui/WelcomeBox.h"
#include "base/QuarnError.h"
#include "platform/SetFolders.h"
#include "platform/SettingsStore.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/TextViewer.h"
#include "platform/gui/WindowPlacement.h"
#include "platform/HelpTopics.h"
#include "platform/ManualsBrowser.h"
#include "platform/gui/HelpViewer.h"
#include "dialogs/BarrierDialogValues.h"
#include "dialogs/InhomogeneityDialogValues.h"
#include "dialogs/LakeDialogValues.h"
#include "dialogs/LinesinkDialogValues.h"
#include "dialogs/ParticleDialogValues.h"
#include "dialogs/TestPointDialogValues.h"
#include "dialogs/TextLabelDialogValues.h"
#include "dialogs/UniformFlowDialogValues.h"
#include "dialogs/WellDialogValues.h"
#include "settings/ContinueSolveForm.h"
#include "settings/SolverTableEditor.h"
#include "settings/UnitDialogs.h"
#include "solver/input/IterationsPrompt.h"
#include "solver/run/SolvePromptTexts.h"

#include "ScriptedPrompter.h"
#include "Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QMessageBox>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

#include "DialogDriver.h"

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;
using quarn::test::ScriptedPrompter;

namespace {

// GoogleTest builds a new fixture object for each test, so neither the stored settings nor the
// queued messages carry over from one test to the next. The windows are locals of the test bodies
// and hold pointers to the store and the prompter, which therefore have to outlive them.
class MainWindowTest : public ::testing::Test
{
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so no test goes on with a null
    // store.
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mStore = std::make_unique<SettingsStore>(mDir.filePath(QStringLiteral("QUARN2K.ini")));
    }
    // Values go in as raw text without a check, which lets a test store damaged ones such as
    // "twelve" for a number. The window takes them up while it starts, so call this before the
    // start.
    void put(const char *key, const char *value)
    {
        mStore->setValue(settingsApplication(), settingsStartupSection(), QString::fromLatin1(key),
                         QString::fromLatin1(value));
    }
    // Reads through the same store object the window was given, so what the window has written can
    // be checked without opening the file a second time.
    QString get(const char *key) const
    {
        return mStore->value(settingsApplication(), settingsStartupSection(), QString::fromLatin1(key));
    }
    // A window started without splash and without the Welcome box.
    std::unique_ptr<MainWindow> startedWindow(const QStringList &arguments = {})
    {
        // "1" is what the ticked box leaves behind. Without it the modal Welcome box would open
        // inside startUp with nothing there to close it. This overwrites a value the test stored
        // for the same key.
        put("WelcomeBox", "1");
        auto window = std::make_unique<MainWindow>(mStore.get(), &mPrompter);
        window->startUp({arguments, false});
        return window;
    }
    // Brings the shell into the state of an open project without loading any database: menus,
    // mouse, mode and toolbar follow, but there is no model behind them. Tests that then run a
    // command therefore put their own handler in its place.
    static void openProject(MainWindow &window)
    {
        ShellState &state = window.state();
        // The flag is set first, so that the calls after it already find a project open.
        state.setProjectOpen(true);
        state.turnOnMenus();
        state.applyRedrawState(false, false);
        state.enableMouse();
        state.clearMouseMode();
        state.setUpToolbar();
    }
    // Sends the press to the native window instead of a widget, so it takes Qt's normal route to
    // whatever has the focus. The window must have been shown, since windowHandle() is null before
    // that. Delivery is synchronous: the result can be checked on the next line.
    static void pressKey(MainWindow &window, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &press);
    }

    // Declared before the store so that it outlives it: members are destroyed in reverse order,
    // and the folder with the settings file goes last.
    QTemporaryDir mDir;
    // Built in SetUp, because the path of its file is known only once the temporary folder exists.
    std::unique_ptr<SettingsStore> mStore;
    // Messages are queued before the action that raises them; allPlayed() then tells whether the
    // queue was used up.
    ScriptedPrompter mPrompter;
};

} // namespace

// The ticked "don't show" box must reach the store even though the user leaves by the start
// button. With no project the File, Tools and Help menus are on, while Edit, the print button and
// the mouse are off.
TEST_F(MainWindowTest, StartWithoutProjectOffersTheWelcomeBoxAndRemembersItsTick)
{
    MainWindow window(mStore.get(), &mPrompter);
    // A start value no button is expected to give: if the callback below never ran, the comparison
    // with 3 fails instead of passing by chance.
    int result = -2;
    onNextDialog([&](QWidget *dialog) {
        auto *welcome = qobject_cast<WelcomeBox *>(dialog);
        ASSERT_NE(welcome, nullptr);
        EXPECT_TRUE(welcome->tutorialButton()->autoDefault());
        EXPECT_EQ(welcome->focusWidget(), welcome->startButton());
        welcome->dontShowBox()->setChecked(true);
        welcome->startButton()->click();
        // Read while the dialog still exists; once startUp has returned, the box may be gone.
        result = welcome->result();
    });
    window.startUp({{}, false});
    EXPECT_EQ(result, 3);
    EXPECT_EQ(get("WelcomeBox"), QStringLiteral("1"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), versionCaption());
    EXPECT_TRUE(window.menu(QStringLiteral("FILEMENU"))->menuAction()->isEnabled());
    EXPECT_TRUE(window.menu(QStringLiteral("TOOLSMENU"))->menuAction()->isEnabled());
    EXPECT_TRUE(window.menu(QStringLiteral("HELPMENU"))->menuAction()->isEnabled());
    EXPECT_FALSE(window.menu(QStringLiteral("EDITMENU"))->menuAction()->isEnabled());
    EXPECT_FALSE(window.menuAction(QStringLiteral("LeakageCheck"))->isVisible());
    EXPECT_TRUE(window.toolbarAction(QStringLiteral("FILEOPEN"))->isVisible());
    EXPECT_FALSE(window.toolbarAction(QStringLiteral("FILEPRINT"))->isVisible());
    EXPECT_TRUE(window.state().mouseDisabled());
}

// In the first folder the staged m.bas.new must take the place of m.bas, so its content goes from
// "old" to "new" and the plan disappears. In the second the plan is refused as a whole: the file
// it names and the plan itself stay, and the user is told.
TEST_F(MainWindowTest, StartFinishesTheSetsOfRememberedFoldersAndRefusesForeignPlans)
{
    // Two folders a killed earlier run was writing MODFLOW sets into: one
    // whose set was staged whole, one holding a plan of no set of its.
    const QString whole = mDir.filePath(QStringLiteral("whole")) + QLatin1Char('/');
    // The closing slash matters: file names are appended directly to the folder, here and in the
    // expected message.
    const QString foreign = mDir.filePath(QStringLiteral("foreign")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(whole));
    ASSERT_TRUE(QDir().mkpath(foreign));
    // Hides the fixture's put() within this test. An ASSERT inside the lambda leaves only the
    // lambda, not the test.
    const auto put = [](const QString &file, const QByteArray &content) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    put(whole + QStringLiteral("m.bas"), "old");
    put(whole + QStringLiteral("m.bas.new"), "new");
    // A plan is the word "commit" on the first line and then one file name to a line.
    put(whole + QStringLiteral("quarn-modflow-set.plan"), "commit\nm.bas\n");
    put(mDir.filePath(QStringLiteral("victim.txt")), "kept");
    // Appended to the folder, this name gives foreign//../victim.txt, which resolves to the
    // victim.txt beside the folder and so outside it.
    put(foreign + QStringLiteral("quarn-modflow-set.plan"), "commit\n/../victim.txt\n");
    rememberSetFolder(SetKind::Modflow, whole);
    rememberSetFolder(SetKind::Modflow, foreign);

    // Queued before the window starts, because the plans are carried out or refused during the
    // start itself.
    mPrompter.expectMessage(QStringLiteral("Error"),
                            QStringLiteral("The MODFLOW set plan ") + foreign +
                                QStringLiteral("quarn-modflow-set.plan names \"/../victim.txt\", which is not a "
                                               "file of the MODFLOW data set it was written for in its folder.\rIt "
                                               "was not carried out, and no file was changed. Remove it if no MODFLOW "
                                               "files are being written into that folder."),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    auto window = startedWindow();
    EXPECT_TRUE(mPrompter.allPlayed());
    QFile done(whole + QStringLiteral("m.bas"));
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    EXPECT_EQ(done.readAll(), "new");
    EXPECT_FALSE(QFile::exists(whole + QStringLiteral("quarn-modflow-set.plan")));
    EXPECT_TRUE(QFile::exists(foreign + QStringLiteral("quarn-modflow-set.plan")));
    EXPECT_TRUE(QFile::exists(mDir.filePath(QStringLiteral("victim.txt"))));
    // The refused folder is forgotten as well, so the next start does not raise the same message
    // again.
    EXPECT_EQ(rememberedSetFolders(SetKind::Modflow), QStringList{});
}

// The other way out of the Welcome box: the tutorial button closes it and opens the help on its
// page. The tick was left alone, so "0" is stored and the box will come again.
TEST_F(MainWindowTest, TutorialOpensItsHelpTopic)
{
    MainWindow window(mStore.get(), &mPrompter);
    onNextDialog([](QWidget *dialog) { qobject_cast<WelcomeBox *>(dialog)->tutorialButton()->click(); });
    window.startUp({{}, false});
    ASSERT_NE(window.helpViewer(), nullptr);
    EXPECT_EQ(window.helpViewer()->currentPage(), QStringLiteral("qrc:/help/tutorial.html"));
    EXPECT_TRUE(window.helpViewer()->isVisible());
    EXPECT_EQ(get("WelcomeBox"), QStringLiteral("0"));
}

// The command line arrives split at its spaces. The two pieces "/data/my and model.mdb" are joined
// with a blank and lose the outer quotes, which gives the single path /data/my model.mdb.
TEST_F(MainWindowTest, CommandLineProjectIsOpenedWithoutItsQuotes)
{
    put("WelcomeBox", "0"); // the Welcome box would show without a path
    MainWindow window(mStore.get(), &mPrompter);
    QStringList opened;
    // The opener has to be in place before startUp, which is where the path is handed over.
    window.setStartupProjectOpener([&](const QString &path) { opened << path; });
    window.startUp({{QStringLiteral("\"/data/my"), QStringLiteral("model.mdb\"")}, false});
    EXPECT_EQ(opened, QStringList{QStringLiteral("/data/my model.mdb")});
}

// startedWindow sets no opener, so a path given at the start ends in the same message as a menu
// command without a handler.
TEST_F(MainWindowTest, CommandLineProjectWithoutOpenerSaysSo)
{
    mPrompter.expectMessage(QString(), QStringLiteral("Not available yet"));
    auto window = startedWindow({QStringLiteral("/data/model.mdb")});
}

// One damaged value of each sort: a word for a number, a position far off any screen, a width that
// overflows an integer, and a word that is neither true nor false. The window must still come up
// where part of it can be seen, and an unreadable Toolbar value counts as ticked.
TEST_F(MainWindowTest, DamagedSettingsDoNotStopStartUp)
{
    put("Top", "twelve");
    put("Left", "-99999999");
    put("Width", "1e300");
    put("Toolbar", "perhaps");
    auto window = startedWindow();
    EXPECT_TRUE(window->isVisible());
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(window->frameGeometry()));
    EXPECT_TRUE(window->state().isChecked(QStringLiteral("Layermenu(9)")));
}

// Widths are given in twips, 1440 to the inch, so at 96 dpi the second panel's 4815 twips come to
// 321 pixels. The tolerance of one pixel covers the rounding.
TEST_F(MainWindowTest, NoProjectStatusBarHasFiveEmptyPanelsAtTheirWidths)
{
    auto window = startedWindow();
    const double dpi = window->logicalDpiX();
    const int twips[] = {1440, 4815, 1200, 1350, 1350};
    // Sums the measured widths, not the computed ones, so rounding errors do not add up from panel
    // to panel and each panel must start exactly where the one before it ends.
    int left = 0;
    for (int panel = 1; panel <= 5; ++panel) {
        QLabel *label = window->statusPanel(panel);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->text().isEmpty()) << panel;
        EXPECT_NEAR(label->width(), twips[panel - 1] * dpi / 1440.0, 1.0) << panel;
        EXPECT_EQ(label->x(), left) << panel;
        left += label->width();
    }
    // A narrow window cuts the last panels off; it does not squeeze them.
    window->resize(300, window->height());
    // Lets the layout settle after the resize before the panel is measured.
    QApplication::processEvents();
    EXPECT_NEAR(window->statusPanel(2)->width(), 4815 * dpi / 1440.0, 1.0);
}

// A panel whose text needs more than its design width takes that width, so
// "Add Particle Grid" or a long selection note shows whole; the panels after
// it move on.
TEST_F(MainWindowTest, StatusPanelsWidenForTheirText)
{
    auto window = startedWindow();
    const double dpi = window->logicalDpiX();
    // Activity and feedback fill the first two panels. The third gets no text, so its unchanged
    // width shows that a panel grows for its own text and not because its neighbours did.
    window->state().setActivity(QStringLiteral("Add Particle Grid"));
    window->state().setFeedback(QStringLiteral("Linesink: River   Starting Head: 100.00 Ending Head: 108.00 "
                                               "Resistance: 0.00 Width: 10.00 Depth: 1.00"));
    QApplication::processEvents();
    int left = 0;
    // Two conditions hold for each panel: it is at least as wide as its text asks for, and it
    // starts where the previous one ends, so a widened panel pushes the others along instead of
    // covering them.
    for (int panel = 1; panel <= 5; ++panel) {
        QLabel *label = window->statusPanel(panel);
        EXPECT_GE(label->width(), label->sizeHint().width()) << panel;
        EXPECT_EQ(label->x(), left) << panel;
        left += label->width();
    }
    EXPECT_NEAR(window->statusPanel(3)->width(), 1200 * dpi / 1440.0, 1.0) << "an empty panel keeps its width";
}

// Every other window widens to show its whole title at the desktop's font:
// fixed, laid out (box or grid) and free windows alike, a layout of fixed
// size that was laid out before its showing (it sets the window's size again
// when shown) and a message box (it sizes itself at every showing).
TEST_F(MainWindowTest, WindowsShowTheirWholeTitle)
{
    auto window = startedWindow();
    const QString title = QStringLiteral("Line-sink Information:         ( F1 for Help)");
    QDialog fixed(window.get());
    fixed.setWindowTitle(title);
    // Far narrower than the title needs, and with equal minimum and maximum sizes, so the widening
    // has to move both limits; a plain resize would be clamped back to 120.
    fixed.setFixedSize(120, 80);
    QDialog boxed(window.get());
    boxed.setWindowTitle(title);
    auto *box = new QVBoxLayout(&boxed);
    // With this constraint the layout sets the window's size from its contents, here a single
    // letter, and would undo a width set on the window alone.
    box->setSizeConstraint(QLayout::SetFixedSize);
    box->addWidget(new QLabel(QStringLiteral("x"), &boxed));
    QDialog gridded(window.get());
    gridded.setWindowTitle(title);
    auto *grid = new QGridLayout(&gridded);
    grid->addWidget(new QLabel(QStringLiteral("a"), &gridded), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("b"), &gridded), 0, 1);
    QDialog free(window.get());
    free.setWindowTitle(title);
    free.resize(100, 60);
    QDialog laidOut(window.get());
    laidOut.setWindowTitle(title);
    auto *fixedBox = new QVBoxLayout(&laidOut);
    fixedBox->setSizeConstraint(QLayout::SetFixedSize);
    fixedBox->addWidget(new QLabel(QStringLiteral("y"), &laidOut));
    laidOut.adjustSize();
    QMessageBox message(QMessageBox::Critical, QStringLiteral("Unhandled Error -- Contact the Authors"),
                        QStringLiteral("Short"), QMessageBox::Ok, window.get());
    // The cast gives the list one element type; without it the QMessageBox pointer would keep the
    // compiler from deducing the type of the braced list.
    for (QDialog *dialog : {&fixed, &boxed, &gridded, &free, &laidOut, static_cast<QDialog *>(&message)}) {
        dialog->show();
        QApplication::processEvents();
        EXPECT_GE(dialog->width(), titleBarWidth(*dialog)) << dialog->windowTitle().toStdString();
        // The second showing matters because some windows compute their size anew each time they
        // are shown and would lose a width given only at the first.
        dialog->hide();
        dialog->show();
        QApplication::processEvents();
        EXPECT_GE(dialog->width(), titleBarWidth(*dialog)) << "again at the next showing";
        dialog->hide();
    }
    // Equal limits mean the user still cannot resize the window after it was widened.
    EXPECT_EQ(fixed.minimumWidth(), fixed.maximumWidth()) << "a fixed window stays fixed";
}

// Menu items and toolbar buttons reach their command through the same table. One without a handler
// answers with a message instead of doing nothing.
TEST_F(MainWindowTest, CommandsWithoutHandlerSayTheyAreNotAvailable)
{
    auto window = startedWindow();
    mPrompter.expectMessage(QString(), QStringLiteral("Not available yet"), MsgButtons::Ok, MsgIcon::Information,
                            MsgAnswer::Ok);
    window->chooseMenuItem(QStringLiteral("FILE_CMDS(1)"));

    QList<int> opened;
    window->commands().setHandler(QStringLiteral("FileOpenProject"), [&](int index) { opened << index; });
    window->menuAction(QStringLiteral("FILE_CMDS(2)"))->trigger();
    window->clickToolbarButton(QStringLiteral("FILEOPEN"));
    // The handler gets the index of the menu item, 2 for FILE_CMDS(2), and -1 when the call came
    // from the toolbar button, so it can tell the two apart.
    EXPECT_EQ(opened, (QList<int>{2, -1}));
}

// Three separate reasons must each stop an item from running: its menu is off, the item is
// disabled, the item is hidden. The count goes to 1 at the one allowed click and stays there.
TEST_F(MainWindowTest, DisabledItemsAndHiddenButtonsRunNothing)
{
    auto window = startedWindow();
    int runs = 0;
    window->commands().setHandler(QStringLiteral("ElemSetProperties"), [&](int) { ++runs; });
    window->chooseMenuItem(QStringLiteral("EDIT_CMDS(1)")); // the Edit menu is off
    EXPECT_EQ(runs, 0);
    openProject(*window);
    window->chooseMenuItem(QStringLiteral("EDIT_CMDS(1)"));
    EXPECT_EQ(runs, 1);
    window->state().setEnabled(QStringLiteral("EDIT_CMDS(1)"), false);
    window->chooseMenuItem(QStringLiteral("EDIT_CMDS(1)"));
    EXPECT_EQ(runs, 1);
    // Enabled again before it is hidden, so that being hidden is the only thing left that can stop
    // the click.
    window->state().setEnabled(QStringLiteral("EDIT_CMDS(1)"), true);
    window->state().setVisible(QStringLiteral("EDIT_CMDS(1)"), false);
    window->chooseMenuItem(QStringLiteral("EDIT_CMDS(1)"));
    EXPECT_EQ(runs, 1);
    window->clickToolbarButton(QStringLiteral("filenew"));
}

// The tests change the ShellState and read the widgets straight afterwards, without processing
// events, so the window must follow each change at once.
TEST_F(MainWindowTest, WidgetsFollowTheShellState)
{
    auto window = startedWindow();
    openProject(*window);
    ShellState &state = window->state();
    EXPECT_TRUE(window->toolbarAction(QStringLiteral("WINDOWRECENTER"))->isVisible());
    EXPECT_FALSE(window->toolbarAction(QStringLiteral("EDITDELETE"))->isEnabled());

    state.setCaption(QStringLiteral("EDIT_CMDS(1)"), QStringLiteral("Well &Properties"));
    EXPECT_EQ(window->menuAction(QStringLiteral("EDIT_CMDS(1)"))->text(), QStringLiteral("Well &Properties"));
    state.setNote(QStringLiteral("Contours: Heads"));
    EXPECT_EQ(window->statusPanel(3)->text(), QStringLiteral("Contours: Heads"));
    EXPECT_EQ(window->statusPanel(3)->width(), 134);
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Select"));
    EXPECT_EQ(window->statusPanel(2)->text(), QStringLiteral("Click mouse button to select element"));

    // Turning the menus off also disables the toolbar, so no command can be started from there
    // either.
    state.turnOffMenus();
    EXPECT_FALSE(window->toolbar()->isEnabled());
    EXPECT_FALSE(window->menu(QStringLiteral("FILEMENU"))->menuAction()->isEnabled());

    // View > Toolbar is ticked by the shell; the redraw then hides the bar.
    window->menuAction(QStringLiteral("Layermenu(9)"))->trigger(); // menus are off: nothing happens
    EXPECT_TRUE(state.isChecked(QStringLiteral("Layermenu(9)")));
    // The same trigger now works because the menus are back on; the click before it left both the
    // item and its tick unchanged.
    state.turnOnMenus();
    window->menuAction(QStringLiteral("Layermenu(9)"))->trigger();
    EXPECT_FALSE(state.isChecked(QStringLiteral("Layermenu(9)")));
    EXPECT_FALSE(window->menuAction(QStringLiteral("Layermenu(9)"))->isChecked());
    state.applyRedrawState(false, false);
    EXPECT_FALSE(window->toolbar()->isVisible());
}

// Triggering a checkable QAction flips its tick by itself. For an item that starts an operation
// the tick belongs to the shell state, so when the handler ran and set nothing, state and widget
// must both still be unticked.
TEST_F(MainWindowTest, OperationTicksAreNotFlippedByTheMenu)
{
    auto window = startedWindow();
    openProject(*window);
    // The item depends on results being present; while it is disabled the trigger would not reach
    // the handler.
    window->state().setResultItemsEnabled(true);
    int runs = 0;
    window->commands().setHandler(QStringLiteral("SolverIntegrityCheck"), [&](int) { ++runs; });
    window->menuAction(QStringLiteral("SolverIntegrityCheck"))->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(window->state().isChecked(QStringLiteral("SolverIntegrityCheck")));
    EXPECT_FALSE(window->menuAction(QStringLiteral("SolverIntegrityCheck"))->isChecked());
}

TEST_F(MainWindowTest, KeysZoomOnlyWithAProjectAndFreeMenus)
{
    auto window = startedWindow();
    QList<int> codes;
    window->commands().setHandler(QStringLiteral("ZoomActions"), [&](int code) { codes << code; });
    pressKey(*window, Qt::Key_PageDown); // no project
    openProject(*window);
    codes.clear();
    pressKey(*window, Qt::Key_PageDown);
    pressKey(*window, Qt::Key_Home);
    pressKey(*window, Qt::Key_Left);
    pressKey(*window, Qt::Key_A);
    // Starting a map mode turns the menus off, and with them the zoom keys.
    window->state().startMapMode(addWellMode());
    pressKey(*window, Qt::Key_PageUp); // menus off
    // Page Down gives 1, Home 3 and Left 9. The letter A is no zoom key, and Page Up adds nothing
    // because a mode is running.
    EXPECT_EQ(codes, (QList<int>{1, 3, 9}));
}

// Buttons take two routes: zoom buttons pass a code to the same ZoomActions handler the keys use,
// while element buttons start a map mode through the element commands.
TEST_F(MainWindowTest, ToolbarButtonsStartModesAndZooms)
{
    auto window = startedWindow();
    openProject(*window);
    QList<int> codes;
    int selectionOff = 0;
    window->commands().setHandler(QStringLiteral("ZoomActions"), [&](int code) { codes << code; });
    window->state().setTurnOffSelection([&] { ++selectionOff; });
    // Without the element commands that place a well, no mode starts.
    mPrompter.expectMessage(QString(), QStringLiteral("Not available yet"));
    window->clickToolbarButton(QStringLiteral("ELEMWELL"));
    // Action 0 means no mode is running; the menus must stay on too, or a failed start would leave
    // the user locked out of them.
    EXPECT_EQ(window->state().mouseAction(), 0);
    EXPECT_FALSE(window->state().menusOff());
    window->clickToolbarButton(QStringLiteral("WINDOWSCROLLUP"));
    window->clickToolbarButton(QStringLiteral("WINDOWRECENTER"));
    EXPECT_EQ(codes, (QList<int>{11, 13}));
    // The mode a button starts, as the element commands start it.
    window->state().startMapMode(addWellMode());
    // Starting a mode drops the current selection exactly once, then sets the action, the status
    // text and the cursor and turns the toolbar off.
    EXPECT_EQ(selectionOff, 1);
    EXPECT_EQ(window->state().mouseAction(), 1);
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Add Well"));
    EXPECT_EQ(window->mapWidget()->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(window->toolbar()->isEnabled());
}

// The mode has turned the menus off, so ending it has to give them back along with the "Select"
// status, and the map is redrawn once with code 0.
TEST_F(MainWindowTest, ResizeEndsDeleteParticleModeAndRedraws)
{
    auto window = startedWindow();
    openProject(*window);
    QList<int> codes;
    window->commands().setHandler(QStringLiteral("ZoomActions"), [&](int code) { codes << code; });
    window->state().startMapMode(deleteParticleMode());
    ASSERT_EQ(window->state().mouseAction(), 33);
    ASSERT_FALSE(window->menu(QStringLiteral("TOOLSMENU"))->menuAction()->isEnabled());

    // The checks follow without processing events, so the mode has to end within the resize
    // itself.
    window->resize(window->size() + QSize(40, 30));
    EXPECT_EQ(window->state().mouseAction(), 0);
    EXPECT_FALSE(window->state().menusOff());
    EXPECT_TRUE(window->menu(QStringLiteral("TOOLSMENU"))->menuAction()->isEnabled());
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Select"));
    EXPECT_EQ(codes, QList<int>{0});
}

// The window does not know where a solution lies; it asks a locator for the folder and the run
// name. Until one is set, the item answers that it is not available.
TEST_F(MainWindowTest, RunFilesOpenInTheTextViewer)
{
    auto window = startedWindow();
    openProject(*window);
    window->state().setResultItemsEnabled(true);
    mPrompter.expectMessage(QString(), QStringLiteral("Not available yet"));
    window->chooseMenuItem(QStringLiteral("RUN_FILES(7)"));

    QFile log(mDir.filePath(QStringLiteral("message.log")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("Solved in 12 iterations\n");
    // Closed first, so that buffered text is on the disk before the viewer reads the file.
    log.close();
    window->setSolutionLocator([this] { return MainWindow::SolutionLocation{mDir.path(), QStringLiteral("run1")}; });
    window->chooseMenuItem(QStringLiteral("RUN_FILES(7)"));
    auto *viewer = window->findChild<TextViewer *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("message.log"));
    EXPECT_EQ(viewer->text(), QStringLiteral("Solved in 12 iterations\n"));
}

// An exception from a handler must end in a message box and not escape into Qt's event loop. The
// box names the entry point and not the command: the same failing Fileprint is reported as
// Toolbar1_ButtonClick from the button and as File_CMDS_Click from the menu.
TEST_F(MainWindowTest, FailuresInMenuAndToolbarCommandsAreReported)
{
    auto window = startedWindow();
    openProject(*window);
    window->commands().setHandler(QStringLiteral("ModelGetSize"), [](int) { throw QuarnError(0, QStringLiteral("Disk full")); });
    mPrompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                            QStringLiteral("Unhandled error in MODELSIZE_Click\r"
                                           "QUARN may have become unstable.  For best results, exit QUARN and restart\r"
                                           "If the problem persists, contact the authors\rDisk full"));
    window->chooseMenuItem(QStringLiteral("MODELSIZE"));
    EXPECT_TRUE(mPrompter.allPlayed());

    window->commands().setHandler(QStringLiteral("Fileprint"), [](int) { throw QuarnError(76, QStringLiteral("Path not found")); });
    mPrompter.expectMessage(QString(), QStringLiteral("Path not found (error number 76)  Toolbar1_ButtonClick"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    window->clickToolbarButton(QStringLiteral("FILEPRINT"));
    mPrompter.expectMessage(QString(), QStringLiteral("Path not found (error number 76)  File_CMDS_Click"),
                            MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    window->chooseMenuItem(QStringLiteral("FILE_CMDS(7)"));
    EXPECT_TRUE(mPrompter.allPlayed());
}

// The failure boxes of the menu arrays name their click handlers as the boxes
// have always spelt them, which for three arrays is not the array's own name.
TEST_F(MainWindowTest, MenuFailureBoxesNameTheirHandlers)
{
    auto window = startedWindow();
    openProject(*window);
    // One menu item with the command it must lead to and the handler name its failure box must
    // show.
    struct Case
    {
        const char *item;
        const char *command;
        const char *handler;
    };
    const Case cases[] = {
        {"MODEL_CMDS(1)", "ModelSettings", "Model_cmds_Click"},
        {"Layermenu(1)", "ViewToggle", "layermenu_Click"},
        {"EDIT_CMDS(1)", "ElemSetProperties", "EDIT_CMDS_Click"},
        {"TOOLS_CMDS(0)", "GUIOptions", "TOOLS_CMDS_Click"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const QString item = QString::fromLatin1(c.item);
        const MenuItemDef *def = findMenuItem(item);
        ASSERT_NE(def, nullptr);
        // Checked first, because the throwing handler is set under this name; if the item led to
        // another command, the failure would otherwise show up as a missing message that is harder
        // to explain.
        ASSERT_EQ(def->command, QString::fromLatin1(c.command));
        // Some items may be off in this state, and a disabled item would never reach the handler.
        window->state().setEnabled(item, true);
        window->commands().setHandler(def->command, [](int) { throw QuarnError(0, QStringLiteral("Disk full")); });
        mPrompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                                QStringLiteral("Unhandled error in ") + QString::fromLatin1(c.handler)
                                    + QStringLiteral("\r"
                                                     "QUARN may have become unstable.  For best results, exit QUARN "
                                                     "and restart\r"
                                                     "If the problem persists, contact the authors\rDisk full"));
        window->chooseMenuItem(item);
        EXPECT_TRUE(mPrompter.allPlayed());
    }
}

// Closing stores the toolbar tick and the window's placement and runs the close-all callback once.
// A second start from the same store must then give the same window.
TEST_F(MainWindowTest, ShutDownWritesPlacementAndClosesTheProject)
{
    // One inch from the top and the left. At 96 dpi a pixel is 15 twips, so the width of 9000 is
    // 600 pixels.
    put("Top", "1440");
    put("Left", "1440");
    put("Width", "9000");
    put("Height", "7000");
    auto window = startedWindow();
    int closeAll = 0;
    window->setCloseAll([&] { ++closeAll; });
    window->state().setChecked(QStringLiteral("Layermenu(9)"), false);
    window->close();
    EXPECT_EQ(closeAll, 1);
    EXPECT_EQ(get("Toolbar"), QStringLiteral("False"));
    const WindowPlacement stored = readStartupValues(*mStore).placement;
    // The window object still exists after close(), so its position and size can be compared. The
    // position is that of the frame's corner and the size is that of the area inside the frame.
    const WindowPlacement now =
        placementFromPixels(QRect(window->pos(), window->size()), window->screen()->logicalDotsPerInchX());
    EXPECT_EQ(stored, now);
    // The tolerance of 20 twips is a little more than one pixel at 96 dpi, enough for the
    // conversion to pixels and back.
    EXPECT_NEAR(stored.width, 9000, 20);

    // The next start puts the window where this one was, the same size.
    const QRect before = window->geometry();
    window.reset();
    auto again = startedWindow();
    EXPECT_EQ(again->geometry(), before);
    again->close();
    // Storing the restored window gives the same numbers again, so the window does not creep by a
    // rounding step with every start.
    EXPECT_EQ(readStartupValues(*mStore).placement, stored);
}

// At the first start (nothing stored) the window shows its whole menu bar,
// the last menu included, not behind the bar's extension mark.
TEST_F(MainWindowTest, FirstStartShowsTheWholeMenuBar)
{
    auto window = startedWindow();
    // The menu bar arranges its items while events are processed; before that their geometry is
    // not final.
    QApplication::processEvents();
    QMenuBar *bar = window->menuBar();
    const QRect help = bar->actionGeometry(window->menu(QStringLiteral("HELPMENU"))->menuAction());
    // An empty rectangle is what the bar reports for an item it has no room to show, so this is
    // checked before asking whether the bar contains it.
    EXPECT_FALSE(help.isEmpty());
    EXPECT_TRUE(bar->rect().contains(help));
    EXPECT_GE(window->width(), bar->sizeHint().width());
}

// A dialog hidden and shown again comes back where the user left it (Qt would
// centre it anew at every showing, lower each time under some window
// managers); a caller that places it anew keeps that place.
TEST_F(MainWindowTest, ADialogShownAgainComesBackWhereItWas)
{
    auto window = startedWindow();
    QDialog dialog(window.get());
    dialog.resize(200, 100);
    dialog.show();
    QApplication::processEvents();
    const QPoint centred = dialog.pos();
    // Moves the native window, as a window manager does, and not the widget. A call to move()
    // would count as the caller placing the dialog, which is the other case, tested at the end.
    dialog.windowHandle()->setFramePosition(centred + QPoint(37, 23)); // the user drags it
    QApplication::processEvents();
    const QPoint dragged = dialog.pos();
    // If the platform ignored the move, the loop below would pass without showing anything.
    ASSERT_NE(dragged, centred);
    // Two rounds, because a small shift at each showing might go unnoticed in the first but would
    // add up.
    for (int showing = 0; showing < 2; ++showing) {
        dialog.hide();
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.pos(), dragged) << showing;
    }
    dialog.hide();
    // Placed while hidden: the caller's new position wins over the remembered one.
    dialog.move(dragged + QPoint(-20, 10));
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.pos(), dragged + QPoint(-20, 10));
}

// A window maximised at shut-down stores its maximised bounds, not the
// normal ones it would come back to.
TEST_F(MainWindowTest, AMaximisedWindowStoresItsMaximisedBounds)
{
    put("Top", "1440");
    put("Left", "1440");
    put("Width", "6000");
    put("Height", "4500");
    auto window = startedWindow();
    window->showMaximized();
    QApplication::processEvents();
    if (!window->isMaximized())
        GTEST_SKIP() << "the platform does not maximise windows";
    // Taken before closing, while the window still has its maximised bounds.
    const QRect maximised(window->pos(), window->size());
    // If both sizes were equal, the test could not tell which of them was stored.
    ASSERT_NE(maximised.size(), window->normalGeometry().size());
    window->close();
    EXPECT_EQ(readStartupValues(*mStore).placement,
              placementFromPixels(maximised, window->screen()->logicalDotsPerInchX()));
}

// F1 in a dialog opens its own entry of the shipped pages, as a window of
// that dialog placed beside it: the entry of its caption's topic, of the topic
// its caller set, else of its class.
TEST_F(MainWindowTest, F1InADialogOpensItsOwnEntryBesideIt)
{
    auto window = startedWindow();
    // A topic of 0 means that the caller set none, so the caption decides; the inspection line row
    // sets 10583, which takes it to an entry its caption does not name. The last row has neither a
    // known caption nor a topic and lands on the front page of the manual.
    const struct
    {
        QString title;
        int topic;
        const char *page;
        const char *heading;
    } rows[] = {
        {QStringLiteral("GUI Options                                   (F1 for Help)"), 0,
         "qrc:/help/windows.html#GuiOptions", "GUI Options"},
        {wellDialogCaption(), 0, "qrc:/help/elements.html#WellProperties", "Well Properties"},
        {barrierDialogCaption(), 0, "qrc:/help/elements.html#BarrierProperties", "Barrier Properties"},
        {solvePromptCaption(), 0, "qrc:/help/windows.html#ValidSolutionPresent", "Valid Solution Present"},
        {QStringLiteral("Flux Inspection Line Properties"), 10583, "qrc:/help/elements.html#NamedLinesAndPolygons",
         "Flux Inspection Lines"},
        {QStringLiteral("Something else"), 0, "qrc:/help/manual.html", "QUARN Manual"},
    };
    for (const auto &row : rows) {
        QDialog dialog(window.get());
        dialog.setWindowTitle(row.title);
        if (row.topic)
            setHelpTopic(&dialog, row.topic);
        // The key goes to a child of the dialog, as it would from the field with the focus, and
        // has to find its way up to the dialog.
        auto *box = new QCheckBox(QStringLiteral("Suppress Coordinate Translation"), &dialog);
        dialog.resize(300, 200);
        // Put at the left edge of the screen so that there is room for the help beside it.
        dialog.move(0, 40);
        dialog.show();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        HelpViewer *viewer = window->helpViewer();
        ASSERT_NE(viewer, nullptr) << row.title.toStdString();
        EXPECT_EQ(viewer->currentPage(), QString::fromLatin1(row.page));
        EXPECT_TRUE(viewer->isVisible());
        // The parent decides both the lifetime and, for a modal dialog, whether the help can be
        // used at all.
        EXPECT_EQ(viewer->parentWidget(), &dialog);
        EXPECT_FALSE(viewer->frameGeometry().intersects(dialog.frameGeometry()))
            << "beside the dialog " << row.title.toStdString();
        // The entry is on screen: its heading is the first text in view.
        const QTextCursor top = viewer->browser()->cursorForPosition(QPoint(8, 8));
        EXPECT_TRUE(top.block().text().startsWith(QString::fromLatin1(row.heading)))
            << top.block().text().toStdString();
    }
    // Each dialog is a local of the loop body. It is destroyed at the end of its round and takes
    // its viewer with it, and the window must then hold no dangling pointer.
    EXPECT_EQ(window->helpViewer(), nullptr) << "the help goes with its dialog";
    window->chooseMenuItem(QStringLiteral("HELP_CMDS(1)"));
    ASSERT_NE(window->helpViewer(), nullptr);
    EXPECT_EQ(window->helpViewer()->parentWidget(), window.get());
}

// A dialog's help closes with the dialog, whether the dialog is hidden for
// its next showing or closed by its button: it does not stay over the map.
// The help the menu opens, a window of the main window, stays.
TEST_F(MainWindowTest, TheHelpOfADialogClosesWithIt)
{
    auto window = startedWindow();
    // Two ways to leave: false hides the dialog, true accepts it. Both have to close the help.
    for (const bool accepted : {false, true}) {
        QDialog dialog(window.get());
        dialog.setWindowTitle(wellDialogCaption());
        auto *field = new QLineEdit(&dialog);
        dialog.show();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        // A QPointer turns null when its object is deleted, so the check further down can tell a
        // hidden viewer from a destroyed one.
        QPointer<HelpViewer> viewer = window->helpViewer();
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(viewer->isVisible());
        if (accepted)
            quarn::test::screenshot(nullptr, QStringLiteral("help-beside-dialog"));
        if (accepted)
            dialog.accept();
        else
            dialog.hide();
        ASSERT_NE(viewer, nullptr);
        EXPECT_FALSE(viewer->isVisible()) << (accepted ? "accepted" : "hidden");
        if (accepted)
            quarn::test::screenshot(nullptr, QStringLiteral("help-after-dialog"));
    }
    window->chooseMenuItem(QStringLiteral("HELP_CMDS(1)"));
    ASSERT_NE(window->helpViewer(), nullptr);
    // This dialog never asked for help, so its closing must leave alone the viewer that belongs to
    // the main window.
    QDialog other(window.get());
    other.show();
    other.hide();
    EXPECT_TRUE(window->helpViewer()->isVisible());
}

// The help of a modal dialog can be scrolled while the dialog is open: a
// click given to a window passes the modality check, which blocks every window
// a modal dialog does not own.
TEST_F(MainWindowTest, HelpOfAModalDialogCanBeScrolledWhileItIsOpen)
{
    auto window = startedWindow();
    // F1 in the dialog must not simply bring this viewer to the front: its owner is the main
    // window, which the modal dialog blocks.
    window->chooseMenuItem(QStringLiteral("HELP_CMDS(0)")); // a viewer of the main window exists already
    QDialog dialog(window.get());
    dialog.setWindowTitle(wellDialogCaption());
    auto *field = new QLineEdit(&dialog);
    bool scrolled = false;
    // exec() blocks below, so the work is queued and runs inside its event loop. With the dialog
    // as context the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        HelpViewer *viewer = window->helpViewer();
        // A plain condition and not an ASSERT: leaving the lambda early would skip reject() and
        // exec() would never return. If the viewer is missing, scrolled stays false and the test
        // fails at its end.
        if (viewer && viewer->windowHandle()) {
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            QScrollBar *bar = viewer->browser()->verticalScrollBar();
            // Starts at the top, so that a value above 0 afterwards can only come from the click.
            bar->setValue(0);
            // A click on the page-down area of the scroll bar, given to the
            // help's window as the window system gives it.
            const QPoint local(bar->width() / 2, bar->height() - bar->width() - 4);
            // The click goes to the window, so its position is given in the viewer's coordinates
            // and not in those of the scroll bar.
            const QPointF at = bar->mapTo(viewer, local);
            const QPointF global = bar->mapToGlobal(local);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, at, global, Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                // Sent to the native window because Qt checks for modality there; an event sent
                // directly to the scroll bar would skip the check and prove nothing.
                QCoreApplication::sendEvent(viewer->windowHandle(), &click);
            }
            scrolled = bar->value() > 0;
        }
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(scrolled);
}

// Every window's entry is in the shipped pages, with a heading and text.
TEST_F(MainWindowTest, EveryHelpEntryIsInItsPage)
{
    HelpViewer viewer;
    for (const QString &entry : helpEntries()) {
        // An entry such as qrc:/help/windows.html#GuiOptions is split at the #: the file part
        // becomes :/help/windows.html, the form QFile opens, and GuiOptions is the anchor to look
        // for.
        const QString file = entry.section(QLatin1Char('#'), 0, 0).replace(QLatin1String("qrc:"), QLatin1String(":"));
        const QString anchor = entry.section(QLatin1Char('#'), 1);
        QFile page(file);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        const int at = html.indexOf(QStringLiteral("<a name=\"%1\"></a>").arg(anchor));
        ASSERT_GE(at, 0) << entry.toStdString();
        // Looking backwards from the anchor, the nearest opening tag must come later than the
        // nearest closing one, which means the anchor stands inside a heading still open.
        EXPECT_GT(html.lastIndexOf(QStringLiteral("<h2>"), at), html.lastIndexOf(QStringLiteral("</h2>"), at))
            << entry.toStdString() << ": the anchor opens a heading";
    }
    // A caption without a topic of its own falls back to topic 10, compares equal to that topic's
    // page and fails here, so a newly worded caption cannot lose its help unnoticed.
    for (const QString &caption : {wellDialogCaption(), linesinkDialogCaption(), barrierDialogCaption(),
                                   inhomogeneityDialogCaption(), lakeDialogCaption(), testPointDialogCaption(),
                                   particleDialogCaption(), textLabelDialogCaption(), uniformFlowDialogCaption(),
                                   solvePromptCaption(), iterationsPromptCaption(), newDatabaseWizardCaption(),
                                   unitChangeCaption(), manualsBrowserCaption(), ContinueSolveForm::caption(),
                                   solverTableCaption(SolverTable::Relax), solverTableCaption(SolverTable::Converge)})
        EXPECT_NE(helpPageForTopic(helpTopicOfCaption(caption).value_or(10)), helpPageForTopic(10))
            << caption.toStdString();
}

// The name is what remains of a caption without its padding, its F1 hint and a closing colon. The
// number of blanks does not matter, be it a few or 95, nor whether the hint is written with a
// small h.
TEST(HelpTopics, CaptionsNameTheirTopics)
{
    EXPECT_EQ(captionName(QStringLiteral("Line-sink Information:         ( F1 for Help)")),
              QStringLiteral("Line-sink Information"));
    EXPECT_EQ(captionName(QStringLiteral("Recommended # Iterations              (F1 for Help)")),
              QStringLiteral("Recommended # Iterations"));
    EXPECT_EQ(captionName(QStringLiteral("Search") + QString(95, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)")),
              QStringLiteral("Search"));
    EXPECT_EQ(helpTopicOfCaption(QStringLiteral("Barrier Properties                     (F1 for help)")), 20032);
    EXPECT_EQ(helpTopicOfCaption(QStringLiteral("Valid Solution Present... Resolve?              (F1 for Help)")),
              20015);
    // An unknown caption gives no value instead of a default topic, which leaves the fallback to
    // the caller.
    EXPECT_EQ(helpTopicOfCaption(QStringLiteral("Lake Information")), std::nullopt);
}
