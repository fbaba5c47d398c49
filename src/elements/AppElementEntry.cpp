// The entries of AppMapOperations for uniform flow, inhomogeneities, Domains
// polygons, flux-inspection lines, protection areas and particle grids.

#include "elements/AppMapOperations.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/MenuItemStates.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "elements/Capzones.h"
#include "elements/FluxInspect.h"
#include "view/MapControlHost.h"
#include "view/MapController.h"
#include "view/MapView.h"
#include "view/MapZoom.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <cmath>

namespace quarn {

namespace {

QPoint pixelOf(QPointF p)
{
    return QPoint(int(std::nearbyint(p.x())), int(std::nearbyint(p.y())));
}

} // namespace

// Makes a layer's menu item both available and checked, so the user can switch off again what a
// command has switched on. Without a shell state it does nothing.
void AppMapOperations::showLayer(const QString &array, int index)
{
    if (MenuItemStates *shell = mSources.layers.shell) {
        shell->setEnabled(itemKey(array, index), true);
        shell->setChecked(itemKey(array, index), true);
    }
}

void AppMapOperations::redraw()
{
    mView.ZoomActions(mHost, ZoomCmdRedraw);
}

// A starter draws only its layer again: a whole redraw ends with the
// selection turned off, which would end the entry it just began.
void AppMapOperations::redrawLayer(void (*drawAll)(const ElementDrawContext &))
{
    drawAll(context());
    mView.map().refresh();
}

// --- starters ---------------------------------------------------------------

void AppMapOperations::ElemAddInhomogeneity()
{
    if (!mSources.inhoDialog) {
        notAvailable();
        return;
    }
    // A new polygon starts black, without scenarios; the rest is what the
    // dialog held last.
    InhomogeneityProperties preset = mEntry.inhoProperties();
    preset.Label.clear();
    preset.color = 0;
    preset.Scenario_HydCond = preset.Scenario_Recharge = QStringLiteral("__NONE__");
    preset.chkScenarioHydCond = preset.chkScenarioRecharge = false;
    const std::optional<InhomogeneityProperties> accepted = mSources.inhoDialog(preset);
    if (!accepted)
        return;
    // Done after the dialog, so Cancel keeps the selection here, unlike in the other starters. It
    // still has to come before the entry starts, which it would otherwise end.
    mHost.elemTurnOffSelection();
    mEntry.startInhomogeneity(*accepted);
    enterStringMode();
    callHook(mSources.hooks.showElementsLayer);
    redrawLayer(&ElemDrawAllInhos);
}

void AppMapOperations::ModelAddFluxInspect()
{
    // The selection ends before anything else, so it is gone even after Cancel or when there is no
    // dialog.
    mHost.elemTurnOffSelection();
    if (!mSources.namedFeatureDialog) {
        notAvailable();
        return;
    }
    // The qualifier is needed: inside the class the plain name finds this member function, not the
    // free function that shows the dialog.
    const std::optional<NamedFeature> accepted = quarn::ModelAddFluxInspect(mSources.namedFeatureDialog);
    if (!accepted)
        return;
    mEntry.startFluxInspect(*accepted);
    enterStringMode();
    callHook(mSources.hooks.showElementsLayer);
    showLayer(QStringLiteral("Layermenu"), 6);
}

void AppMapOperations::ModelAddCapzone()
{
    mHost.elemTurnOffSelection();
    if (!mSources.namedFeatureDialog) {
        notAvailable();
        return;
    }
    const std::optional<NamedFeature> accepted = quarn::ModelAddCapzone(mSources.namedFeatureDialog);
    if (accepted) {
        mEntry.startCapzone(*accepted);
        enterStringMode();
    }
    // Reached after Cancel too, whereas the flux-inspection starter returns before it shows the
    // layer.
    showLayer(QStringLiteral("Layermenu"), 6);
}

void AppMapOperations::ModelAddDomain()
{
    mHost.elemTurnOffSelection();
    if (!mSources.namedFeatureDialog) {
        notAvailable();
        return;
    }
    std::optional<NamedFeature> accepted;
    // A failure is reported and leaves the optional empty, so the steps below treat it like
    // Cancel: no entry starts, but the layer is still shown and the import item is disabled.
    trapFailures(prompter(), QStringLiteral("ModelAddDomain"), FailureForm::Long, [&] {
        accepted = quarn::ModelAddDomain(mHost.database(), prompter(), mSources.namedFeatureDialog);
    });
    if (accepted) {
        mEntry.startDomain(DomainKind::Unit, *accepted);
        enterStringMode();
    }
    // Also after Cancel: the units are shown and can no longer be imported.
    showLayer(QStringLiteral("Layermenu"), 15);
    showLayer(QStringLiteral("View_HU"), 0);
    mHost.setEnabled(itemKey(QStringLiteral("Import"), 7), false);
    redrawLayer(&ModelDrawAllDomains);
}

// Starts the entry of a boundary for a unit whose label is already known. It is reached from the
// menu through startBoundaryOfSelectedUnit and again from ModelFinishDomain. Any kind other than
// FarField gets the model boundary dialog.
void AppMapOperations::startBoundary(DomainKind kind, const QString &unitLabel)
{
    const std::optional<NamedFeature> accepted =
        kind == DomainKind::FarField ? quarn::ModelAddFarFieldBoundary(unitLabel, mSources.namedFeatureDialog)
                                     : quarn::ModelAddModelBoundary(unitLabel, mSources.namedFeatureDialog);
    if (accepted) {
        mEntry.startDomain(kind, *accepted);
        enterStringMode();
    }
    // Both kinds show the far-field boundaries.
    showLayer(QStringLiteral("Layermenu"), 15);
    showLayer(QStringLiteral("View_HU"), 1);
    redrawLayer(&ModelDrawAllDomains);
}

void AppMapOperations::startBoundaryOfSelectedUnit(DomainKind kind)
{
    // Read before the next line turns the selection off, as it identifies the selected unit.
    // Without a shell state the PID is -1.
    const int pid = mSources.layers.shell ? mSources.layers.shell->currentPid() : -1;
    mHost.elemTurnOffSelection();
    if (!mSources.namedFeatureDialog) {
        notAvailable();
        return;
    }
    const QString routine = kind == DomainKind::FarField ? QStringLiteral("ModelAddFarFieldBoundary")
                                                         : QStringLiteral("ModelAddModelBoundary");
    trapFailures(prompter(), routine, FailureForm::Long, [&] {
        const QVariant unit = mHost.database().scalar(QStringLiteral("SELECT Label FROM Domains WHERE PID = ?"), {pid});
        // An invalid value means that no row has this PID. The exception is caught by the
        // surrounding trapFailures and reported under the routine's name, and no dialog opens.
        if (!unit.isValid())
            throw QuarnError(3021, QStringLiteral("No current record."));
        startBoundary(kind, unit.toString());
    });
}

void AppMapOperations::ModelAddFarFieldBoundary()
{
    startBoundaryOfSelectedUnit(DomainKind::FarField);
}

void AppMapOperations::ModelAddModelBoundary()
{
    startBoundaryOfSelectedUnit(DomainKind::Model);
}

void AppMapOperations::UniformFlowCommand()
{
    UniformFlowChoice choice = UniformFlowChoice::Unchanged;
    // After a reported failure the command ends here, with the mouse mode, the menu and the
    // solution untouched.
    if (!trapFailures(prompter(), QStringLiteral("ELEM_CMDS_Click"), FailureForm::Long,
                      [&] { choice = uniformFlowCommand(mHost.database(), prompter()); }))
        return;
    switch (choice) {
    case UniformFlowChoice::Place:
        // Nothing is placed yet. The map is only put into single-click mode with a cross cursor,
        // and the status texts tell the user what to click.
        mHost.setMouseMode(MouseSingleClick, ActionUniformFlowPoint);
        mHost.setMapCursor(MapCursor::Cross);
        mHost.setActivity(QStringLiteral("Uniform Flow"));
        mHost.setFeedback(QStringLiteral("Place mouse at the point of known head and click the button"));
        break;
    case UniformFlowChoice::Removed:
    case UniformFlowChoice::Kept:
        if (mSources.layers.shell)
            mSources.layers.shell->setChecked(itemKey(QStringLiteral("ELEM_CMDS"), 3), false);
        callHook(mSources.hooks.invalidateSolution);
        redraw();
        break;
    case UniformFlowChoice::Unchanged:
        break;
    }
}

// --- map operations -----------------------------------------------------------

void AppMapOperations::ElemAddUniformFlow(bool JustSetProperties)
{
    // Copied before the placement ends, so the point stays what it was at the click whatever
    // endPlacement does to the interaction state.
    const MapPoint at = interaction().LastMousePoint;
    // The map is back in selection before the dialog shows.
    endPlacement(true);
    if (!mSources.uniformFlowDialog) {
        notAvailable();
        return;
    }
    // A copy, so that the redraw hook can be replaced for this call without changing the shared
    // hooks in mSources.
    ElementEditHooks hooks = mSources.hooks;
    hooks.redraw = [this] { redraw(); };
    quarn::ElemAddUniformFlow(mHost.database(), prompter(), hooks, at, JustSetProperties, mSources.uniformFlowDialog);
}

// Adds a vertex for the kinds of polygon that can share a boundary with a neighbour. The result is
// the new vertex's Seq, or 0 when appendVertex returns non-zero or the vertex snapped to a
// neighbour; in the snapped case the band has already been restarted here.
std::int32_t AppMapOperations::appendSharedVertex(bool SharedBoundary)
{
    MapMouseState &band = interaction();
    if (SharedBoundary && band.RubberBandActive) {
        // The band goes before the vertex is drawn: inverting it afterwards
        // would flip the new segment's pixels.
        if (pixelOf(band.DragAnchor) != pixelOf(band.DragCurrent)) {
            // The band was drawn by inverting pixels, so drawing the same line once more restores
            // what lay beneath. The ends are compared as pixels: (10.2, 5.0) and (9.8, 5.3) both
            // round to (10, 5), and nothing is erased. The picture's raster mode is put back
            // afterwards for the drawing that follows.
            PictureBox &picture = mView.map();
            const PictureBox::RasterMode saved = picture.rasterMode();
            picture.setRasterMode(PictureBox::RasterMode::Invert);
            picture.line(pixelOf(band.DragAnchor), pixelOf(band.DragCurrent), 0);
            picture.setRasterMode(saved);
        }
        // Collapsed even when nothing was erased, so the band has no length left until it is set
        // again.
        band.DragAnchor = band.DragCurrent;
    }
    if (appendVertex(SharedBoundary) != 0)
        return 0;
    // Taken from the entry, not from the mouse, because snapping can store a position other than
    // the one clicked.
    const VertexRow &last = mEntry.vertices().last();
    if (mEntry.lastSnapped()) {
        // The band starts again at the neighbour's vertex.
        band.DragAnchor = band.DragCurrent = QPointF(mView.gdi().vgGDIWorldToDevice(last.X, last.Y));
        mView.map().refresh();
        return 0;
    }
    // Placed at the press; the vertex has no key before the finish, so its
    // Seq stands for it.
    return last.Seq;
}

std::int32_t AppMapOperations::ElemAddInhoVertex(bool SharedBoundary)
{
    return appendSharedVertex(SharedBoundary);
}

std::int32_t AppMapOperations::ModelAddDMVertex(bool SharedBoundary)
{
    return appendSharedVertex(SharedBoundary);
}

// A flux-inspection line shares no boundary, so the vertex is added without snapping to neighbours
// being asked for, and the result is 0 whatever appendVertex returns.
int AppMapOperations::ModelAddFluxVertex()
{
    appendVertex(false);
    return 0;
}

int AppMapOperations::ModelAddCZVertex()
{
    appendVertex(false);
    return 0;
}

void AppMapOperations::ElemFinishInhomogeneity()
{
    finishString();
}

void AppMapOperations::ModelFinishFluxInspect()
{
    finishString();
}

void AppMapOperations::ModelFinishCapzone()
{
    finishString();
}

void AppMapOperations::ModelFinishDomain()
{
    const StringEntry::FinishResult result = mEntry.finish(mHost.database(), prompter(), mSources.hooks);
    if (result.failed) {
        // The entry is taken up again after a failed finish, and neither the redraw nor a
        // follow-up boundary is reached.
        ElemResumeEntry();
        return;
    }
    // The whole redraw turns the selection off, so it has to come before startBoundary; the other
    // way round it would end the new entry.
    redraw();
    // The kind and the unit's label come from the finished entry. The next boundary can therefore
    // start without a selected unit, which the menu command would need.
    if (result.reenterBoundary)
        startBoundary(result.domainKind, result.unitLabel);
}

void AppMapOperations::ModelAddParticleGrid()
{
    if (!mSources.particleGridDialog) {
        notAvailable();
    } else {
        // Uses the dragged rectangle while the placement is still active; it ends only after this
        // call.
        quarn::ModelAddParticleGrid(context(), interaction().DragRectangle, mGridCount, mSources.particleGridDialog,
                                    mSources.hooks);
    }
    // Also runs when there is no dialog, so the map does not stay in placement mode.
    endPlacement(true);
    redraw();
}

} // namespace quarn
