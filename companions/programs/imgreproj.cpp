// imgreproj <control file>
//
// Reprojects a raster image as its control file (RasterProj.dat) asks
// (RasterReprojection.h): the image warped into a north-up image of the new
// projection, written over the image, and its new world file.

#include "CompanionMain.h"
#include "RasterReprojection.h"

using namespace quarn::companions;

int main(int argc, char **argv)
{
    return runCompanion("imgreproj", argc, argv, 1, 1, "<control file>",
                        [](const std::vector<std::string> &args) { reprojectRaster(args[0]); });
}
