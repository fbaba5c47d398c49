#pragma once

// The map's commands alone on the shell's services, as the program makes
// them, for tests that want the map without every other command group.

#include "app/gui/AppShellServices.h"
#include "view/gui/MapCommands.h"

namespace quarn::test {

struct MapOnly
{
    MapOnly(MainWindow &window, ProjectController &project, ModelServices &model)
        : services(window, project, model), map(services)
    {
        services.setMap(&map);
    }
    ~MapOnly() { services.setMap(nullptr); }

    AppShellServices services;
    MapCommands map;
};

} // namespace quarn::test
