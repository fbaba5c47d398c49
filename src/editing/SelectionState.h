#pragma once

// The selection: which element the user picked on the map, and the
// repeat-click state of picking.
//
// The program keeps exactly one SelectionState, in the program state
// (ProjectState::selection).  The map's click in select mode fills it
// (ElemSelectElement), every command that starts another interaction clears
// it (ElemTurnOffSelection), and the Edit menu, the toolbar, the property
// dialogs and the editing commands (move, delete, refine) read it; none of
// them keeps a copy.  It takes the place of the main window's selection
// variables and of the rows its record cursors stood on:
//
//   kind        SelectedElementKind (SelectionKind below)
//   CurrentPID  the PID of the selected string or polygon (-1 for the others)
//   vid         the picked vertex (the Vertices cursor row); every kind but 30
//   labelRowId  the selected text label's rowid (kind 30)
//   cycle       FindVertexCycle, the state of stepping through crowded vertices
//
// The rows of the element's own table are found again by key (the well by
// its VID, a string or polygon by its PID), so nothing here goes stale when
// another part of the program re-reads a table.

#include <QList>

#include <cstdint>

namespace quarn {

// Each code equals the interaction action of the command that adds the kind.
enum SelectionKind : int {
    SelNone = 0,
    SelWell = 1,
    SelLinesink = 2,
    SelNoFlow = 3,
    SelUniformFlow = 4,
    SelInhomogeneity = 5,
    SelLake = 6,
    SelTestPoint = 21,
    SelParticle = 22,
    SelFluxInspect = 23,
    SelCapzone = 24,
    SelTextLabel = 30,
    SelDomain = 35,
};

// Kinds 2, 3, 5, 6, 23, 24 and 35: strings and polygons keyed by PID.
bool isStringOrPolygonSelection(int kind);
// The element table of a string or polygon kind ("" for the others).
const char *ownerTableOf(int kind);

// ElemFindVertex's repeat-click state.  vids holds the results returned in
// the present cycle in order (a VID, or -2 for a text label); (StartX,
// StartY) = (0, 0) means no cycle is open.
struct FindVertexCycle
{
    QList<std::int32_t> vids;
    double StartX = 0.0;
    double StartY = 0.0;
    std::int32_t RunOutVid = 0;

    int count() const { return int(vids.size()); }
    bool open() const { return StartX != 0.0 || StartY != 0.0; }
    // Closes the cycle (the property command does this before its dialog).
    void close()
    {
        vids.clear();
        StartX = StartY = 0.0;
        RunOutVid = 0;
    }
};

struct SelectionState
{
    int kind = SelNone;
    std::int32_t CurrentPID = -1;
    std::int32_t vid = 0;
    qint64 labelRowId = 0;
    FindVertexCycle cycle;

    bool any() const { return kind != SelNone; }
};

} // namespace quarn
