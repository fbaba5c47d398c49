// shpconv <shapefile> <output.bbm>
//
// Converts an ESRI shapefile into a BBM base map that keeps the shapefile's
// coordinates (ShapefileConversion.h).  The map is of the kind whose lines
// and points are drawn without attribute codes.  A shapefile set whose files
// do not hold what their headers declare is refused, and the old output is
// then kept.

#include "BbmFile.h"
#include "CompanionMain.h"
#include "ShapefileConversion.h"

using namespace quarn::companions;

int main(int argc, char **argv)
{
    return runCompanion("shpconv", argc, argv, 2, 2, "<shapefile> <output.bbm>",
                        [](const std::vector<std::string> &args) { writeBbm(readShapefile(args[0]), args[1]); });
}
