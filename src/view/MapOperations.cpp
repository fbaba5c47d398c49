/*
 * Supplies the base-class bodies of the map operations: a call that is not overridden either shows
 * one shared box through notAvailable() or does nothing, and then returns a fixed value where one
 * is due. None of these bodies touches the interaction state, so RubberBandActive and the drag
 * points stay as the caller left them. An override replaces the whole body, so the box goes away
 * unless the override calls notAvailable() or the base version.
 */
#include "view/MapOperations.h"

#include "base/NotAvailable.h"

namespace quarn {

void MapOperations::notAvailable()
{
    // The prompter is held by reference, so it must outlive this object.
    showNotAvailable(mPrompter);
}

void MapOperations::ModelInspectResults(const MapPoint &) { notAvailable(); }
void MapOperations::ModelTraceOneStreamline(const MapPoint &) { notAvailable(); }
void MapOperations::ElemSelectElement(std::int32_t) { notAvailable(); }
// -1 means a miss for both settings of CheckPast; 0 would count as a hit when CheckPast is false.
std::int32_t MapOperations::ElemFindVertex(const MapPoint &, bool) { return -1; }
void MapOperations::ElemSelectAfterDoubleClick() { notAvailable(); }
void MapOperations::ElemSetProperties() { notAvailable(); }
void MapOperations::ElemShowVertexInformation(std::int32_t) { notAvailable(); }
void MapOperations::ElemMoveSelection(bool) { notAvailable(); }

void MapOperations::ElemAddWell() { notAvailable(); }
void MapOperations::ModelAddTestPoint() { notAvailable(); }
void MapOperations::ModelAddParticle(bool) { notAvailable(); }
void MapOperations::ModelAddText() { notAvailable(); }
void MapOperations::ElemAddUniformFlow(bool) { notAvailable(); }
bool MapOperations::ModelDeleteParticleAt(const MapPoint &)
{
    notAvailable();
    // A click that hits no particle gives false too, so the caller cannot tell the two cases
    // apart.
    return false;
}
void MapOperations::BBMSelect() { notAvailable(); }
void MapOperations::GridCornerPicked() { notAvailable(); }
void MapOperations::GridInfoClick(const MapPoint &) { notAvailable(); }
void MapOperations::ModflowEditByCell(const MapPoint &) { notAvailable(); }
void MapOperations::ModflowSetCouplingCorner(const MapPoint &) { notAvailable(); }
// Silent because the default ModflowSetCouplingCorner has already shown the box for the same
// click.
void MapOperations::ModflowFocusCouplingWindow() {}

int MapOperations::ElemAddLinesinkVertex(bool)
{
    notAvailable();
    // 0 would tell the caller that a vertex had been appended.
    return -1;
}
int MapOperations::ElemAddNoFlowVertex()
{
    notAvailable();
    // Success returns 0 as well, so the result does not show whether a vertex was added.
    return 0;
}
int MapOperations::ElemAddLakeVertex()
{
    notAvailable();
    return 0;
}
int MapOperations::ModelAddFluxVertex()
{
    notAvailable();
    return 0;
}
int MapOperations::ModelAddCZVertex()
{
    notAvailable();
    return 0;
}
std::int32_t MapOperations::ElemAddInhoVertex(bool)
{
    notAvailable();
    return 0;
}
std::int32_t MapOperations::ModelAddDMVertex(bool)
{
    notAvailable();
    return 0;
}
void MapOperations::ModflowAddSelectionVertex() { notAvailable(); }

void MapOperations::ElemFinishLinesinkString() { notAvailable(); }
void MapOperations::ElemFinishNoFlowString() { notAvailable(); }
void MapOperations::ElemFinishInhomogeneity() { notAvailable(); }
void MapOperations::ElemFinishLake() { notAvailable(); }
void MapOperations::ModelFinishFluxInspect() { notAvailable(); }
void MapOperations::ModelFinishCapzone() { notAvailable(); }
void MapOperations::ModelFinishDomain() { notAvailable(); }
void MapOperations::ModflowCloseSelectionPolygon() { notAvailable(); }
void MapOperations::ModflowEditByPolygon() { notAvailable(); }
// A failure that ended the entry has its own box, so one here would be a second.
void MapOperations::ElemCancelEntry() {}
bool MapOperations::ElemEntryActive() { return false; }
void MapOperations::ElemResumeEntry() {}

void MapOperations::ModflowEditByWindow(double, double, double, double) { notAvailable(); }
void MapOperations::ModflowLeakageCheck(double, double, double, double) { notAvailable(); }
void MapOperations::ModelAddParticleGrid() { notAvailable(); }
void MapOperations::ModelSelectArea() { notAvailable(); }

bool MapOperations::GridInfoGridPresent() { return false; }
void MapOperations::GridInfoTrack(const MapPoint &) {}
bool MapOperations::ModflowGridPresent() { return false; }
void MapOperations::ModflowTrack(const MapPoint &) {}
// Empty means no grid is being placed; a default GridPlacement would be a grid of zero size.
std::optional<GridPlacement> MapOperations::gridPlacement() { return std::nullopt; }

} // namespace quarn
