// The program as a new user meets it: a project made with Project > New
// Database, the wizard and the project settings confirmed, closed and opened
// again from the Project menu; a missing project named on the command line;
// the View menu as an opened project sets it.

#include "app/gui/MainWindow.h"
#include "app/main_window/MenuTable.h"
#include "app/main_window/StartupSettings.h"
#include "app/gui/SubsystemCommands.h"
#include "view/gui/MapCommands.h"
#include "MapOnly.h"
#include "solver/run/gui/ModelCommands.h"
#include "app/project/gui/ProjectController.h"
#include "app/project/ProjectLifecycle.h"
#include "settings/gui/NewDatabaseWizardDialog.h"
#include "settings/gui/ProjectSettingsDialog.h"
#include "basemaps/BaseMapSet.h"
#include "basemaps/gui/BaseMapListDialog.h"
#include "../../basemaps/BaseMapFixtures.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

#include "ScriptedPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "DialogDriver.h"

using namespace quarn;
using quarn::test::clickButton;
using quarn::test::onNextDialog;
using quarn::test::ScriptedPrompter;

namespace {

// A program folder of its own in dir, and the welcome box already seen.
void startInFolder(const QTemporaryDir &dir, SettingsStore &store)
{
    // The override is global to the program, so each test that calls this has to clear it again at
    // its end.
    setProgramFolderOverride(dir.filePath(QStringLiteral("prog")));
    QDir(dir.path()).mkpath(QStringLiteral("prog"));
    // With the welcome box suppressed, start-up opens no dialog that the test has not prepared
    // for.
    store.setValue(settingsApplication(), settingsStartupSection(), QStringLiteral("WelcomeBox"), QStringLiteral("1"));
}

TEST(ProjectControllerTest, NewUserCreatesClosesAndReopens)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SettingsStore store(dir.filePath(QStringLiteral("QUARN2K.ini")));
    startInFolder(dir, store);
    ScriptedPrompter prompter;
    MainWindow window(&store, &prompter);
    ProjectController project(window);

