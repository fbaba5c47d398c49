#pragma once

// An SDTS transfer turned into a DLG-3 optional file, as sdts2dlg does it,
// read through GDAL's SDTS driver: every line a DLG line with its nodes and
// neighbouring areas, every entity point a DLG line of one point (the DLG
// form of a point feature), every node a node and every polygon an area
// whose outline is a line of its own.  Attribute codes come from the entity
// labels of the transfer's attribute records (seven digits: three of the
// major and four of the minor code).  The category name follows the most
// frequent family of major codes.  The planimetric reference system and its
// zone come from the transfer's external spatial reference module (XREF).

#include "DlgFile.h"

#include <string>

namespace quarn::companions {

// What the external spatial reference module declares: the reference system
// name ("UTM", "SPCS", "GEO", ...), the horizontal datum ("NAS" for NAD27,
// "NAX" for NAD83, ...) and the zone (0 when none is given).
struct SdtsReference
{
    std::string system;
    std::string datum;
    int zone = 0;
};

// Reads the first XREF record of an ISO 8211 module's bytes.  Throws
// CompanionError when the module is damaged or holds no XREF field.
SdtsReference readSdtsReference(const std::string &bytes);

// The transfer whose catalogue is "<prefix>CATD.DDF" in folder (names found
// without regard to case).  Throws CompanionError when it cannot be read.
DlgFile readSdtsTransfer(const std::string &folder, const std::string &prefix);

} // namespace quarn::companions
