/*
 * Turns map clicks and Edit menu commands into calls of the editing operations. Each operation
 * goes as a lambda to run(), which gathers the database, drawing context and pick tolerance afresh
 * and calls it at once, or not at all when no project, database or drawing context is at hand.
 * Results come back through captured locals, so their starting values are the answers when nothing
 * ran.
 */
#include "editing/SelectionCommands.h"

#include "base/MenuItemStates.h"
#include "db/Database.h"
#include "editing/ElemDeleteElements.h"
#include "editing/ElemFindVertex.h"
#include "editing/ElemMoveVertex.h"
#include "editing/ElemRefine.h"
#include "editing/ElementSelection.h"

namespace quarn {

// The shell, selection and prompter are held by reference and must outlive this object.
SelectionCommands::SelectionCommands(MenuItemStates &shell, SelectionState &selection, Prompter &prompter,
                                     Sources sources)
    : mShell(shell), mSelection(selection), mPrompter(prompter), mSources(std::move(sources))
{
}

SelectionState &SelectionCommands::selection()
{
    return mSelection;
}

bool SelectionCommands::projectOpen() const
{
    return mSources.projectOpen && mSources.projectOpen();
}

Database *SelectionCommands::database() const
{
    return mSources.database ? mSources.database() : nullptr;
}

template <typename Work>
void SelectionCommands::run(const MapPoint &point, Work &&work)
{
    Database *db = database();
    if (!projectOpen() || !db || !mSources.drawContext)
        return;
    const std::optional<ElementDrawContext> draw = mSources.drawContext();
    if (!draw)
        return;
    // View and context live on this stack frame, so work must not keep a reference to either after
    // it returns.
    ShellEditingView view(mShell, *draw, mSources.hooks);
    EditingContext ctx{*db, mSelection, view, mPrompter,
                       mSources.pickTolerance ? mSources.pickTolerance() : 0.0, point};
    work(ctx);
}

void SelectionCommands::select(std::int32_t vid, const MapPoint &point)
{
    const bool cellPick = mShell.mouseMode() == 1 && mShell.mouseAction() == 11;
    run(point, [&](EditingContext &ctx) { ElemSelectElement(ctx, vid, mSelection.labelRowId, cellPick); });
}

std::int32_t SelectionCommands::findVertex(const MapPoint &point, bool CheckPast)
{
    std::int32_t result = -1;
    run(point, [&](EditingContext &ctx) {
        result = ElemFindVertex(ctx.db, ctx.selection.cycle, point.X, point.Y, CheckPast, ctx.PickTolerance,
                                ctx.view.hydrographyLabelsShown(), ctx.prompter)
                     .result;
    });
    return result;
}

void SelectionCommands::selectAfterDoubleClick(const MapPoint &point)
{
    FindVertexCycle &cycle = mSelection.cycle;
    std::int32_t vid = 0;
    // With vids 5, 9 the 9 is dropped and 5 selected; with only 5 the list empties and RunOutVid
    // is used; an already empty list leaves vid 0, a search at the point.
    if (!cycle.vids.isEmpty()) {
        cycle.vids.removeLast();
        vid = cycle.vids.isEmpty() ? cycle.RunOutVid : cycle.vids.last();
    }
    select(vid, point);
}

void SelectionCommands::turnOffSelection()
{
    run(MapPoint{}, [](EditingContext &ctx) { ElemTurnOffSelection(ctx); });
    // Without a project (or a picture) there is nothing to draw, but the
    // selection still ends.
    if (!projectOpen()) {
        // run() returns early without a project, so these two fields are reset directly.
        mSelection.kind = SelNone;
        mSelection.CurrentPID = -1;
    }
}

bool SelectionCommands::move(const MapPoint &point, bool snap)
{
    bool moved = false;
    run(point, [&](EditingContext &ctx) { moved = ElemMoveVertex(ctx, snap); });
    return moved;
}

void SelectionCommands::highlightBeforeMove()
{
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    run(MapPoint{}, [](EditingContext &ctx) { quarn::highlightBeforeMove(ctx); });
}

void SelectionCommands::deleteSelected()
{
    run(MapPoint{}, [](EditingContext &ctx) { ElemDeleteElements(ctx); });
}

void SelectionCommands::refine()
{
    run(MapPoint{}, [](EditingContext &ctx) { ElemRefine(ctx); });
}

} // namespace quarn
