#pragma once

// The layers of the map picture, bottom to top, and the context a layer's
// draw routine gets.  MapView holds the one table of the element layers in
// this order; each element kind plugs its draw-all routine into its slot.

#include <QString>

#include <functional>

namespace quarn {

class Database;
class MapHost;
class VGraphGDI;

// The element layers in drawing order: later layers lie over earlier ones.
enum class ElementLayer : int {
    UniformFlow,   // ElemDrawUniformFlow, mode 1
    Wells,         // ElemDrawAllWells
    Linesinks,     // ElemDrawAllLinesinks
    Lakes,         // ElemDrawAllLakes
    NoFlow,        // ElemDrawAllNoFlow
    Inhomogeneities, // ElemDrawAllInhos
    TestPoints,    // ModelDrawAllTestPoints
    Particles,     // ModelDrawAllParticles
    FluxInspect,   // ModelDrawAllFluxInspect
    Capzones,      // ModelDrawAllCapzones
    Domains,       // ModelDrawAllDomains
    Text,          // ModelDrawAllText
};
inline constexpr int kElementLayerCount = 12;

// The result layers over the elements, drawn only with a valid solution.
enum class ResultLayer : int { Contours, Pathlines, Overlay };
inline constexpr int kResultLayerCount = 3;

// View > Layermenu indexes (LayerMenuItem).
enum LayerMenuItem : int {
    LayerElements = 1,
    LayerContours = 2,
    LayerPathlines = 3,
    LayerTestPoints = 4,
    LayerResultsOverlay = 5,
    LayerCapzones = 6,
    LayerHydrographyLabels = 7,
    LayerHypsographyLabels = 8,
    LayerToolbar = 9,
    LayerRefresh = 10,
    LayerShowVertices = 11,
    LayerStreamLinkages = 12,
    LayerManualRedraw = 13,
    LayerBaseMap = 14,
    LayerHydrologicUnit = 15,
};
QString layerKey(int item);

// What a layer's draw routine gets: the drawing layer, initialised on the
// target (map picture or printer page), the open project, and the window's
// state (menu ticks, selection, solution).
struct MapDrawContext
{
    VGraphGDI &gdi;
    Database &db;
    MapHost &host;
    bool validSolution = false;
    bool printing = false;
};

using LayerRoutine = std::function<void(MapDrawContext &)>;

} // namespace quarn
