#pragma once

// A Digital Line Graph turned into a BBM line-graph map, as lgconv does it:
// each DLG line a line record with its attribute codes (major and minor), in
// the order of the line ids, so that an area's line list names the same
// lines in the BBM; each area an area record with its line list and codes; a
// line of a single point (the DLG form of a point feature) also a point
// record.  The category name goes to the map's description (its first four
// letters choose the map colour), the banner to its title.  The projection
// code is the DLG zone for UTM (code 1) and State Plane (code 2) files, else
// 0.

#include "BbmFile.h"
#include "DlgFile.h"

namespace quarn::companions {

// Throws CompanionError for a multiplier below 1 or a coordinate the map
// cannot store.
BbmMap lineGraphMap(const DlgFile &dlg, int multiplier);

} // namespace quarn::companions
