#pragma once

// MapView: the map of the main window without its widget.
//
// What it owns: the visible map picture `Map` and the hidden base picture
// `Map2` (PictureBoxes of the same size), the drawing layer that draws on
// them, the window for which the base picture was last built
// (BaseMapWindow), the pick tolerance, and the layer order: the base-map pass
// (a BaseMapPainter the base-map subsystem plugs in), the haze, the editor
// grid, the MODFLOW grids, the twelve element layers, the selection
// highlight and the three result layers, each a slot that its subsystem
// fills with its draw routine.  An empty slot draws nothing.
//
// Who calls it: the main window's map commands (MapCommands) call ZoomActions
// for every window change and redraw request, and Redraw directly for the
// stream-linkage switch; the map widget shows `map()` and hands resizes to
// Redraw_Window.  Everything else it needs (menus, status bar, mouse state,
// the open project, the solution state, dialogs) comes through MapHost.
//
// The base picture is rebuilt only when its key changes: the view window
// (compared exactly, after the drawing layer widened it), BBMMapChange or
// ProjectSettings.MustRedraw.  A redraw after an element edit copies it and
// draws the element and result layers over the copy.

#include "view/BaseMapPainter.h"
#include "view/MapHost.h"
#include "view/MapLayers.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <array>

class QPagedPaintDevice;

namespace quarn {

class BusyBox;
class DisplayOptions;
class Prompter;

class MapView
{
public:
    MapView(Prompter &prompter, BusyBox &busy, DisplayOptions &options);
    ~MapView();
    MapView(const MapView &) = delete;
    MapView &operator=(const MapView &) = delete;

    PictureBox &map() { return mMap; }
    PictureBox &basePicture() { return mMap2; }
    VGraphGDI &gdi() { return mGdi; }
    const WorldWindow &baseMapWindow() const { return mBaseMapWindow; }
    double pickTolerance() const { return mPickTolerance; }
    // How often the base picture was rebuilt (for tests and the benchmark).
    int baseRebuilds() const { return mBaseRebuilds; }
    // How often the screen picture was drawn afresh: whatever was drawn
    // straight onto it before (search highlights) is gone when this moved.
    int screenRedraws() const { return mScreenRedraws; }

    // --- the layer slots ----------------------------------------------------
    void setBaseMapPainter(BaseMapPainter *painter) { mBaseMaps = painter; }
    BaseMapPainter *baseMapPainter() const { return mBaseMaps; }
    // `routine` is the name its own failure box shows ("ElemDrawAllWells").
    void setElementLayer(ElementLayer layer, const QString &routine, LayerRoutine draw);
    // The selected element drawn once more in its selected style.
    void setSelectionHighlight(LayerRoutine draw) { mHighlight = std::move(draw); }
    void setResultLayer(ResultLayer layer, LayerRoutine draw);
    // GridInfo.Draw and ModflowQuarn.DrawGrid; empty while no grid is present.
    void setExtractGrid(LayerRoutine draw) { mExtractGrid = std::move(draw); }
    void setCouplingGrid(LayerRoutine draw) { mCouplingGrid = std::move(draw); }
    // The names of the element layers in drawing order.
    static QString elementRoutineName(ElementLayer layer);

    // --- redraw -------------------------------------------------------------
    // The full redraw on the screen.  Never throws: a failure is reported in
    // the standard box "Unhandled error in Redraw", and the mouse, the busy box
    // and the menus come back on every way out.
    void Redraw(MapHost &host, bool RedrawMsg);
    // The printer path: the same layers straight onto the page, through the
    // drawing layer, inside the print margins.  False when nothing was printed.
    bool RedrawToPrinter(MapHost &host, QPagedPaintDevice &printer, const PrintMargins &margins);
    // Lays out the map between toolbar and status bar; the base picture takes
    // the map's size.
    void Redraw_Window(MapHost &host);
    // 0.004 x the diagonal of the view window.
    static double ComputeDefaultStep(const WorldWindow &window);

    // --- zoom and pan -------------------------------------------------------
    // The one entry of every window change and redraw request.  Never throws.
    void ZoomActions(MapHost &host, int Code, double X1 = 0, double Y1 = 0, double X2 = 0, double Y2 = 0,
                     bool RedrawMsg = true);

private:
    struct ElementSlot
    {
        QString routine;
        bool elementsTick = false; // drawn only with View > Elements ticked
        LayerRoutine draw;
    };

    void redrawScreen(MapHost &host, bool RedrawMsg);
    void bothPathMenuStates(MapHost &host);
    static void screenMenuStates(MapHost &host);
    void rebuildBasePicture(MapHost &host);
    void Redraw_Basemap(MapHost &host);
    void applyHaze();
    void ElemDrawAll(MapDrawContext &context);
    void drawResultLayers(MapDrawContext &context);
    void zoomSteps(MapHost &host, int Code, double X1, double Y1, double X2, double Y2, bool RedrawMsg);
    void storeWindow(MapHost &host);
    void setZoomAvailability(MapHost &host);

    Prompter &mPrompter;
    BusyBox &mBusy;
    DisplayOptions &mOptions;
    PictureBox mMap;
    PictureBox mMap2;
    VGraphGDI mGdi;
    WorldWindow mBaseMapWindow;
    BaseMapPainter *mBaseMaps = nullptr;
    std::array<ElementSlot, kElementLayerCount> mElements;
    LayerRoutine mHighlight;
    std::array<LayerRoutine, kResultLayerCount> mResults;
    LayerRoutine mExtractGrid;
    LayerRoutine mCouplingGrid;
    double mPickTolerance = 0;
    int mBaseRebuilds = 0;
    int mScreenRedraws = 0;
};

} // namespace quarn
