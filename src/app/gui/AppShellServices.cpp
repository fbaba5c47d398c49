#include "AppShellServices.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/gui/MapCommands.h"
#include "app/main_window/gui/ModelCommands.h"
#include "app/main_window/MenuTable.h"
#include "app/project/DefaultFolders.h"
#include "app/project/gui/ProjectController.h"
#include "base/PathHelpers.h"
#include "platform/gui/TextViewer.h"

#include <QDir>

namespace quarn {

AppShellServices::AppShellServices(MainWindow &window, ProjectController &project, ModelCommands &model,
                                   MapCommands &map)
    : mWindow(window), mProject(project), mModel(model), mMap(map)
{
}

CommandRegistry &AppShellServices::commands() { return mWindow.commands(); }
Prompter &AppShellServices::prompter() { return mWindow.prompter(); }
BusyBox &AppShellServices::busyBox() { return mWindow.busyBox(); }
ProcessRunner &AppShellServices::processRunner() { return mWindow.processRunner(); }
QWidget *AppShellServices::dialogParent() { return &mWindow; }

void AppShellServices::setItemEnabled(const QString &key, bool enabled) { mWindow.state().setEnabled(key, enabled); }
void AppShellServices::setItemVisible(const QString &key, bool visible) { mWindow.state().setVisible(key, visible); }
void AppShellServices::setItemChecked(const QString &key, bool checked) { mWindow.state().setChecked(key, checked); }
bool AppShellServices::isItemEnabled(const QString &key) const { return mWindow.state().isEnabled(key); }
bool AppShellServices::isItemChecked(const QString &key) const { return mWindow.state().isChecked(key); }

void AppShellServices::setStatus(const QString &activity, const QString &feedback)
{
    mWindow.state().setActivity(activity);
    mWindow.state().setFeedback(feedback);
}

void AppShellServices::turnOffMenus() { mWindow.state().turnOffMenus(); }
void AppShellServices::turnOnMenus() { mWindow.state().turnOnMenus(); }

void AppShellServices::setEditorGrid(bool show, double spacing)
{
    EditorGrid &grid = mProject.projectState().editorGrid;
    grid.show = show;
    grid.spacing = spacing;
    if (!show)
        grid.snap = false;
    mWindow.state().setChecked(itemKey(QStringLiteral("EDITORGRID"), 1), show);
    if (!show)
        mWindow.state().setChecked(itemKey(QStringLiteral("EDITORGRID"), 2), false);
}

QString AppShellServices::defaultDirectory(const QString &entry)
{
    DefaultDirectoryRequest request;
    request.ReadNotWrite = true;
    request.DefEntry = entry;
    DefaultDirectories(request, false, mProject.projectState().ProjectFolder, QDir::currentPath());
    return request.DefaultDir;
}

void AppShellServices::recordDefaultDirectory(const QString &entry, const QString &folder)
{
    DefaultDirectoryRequest request;
    request.ReadNotWrite = false;
    request.DefEntry = entry;
    DefaultDirectories(request, false, mProject.projectState().ProjectFolder, folder);
}

SelectionState &AppShellServices::selection() { return mProject.projectState().selection; }
void AppShellServices::turnOffSelection() { mMap.elemTurnOffSelection(); }

Database *AppShellServices::database() { return mProject.projectState().database.get(); }

QString AppShellServices::projectFolder() const
{
    const QString path = mProject.projectState().dbName();
    return path.isEmpty() ? QString() : GetPathFromFile(path);
}

SolverSession &AppShellServices::solver() { return mProject.projectState().solver; }
ModelSettingsForm &AppShellServices::modelSettings() { return mModel.settingsForm(); }
void AppShellServices::invalidateSolution(bool message, bool redraw) { mModel.invalidateSolution(message, redraw); }
void AppShellServices::solveModel() { mWindow.commands().run(QStringLiteral("ModelSolve")); }

MapView &AppShellServices::map() { return mMap.map(); }
void AppShellServices::redrawMap() { mWindow.commands().run(QStringLiteral("ZoomActions(0)")); }

void AppShellServices::addProjectOpenedListener(std::function<void()> listener)
{
    mProject.addProjectOpenedHook(std::move(listener));
}

void AppShellServices::addProjectClosedListener(std::function<void()> listener)
{
    mModel.addProjectClosedListener(std::move(listener));
}

void AppShellServices::showHelpTopic(int topic) { mWindow.showHelpTopic(topic); }
void AppShellServices::showTextFile(const QString &path) { TextViewer::showFile(path, &mWindow); }

} // namespace quarn
