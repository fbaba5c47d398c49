/*
 * Registers three drawing callbacks with the map view, one each for contours, pathlines and the
 * results overlay. At every redraw a callback first checks that its data and menu switches allow
 * it to draw, then gathers the current settings into a request and hands that to the drawing
 * routine. Nothing is cached between redraws, so a changed option or parameter shows at the next
 * one.
 */
#include "results/display/ResultLayers.h"

#include "base/CommandRegistry.h"
#include "base/MenuItemStates.h"
#include "elements/MapLayerRoutines.h"
#include "results/display/ResultDrawing.h"
#include "results/display/ResultsOverlay.h"
#include "settings/ModelParameters.h"
#include "solver/run/RunFiles.h"
#include "view/DisplayOptions.h"
#include "view/MapHost.h"
#include "view/MapLayers.h"
#include "view/MapView.h"
#include "view/ViewMenu.h"

#include <QFileInfo>

namespace quarn {

namespace {

QString key(const char *array, int index)
{
    return itemKey(QString::fromLatin1(array), index);
}

// Contours and pathlines must use the same frame, or they would not lie over each other.
ModelFrame modelFrame(const ModelParameters &p)
{
    return ModelFrame{p.basemapConvert(), MapPoint{p.SOLVERX0, p.SOLVERY0}};
}

} // namespace

void installResultLayers(MapView &view, const MapLayerSources &sources)
{
    // Each callback holds its own copy of sources, so the caller's object need not outlive this
    // call; what its pointers lead to must still exist at each redraw.
    view.setResultLayer(ResultLayer::Contours, [sources](MapDrawContext &map) {
        const ModelParameters params = loadModelParameters(map.db);
        // Another solver's solution has no contour file of its own.
        if (!map.host.runFilesCurrent() || !sources.shell->isChecked(key("Layermenu", 2)) || !params.computeContours())
            return;
        ContourDrawRequest request;
        request.file = findRunFile(sources.solutionFolder(), sources.solutionName() + QStringLiteral(".CTR"));
        request.frame = modelFrame(params);
        request.viewWindow = map.host.viewWindow();
        request.style = LineStyle{sources.options->contourColor(), sources.options->contourWidth(),
                                  sources.options->contourType()};
        // This flag makes ModelDrawContours ignore the style set just above.
        request.streamFunction = params.contourTypeIndex() == 4;
        ModelDrawContours(map.gdi, request, *sources.prompter);
    });

    view.setResultLayer(ResultLayer::Pathlines, [sources](MapDrawContext &map) {
        const QString file =
            findRunFile(sources.solutionFolder(), sources.solutionName() + QStringLiteral(".PTH"));
        if (!map.host.runFilesCurrent() || !QFileInfo(file).isFile())
            return;
        MenuItemStates &shell = *sources.shell;
        const bool timeTics = shell.isChecked(key("TMARKS", 0));
        const bool elevationTics = shell.isChecked(key("ZMARKS", 0));
        // Here the layer item only has to be enabled, not ticked as for the contours. Any one of
        // the three switches is enough, and the paths themselves are drawn even when only tic
        // marks are asked for.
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
        request.timeTicSpacing = sources.tics->time;
        request.elevationTics = elevationTics;
        request.elevationTicSpacing = sources.tics->elevation;
        // Each drawing rewrites the tic-mark files in the solution folder, while the early returns
        // above leave them alone.
        ModelDrawPathlines(map.gdi, request, *sources.prompter);
    });

    // The overlay lies over everything; the layer item's tick switches it.
    view.setResultLayer(ResultLayer::Overlay, [sources](MapDrawContext &map) {
        // The overlay reads the LSResults table and no run file, so it asks for a valid solution
        // and not for current run files.
        if (!map.validSolution || !sources.overlay)
            return;
        ModelDrawResultsOverlay(map.gdi, map.db, sources.shell->isChecked(key("Layermenu", 5)), *sources.overlay,
                                *sources.prompter);
    });
}


} // namespace quarn
