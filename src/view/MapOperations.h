#pragma once

// MapOperations: every operation the map's mouse handlers (MapController)
// call, one virtual each, named as the operation it stands for.
//
// The controller only decides from the button, the modifier keys, the mouse
// mode and the pending action what a press, a move or a release means; the
// work is done here.  The subsystems that do the work (element entry,
// selection and editing, point queries, base maps, MODFLOW) sit above the map
// view, so they plug in by deriving from this class (or from the program's
// own implementation, AppMapOperations) and overriding their entries.
//
// Defaults: an operation the user asked for (a placement, an append, a
// finish, a query, a dialog) shows the shell's "Not available yet" box and
// returns the neutral result given beside it, so a mode whose work is not
// built yet ends cleanly.  The predicates and tracking calls that run on
// every pointer move (GridInfoGridPresent, GridInfoTrack, ...) and the
// cleanup calls (ElemCancelEntry) do nothing silently.
//
// Conventions every implementation keeps:
// - Positions are world (base-map) units; the press has already stored the
//   point in interaction().LastMousePoint, which the placement routines read.
// - An append routine sets interaction().RubberBandActive after it appended,
//   and draws the element under entry.  ElemAddInhoVertex and
//   ModelAddDMVertex move DragAnchor and DragCurrent themselves when they put
//   the vertex on a neighbour's vertex.
// - Failures: an operation reports its own failure in its box and returns the
//   failure result; anything it throws is reported by the controller in the
//   handler's box ("Unhandled error in Map_MouseDown"), after which the
//   controller ends the interaction (select mode, menus and mouse on).
// - The mode is left to the operation only where its description says so;
//   otherwise the controller ends or keeps the mode as the dispatch says.

#include "view/MapPoint.h"
#include "view/WorldWindow.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace quarn {

class Prompter;

// The interaction state of the main window beside gblMouseMode and
// gblMouseAction (which the shell keeps, since the menu commands set them).
// Pixels are map-picture pixels, y downward.
struct MapMouseState
{
    bool PressActive = false;      // a left press on the map is in progress
    bool MovePending = false;      // Edit > Move armed a move of the selection
    bool RubberBandActive = false; // a string or polygon entry has its first vertex
    QPointF DragAnchor;            // fixed end of the rubber band or drag
    QPointF DragCurrent;           // moving end
    MapPoint LastMousePoint;       // world point of the last left press or release
    WorldWindow DragRectangle;     // the last drag: X1 <= X2, Y1 <= Y2
    // The MODFLOW grid outline last drawn while its corner is picked; a first
    // corner x below 0 means none is drawn.
    std::array<QPointF, 4> GridPreview{QPointF(-999, 0), QPointF(), QPointF(), QPointF()};
    QString SavedFeedback;         // Feedback when the move was requested
    // The MODFLOW coupling grid's selection polygon as its entry closed it.
    QList<MapPoint> SelectionPolygon;
};

// The MODFLOW grid being placed: total width and height, sine and cosine of
// its rotation.
struct GridPlacement
{
    double width = 0.0;
    double height = 0.0;
    double sine = 0.0;
    double cosine = 1.0;
};

class MapOperations
{
public:
    explicit MapOperations(Prompter &prompter) : mPrompter(prompter) {}
    virtual ~MapOperations() = default;
    MapOperations(const MapOperations &) = delete;
    MapOperations &operator=(const MapOperations &) = delete;

    // The controller's state; set by the controller that uses these operations.
    void attach(MapMouseState *state) { mState = state; }
    MapMouseState &interaction() { return *mState; }
    Prompter &prompter() { return mPrompter; }

    // --- point queries (Shift and Shift+Ctrl left press with a solution) ----
    virtual void ModelInspectResults(const MapPoint &point);
    virtual void ModelTraceOneStreamline(const MapPoint &point);

