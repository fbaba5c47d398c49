#pragma once

// The main window as the program starts it, for end-to-end tests that run
// the real solver and contouring program: both linked into a program folder
// of the test's own, the settings file in a temporary folder, the welcome box
// already seen, and a new project made through Project > New as a user makes
// one, at the program's defaults.

#include "app/gui/MainWindow.h"
#include "app/main_window/MenuTable.h"
#include "app/main_window/StartupSettings.h"
#include "solver/run/gui/ModelCommands.h"
#include "app/project/gui/ProjectController.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/gui/TextViewer.h"

#include "DialogDriver.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace quarn::test {

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString bin = QStringLiteral(QUARN_BIN_DIR);
        if (!QFile::exists(bin + QStringLiteral("/quarn1")) || !QFile::exists(bin + QStringLiteral("/isoliner")))
            FAIL() << "quarn1 and isoliner must be built beside the tests";
        ASSERT_TRUE(mDir.isValid());
        // The program folder holds the real programs; its settings files stay
        // in the temporary folder.
        const QString prog = mDir.filePath(QStringLiteral("prog"));
        ASSERT_TRUE(QDir(mDir.path()).mkpath(QStringLiteral("prog")));
        for (const char *name : {"quarn1", "isoliner"})
            ASSERT_TRUE(QFile::link(bin + QLatin1Char('/') + QLatin1String(name),
                                    prog + QLatin1Char('/') + QLatin1String(name)));
        setProgramFolderOverride(prog);
        mStore = std::make_unique<SettingsStore>(mDir.filePath(QStringLiteral("QUARN2K.ini")));
        mStore->setValue(settingsApplication(), settingsStartupSection(), QStringLiteral("WelcomeBox"),
                         QStringLiteral("1"));
        mWindow = std::make_unique<MainWindow>(mStore.get(), &mPrompter);
        mProject = std::make_unique<ProjectController>(*mWindow);
        mModel = std::make_unique<ModelCommands>(*mProject);
        mProject->projectState().solver.solverTimeoutMs = 60000;
    }

    void TearDown() override
    {
        if (mWindow)
            mWindow->close();
        releaseCommands();
        mModel.reset();
        mProject.reset();
        mWindow.reset();
        setProgramFolderOverride(QString());
    }

    // Derived fixtures drop the command groups they made here: after the
    // window has closed, since its close runs their hooks, and before the
    // groups they were made from.
    virtual void releaseCommands() {}

    // New project as a new user makes one: Project > New Database, the
    // wizard and the project settings confirmed.
    void createProject()
    {
        mPath = mDir.filePath(QStringLiteral("valley.qrn"));
        mWindow->startUp({{}, false});
        mPrompter.expectSaveFile(QStringLiteral("Create New Project Database"), mPath);
        onNextDialog([](QWidget *wizard) {
            onNextDialog([](QWidget *settings) { clickButton(settings, QStringLiteral("Ok")); });
            clickButton(wizard, QStringLiteral("Create Database"));
        });
        mWindow->chooseMenuItem(itemKey(QStringLiteral("FILE_CMDS"), 1));
        ASSERT_TRUE(mPrompter.allPlayed());
        ASSERT_TRUE(state().ProjectIsOpen);
    }

    // The log files a solve opened (a new project views them after every
    // solve), by their window titles; the user reads and closes them.
    QStringList closeLogViewers()
    {
        QStringList titles;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *viewer = qobject_cast<TextViewer *>(window);
            if (!viewer || !viewer->isVisible())
                continue;
            titles << viewer->windowTitle().toLower();
            viewer->close();
        }
        titles.sort();
        return titles;
    }

    ProjectState &state() { return mProject->projectState(); }

    QTemporaryDir mDir;
    QString mPath;
    ScriptedPrompter mPrompter;
    std::unique_ptr<SettingsStore> mStore;
    std::unique_ptr<MainWindow> mWindow;
    std::unique_ptr<ProjectController> mProject;
    std::unique_ptr<ModelCommands> mModel;
};

} // namespace quarn::test