    const QString path = dir.filePath(QStringLiteral("valley.qrn"));
    window.startUp({{}, false});
    // Queued before the menu item is chosen, because the command asks for the file name while
    // chooseMenuItem is still running.
    prompter.expectSaveFile(QStringLiteral("Create New Project Database"), path);
    QString wizardTitle;
    QString settingsBaseName;
    // The dialogs run inside chooseMenuItem below, so their handlers have to be registered first.
    // This one gets the wizard, which comes up once the file name is given.
    onNextDialog([&](QWidget *wizard) {
        wizardTitle = wizard->windowTitle();
        // Pictures are saved only when this environment variable is set; a normal run skips them.
        if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
            wizard->grab().save(qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QStringLiteral("/wizard.png"));
        // Registered from within the wizard's handler and before the click that closes the wizard,
        // because the settings dialog is the next one to open.
        onNextDialog([&](QWidget *settings) {
            for (QLineEdit *edit : settings->findChildren<QLineEdit *>()) {
                // The base-name field is recognised by its limit of 8 characters. The text is kept
                // to compare with the database later.
                if (edit->maxLength() == 8)
                    settingsBaseName = edit->text();
            }
            if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
                settings->grab().save(qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QStringLiteral("/settings.png"));
            clickButton(settings, QStringLiteral("Ok"));
        });
        clickButton(wizard, QStringLiteral("Create Database"));
    });
    // Item 1 creates a project. Further down, item 4 closes it and item 2 opens one.
    window.chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 1));

    EXPECT_TRUE(prompter.allPlayed());
    // The title contains exactly 36 spaces between the name and the help hint.
    EXPECT_EQ(wizardTitle, QStringLiteral("New Database Wizard") + QString(36, u' ') + QStringLiteral("(F1 for help)"));
    ASSERT_TRUE(project.projectState().ProjectIsOpen);
    EXPECT_EQ(settingsBaseName.size() >= 6, true);
    EXPECT_TRUE(window.windowTitle().startsWith(path + QStringLiteral(" - ")));
    EXPECT_TRUE(window.state().isEnabled(itemKey(QStringLiteral("FILE_CMDS"), 4)));
    EXPECT_TRUE(Database::isQuarnDatabase(path));
    // The open bound every table source; the project row is there at once.
    EXPECT_TRUE(project.sources()[BoundSources::Project].isBound());
    EXPECT_EQ(project.sources()[BoundSources::Project].recordCount(), 1);
    {
        // Checks that Ok stored the name the dialog had shown. The enclosing block ends this
        // second connection before the project is closed below.
        Database db = Database::open(path, Database::OpenMode::ReadOnly);
        EXPECT_EQ(db.scalar(QStringLiteral("select QuarnBaseName from Project")).toString(), settingsBaseName);
    }
    // A picture of the window with its project, for a person to look at.
    window.grab().save(dir.filePath(QStringLiteral("open.png")));
    if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
        window.grab().save(qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QStringLiteral("/project-open.png"));

    window.chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 4));
    EXPECT_FALSE(project.projectState().ProjectIsOpen);
    // Closing released every source, so that compaction could replace the file.
    EXPECT_FALSE(project.sources()[BoundSources::Project].isBound());
    EXPECT_FALSE(window.state().isEnabled(itemKey(QStringLiteral("FILE_CMDS"), 4)));
    // The caption without a project is kept, because the title after reopening must be the path, a
    // dash and this same text.
    const QString caption = window.windowTitle();
    EXPECT_FALSE(caption.contains(path));

    prompter.expectOpenFiles(QStringLiteral("Open Project Database"), {path});
    window.chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 2));
    EXPECT_TRUE(project.projectState().ProjectIsOpen);
    // A different source than before is checked, so that binding after a reopen is not proved by
    // the project row alone.
    EXPECT_TRUE(project.sources()[BoundSources::Vertices].isBound());
    EXPECT_EQ(window.windowTitle(), path + QStringLiteral(" - ") + caption);
    // The open dialog starts in the folder the new-project dialog recorded.
    EXPECT_EQ(prompter.records().last().file.startFolder, dir.path() + QStringLiteral("/"));

    // The project is still open here. The override is cleared only afterwards, so that closing
    // still sees the test's own program folder.
    window.close();
    setProgramFolderOverride(QString());
}

// Holds a complete window with its controller and map for the tests below. The members are built
// before SetUp runs, so the window already exists when the program folder is redirected; that is
// why each test calls startUp or opens a project itself, after SetUp.
class ControllerStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("prog"));
        setProgramFolderOverride(dir.filePath(QStringLiteral("prog")));
        // The window already holds a pointer to this store, so the value is in place when a test
        // calls startUp.
        store.setValue(settingsApplication(), settingsStartupSection(), QStringLiteral("WelcomeBox"),
                       QStringLiteral("1"));
    }
    void TearDown() override
    {
        // The window is closed while the override still holds, and only then is the program folder
        // released.
        window.close();
        setProgramFolderOverride(QString());
    }
    // Creates a project and applies the given statements to it. The local connection ends with the
    // function, before the caller opens the file. The name is the same on each call, so a test
    // that calls it repeatedly must remove the file in between.
    QString makeProject(const QStringList &sql)
    {
        const QString path = dir.filePath(QStringLiteral("model.qrn"));
        NewDatabaseSettings settings;
        // Naming the project's own folder avoids the question about a differing folder on opening,
        // which no test using this helper has scripted.
        settings.currentFolder = dir.path();
        createProjectDatabase(path, settings);
        Database db = Database::open(path);
        for (const QString &statement : sql)
            db.execute(statement);
        return path;
    }

    QTemporaryDir dir;
    // Each member here uses earlier ones: the store needs the folder, the window the store and
    // prompter, the controller the window, and the map all of them. Reordering the declarations
    // would hand out references to objects not yet built.
    SettingsStore store{dir.filePath(QStringLiteral("QUARN2K.ini"))};
    ScriptedPrompter prompter;
    MainWindow window{&store, &prompter};
    ProjectController project{window};
    // The map's share of the open (View-menu layers, editor-grid ticks), as
    // the program wires it.
    ModelCommands model{project};
    test::MapOnly map{window, project, model};
};

