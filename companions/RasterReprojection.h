#pragma once

// The reprojection of a raster image, as imgreproj does it from its control
// file (RasterProj.dat, nine lines): the old world file, the new world file,
// the image's pixel columns and rows, the old projection code, the datum, the
// new projection code and the two State Plane zone tables.
//
// The image itself is warped by GDAL's warper into a north-up image of the
// new projection, every pixel taken from where PROJ's own transformation
// (the one MapProjection.h chooses) puts it, and written over the image in
// its own format; the new world file places it.  A fitted affine placement
// of the old pixels would drift away from PROJ as the image grows (tens of
// metres over a hundred kilometres); a warped image is within half a pixel
// everywhere, whatever its size.

#include "WorldFile.h"

#include <string>

namespace quarn::companions {

struct RasterControl
{
    std::string oldWorldFile;
    std::string newWorldFile;
    int columns = 0;
    int rows = 0;
    int fromCode = 0;
    std::string datum;
    int toCode = 0;
    std::string nad27Table;
    std::string nad83Table;
};

// Reads the control file's text; throws CompanionError when a line is
// missing or a number cannot be read.
RasterControl parseRasterControl(const std::string &text);

// The image whose world file is worldFile ("<head>.<world extension>"):
// "<head>.<image extension>" for an image extension that takes that world
// extension, found without regard to case; empty when there is none.
std::string imageOfWorldFile(const std::string &worldFile);

// Runs the reprojection of a control file (paths in it as written, or found
// without regard to case).  Throws CompanionError on any failure, leaving
// the image and the new world file as they were.
void reprojectRaster(const std::string &controlPath);

} // namespace quarn::companions
