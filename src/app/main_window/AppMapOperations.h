#pragma once

// The program's map operations: the entries of MapOperations whose work is
// built, joined to their subsystems.  Placing wells, test points, particles
// and text labels; appending to and finishing line-sink strings, barriers,
// lakes and the MODFLOW selection polygon (through one StringEntry, which
// writes an element in one transaction at its finish); the vertex search
// the right press asks for; the area selection of point elements.  Zoom to
// window and recentre are the map view's own and need no entry here.
//
// Every other entry keeps MapOperations' "Not available yet" until its
// subsystem overrides it (derive from this class, or from MapOperations for
// a test).  The dialogs come in as hooks that the window fills; a missing
// element dialog takes the element's presets, as the element routines do.

#include "app/main_window/MapLayerRoutines.h"
#include "elements/AreaSelection.h"
#include "elements/ElementEditHooks.h"
#include "elements/Particles.h"
#include "elements/StringEntry.h"
#include "elements/TestPoints.h"
#include "elements/TextLabels.h"
#include "elements/Wells.h"
#include "view/MapOperations.h"

#include <functional>

namespace quarn {

class MapControlHost;
class MapView;

struct AppMapSources
{
    MapLayerSources layers;
    ElementEditHooks hooks;
    WellDialog wellDialog;
    TestPointDialog testPointDialog;
    ParticleDialog particleDialog;
    TextLabelDialog textDialog;
    LinesinkFinishDialog linesinkFinishDialog;
    // SelectArea: shown when the command starts; its choice read at the release.
    std::function<AreaKind()> areaKind;
    AreaSelectionDialogs areaDialogs;
    // The point queries and the right press's information window, joined by
    // the window's query commands.  vertexInformation returns false for a
    // vertex it has no window for.
    std::function<void(const MapPoint &)> inspect;
    std::function<void(const MapPoint &)> trace;
    std::function<bool(std::int32_t vid)> vertexInformation;
    // The click of the BBM group picking: the base maps' group window.
    std::function<void(const MapPoint &)> bbmSelect;
};

class AppMapOperations : public MapOperations
{
public:
    AppMapOperations(MapView &view, MapControlHost &host, Prompter &prompter, AppMapSources sources);

    AppMapSources &sources() { return mSources; }
    // The string or polygon under entry; its starters (the Element menu) start it.
    StringEntry &entry() { return mEntry; }
    // The vertices of the selection polygon the last finish closed.
    const QList<MapPoint> &selectionRing() const { return mSelectionRing; }
    // The particle options accepted last (the dialog shows them again).
    ParticleProperties &particleOptions() { return mParticleOptions; }

    // A string entry's mode: menus off, StringEntry with the entry's action,
    // its status texts, the cross pointer.
    void enterStringMode();

    std::int32_t ElemFindVertex(const MapPoint &point, bool CheckPast) override;
    void ElemAddWell() override;
    void ModelAddTestPoint() override;
    void ModelAddParticle(bool Multiple) override;
    void ModelAddText() override;
    int ElemAddLinesinkVertex(bool SharedBoundary) override;
    int ElemAddNoFlowVertex() override;
    int ElemAddLakeVertex() override;
    void ModflowAddSelectionVertex() override;
    void ElemFinishLinesinkString() override;
    void ElemFinishNoFlowString() override;
    void ElemFinishLake() override;
    void ModflowCloseSelectionPolygon() override;
    void ElemCancelEntry() override;
    void ModelSelectArea() override;
    void ModelInspectResults(const MapPoint &point) override;
    void ModelTraceOneStreamline(const MapPoint &point) override;
    void ElemShowVertexInformation(std::int32_t vid) override;
    void BBMSelect() override;

private:
    ElementDrawContext context();
    // Back to select mode after a single placement.
    void endPlacement(bool selectTexts);
    int appendVertex(bool SharedBoundary);
    void finishString();

    MapView &mView;
    MapControlHost &mHost;
    AppMapSources mSources;
    StringEntry mEntry;
    QList<MapPoint> mSelectionRing;
    ParticleProperties mParticleOptions;
    TextLabelProperties mLastText;
};

} // namespace quarn
