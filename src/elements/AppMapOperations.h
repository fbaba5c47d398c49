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
// a test).  The dialogs come in as hooks that the window fills (sources());
// a missing well, test-point or particle dialog takes the element's presets,
// as the element routines do; text labels and strings need theirs.

#include "base/ShellServices.h"
#include "elements/AreaSelection.h"
#include "elements/Domains.h"
#include "elements/ElementEditHooks.h"
#include "elements/MapLayerRoutines.h"
#include "elements/MapSelectionCommands.h"
#include "elements/Inhomogeneities.h"
#include "elements/NamedFeatureDialog.h"
#include "elements/ParticleGrid.h"
#include "elements/Particles.h"
#include "elements/StringEntry.h"
#include "elements/TestPoints.h"
#include "elements/TextLabels.h"
#include "elements/UniformFlow.h"
#include "elements/Wells.h"
#include "view/MapOperations.h"

#include <array>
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
    // The dialogs that start a string: the presets in, the values on OK.
    std::function<std::optional<LinesinkProperties>(const LinesinkProperties &preset)> linesinkDialog;
    std::function<std::optional<NoFlowProperties>(const NoFlowProperties &preset)> noFlowDialog;
    // ElemTurnOffSelection before a new element is started.
    std::function<void()> turnOffSelection;
    // The property editor of the selected element (Edit > Properties, the
    // double click).
    std::function<void()> setProperties;
    // SelectArea: shown when the command starts; its choice read at the release.
    std::function<AreaKind()> areaKind;
    AreaSelectionDialogs areaDialogs;
    // The uniform flow, the inhomogeneity, the named line and polygon
    // (flux lines, protection areas, Domains polygons) and the particle grid.
    UniformFlowDialog uniformFlowDialog;
    InhomogeneityDialog inhoDialog;
    NamedFeatureDialog namedFeatureDialog;
    ParticleGridDialog particleGridDialog;
    // The point queries and the right press's information window, joined by
    // the window's query commands.  vertexInformation returns false for a
    // vertex it has no window for.
    std::function<void(const MapPoint &)> inspect;
    std::function<void(const MapPoint &)> trace;
    std::function<bool(std::int32_t vid)> vertexInformation;
    // The inhomogeneity information pop-up, asked when vertexInformation has no window.
    std::function<bool(std::int32_t vid)> inhomogeneityInformation;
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

    // The selection and editing commands, once the window has them: the
    // click in select mode, the double click, the vertex search with its
    // repeat-click cycle and the release of an armed move go to them.
    void setSelectionCommands(MapSelectionCommands *commands) { mSelection = commands; }

    void ElemSelectElement(std::int32_t vid) override;
    void ElemSelectAfterDoubleClick() override;
    void ElemMoveSelection(bool snap) override;

    // The starters of the Element menu and toolbar: the element's dialog over
    // its presets, then string entry.  Both need their dialog (the label it
    // asks for is required); until it is plugged in they are not available.
    void ElemAddLinesinkString();
    void ElemAddNoFlowString();

    std::int32_t ElemFindVertex(const MapPoint &point, bool CheckPast) override;
    bool ModelDeleteParticleAt(const MapPoint &point) override;
    void ElemSetProperties() override;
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
    bool ElemEntryActive() override;
    void ElemResumeEntry() override;
    void ModelSelectArea() override;
    void ModelInspectResults(const MapPoint &point) override;
    void ModelTraceOneStreamline(const MapPoint &point) override;
    void ElemShowVertexInformation(std::int32_t vid) override;
    void BBMSelect() override;

    // The MODFLOW grids answer their own entries: the operations of the extract
    // grid take GridCornerPicked, GridInfoClick, GridInfoGridPresent,
    // GridInfoTrack and gridPlacement; nullptr gives them back to the defaults.
    // The coupling grid's operations take the Modflow* entries.
    void setGridOperations(ShellServices::MapGrid grid, MapOperations *operations);
    void ModflowEditByCell(const MapPoint &point) override;
    void ModflowSetCouplingCorner(const MapPoint &point) override;
    void ModflowFocusCouplingWindow() override;
    void ModflowEditByPolygon() override;
    void ModflowEditByWindow(double bottom, double top, double left, double right) override;
    void ModflowLeakageCheck(double bottom, double top, double left, double right) override;
    bool ModflowGridPresent() override;
    void ModflowTrack(const MapPoint &point) override;
    // SetMouseModeMQCouple type 3: the selection polygon's string entry.
    void startModflowSelection();
    void GridCornerPicked() override;
    void GridInfoClick(const MapPoint &point) override;
    bool GridInfoGridPresent() override;
    void GridInfoTrack(const MapPoint &point) override;
    std::optional<GridPlacement> gridPlacement() override;

    // Uniform flow, inhomogeneities, Domains polygons, flux-inspection lines,
    // protection areas and particle grids (AppElementEntry.cpp).  The
    // starters are the Element, Model and Edit menu commands: each shows its
    // dialog and, on OK, starts the entry in StringEntry.
    void ElemAddInhomogeneity();
    void ModelAddFluxInspect();
    void ModelAddCapzone();
    void ModelAddDomain();
    // For the hydrologic unit selected (CurrentPID).
    void ModelAddFarFieldBoundary();
    void ModelAddModelBoundary();
    // Element > Uniform Flow: its warning, then the placement mode or the removal.
    void UniformFlowCommand();
    void ElemAddUniformFlow(bool JustSetProperties) override;
    std::int32_t ElemAddInhoVertex(bool SharedBoundary) override;
    std::int32_t ModelAddDMVertex(bool SharedBoundary) override;
    int ModelAddFluxVertex() override;
    int ModelAddCZVertex() override;
    void ElemFinishInhomogeneity() override;
    void ModelFinishFluxInspect() override;
    void ModelFinishCapzone() override;
    void ModelFinishDomain() override;
    void ModelAddParticleGrid() override;

private:
    ElementDrawContext context();
    // Back to select mode after a single placement.
    void endPlacement(bool selectTexts);
    int appendVertex(bool SharedBoundary);
    void finishString();
    std::int32_t appendSharedVertex(bool SharedBoundary);
    void startBoundary(DomainKind kind, const QString &unitLabel);
    void startBoundaryOfSelectedUnit(DomainKind kind);
    void showLayer(const QString &array, int index);
    void redraw();
    void redrawLayer(void (*drawAll)(const ElementDrawContext &));

    MapView &mView;
    MapControlHost &mHost;
    AppMapSources mSources;
    StringEntry mEntry;
    QList<MapPoint> mSelectionRing;
    ParticleProperties mParticleOptions;
    TextLabelProperties mLastText;
    MapSelectionCommands *mSelection = nullptr;
    // The operations of the extract grid and of the coupling grid.
    std::array<MapOperations *, 2> mGridOperations{nullptr, nullptr};
    // The grid's operations, working on this map's interaction state; nullptr
    // while the grid has none.
    MapOperations *gridOperations(ShellServices::MapGrid grid);

    LinesinkProperties mLastLinesink;
    NoFlowProperties mLastNoFlow;
    QString mGridCount = QStringLiteral("0"); // the particle grid's count box keeps its text
};

} // namespace quarn
