#pragma once

// What the map's entries ask of the selection (the editing subsystem's
// selection commands): the click in select mode, the double click, the vertex
// search with its repeat-click cycle, and the release of an armed move.

#include "view/MapPoint.h"

#include <cstdint>

namespace quarn {

class MapSelectionCommands
{
public:
    virtual ~MapSelectionCommands() = default;

    // ElemSelectElement: vid 0 searches at `point` with the repeat-click cycle.
    virtual void select(std::int32_t vid, const MapPoint &point) = 0;
    // The double click: one step back in the cycle, then select that entry.
    virtual void selectAfterDoubleClick(const MapPoint &point) = 0;
    // The release of an armed move at `point`.
    virtual bool move(const MapPoint &point, bool snap) = 0;
    // ElemFindVertex at `point`; -1 while no project is open.
    virtual std::int32_t findVertex(const MapPoint &point, bool CheckPast) = 0;
};

} // namespace quarn
