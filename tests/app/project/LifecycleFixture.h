/*
 * Sets up what a test of ProjectLifecycle needs without real dialogs or a main window. The
 * lifecycle talks to recorders that append each request to a string list, so a test can compare
 * whole call sequences, and to a prompter with scripted answers. SetUp creates the folders,
 * redirects the program folder and fixes the clock before a test body runs; TearDown lifts the
 * redirection, which would otherwise outlast the fixture.
 */
#pragma once

// A temporary program folder and project folder, a scripted prompter, a
// recording shell and the lifecycle over them.

#include "app/project/ProjectLifecycle.h"
#include "base/BusyBox.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "base/BusyView.h"
#include "platform/ProgramFolder.h"
#include "ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn::test {

// Records what the busy box showed.
class RecordingBusyView : public BusyView
{
public:
    // Shows and hides go into the same list, so their pairing and order can be checked. The
    // integer argument is not recorded.
    void showBusy(const QString &text, int) override { calls << QStringLiteral("show ") + text; }
    void hideBusy() override { calls << QStringLiteral("hide"); }
    QStringList calls;
};

// Records what the lifecycle asked of the main window.
class RecordingShell : public ProjectShell
{
public:
    QStringList calls;
    QString caption;
    // With the default of 0, loadBaseMaps leaves ModelExtents as it found them; baseMapExtents is
    // used only for a positive count.
    int baseMaps = 0;
    WorldWindow baseMapExtents;
    // The answer the faked wizard gives. A test changes it before the call to play a user who
    // aborts.
    int wizardResult = NewDatabaseWizardValues::Create;
    bool settingsShown = false;
    // Has a meaning only once settingsShown is true. It starts as true, so a false value must come
    // from a real call.
    bool settingsShownCancelEnabled = true;

    void turnOnMenus() override { calls << QStringLiteral("turnOnMenus"); }
    void turnOffMenus() override { calls << QStringLiteral("turnOffMenus"); }
    // Only the latest caption is kept, and the change does not appear in calls.
    void setCaption(const QString &c) override { caption = c; }
    void zoomActions(int command) override { calls << QStringLiteral("zoom%1").arg(command); }
    void setUpLayers(bool keepTimeTics) override
    {
        calls << (keepTimeTics ? QStringLiteral("setUpLayers keeping time tics") : QStringLiteral("setUpLayers"));
    }
    void closeAllEveryCase() override { calls << QStringLiteral("closeAllEveryCase"); }
    void unloadProjectDialogs() override { calls << QStringLiteral("unloadProjectDialogs"); }
    void closeDataSources() override { calls << QStringLiteral("closeDataSources"); }
    int loadBaseMaps(ProjectState &state) override
    {
        if (baseMaps > 0)
            state.ModelExtents = baseMapExtents;
        return baseMaps;
    }
    void showProjectSettings(ProjectSettings &settings, Prompter &prompter, bool newProject) override
    {
        settingsShown = true;
        // Read before the base class takes over, so it records whether Cancel was enabled when the
        // settings were handed in.
        settingsShownCancelEnabled = settings.cancelEnabled();
        ProjectShell::showProjectSettings(settings, prompter, newProject);
    }
    void showNewDatabaseWizard(NewDatabaseWizardValues &values) override
    {
        calls << QStringLiteral("wizard");
        values.result = wizardResult;
    }
};

class LifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("prog"));
        QDir(dir.path()).mkpath(QStringLiteral("proj"));
        // Both paths end in a slash so that file names can be appended; makeProject removes it
        // again for currentFolder.
        programDir = dir.path() + QStringLiteral("/prog/");
        projectDir = dir.path() + QStringLiteral("/proj/");
        setProgramFolderOverride(programDir);
        state.VersionCaption = QStringLiteral("QUARN 2");
        // A fixed clock makes whatever the lifecycle derives from the time the same on each run.
        life.setClock([] { return QDateTime(QDate(2019, 11, 28), QTime(23, 59, 59)); });
    }
    void TearDown() override { setProgramFolderOverride(QString()); }

    // A new project of version 123 whose run files lie in its own folder.
    QString makeProject(const QString &name = QStringLiteral("model.qrn"))
    {
        const QString path = projectDir + name;
        NewDatabaseSettings s;
        s.currentFolder = projectDir.chopped(1);
        createProjectDatabase(path, s);
        return path;
    }
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened gives the same empty result as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QVariant scalar(const QString &path, const QString &sql)
    {
        Database db = Database::open(path, Database::OpenMode::ReadOnly);
        return db.scalar(sql);
    }
public:
    QString projectDirPath() const { return projectDir; }

protected:
    // Opens a project with no prompts expected.
    void openQuietly(const QString &path) { ASSERT_TRUE(life.FileOpenProject(path)); }

    QTemporaryDir dir;
    QString programDir;
    QString projectDir;
    // The order of these members matters. They are built from top to bottom, so the prompter,
    // views, shell and state exist before busy and life take references to them, and are destroyed
    // after them.
    ScriptedPrompter prompter;
    RecordingBusyView busyView;
    BusyBox busy{busyView, prompter};
    RecordingShell shell;
    ProjectState state;
    ProjectLifecycle life{state, prompter, busy, shell};
};

} // namespace quarn::test
