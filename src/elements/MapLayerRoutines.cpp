/*
 * Connects the map view's element slots to the routines that draw them. Installation stores one
 * callback per layer; at each redraw the callback builds a new draw context from the map's pass
 * and hands it to its draw routine. Building a context reads the model parameters from the
 * database, then the menu ticks, then the test-point scaling, so a changed tick or parameter shows
 * at the next redraw without installing again. The callbacks hold a copy of the sources, but the
 * objects its pointers name are shared and must outlive the view's use of them.
 */
#include "elements/MapLayerRoutines.h"

#include "base/CommandRegistry.h"
#include "base/MenuItemStates.h"
#include "editing/SelectionState.h"
#include "elements/Capzones.h"
#include "elements/Domains.h"
#include "elements/ElementDraw.h"
#include "elements/FluxInspect.h"
#include "elements/Inhomogeneities.h"
#include "elements/Lakes.h"
#include "elements/Linesinks.h"
#include "elements/Barriers.h"
#include "elements/Particles.h"
#include "elements/SelectionHighlight.h"
#include "elements/TestPointScaling.h"
#include "elements/TestPoints.h"
#include "elements/TextLabels.h"
#include "elements/UniformFlow.h"
#include "elements/Wells.h"
#include "settings/ModelParameters.h"
#include "view/MapHost.h"
#include "view/MapView.h"
#include "view/VGraphGDI.h"

