#pragma once

// The Edit menu's selection commands and the map's selection: binds the
// window's state to the program's one selection, clears it whenever another
// interaction starts (and when the map is redrawn or the project closes),
// and runs Edit > Delete and Edit > Refine (menu and toolbar) through
// SelectionCommands.  The vertex-or-string box is kept for the next use.

#include "editing/SelectionCommands.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace quarn {

class LSConfirm;
class MainWindow;
class MapCommands;
class ModelCommands;
class ProjectController;

class EditCommands : public QObject
{
    Q_OBJECT
public:
    EditCommands(MainWindow &window, ProjectController &project, MapCommands &map, ModelCommands &model);
    ~EditCommands() override;

    SelectionCommands &commands() { return *mCommands; }
    // The box, created on first use.
    LSConfirm &vertexOrStringBox();

private:
    std::optional<ElementDrawContext> drawContext();
    // Edit > Move: the next press and release on the map move the selection.
    void armMove();

    MainWindow &mWindow;
    ProjectController &mProject;
    MapCommands &mMap;
    std::unique_ptr<SelectionCommands> mCommands;
    QPointer<LSConfirm> mBox;
};

} // namespace quarn
