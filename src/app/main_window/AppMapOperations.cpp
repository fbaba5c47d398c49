/*
 * Carries out what the user does on the map with elements, texts and grids. An operation typically
 * takes a fresh draw context, the last mouse point and the dialogs and hooks in mSources, passes
 * them to a free function or helper object, and then sets the map's next mode. Strings and the
 * selection polygon share mEntry: a start call, enterStringMode, one appendVertex per click, then
 * a finish or a cancel. Grid calls go to the operations registered for that grid, and where a
 * selection, source or grid is not set, many calls fall back to MapOperations.
 */
#include "app/main_window/AppMapOperations.h"

#include "app/main_window/SelectionCommands.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "elements/Barriers.h"
#include "elements/Linesinks.h"
#include "elements/ModflowSelectionPolygon.h"
#include "elements/VertexRecords.h"
#include "settings/ModelParameters.h"
#include "view/MapControlHost.h"
#include "view/MapController.h"
#include "view/MapView.h"
#include "view/MapZoom.h"
#include "view/VGraphGDI.h"

namespace quarn {

AppMapOperations::AppMapOperations(MapView &view, MapControlHost &host, Prompter &prompter, AppMapSources sources)
    : MapOperations(prompter), mView(view), mHost(host), mSources(std::move(sources))
{
}

// Made anew for each call and returned by value, so the view window and the solution state are
// those of the moment, and a caller may change its copy without touching later drawing.
ElementDrawContext AppMapOperations::context()
{
    ElementDrawContext ctx = elementDrawContext(mView.gdi(), mHost.database(), mSources.layers, mHost.viewWindow(),
                                                mHost.validSolution());
    ctx.backColor = mView.map().backColor();
    return ctx;
}

// Puts mouse mode, cursor and menus back to selecting in either case. The two status texts change
// only when selectTexts is true; with false the texts of the running command stay on show.
void AppMapOperations::endPlacement(bool selectTexts)
{
    mHost.setMouseMode(MouseSelect, ActionNone);
    if (selectTexts) {
        mHost.setActivity(MapController::selectActivity());
        mHost.setFeedback(MapController::selectFeedback());
    }
    mHost.setMapCursor(MapCursor::Default);
    mHost.turnOnMenus();
}

// The mouse action and both texts are read from mEntry, so its start call has to come first;
// otherwise they would describe the entry before this one. The rubber band stays off until
// appendVertex has taken a vertex from which it can stretch.
void AppMapOperations::enterStringMode()
{
    interaction().RubberBandActive = false;
    mHost.turnOffMenus();
    mHost.setMouseMode(MouseStringEntry, mEntry.mouseAction());
    mHost.setActivity(mEntry.activity());
    mHost.setFeedback(mEntry.feedback());
    mHost.setMapCursor(MapCursor::Cross);
}

void AppMapOperations::ElemSelectElement(std::int32_t vid)
{
    // The selection object is optional; until there is one, the base class answers. The same holds
    // for the double click and the move below.
    if (!mSelection)
        return MapOperations::ElemSelectElement(vid);
    mSelection->select(vid, interaction().LastMousePoint);
}

void AppMapOperations::ElemSelectAfterDoubleClick()
{
    if (!mSelection)
        return MapOperations::ElemSelectAfterDoubleClick();
    mSelection->selectAfterDoubleClick(interaction().LastMousePoint);
}

void AppMapOperations::ElemMoveSelection(bool snap)
{
    if (!mSelection)
        return MapOperations::ElemMoveSelection(snap);
    mSelection->move(interaction().LastMousePoint, snap);
}

void AppMapOperations::ElemAddLinesinkString()
{
    if (!mSources.linesinkDialog) {
        notAvailable();
        return;
    }
    trapFailures(prompter(), QStringLiteral("ElemAddLinesinkString"), FailureForm::Long, [&] {
        // The selection goes before the dialog opens, so it is off even when the user then
        // cancels.
        callHook(mSources.turnOffSelection);
        const std::optional<LinesinkProperties> properties = mSources.linesinkDialog(linesinkPresets(mLastLinesink));
        if (!properties)
            return;
        // Remembered only after the dialog was accepted: a cancelled dialog leaves both the
        // presets for the next string and mEntry as they were.
        mLastLinesink = *properties;
        mEntry.startLinesink(*properties);
        enterStringMode();
        callHook(mSources.hooks.showElementsLayer);
        // Every string shows its vertices while one is entered: the targets of Ctrl.
        ElementDrawContext ctx = context();
        // Set on this local context only, after enterStringMode and the layer hook, so the drawing
        // comes on top of what they did.
        ctx.display.linesinkEntry = true;
        ElemDrawAllLinesinks(ctx);
        mView.map().refresh();
    });
}

void AppMapOperations::ElemAddNoFlowString()
{
    if (!mSources.noFlowDialog) {
        notAvailable();
        return;
    }
    trapFailures(prompter(), QStringLiteral("ElemAddNoFlowString"), FailureForm::Long, [&] {
        callHook(mSources.turnOffSelection);
        Database &db = mHost.database();
        // The bottom offered for the barrier is worked out from the aquifer base read from the
        // database at this moment, not from a remembered value. The read lies inside trapFailures,
        // so when it fails no entry is started.
        const NoFlowProperties preset =
            noFlowPresets(mLastNoFlow, defaultBarrierBottom(db, loadModelParameters(db).AQBase));
        const std::optional<NoFlowProperties> properties = mSources.noFlowDialog(preset);
        if (!properties)
            return;
        mLastNoFlow = *properties;
        mEntry.startBarrier(*properties);
        enterStringMode();
    });
}

// Without a selection object the result is -1 for no vertex within the pick tolerance. With a hit
// on vertex 12 it is 12 when CheckPast is true and 0 when it is false, so 0 means "found" and must
// not be used as a vertex id.
std::int32_t AppMapOperations::ElemFindVertex(const MapPoint &point, bool CheckPast)
{
    if (mSelection)
        return mSelection->findVertex(point, CheckPast);
    // The plain search: no repeat-click cycle is kept here, so without
    // cycling a hit only says that a vertex lies at the point.
    const std::optional<VertexRow> hit = findNearestVertex(mHost.database(), point, mView.pickTolerance());
    if (!hit)
        return -1;
    return CheckPast ? hit->VID : 0;
}

// Repeated presses at one spot step through the vertices there, so a
// particle under another vertex can be reached.
bool AppMapOperations::ModelDeleteParticleAt(const MapPoint &point)
{
    bool deleted = false;
    trapFailures(prompter(), QStringLiteral("ModelDeleteParticle"), FailureForm::Long, [&] {
        // CheckPast has to be true here, because the plain search gives the vertex's id only then.
        // A miss passes -1 on. If a failure is trapped, deleted keeps its false.
        deleted = ModelDeleteParticle(context(), ElemFindVertex(point, true), mSources.hooks);
    });
    return deleted;
}

void AppMapOperations::ElemSetProperties()
{
    if (mSources.setProperties)
        mSources.setProperties();
    else
        MapOperations::ElemSetProperties();
}

void AppMapOperations::ElemAddWell()
{
    const ElementDrawContext ctx = context();
    WellPresetInput input;
    // A failure while reading the presets does not stop the placement: the well is still offered,
    // with whatever fields of input were filled before it.
    trapFailures(prompter(), QStringLiteral("ElemAddWell"), FailureForm::Long, [&] {
        const ModelParameters params = loadModelParameters(ctx.db);
        input.aquiferBase = params.AQBase;
        input.aquiferThickness = valNumber(params.AQThickness);
        input.baseInhomogeneities = loadBaseInhomogeneities(ctx.db);
    });
    // The namespace is needed: inside this member function the bare name finds the member, which
    // takes no arguments and hides the free function. The same goes for the calls below that are
    // written with quarn::.
    quarn::ElemAddWell(ctx, interaction().LastMousePoint, input, mSources.wellDialog, mSources.hooks);
    // Every well takes a new click of the Well command; the texts stay.
    endPlacement(false);
}

void AppMapOperations::ModelAddTestPoint()
{
    quarn::ModelAddTestPoint(context(), interaction().LastMousePoint, mSources.testPointDialog);
    endPlacement(true);
}

void AppMapOperations::ModelAddParticle(bool Multiple)
{
    quarn::ModelAddParticle(context(), interaction().LastMousePoint, Multiple, mParticleOptions,
                            mSources.particleDialog, mSources.hooks);
    // A single particle ends the placement. With Multiple the mode, texts and cursor are set again
    // after each particle, so the next click places another one.
    if (!Multiple) {
        endPlacement(true);
        return;
    }
    // The repeating mode stays for the next click.
    mHost.setEnabled(QStringLiteral("TOOLSMENU"), false);
    mHost.setMouseMode(MouseSingleClick, ActionPlaceParticles);
    mHost.setActivity(QStringLiteral("Add Particle"));
    mHost.setFeedback(QStringLiteral("Click mouse at location for new particle, right click to exit add particle mode"));
    mHost.setMapCursor(MapCursor::Cross);
}

void AppMapOperations::ModelAddText()
{
    if (!mSources.textDialog) {
        notAvailable();
        return;
    }
    quarn::ModelAddText(context(), interaction().LastMousePoint, mLastText, mSources.textDialog, mSources.hooks);
    // The mode stays for the next label; a right press ends it.
    mHost.setMapCursor(MapCursor::Default);
    // Cursor and menus are set one by one because endPlacement would also switch to MouseSelect
    // and so end the text mode.
    mHost.turnOnMenus();
}

// The common step behind the vertex clicks of linesinks, no-flow strings, lakes and the selection
// polygon; mEntry knows which of them is being entered. A result of 0 turns the rubber band on,
// any other leaves it as it was.
int AppMapOperations::appendVertex(bool SharedBoundary)
{
    const int result =
        mEntry.addVertex(context(), interaction().LastMousePoint, SharedBoundary, mView.pickTolerance());
    if (result == 0)
        interaction().RubberBandActive = true;
    return result;
}

int AppMapOperations::ElemAddLinesinkVertex(bool SharedBoundary)
{
    return appendVertex(SharedBoundary);
}

// No-flow and lake vertices take no shared boundary, and their callers get 0 whatever addVertex
// returned; the linesink version passes the result on.
int AppMapOperations::ElemAddNoFlowVertex()
{
    appendVertex(false);
    return 0;
}

int AppMapOperations::ElemAddLakeVertex()
{
    appendVertex(false);
    return 0;
}

void AppMapOperations::ModflowAddSelectionVertex()
{
    appendVertex(false);
}

// One finish serves the three element kinds, since mEntry holds the kind that was started. The
// linesink dialog is handed over each time.
void AppMapOperations::finishString()
{
    mEntry.finish(mHost.database(), prompter(), mSources.hooks, mSources.linesinkFinishDialog);
    // The entry's own drawing goes: a stored element is drawn by its layer,
    // a refused one not at all.
    mView.ZoomActions(mHost, ZoomCmdRedraw);
}

void AppMapOperations::ElemFinishLinesinkString()
{
    finishString();
}

void AppMapOperations::ElemFinishNoFlowString()
{
    finishString();
}

void AppMapOperations::ElemFinishLake()
{
    finishString();
}

void AppMapOperations::ModflowCloseSelectionPolygon()
{
    const StringEntry::FinishResult result = mEntry.finish(mHost.database(), prompter(), mSources.hooks);
    mSelectionRing = result.ring;
    // The ring is kept here and also put into the shared interaction state, which gridOperations
    // attaches to the grid's operations, so an edit by polygon can reach it there. It is set
    // before the drawing below.
    interaction().SelectionPolygon = mSelectionRing;
    ElemDrawModflowSelectionPolygon(context(), mSelectionRing, true);
    mView.map().refresh();
}

void AppMapOperations::ElemCancelEntry()
{
    mEntry.cancel();
}

void AppMapOperations::ModelSelectArea()
{
    // Without an areaKind source the kind is None, which needs no options dialog and still goes to
    // the free function.
    const AreaKind kind = mSources.areaKind ? mSources.areaKind() : AreaKind::None;
    trapFailures(prompter(), QStringLiteral("ModelSelectArea"), FailureForm::Long, [&] {
        if (kind != AreaKind::None && !mSources.areaDialogs.options) {
            notAvailable();
            // Leaves only the lambda, so the return to select mode and the redraw below still take
            // place.
            return;
        }
        quarn::ModelSelectArea(context(), kind, interaction().DragRectangle, mSources.areaDialogs, mSources.hooks);
    });
    // Whatever happened: select mode, menus on, and the redraw that takes the
    // highlight and the window's outline away.
    endPlacement(true);
    mView.ZoomActions(mHost, ZoomCmdRedraw);
}

void AppMapOperations::ModelInspectResults(const MapPoint &point)
{
    if (mSources.inspect)
        mSources.inspect(point);
    else
        MapOperations::ModelInspectResults(point);
}

void AppMapOperations::ModelTraceOneStreamline(const MapPoint &point)
{
    if (mSources.trace)
        mSources.trace(point);
    else
        MapOperations::ModelTraceOneStreamline(point);
}

void AppMapOperations::ElemShowVertexInformation(std::int32_t vid)
{
    // The sources are asked in turn, and the first that returns true has dealt with the vertex.
    // The base class comes last, when both are unset or returned false.
    if (mSources.vertexInformation && mSources.vertexInformation(vid))
        return;
    if (mSources.inhomogeneityInformation && mSources.inhomogeneityInformation(vid))
        return;
    MapOperations::ElemShowVertexInformation(vid);
}

void AppMapOperations::BBMSelect()
{
    if (!mSources.bbmSelect) {
        MapOperations::BBMSelect();
        return;
    }
    mSources.bbmSelect(interaction().LastMousePoint);
}

// --- the MODFLOW grids -------------------------------------------------------------

void AppMapOperations::setGridOperations(ShellServices::MapGrid grid, MapOperations *operations)
{
    // The grid's enum value is the index. The pointer is stored as it is, so whoever registers
    // operations has to pass nullptr before they are destroyed; after that the calls use their
    // fallbacks again.
    mGridOperations[std::size_t(grid)] = operations;
}

MapOperations *AppMapOperations::gridOperations(ShellServices::MapGrid grid)
{
    MapOperations *operations = mGridOperations[std::size_t(grid)];
    // Attached at each lookup, so the grid's operations work on the same mouse point, drag
    // rectangle and selection polygon as this object. Grid calls should therefore come through
    // here and not read mGridOperations directly.
    if (operations)
        operations->attach(&interaction());
    return operations;
}

void AppMapOperations::GridCornerPicked()
{
    if (MapOperations *grid = gridOperations(ShellServices::MapGrid::Extract))
        grid->GridCornerPicked();
    else
        MapOperations::GridCornerPicked();
}

void AppMapOperations::GridInfoClick(const MapPoint &point)
{
    if (MapOperations *grid = gridOperations(ShellServices::MapGrid::Extract))
        grid->GridInfoClick(point);
    else
        MapOperations::GridInfoClick(point);
}

bool AppMapOperations::GridInfoGridPresent()
{
    MapOperations *grid = gridOperations(ShellServices::MapGrid::Extract);
    return grid ? grid->GridInfoGridPresent() : MapOperations::GridInfoGridPresent();
}

void AppMapOperations::GridInfoTrack(const MapPoint &point)
{
    // Pointer tracking has no fallback: without an extract grid the movement is simply ignored.
    if (MapOperations *grid = gridOperations(ShellServices::MapGrid::Extract))
        grid->GridInfoTrack(point);
}

std::optional<GridPlacement> AppMapOperations::gridPlacement()
{
    MapOperations *grid = gridOperations(ShellServices::MapGrid::Extract);
    return grid ? grid->gridPlacement() : MapOperations::gridPlacement();
}

// --- the coupling grid -------------------------------------------------------------

void AppMapOperations::startModflowSelection()
{
    // The polygon is entered like an element string. Its clicks arrive in
    // ModflowAddSelectionVertex, and ModflowCloseSelectionPolygon ends it.
    mEntry.startModflowSelection();
    enterStringMode();
}

void AppMapOperations::ModflowEditByCell(const MapPoint &point)
{
    if (MapOperations *grid = gridOperations(ShellServices::MapGrid::Coupling))
        grid->ModflowEditByCell(point);
    else
        MapOperations::ModflowEditByCell(point);
}

void AppMapOperations::ModflowSetCouplingCorner(const MapPoint &point)
{
    if (MapOperations *grid = gridOperations(ShellServices::MapGrid::Coupling))
        grid->ModflowSetCouplingCorner(point);
    else
        MapOperations::ModflowSetCouplingCorner(point);
}

void AppMapOperations::ModflowFocusCouplingWindow()
{
    // Nothing happens without a coupling grid; the base class is not asked.
    if (MapOperations *grid = gridOperations(ShellServices::MapGrid::Coupling))
        grid->ModflowFocusCouplingWindow();
}

void AppMapOperations::ModflowEditByPolygon()
{
    if (MapOperations *grid = gridOperations(ShellServices::MapGrid::Coupling))
        grid->ModflowEditByPolygon();
    else
        MapOperations::ModflowEditByPolygon();
}

void AppMapOperations::ModflowEditByWindow(double bottom, double top, double left, double right)
{
    if (MapOperations *grid = gridOperations(ShellServices::MapGrid::Coupling))
        grid->ModflowEditByWindow(bottom, top, left, right);
    else
        MapOperations::ModflowEditByWindow(bottom, top, left, right);
}

void AppMapOperations::ModflowLeakageCheck(double bottom, double top, double left, double right)
{
    if (MapOperations *grid = gridOperations(ShellServices::MapGrid::Coupling))
        grid->ModflowLeakageCheck(bottom, top, left, right);
    else
        MapOperations::ModflowLeakageCheck(bottom, top, left, right);
}

bool AppMapOperations::ModflowGridPresent()
{
    MapOperations *grid = gridOperations(ShellServices::MapGrid::Coupling);
    return grid ? grid->ModflowGridPresent() : MapOperations::ModflowGridPresent();
}

void AppMapOperations::ModflowTrack(const MapPoint &point)
{
    // As with the extract grid, movement without a coupling grid is ignored.
    if (MapOperations *grid = gridOperations(ShellServices::MapGrid::Coupling))
        grid->ModflowTrack(point);
}

} // namespace quarn