namespace quarn {

namespace {

// Builds the lookup key of one menu item from its array name and index; the names used here are
// plain Latin-1 literals.
QString key(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

// The View menu's switches the element layers read.
void setDisplaySwitches(ElementDisplay &d, const MapLayerSources &s, bool validSolution)
{
    d.validSolution = validSolution;
    d.showLinesinkVertices = s.shell->isChecked(key("ShowVertices", 0));
    d.showStreamLinkages = s.shell->isChecked(key("Layermenu", 12));
    d.showHydrographyLabels = s.shell->isChecked(key("Layermenu", 7));
    d.showTestPoints = s.shell->isChecked(key("TESTDISPLAY", 1));
    d.showInhoVertices = s.shell->isChecked(key("ShowVertices", 1));
    d.showDomainVertices = s.shell->isChecked(key("ShowVertices", 2));
    d.showUnitBoundaries = s.shell->isChecked(key("View_HU", 0));
    d.showFarFieldBoundaries = s.shell->isChecked(key("View_HU", 1));
    d.showCapzones = s.shell->isChecked(key("Layermenu", 6));
    // Any string or polygon entry shows the polygon vertices; the entry of an
    // inhomogeneity every inhomogeneity's vertices.
    d.stringEntry = s.shell->mouseMode() == 5;
    // Needs both the entry mode and the action: action 5 in another mouse mode leaves this off.
    d.inhoEntry = d.stringEntry && s.shell->mouseAction() == 5;
}

// The test-point display from the View > Test Points ticks.  A scaling group
// without a tick keeps the maximum it had, so the values live on between
// passes.
void applyTestPointScaling(const MenuItemStates &shell, ElementDisplay &kept, ElementDisplay &display)
{
    TestPointScalingChecks checks;
    checks.numericalValues = shell.isChecked(key("TESTDISPLAY", 2));
    // Slots 0 to 2 stand for menu items 1 to 3 of each group, so i = 0 reads TPSCALING item 1.
    for (int i = 0; i < 3; ++i) {
        checks.piezometers[i] = shell.isChecked(key("TPSCALING", i + 1));
        checks.gages[i] = shell.isChecked(key("TGSCALING", i + 1));
        checks.lakeStages[i] = shell.isChecked(key("TSSCALING", i + 1));
    }
    // The scaling is worked out in the kept values, because a group without a tick must find its
    // earlier maximum there. Only the four results are then copied, which leaves the switches
    // already set in the display untouched.
    SetTestPointScaling(checks, kept);
    display.tpMode = kept.tpMode;
    display.tpMaxError = kept.tpMaxError;
    display.tgMaxError = kept.tgMaxError;
    display.tsMaxError = kept.tsMaxError;
}

} // namespace

// Requires a prompter and a shell, since both are dereferenced unchecked; the test-point display
// may be null. The context keeps what it is given for drawing, so build it for one use rather than
// storing it.
ElementDrawContext elementDrawContext(VGraphGDI &gdi, Database &db, const MapLayerSources &sources,
                                      const WorldWindow &viewWindow, bool validSolution)
{
    const ModelParameters params = loadModelParameters(db);
    ElementDrawContext ctx{gdi, db, *sources.prompter, {}, params.basemapConvert(), viewWindow, rgbColor(255, 255, 255)};
    setDisplaySwitches(ctx.display, sources, validSolution);
    // Stands in when no kept display is given. It lives for this call only, so no maximum carries
    // over to the next context.
    ElementDisplay defaults;
    applyTestPointScaling(*sources.shell, sources.testPointDisplay ? *sources.testPointDisplay : defaults, ctx.display);
    return ctx;
}

void installElementLayers(MapView &view, const MapLayerSources &sources)
{
    using Draw = void (*)(const ElementDrawContext &);
    const struct
    {
        ElementLayer layer;
        const char *routine;
        Draw draw;
    } elementLayers[] = {
        {ElementLayer::UniformFlow, "ElemDrawUniformFlow", [](const ElementDrawContext &c) {
             // Wrapped because this routine also takes a draw mode; without captures the lambda
             // still converts to the plain function pointer of the table.
             ElemDrawUniformFlow(c, DrawNormal);
         }},
        {ElementLayer::Wells, "ElemDrawAllWells", &ElemDrawAllWells},
        {ElementLayer::Linesinks, "ElemDrawAllLinesinks", &ElemDrawAllLinesinks},
        {ElementLayer::Lakes, "ElemDrawAllLakes", &ElemDrawAllLakes},
        {ElementLayer::NoFlow, "ElemDrawAllNoFlow", &ElemDrawAllNoFlow},
        {ElementLayer::Inhomogeneities, "ElemDrawAllInhos", &ElemDrawAllInhos},
        {ElementLayer::TestPoints, "ModelDrawAllTestPoints", &ModelDrawAllTestPoints},
        {ElementLayer::Particles, "ModelDrawAllParticles", &ModelDrawAllParticles},
        {ElementLayer::FluxInspect, "ModelDrawAllFluxInspect", &ModelDrawAllFluxInspect},
        {ElementLayer::Capzones, "ModelDrawAllCapzones", &ModelDrawAllCapzones},
        {ElementLayer::Domains, "ModelDrawAllDomains", &ModelDrawAllDomains},
        {ElementLayer::Text, "ModelDrawAllText", &ModelDrawAllText},
    };
    for (const auto &l : elementLayers) {
        // Copied out of the table, which is gone once this function returns while the callback
        // runs later.
        const Draw draw = l.draw;
        view.setElementLayer(l.layer, QString::fromLatin1(l.routine),
                             [sources, draw](MapDrawContext &map) {
                                 draw(elementDrawContext(map.gdi, map.db, sources, map.host.viewWindow(),
                                                         map.validSolution));
                             });
    }

    if (sources.selection) {
        view.setSelectionHighlight([sources](MapDrawContext &map) {
            // Read through the pointer at redraw time, so the highlight follows the selection of
            // that moment, not the one at installation.
            const SelectionState &selected = *sources.selection;
            ElementDrawContext ctx = elementDrawContext(map.gdi, map.db, sources, map.host.viewWindow(),
                                                        map.validSolution);
            ElemDrawSelectedElement(ctx, selected.kind, selected.vid, selected.labelRowId);
        });
    }
}

} // namespace quarn
