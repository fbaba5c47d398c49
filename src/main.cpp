#include "app/gui/MainWindow.h"
#include "app/gui/SubsystemCommands.h"
#include "app/main_window/gui/MenuCommands.h"
#include "app/main_window/gui/ModelCommands.h"
#include "app/main_window/gui/QueryCommands.h"
#include "app/project/gui/ProjectController.h"
#include "view/gui/MapCommands.h"

#include "platform/gui/GuardedApplication.h"

#include <clocale>

int main(int argc, char **argv)
{
    quarn::GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QUARN2K"));
    QApplication::setApplicationName(QStringLiteral("QUARN"));
    // Files are written with "." as decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    quarn::MainWindow window;
    quarn::ProjectController project(window);
    quarn::ModelCommands model(window, project);
    quarn::SubsystemCommands subsystems(window, project, model);
    quarn::MapCommands &map = *subsystems.find<quarn::MapCommands>();
    quarn::QueryCommands queries(window, project, model, &map);
    quarn::MenuCommands menus(window, project, model, map);
    window.startUp({app.arguments().mid(1), true});
    return app.exec();
}
