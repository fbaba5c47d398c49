/*
 * Wires the selection commands to the running window. The constructor gives SelectionCommands
 * callbacks that look up the database, the map and the solver flags at the time of the call, then
 * registers the menu handlers and lets other interactions end the selection. A menu command enters
 * through the registry, runs in SelectionCommands and comes back through the callbacks to redraw,
 * ask or mark results stale. Edit > Move differs in that it only prepares the map for the mouse
 * action that follows.
 */
#include "editing/gui/EditCommands.h"

#include "base/CommandRegistry.h"
#include "base/ShellServices.h"
#include "editing/ElemMoveVertex.h"
#include "editing/gui/LSConfirm.h"
#include "elements/AppMapOperations.h"
#include "elements/MapLayerRoutines.h"
#include "solver/run/SolverSession.h"
#include "view/MapController.h"
#include "view/MapProjectState.h"
#include "view/MapServices.h"
#include "view/MapShellState.h"
#include "view/MapView.h"

namespace quarn {

EditCommands::EditCommands(ShellServices &shell) : mShell(shell)
{
    SelectionCommands::Sources sources;
    sources.drawContext = [this] { return drawContext(); };
    sources.pickTolerance = [this] { return mShell.map().pickTolerance(); };
    sources.hooks.redrawMap = [this] { mShell.mapServices().zoomActions(0); };
    sources.hooks.invalidateSolution = [this] { mShell.invalidateSolution(true, true); };
    sources.hooks.askVertexOrString = [this](const QString &question) { return vertexOrStringBox().ask(question); };
    sources.hooks.validSolution = [this] { return mShell.solver().flags.validSolution; };
    // Drops the pathlines alone; the flag for the solution itself stays as it is.
    sources.hooks.invalidatePaths = [this] { mShell.solver().flags.validPath = false; };
    sources.projectOpen = [this] { return mShell.projectOpen(); };
    sources.database = [this] { return mShell.database(); };
    mCommands = std::make_unique<SelectionCommands>(shell.shellState(), shell.selection(), shell.prompter(),
                                                    std::move(sources));

    // Every command that starts another interaction clears the selection first.
    shell.shellState().setTurnOffSelection([this] { mCommands->turnOffSelection(); });
    // The callback is registered in two places, and the destructor has to clear both.
    shell.mapServices().setTurnOffSelection([this] { mCommands->turnOffSelection(); });

    CommandRegistry &commands = shell.commands();
    commands.setHandler(QStringLiteral("ElemDeleteElements"), [this](int) { mCommands->deleteSelected(); });
    commands.setHandler(QStringLiteral("ElemRefine"), [this](int) { mCommands->refine(); });
    commands.setHandler(QStringLiteral("EditMove"), [this](int) { armMove(); });
    // The operations get a plain pointer; ownership stays with mCommands, so the destructor must
    // take the pointer back.
    shell.mapServices().operations().setSelectionCommands(mCommands.get());
}

void EditCommands::armMove()
{
    // With nothing selected the command stops before it touches the map controller, so no move is
    // left waiting for a press.
    const int kind = mCommands->selection().kind;
    if (kind == SelNone)
        return;
    mShell.mapServices().controller().requestMove();
    mCommands->highlightBeforeMove();
    mShell.shellState().setActivity(moveActivityText(kind));
}

EditCommands::~EditCommands()
{
    // These callbacks and the plain pointer lead to mCommands, which is destroyed after this body
    // has run. Clearing them first keeps a late call from reaching a destroyed object.
    mShell.shellState().setTurnOffSelection({});
    mShell.mapServices().setTurnOffSelection({});
    mShell.mapServices().operations().setSelectionCommands(nullptr);
    for (const char *command : {"ElemDeleteElements", "ElemRefine", "EditMove"})
        mShell.commands().removeHandler(QString::fromLatin1(command));
}

LSConfirm &EditCommands::vertexOrStringBox()
{
    // The dialog parent owns the box. If the parent deletes it, the QPointer turns null and the
    // next use creates a new one.
    if (!mBox)
        mBox = new LSConfirm(mShell.dialogParent());
    return *mBox;
}

std::optional<ElementDrawContext> EditCommands::drawContext()
{
    Database *db = mShell.database();
    if (!db)
        return std::nullopt;
    MapView &view = mShell.map();
    // Built anew for each call, so that drawing follows the current view window, layers and
    // solution flag. The background is then set to the map's own erase colour.
    ElementDrawContext ctx = elementDrawContext(view.gdi(), *db, mShell.mapSources().layers,
                                                mShell.mapState().ViewWindow, mShell.solver().flags.validSolution);
    ctx.backColor = view.map().eraseColor();
    return ctx;
}

} // namespace quarn
