// The program as a new user meets it: started with the path of a project
// that does not exist yet, it offers to create it, the wizard and the project
// settings are confirmed, the project is closed and opened again from the
// Project menu.

#include "app/gui/MainWindow.h"
#include "app/main_window/MenuTable.h"
#include "app/main_window/StartupSettings.h"
#include "app/project/gui/ProjectController.h"
#include "app/project/ProjectLifecycle.h"
#include "db/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

#include "ScriptedPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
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

TEST(ProjectControllerTest, NewUserCreatesClosesAndReopens)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setProgramFolderOverride(dir.filePath(QStringLiteral("prog")));
    QDir(dir.path()).mkpath(QStringLiteral("prog"));
    SettingsStore store(dir.filePath(QStringLiteral("QUARN2K.ini")));
    store.setValue(settingsApplication(), settingsStartupSection(), QStringLiteral("WelcomeBox"), QStringLiteral("1"));
    ScriptedPrompter prompter;
    MainWindow window(&store, &prompter);
    ProjectController project(window);

    const QString path = dir.filePath(QStringLiteral("valley.qrn"));
    prompter.expectMessage(QStringLiteral("Open"), ProjectLifecycle::fileNotFoundText(path));
    prompter.expectMessage(QStringLiteral("Open"), ProjectLifecycle::offerCreateText(), MsgButtons::YesNo,
                           MsgIcon::Question, MsgAnswer::Yes);
    QString wizardTitle;
    QString settingsBaseName;
    onNextDialog([&](QWidget *wizard) {
        wizardTitle = wizard->windowTitle();
        if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
            wizard->grab().save(qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QStringLiteral("/wizard.png"));
        onNextDialog([&](QWidget *settings) {
            for (QLineEdit *edit : settings->findChildren<QLineEdit *>()) {
                if (edit->maxLength() == 8)
                    settingsBaseName = edit->text();
            }
            if (qEnvironmentVariableIsSet("QUARN_SCREENSHOT_DIR"))
                settings->grab().save(qEnvironmentVariable("QUARN_SCREENSHOT_DIR") + QStringLiteral("/settings.png"));
            clickButton(settings, QStringLiteral("Ok"));
        });
        clickButton(wizard, QStringLiteral("Create Database"));
    });
    window.startUp({{path}, false});

    EXPECT_TRUE(prompter.allPlayed());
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
    const QString caption = window.windowTitle();
    EXPECT_FALSE(caption.contains(path));

    prompter.expectOpenFiles(QStringLiteral("Open Project Database"), {path});
    window.chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 2));
    EXPECT_TRUE(project.projectState().ProjectIsOpen);
    EXPECT_TRUE(project.sources()[BoundSources::Vertices].isBound());
    EXPECT_EQ(window.windowTitle(), path + QStringLiteral(" - ") + caption);
    // Only an open through the dialog records the program-wide folder; the
    // command-line open left the folder the program was started in.
    EXPECT_EQ(prompter.records().last().file.startFolder, QDir::currentPath() + QStringLiteral("/"));

    window.close();
    setProgramFolderOverride(QString());
}

} // namespace
