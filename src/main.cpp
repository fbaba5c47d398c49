#include "app/gui/MainWindow.h"
#include "app/gui/SubsystemCommands.h"
#include "app/main_window/gui/EditCommands.h"
#include "app/main_window/gui/MapCommands.h"
#include "solver/run/gui/ModelCommands.h"
#include "app/project/gui/ProjectController.h"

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
    quarn::ModelCommands model(project);
    quarn::MapCommands map(window, project);
    quarn::EditCommands edit(window, project, map, model);
    quarn::SubsystemCommands subsystems(window, project, model, map);
    map.setDefaultStepSink([&model](double step) { model.setDefaultStepSize(step); });
    map.setComputePathsSource([&model] { return model.computePaths(); });
    map.setInvalidateSolution([&model] { model.invalidateSolution(true, true); });
    window.startUp({app.arguments().mid(1), true});
    return app.exec();
}
