#pragma once

// Edit > Delete All and its Test Points submenu: every element of a kind
// removed at once, after the user's confirmation.  Opening the Test Points
// submenu turns the selection off, whatever is chosen then.

#include "editing/DeleteAllCommands.h"

#include <QObject>

namespace quarn {

class ShellServices;

class DeleteAllMenuCommands : public QObject
{
    Q_OBJECT
public:
    explicit DeleteAllMenuCommands(ShellServices &shell);
    ~DeleteAllMenuCommands() override;

    // The Delete All hooks as the window fills them (for tests).
    DeleteAllHooks deleteAllHooks();

private:
    ShellServices &mShell;
};

} // namespace quarn
