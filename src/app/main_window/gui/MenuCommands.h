#pragma once

// The Edit and Model menu items that the other command groups do not
// register: Delete All and its Test Points submenu, Add Particle (single and
// click after click), Time, Copy to Clipboard, and View > Base Map > Select
// BBM Group with its map click.
//
// Items whose operation is not built yet (Implement Scenario) stay without a
// handler, so the registry's fallback shows "Not available yet".

#include "editing/DeleteAllCommands.h"

#include <QObject>
#include <QPointer>

namespace quarn {

class BbmGroupDialog;
class MainWindow;
class MapCommands;
class ModelCommands;
class ProjectController;
struct MapPoint;

class MenuCommands : public QObject
{
    Q_OBJECT
public:
    MenuCommands(MainWindow &window, ProjectController &project, ModelCommands &model, MapCommands &map);
    ~MenuCommands() override;

    // The Delete All hooks as the window fills them (for tests).
    DeleteAllHooks deleteAllHooks();
    BbmGroupDialog *groupDialog() const;

    // The commands' names, for the window's tear-down and the tests.
    static QStringList commandNames();

private:
    void registerCommands();
    void addParticle(bool multiple);
    void setTime();
    void copyImage();
    void selectBbmGroup();
    void bbmSelect(const MapPoint &point);
    void drawBbmGroups();
    void redraw();

    MainWindow &mWindow;
    ProjectController &mProject;
    ModelCommands &mModel;
    MapCommands &mMap;
    QPointer<BbmGroupDialog> mGroupDialog;
};

} // namespace quarn
