#pragma once

// An ESRI shapefile turned into a BBM base map, as shpconv does it: the
// shapefile's coordinates kept, points as point records, lines as line
// records, every ring of a polygon a closed line record.

#include "BbmFile.h"

#include <string>

namespace quarn::companions {

// Checks the three files of the shapefile set against what their headers
// declare, since GDAL reads a truncated set as a shorter one without a word:
// the main file (.shp) and its index (.shx) as long as their headers say,
// every record the index names inside the main file, and the table (.dbf)
// holding the records its header counts, as many as the index.  Throws
// CompanionError naming the file and the fault.
void checkShapefileSet(const std::string &shpPath);

// Reads the shapefile (after checkShapefileSet) into a map of the draw-all
// kind; the projection field is the UTM zone when the .prj names a northern
// UTM zone from 1 to 36, else 0.  Throws CompanionError when the file cannot
// be read, a record cannot be read, or fewer records come back than the
// index holds.
BbmMap readShapefile(const std::string &shpPath);

} // namespace quarn::companions
