/*
 * Connects the map view's layers to the routines that draw them. installMapLayers registers one
 * callback for each row of its element table, one for the selection highlight and three for
 * results; the view hands them the gdi, database and solution state of the pass. Element callbacks
 * build a fresh ElementDrawContext from the model parameters and the View menu's ticks, while
 * result callbacks test their own conditions before they draw. Since the callbacks copy
 * MapLayerSources, what its pointers refer to must outlive the view's layers.
 */
#include "app/main_window/MapLayerRoutines.h"

#include "app/main_window/MenuTable.h"
#include "app/main_window/ShellState.h"
#include "app/main_window/ViewMenu.h"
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
#include "results/display/ResultDrawing.h"
#include "results/display/ResultsOverlay.h"
#include "settings/ModelParameters.h"
#include "solver/run/RunFiles.h"
#include "view/DisplayOptions.h"
#include "view/MapHost.h"
#include "view/MapLayers.h"
#include "view/MapView.h"
#include "view/VGraphGDI.h"

#include <QFileInfo>

#include <memory>

namespace quarn {

namespace {

QString key(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

// The View menu's switches the element layers read.
void setDisplaySwitches(ElementDisplay &d, const MapLayerSources &s, bool validSolution)
{
    d.validSolution = validSolution;
    // These keys must match MenuTable's: renumbering an item there changes which switch is read
    // here.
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
    // Action 5 counts only while mode 5 is on, so inhoEntry is never set without stringEntry.
    d.inhoEntry = d.stringEntry && s.shell->mouseAction() == 5;
}

// The test-point display from the View > Test Points ticks.  A scaling group
// without a tick keeps the maximum it had, so the values live on between
// passes.
void applyTestPointScaling(const ShellState &shell, ElementDisplay &kept, ElementDisplay &display)
{
    TestPointScalingChecks checks;
    checks.numericalValues = shell.isChecked(key("TESTDISPLAY", 2));
    // The menu numbers its items 1 to 3, the arrays 0 to 2: TPSCALING(2) goes to piezometers[1].
    for (int i = 0; i < 3; ++i) {
        checks.piezometers[i] = shell.isChecked(key("TPSCALING", i + 1));
        checks.gages[i] = shell.isChecked(key("TGSCALING", i + 1));
        checks.lakeStages[i] = shell.isChecked(key("TSSCALING", i + 1));
    }
    // kept goes in first and its mode and three maxima are copied out afterwards; copying earlier
    // would give this pass the values of the one before.
    SetTestPointScaling(checks, kept);
    display.tpMode = kept.tpMode;
    display.tpMaxError = kept.tpMaxError;
    display.tgMaxError = kept.tgMaxError;
    display.tsMaxError = kept.tsMaxError;
}

ModelFrame modelFrame(const ModelParameters &p)
{
    // Contours and pathlines share this frame, so both use the same conversion and solver origin.
    return ModelFrame{p.basemapConvert(), MapPoint{p.SOLVERX0, p.SOLVERY0}};
}

} // namespace

ElementDrawContext elementDrawContext(VGraphGDI &gdi, Database &db, const MapLayerSources &sources,
                                      const WorldWindow &viewWindow, bool validSolution)
{
    // Read from the database on every call, so a changed setting shows at the next draw; the cost
    // is one load for each element layer drawn.
    const ModelParameters params = loadModelParameters(db);
    // The empty braces are the display, which the two calls below fill.
    ElementDrawContext ctx{gdi, db, *sources.prompter, {}, params.basemapConvert(), viewWindow, rgbColor(255, 255, 255)};
    setDisplaySwitches(ctx.display, sources, validSolution);
    // Used when sources has no testPointDisplay; it ends with this call, so no maximum carries
    // over to the next pass.
    ElementDisplay defaults;
    applyTestPointScaling(*sources.shell, sources.testPointDisplay ? *sources.testPointDisplay : defaults, ctx.display);
    return ctx;
}

void installMapLayers(MapView &view, const MapLayerSources &sources)
{
    using Draw = void (*)(const ElementDrawContext &);
    // Pairs each layer with its routine and the name given to the view. Uniform flow goes through
    // a lambda because its routine takes DrawNormal as well; having no captures, the lambda still
    // converts to a Draw pointer.
    const struct
    {
        ElementLayer layer;
        const char *routine;
        Draw draw;
    } elementLayers[] = {
        {ElementLayer::UniformFlow, "ElemDrawUniformFlow", [](const ElementDrawContext &c) {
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
        // The table is gone when this function returns, so the callback holds its own copy of the
        // pointer.
        const Draw draw = l.draw;
        view.setElementLayer(l.layer, QString::fromLatin1(l.routine),
                             [sources, draw](MapDrawContext &map) {
                                 draw(elementDrawContext(map.gdi, map.db, sources, map.host.viewWindow(),
                                                         map.validSolution));
                             });
    }

    // Tested now and not at each draw: a selection supplied after this call gets no highlight
    // until the layers are installed again. What is selected is read at each draw.
    if (sources.selection) {
        view.setSelectionHighlight([sources](MapDrawContext &map) {
            const SelectionState &selected = *sources.selection;
            ElementDrawContext ctx = elementDrawContext(map.gdi, map.db, sources, map.host.viewWindow(),
                                                        map.validSolution);
            ElemDrawSelectedElement(ctx, selected.kind, selected.vid, selected.labelRowId);
        });
    }

    view.setResultLayer(ResultLayer::Contours, [sources](MapDrawContext &map) {
        const ModelParameters params = loadModelParameters(map.db);
        // Contours need a valid solution, the Contours tick and a model set to compute them; if
        // one is missing, nothing is drawn or reported.
        if (!map.validSolution || !sources.shell->isChecked(key("Layermenu", 2)) || !params.computeContours())
            return;
        ContourDrawRequest request;
        // The name is the solution's plus .CTR and is looked up at each draw, so a change of
        // solution needs no new installation of the layer.
        request.file = findRunFile(sources.solutionFolder(), sources.solutionName() + QStringLiteral(".CTR"));
        request.frame = modelFrame(params);
        request.viewWindow = map.host.viewWindow();
        request.style = LineStyle{sources.options->contourColor(), sources.options->contourWidth(),
                                  sources.options->contourType()};
        // Contour type index 4 selects the stream function; other types leave the flag false.
        request.streamFunction = params.contourTypeIndex() == 4;
        ModelDrawContours(map.gdi, request, *sources.prompter);
    });

    view.setResultLayer(ResultLayer::Pathlines, [sources](MapDrawContext &map) {
        const QString file =
            findRunFile(sources.solutionFolder(), sources.solutionName() + QStringLiteral(".PTH"));
        // Without a valid solution or an existing .PTH file the layer ends quietly, before the
        // menu and the database are consulted.
        if (!map.validSolution || !QFileInfo(file).isFile())
            return;
        ShellState &shell = *sources.shell;
        // Either kind of tics is enough to run the layer with Show Paths off.
        const bool timeTics = shell.isChecked(key("TMARKS", 0));
        const bool elevationTics = shell.isChecked(key("ZMARKS", 0));
        if (!shell.isEnabled(key("Layermenu", 2)) ||
            !(shell.isChecked(key("PATHLINES", 1)) || timeTics || elevationTics))
            return;
        const ModelParameters params = loadModelParameters(map.db);
        PathlineDrawRequest request;
        request.file = file;
        request.ticFolder = sources.solutionFolder();
        request.frame = modelFrame(params);
        request.viewWindow = map.host.viewWindow();
        request.style = LineStyle{sources.options->pathlineColor(), sources.options->pathlineWidth(),
                                  sources.options->pathlineType()};
        request.timeTics = timeTics;
        // The spacing is read through tics at draw time and is passed even when the time tics are
        // off.
        request.timeTicSpacing = sources.tics->time;
        request.elevationTics = elevationTics;
        request.elevationTicSpacing = sources.tics->elevation;
        ModelDrawPathlines(map.gdi, request, *sources.prompter);
    });

    // The overlay lies over everything; the layer item's tick switches it.
    view.setResultLayer(ResultLayer::Overlay, [sources](MapDrawContext &map) {
        // A missing overlay is allowed and skips the layer.
        if (!map.validSolution || !sources.overlay)
            return;
        // The tick is handed on rather than tested, so the routine is also called with it off.
        ModelDrawResultsOverlay(map.gdi, map.db, sources.shell->isChecked(key("Layermenu", 5)), *sources.overlay,
                                *sources.prompter);
    });
}

} // namespace quarn
