#pragma once

// The Edit menu's selection commands and the map's selection: clears the
// program's one selection whenever another interaction starts (and when the
// map is redrawn or the project closes), and runs Edit > Delete, Edit >
// Refine and Edit > Move (menu and toolbar) through SelectionCommands.  The
// vertex-or-string box is kept for the next use.

#include "editing/SelectionCommands.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace quarn {

class LSConfirm;
class ShellServices;

class EditCommands : public QObject
{
    Q_OBJECT
public:
    explicit EditCommands(ShellServices &shell);
    ~EditCommands() override;

    SelectionCommands &commands() { return *mCommands; }
    // The box, created on first use.
    LSConfirm &vertexOrStringBox();

private:
    std::optional<ElementDrawContext> drawContext();
    // Edit > Move: the next press and release on the map move the selection.
    void armMove();

    ShellServices &mShell;
    std::unique_ptr<SelectionCommands> mCommands;
    QPointer<LSConfirm> mBox;
};

} // namespace quarn
