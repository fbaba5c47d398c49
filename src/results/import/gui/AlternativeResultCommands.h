#pragma once

// The reader of the TRVX solver's result files as a command,
// "ModelLoadTRVXResults".  No menu item or button starts it; it reads
// TRVX.RSL, TRVX.OBS and TRVX.FLX from the temporary folder into the result
// tables of the open project.

#include <QObject>

namespace quarn {

class ShellServices;

class AlternativeResultCommands : public QObject
{
    Q_OBJECT
public:
    explicit AlternativeResultCommands(ShellServices &shell);
    ~AlternativeResultCommands() override;

    void loadTrvxResults();

private:
    ShellServices &mShell;
};

} // namespace quarn