TEST_F(ControllerStart, AMissingCommandLineProjectIsReportedOnceAndStartUpGoesOn)
{
    const QString path = dir.filePath(QStringLiteral("typo.qrn"));
    // Exactly one message is scripted, with its lines separated by carriage returns. allPlayed()
    // then shows that it really appeared.
    prompter.expectMessage(QStringLiteral("Open"),
                           path + QStringLiteral("\rFile Not Found.\rPlease verify the correct file name was given."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    window.startUp({{path}, false});
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(project.projectState().ProjectIsOpen);
    // Opening a mistyped name must not leave a new empty database behind, which SQLite does when
    // it is allowed to create files.
    EXPECT_FALSE(QFile::exists(path));
    // Start-up went on after the message: creating a project is still on offer.
    EXPECT_TRUE(window.state().isEnabled(itemKey(QStringLiteral("FILE_CMDS"), 1)));
}

TEST_F(ControllerStart, OpeningSetsTheViewMenuFromTheProject)
{
    window.startUp({{}, false});
    ShellState &s = window.state();
    auto k = [](const char *array, int index) { return itemKey(QString::fromLatin1(array), index); };
    // Ticks an earlier project may have left.
    s.setChecked(k("PATHLINES", 1), false);
    // This tick and its neighbours are set to the opposite of what the checks below expect, so the
    // first open has to change them and cannot pass by leaving them alone.
    s.setChecked(k("TMARKS", 1), true);
    s.setChecked(k("TPSCALING", 3), true);
    struct Case
    {
        bool show, snap;
    };
    // The second case is the telling one: snap is stored as on while the grid is hidden.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        // The well shares VID 1 with the vertex, which gives it a position. CONTOURShow = 0 is
        // what keeps Layermenu item 2 disabled below.
        const QString path = makeProject(
            {QStringLiteral("INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, -1, 0, 10, 20)"),
             QStringLiteral("INSERT INTO Wells (VID, Head, Label) VALUES (1, 12.5, 'MW1')"),
             QStringLiteral("UPDATE Model SET EDITGRIDShow = %1, EDITGRIDSnap = %2, CONTOURShow = 0")
                 .arg(int(c.show))
                 .arg(int(c.snap))});
        ASSERT_TRUE(project.lifecycle().FileOpenProject(path));
        EXPECT_EQ(s.isChecked(k("EDITORGRID", 1)), c.show);
        // The snap tick needs the grid to be shown as well. For show 0 and snap 1 the item is
        // unticked, yet editorGrid.snap in the next check keeps the stored true.
        EXPECT_EQ(s.isChecked(k("EDITORGRID", 2)), c.show && c.snap);
        EXPECT_EQ(project.projectState().editorGrid.snap, c.snap);
        // Wells alone: elements shown, no protection areas, no hydrography labels.
        EXPECT_TRUE(s.isEnabled(k("Layermenu", 1)) && s.isChecked(k("Layermenu", 1)));
        EXPECT_FALSE(s.isEnabled(k("Layermenu", 6)) || s.isChecked(k("Layermenu", 6)));
        EXPECT_FALSE(s.isEnabled(k("Layermenu", 7)));
        EXPECT_FALSE(s.isEnabled(k("Layermenu", 2))); // CONTOURShow 0
        EXPECT_TRUE(s.isChecked(k("PATHLINES", 1)));
        EXPECT_FALSE(s.isChecked(k("TMARKS", 1)));
        // Opening brings the scaling back to item 2, and since the items form a radio group, item
        // 3 loses its tick.
        EXPECT_TRUE(s.isChecked(k("TPSCALING", 2)));
        EXPECT_FALSE(s.isChecked(k("TPSCALING", 3)));
        EXPECT_TRUE(s.isEnabled(QStringLiteral("ToolsSearch")));
        // The project is closed before its file is removed, and the file must go because the next
        // pass creates model.qrn again.
        window.chooseMenuItem(k("FILE_CMDS", 4));
        ASSERT_FALSE(project.projectState().ProjectIsOpen);
        QFile::remove(path);
    }
    EXPECT_TRUE(prompter.allPlayed());
}

// Sends the key straight to the widget, so no keyboard focus is needed. sendEvent returns after
// the event has been handled, so the caller can check visibility at once.
void pressEscape(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

TEST_F(ControllerStart, ProjectSettingsAndWizardCloseOnlyThroughTheirButtons)
{
    window.startUp({{}, false});
    ASSERT_TRUE(project.lifecycle().FileOpenProject(makeProject({})));
    // The dialog is built directly on the settings of an open project, without going through the
    // menu.
    ProjectSettingsDialog dialog(project.projectState().settings(), prompter, &window);
    bool stillShown = false;
    int buttons = 0;
    QString selected;
    QString description;
    onNextDialog([&](QWidget *shown) {
        pressEscape(shown);
        // By default Escape rejects a QDialog and hides it, so still being visible shows that this
        // dialog ignores the key.
        stillShown = shown->isVisible();
        // The base-map list has its two buttons.
        for (const QPushButton *button : shown->findChildren<QPushButton *>())
            buttons += button->text() == QLatin1String("Add Map...") || button->text() == QLatin1String("Remove Map");
        auto *edit = shown->findChild<QPlainTextEdit *>();
        // A Tab focus event is made by hand because real focus depends on the windowing system. On
        // receiving it, the description field is expected to select all its text.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &focus);
        // QTextCursor separates paragraphs with U+2029 where toPlainText uses a newline, so the
        // separators are converted before the two texts are compared.
        selected = edit->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
        description = edit->toPlainText();
        clickButton(shown, QStringLiteral("Ok"));
    });
    dialog.run();
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(buttons, 2);
    EXPECT_TRUE(prompter.allPlayed());
    // With an empty description the comparison below would hold even if nothing had been selected.
    EXPECT_FALSE(description.isEmpty());
    EXPECT_EQ(selected, description);
    EXPECT_EQ(project.projectState().settings().result(), ProjectSettings::Ok);

    NewDatabaseWizardDialog wizard(&window);
    NewDatabaseWizardValues values;
    onNextDialog([&](QWidget *shown) {
        // The same check for the wizard: Escape must leave it open, and the result Abort has to
        // come from its button.
        pressEscape(shown);
        stillShown = shown->isVisible();
        clickButton(shown, QStringLiteral("Abort"));
    });
    wizard.run(values);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(values.result, NewDatabaseWizardValues::Abort);
}

// A project with a shapefile, a drawing file, a GeoTIFF and a BBM file as
// base maps: the open loads all four and lists them, and View > Base Map... >
// "Vector Graphics" shows the vector maps in the list dialog.
TEST(ProjectControllerTest, OpenLoadsTheBaseMapsAndTheListDialogShowsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SettingsStore store(dir.filePath(QStringLiteral("QUARN2K.ini")));
    startInFolder(dir, store);
    const QString path = dir.filePath(QStringLiteral("maps.qrn"));
    {
        ScriptedPrompter quiet;
        // The default settings do not name the project's folder, which is why the question about a
        // differing folder is scripted before the open below.
        ASSERT_TRUE(DBNewDatabase(path, NewDatabaseSettings{}, quiet));
        Database db = Database::open(path);
        // Read as the usual six-number geotransform, this puts the upper left corner at (0, 100)
        // with pixels of size 1 going down, so the 50 by 50 image covers x 0 to 50 and y 50 to
        // 100.
        const double geo[6] = {0, 1, 0, 100, 0, -1};
        test::writeGeoTiff(dir.filePath(QStringLiteral("Ground.tif")), 50, 50, geo, qRgb(0, 0, 255));
        test::writeShapefile(dir.filePath(QStringLiteral("roads.shp")), 1, {{QStringLiteral("COLOR"), 0}},
                             {{{60, 90, 95, 90}, {3}}});
        test::BbmWriter w;
        w.x1 = 0, w.y1 = 0, w.x2 = 20000, w.y2 = 1000;
        w.addLine({{1000, 1000}, {9000, 1000}}, {{1, 1}});
        // The order of insertion matters: the list dialog is expected to show the vector maps in
        // this same order.
        for (const QString &map : {dir.filePath(QStringLiteral("Ground.tif")), dir.filePath(QStringLiteral("roads.shp")),
                                   test::writeSampleDxf(dir.filePath(QStringLiteral("plan.dxf"))),
                                   w.write(dir.filePath(QStringLiteral("streams.bbm")))})
            db.execute(QStringLiteral("insert into Basemaps (MapName) values (?)"), {map});
    }
    ScriptedPrompter prompter;
    MainWindow window(&store, &prompter);
    ProjectController project(window);
    // The list is the base maps' own command, made with the other subsystems'.
    ModelCommands model(project);
    // Takes the controller and the model by reference, so it comes after both, and before the menu
    // item that opens the list is chosen.
    SubsystemCommands subsystems(window, project, model);
    prompter.expectOpenFiles(QStringLiteral("Open Project Database"), {path});
    prompter.expectMessage(QString(), ProjectLifecycle::folderDiffersText(), MsgButtons::YesNo, MsgIcon::Question,
                           MsgAnswer::Yes);
    window.chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 2));
    ASSERT_TRUE(project.projectState().ProjectIsOpen);
    EXPECT_TRUE(prompter.allPlayed());

    // This reference is used again after the project is closed, so the controller has to empty the
    // set and not replace it.
    BaseMapSet &maps = project.baseMaps();
    // The BBM file is counted twice: as the single entry of bbmaps and as one of the three vector
    // maps. With the one raster this accounts for all four files.
    EXPECT_EQ(maps.bbmaps().size(), 1u);
    EXPECT_EQ(maps.control().count(), 6);
    EXPECT_EQ(maps.lists().VectorList.size(), 3);
    EXPECT_EQ(maps.lists().RasterList.size(), 1);
    const WorldWindow &extents = project.projectState().ModelExtents;
    EXPECT_EQ(extents, (WorldWindow{0, 200, 100, 0}));

    window.chooseMenuItem(itemKey(QStringLiteral("ViewGraphicsMenu"), 0));
    // The dialog is found as a child of the main window. The assertion after it guards the
    // pointer, which is dereferenced from there on.
    auto *dialog = window.findChild<BaseMapListDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    QStringList vector;
    for (int i = 0; i < dialog->vectorList()->count(); ++i)
        vector << dialog->vectorList()->item(i)->text();
    // The rows follow the order of insertion, without Ground.tif, which belongs to the raster
    // list.
    EXPECT_EQ(vector, (QStringList{dir.filePath(QStringLiteral("roads.shp")), dir.filePath(QStringLiteral("plan.dxf")),
                                   dir.filePath(QStringLiteral("streams.bbm"))}));

    // Closing empties the lists and hides the dialog without destroying it; the pointer obtained
    // above is still used for the last check.
    window.chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 4));
    EXPECT_TRUE(maps.lists().VectorList.isEmpty());
    EXPECT_EQ(maps.control().count(), 0);
    EXPECT_FALSE(dialog->isVisible());
    window.close();
    setProgramFolderOverride(QString());
}

} // namespace
