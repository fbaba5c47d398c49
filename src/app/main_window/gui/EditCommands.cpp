/*
 * Joins the selection commands to the window, the project, the map and the model. The constructor
 * binds the shell to the project's selection, fills in the callbacks SelectionCommands works
 * through, and registers the delete, refine and move commands. The destructor withdraws the hooks,
 * handlers and pointer it handed out, because they refer to this object.
 */
#include "app/main_window/gui/EditCommands.h"

#include "app/gui/MainWindow.h"
#include "app/main_window/gui/MapCommands.h"
#include "app/main_window/gui/ModelCommands.h"
#include "app/project/gui/ProjectController.h"
#include "editing/ElemMoveVertex.h"
#include "editing/gui/LSConfirm.h"
#include "elements/MapLayerRoutines.h"

namespace quarn {

EditCommands::EditCommands(MainWindow &window, ProjectController &project, MapCommands &map, ModelCommands &model)
    : QObject(&window), mWindow(window), mProject(project), mMap(map)
{
    ProjectState &state = project.projectState();
    // From here the shell and the selection commands work on the same selection object. The shell
    // keeps only its address, so the project state must outlive that use.
    window.state().bindSelection(state.selection);

    SelectionCommands::Sources sources;
    sources.drawContext = [this] { return drawContext(); };
    sources.pickTolerance = [this] { return mMap.map().pickTolerance(); };
    sources.hooks.redrawMap = [this] { mMap.zoomActions(0); };
    // The model is captured by reference and not kept as a member, so it has to live as long as
    // mCommands can call this hook.
    sources.hooks.invalidateSolution = [&model] { model.invalidateSolution(true, true); };
    sources.hooks.askVertexOrString = [this](const QString &question) { return vertexOrStringBox().ask(question); };
    sources.hooks.validSolution = [this] { return mProject.projectState().validSolution(); };
    sources.hooks.invalidatePaths = [this] { mProject.projectState().solver.flags.validPath = false; };
    sources.projectOpen = [this] { return mProject.projectState().ProjectIsOpen; };
    // Fetched anew on each call, so a database replaced later is picked up; the result is null
    // while there is none.
    sources.database = [this] { return mProject.projectState().database.get(); };
    mCommands = std::make_unique<SelectionCommands>(window.state(), state.selection, window.prompter(),
                                                    std::move(sources));

    // Every command that starts another interaction clears the selection first.
    window.state().setTurnOffSelection([this] { mCommands->turnOffSelection(); });
    map.host().setTurnOffSelection([this] { mCommands->turnOffSelection(); });

    CommandRegistry &commands = window.commands();
    commands.setHandler(QStringLiteral("ElemDeleteElements"), [this](int) { mCommands->deleteSelected(); });
    commands.setHandler(QStringLiteral("ElemRefine"), [this](int) { mCommands->refine(); });
    commands.setHandler(QStringLiteral("EditMove"), [this](int) { armMove(); });
    // Lends a plain pointer; mCommands stays the owner, and the destructor sets the pointer back
    // to null.
    map.operations().setSelectionCommands(mCommands.get());
}

void EditCommands::armMove()
{
    const int kind = mCommands->selection().kind;
    // With nothing selected the move is not requested and the status text stays as it is.
    if (kind == SelNone)
        return;
    mMap.controller().requestMove();
    mCommands->highlightBeforeMove();
    mWindow.state().setActivity(moveActivityText(kind));
}

EditCommands::~EditCommands()
{
    // Runs while mCommands still exists, as members are destroyed only after this body. A hook
    // left in place would call through a dead object.
    mWindow.state().setTurnOffSelection({});
    mMap.host().setTurnOffSelection({});
    mMap.operations().setSelectionCommands(nullptr);
    for (const char *command : {"ElemDeleteElements", "ElemRefine", "EditMove"})
        mWindow.commands().removeHandler(QString::fromLatin1(command));
}

LSConfirm &EditCommands::vertexOrStringBox()
{
    // Created at the first question and then reused, with the window as its parent.
    if (!mBox)
        mBox = new LSConfirm(&mWindow);
    return *mBox;
}

std::optional<ElementDrawContext> EditCommands::drawContext()
{
    ProjectState &state = mProject.projectState();
    if (!state.database)
        return std::nullopt;
    // Put together afresh for each request, so the view window and the solution's validity are the
    // current ones.
    ElementDrawContext ctx = elementDrawContext(mMap.map().gdi(), *state.database, mMap.operations().sources().layers,
                                                state.ViewWindow, state.validSolution());
    ctx.backColor = mMap.map().map().eraseColor();
    return ctx;
}

} // namespace quarn
