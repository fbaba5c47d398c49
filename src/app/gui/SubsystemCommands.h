#pragma once

// The one place that creates the commands of each subsystem.  Every subsystem
// keeps its menu and toolbar commands in its own folder and takes the shell's
// services (ShellServices) when it is created here; a new subsystem adds a
// line to the constructor, not a file to app/.

#include "app/gui/AppShellServices.h"

#include <QObject>

#include <memory>
#include <vector>

namespace quarn {

class SubsystemCommands
{
public:
    SubsystemCommands(MainWindow &window, ProjectController &project, ModelServices &model);
    ~SubsystemCommands();

    ShellServices &services() { return mServices; }
    // The command object of one subsystem (for tests), nullptr if none.
    template <class T>
    T *find() const
    {
        for (const auto &commands : mCommands)
            if (auto *found = dynamic_cast<T *>(commands.get()))
                return found;
        return nullptr;
    }

private:
    template <class T>
    void add()
    {
        mCommands.push_back(std::make_unique<T>(mServices));
    }

    AppShellServices mServices;
    std::vector<std::unique_ptr<QObject>> mCommands;
};

} // namespace quarn
