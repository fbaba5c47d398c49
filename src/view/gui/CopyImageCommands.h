#pragma once

// Edit > Copy to Clipboard: the map's picture as it is shown, as an image.

#include <QObject>

namespace quarn {

class ShellServices;

class CopyImageCommands : public QObject
{
    Q_OBJECT
public:
    explicit CopyImageCommands(ShellServices &shell);
    ~CopyImageCommands() override;

private:
    ShellServices &mShell;
};

} // namespace quarn