    // --- selection ------------------------------------------------------------
    // vid 0: search at LastMousePoint with repeat-click cycling; else select
    // that vertex's element.  Sets the selected kind.
    virtual void ElemSelectElement(std::int32_t vid);
    // CheckPast true: the VID found, -2 a text label, -1 nothing (cycling on
    // repeats).  CheckPast false: the last VID of the open selection cycle when
    // the point lies at its first point, else 0 for a hit and -1 for a miss.
    // Neutral: -1 (silently: the right press asks on every click).
    virtual std::int32_t ElemFindVertex(const MapPoint &point, bool CheckPast);
    // The double click: drops the cycle step of its own press and selects again.
    virtual void ElemSelectAfterDoubleClick();
    // The property dialog of the selected element.
    virtual void ElemSetProperties();
    // The line-sink or inhomogeneity information window of a vertex (right press).
    virtual void ElemShowVertexInformation(std::int32_t vid);
    // The end of a move: moves the coincident inhomogeneity and domain vertices
    // and then the selected vertex (or point, label, uniform-flow point) to
    // LastMousePoint; snap when the release had Ctrl alone.
    virtual void ElemMoveSelection(bool snap);

    // --- placing point elements at LastMousePoint (mode 1) ------------------
    virtual void ElemAddWell();
    virtual void ModelAddTestPoint();
    virtual void ModelAddParticle(bool Multiple);
    virtual void ModelAddText();
    virtual void ElemAddUniformFlow(bool JustSetProperties);
    // Deletes the particle whose vertex lies at the point (cycling on repeats).
    // Returns false when no particle was found (neutral).
    virtual bool ModelDeleteParticleAt(const MapPoint &point);
    virtual void BBMSelect();
    virtual void GridCornerPicked();
    virtual void GridInfoClick(const MapPoint &point);
    virtual void ModflowEditByCell(const MapPoint &point);
    // Action 16: the coupling grid's lower-left corner (LeakageX, LeakageY).
    virtual void ModflowSetCouplingCorner(const MapPoint &point);
    // After action 16's redraw: the focus to the coupling window.
    virtual void ModflowFocusCouplingWindow();

    // --- appending a vertex at LastMousePoint (mode 5) ----------------------
    // 0 after the append, -1 after a failure (neutral -1).
    virtual int ElemAddLinesinkVertex(bool SharedBoundary);
    // Always 0.
    virtual int ElemAddNoFlowVertex();
    virtual int ElemAddLakeVertex();
    virtual int ModelAddFluxVertex();
    virtual int ModelAddCZVertex();
    // The new VID when put at LastMousePoint; 0 when put on a neighbour's
    // vertex (DragAnchor and DragCurrent moved there) or after a failure.
    virtual std::int32_t ElemAddInhoVertex(bool SharedBoundary);
    virtual std::int32_t ModelAddDMVertex(bool SharedBoundary);
    // Action 14: ElemAddVertex for the selection polygon, drawn open.
    virtual void ModflowAddSelectionVertex();

    // --- finishing an entry (right press with a rubber band) ---------------
    // Each runs after the controller erased the rubber band and returned to
    // select mode, and does the work of its element: minimum vertices and
    // their messages, the final rows, drawing, solution, redraw.
    virtual void ElemFinishLinesinkString();
    virtual void ElemFinishNoFlowString();
    virtual void ElemFinishInhomogeneity();
    virtual void ElemFinishLake();
    virtual void ModelFinishFluxInspect();
    virtual void ModelFinishCapzone();
    virtual void ModelFinishDomain();
    // Action 14 draws the closed polygon here; the controller then returns to
    // select mode and calls ModflowEditByPolygon.
    virtual void ModflowCloseSelectionPolygon();
    virtual void ModflowEditByPolygon();
    // Escape or a failure ended the entry: drops what the entry holds without
    // storing it.  Silent by default.
    virtual void ElemCancelEntry();

    // --- window drags (mode 3), run by the release -------------------------
    virtual void ModflowEditByWindow(double bottom, double top, double left, double right);
    virtual void ModflowLeakageCheck(double bottom, double top, double left, double right);
    virtual void ModelAddParticleGrid();
    virtual void ModelSelectArea();

    // --- pointer tracking (silent defaults) --------------------------------
    virtual bool GridInfoGridPresent();
    virtual void GridInfoTrack(const MapPoint &point);
    virtual bool ModflowGridPresent();
    virtual void ModflowTrack(const MapPoint &point);
    // The grid being placed while action 10 picks its corner.
    virtual std::optional<GridPlacement> gridPlacement();

protected:
    // The "Not available yet" box.
    void notAvailable();

private:
    Prompter &mPrompter;
    // Until a controller attaches, interaction() is a state of its own.
    MapMouseState mOwnState;
    MapMouseState *mState = &mOwnState;
};

} // namespace quarn
