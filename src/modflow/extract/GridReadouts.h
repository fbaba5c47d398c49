#pragma once

// What the MODFLOW Extract dialog shows of the grid as texts: the tracking
// boxes filled while the mouse moves over the map, and the list of MODFLOW
// cells in one clicked cell.

#include "modflow/extract/ExtractGrid.h"

#include <QString>

#include <array>

namespace quarn {

// The tab "Tracking ": boxes 0 and 1 the world position, 2 and 3 the grid
// position, 4 to 11 row, column, row height, column width, conductivity,
// bottom elevation, recharge and porosity (in percent).
struct TrackReadout
{
    std::array<QString, 12> boxes;
    int gridColour = 0; // palette colour of boxes 2 to 11: 0 inside the grid, 12 outside
};

// cellValues: the extracted values may be shown (from a successful extraction
// until the cell lists are next emptied); otherwise boxes 8 to 11 read "not
// available".  Outside the grid boxes 4 to 11 read "out of range".
TrackReadout trackReadout(const ExtractGrid &grid, double factor, double x, double y, bool cellValues);

// "MODFLOW Elements at row 4 column 9:" and the well, constant-head, river
// and drain entries of that cell (any layer), or "No MODFLOW elements in use";
// lines end with a carriage return.
QString cellQueryText(const ExtractGrid &grid, qint32 row, qint32 col);

// The default text of the cell-spacing boxes: the size in its general form,
// after a blank when it is not negative.
QString spacingDefaultText(double size);

} // namespace quarn
