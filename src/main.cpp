/*
 * Builds the application object, the main window and the controllers in dependency order, then
 * hands over to the event loop, whose result is the exit status.
 */
#include "app/gui/MainWindow.h"
#include "app/gui/SubsystemCommands.h"
#include "app/project/gui/ProjectController.h"
#include "solver/run/gui/ModelCommands.h"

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
    // Locals are destroyed in reverse, so the window outlives these three.
    quarn::ProjectController project(window);
    quarn::ModelCommands model(project);
    quarn::SubsystemCommands subsystems(window, project, model);
    window.startUp({app.arguments().mid(1), true});
    return app.exec();
}
