#pragma once

// Selecting an element on the map and clearing the selection.
//
// ElemSelectElement takes the vertex under a click (ElemFindVertex in
// selection mode) or a given one, finds the element that owns it by asking
// the element tables in a fixed order (the uniform-flow point, wells, lakes,
// line-sink strings, inhomogeneities, barriers, flux-inspection lines,
// domains, protection areas, test points, particles), re-picks inside
// inhomogeneities and domains (CheckInhomogeneity, CheckDomain), and then
// records the selection, highlights the element, sets the Edit menu, the
// toolbar and the related menu items, and writes the element's description
// to the status bar.  ElemTurnOffSelection undoes all of it and returns the
// map to select mode.

#include "editing/EditingContext.h"

namespace quarn {

// The Edit menu for a selected kind (0: nothing selected).
EditMenuState editMenuFor(int kind);

// Clears the selection: Edit menu back to its plain captions, the element
// drawn in its normal style, select mode, the kind 0 and CurrentPID -1.  A
// failure shows the box naming ElemTurnOffSelection; the Edit menu is then
// already reset but the selection and the mode stay as they were.
void ElemTurnOffSelection(EditingContext &ctx);

// The re-pick for polygons that lie side by side or inside one another:
// when (x, y) is outside `pickedPid`, the vertex nearest to the click of the
// polygon of the same table that contains the click and has the vertex
// nearest to the click within the tolerance.  Returns the vertex to select
// (`vid` when nothing better is found, and after a failure, which shows the
// box naming the operation).
std::int32_t CheckInhomogeneity(EditingContext &ctx, std::int32_t pickedPid, std::int32_t vid, double x, double y);
std::int32_t CheckDomain(EditingContext &ctx, std::int32_t pickedPid, std::int32_t vid, double x, double y);

// ForceVID 0 searches at LastMousePoint; -2 selects the label the last search
// found (`forceLabelRowId`); any other value is the VID to select.
// `modflowCellPick` (mouse mode 1, action 11) makes it do nothing.  A failure
// shows the box naming ElemSelectElement; what was done before it stays.
void ElemSelectElement(EditingContext &ctx, std::int32_t ForceVID, qint64 forceLabelRowId = 0,
                       bool modflowCellPick = false);

} // namespace quarn
