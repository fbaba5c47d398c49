#pragma once

// A drawing file (DXF or DWG) turned into a BBM vector stream, as cadconv
// does it: every line and polyline a polyline of the stream, every filled
// entity (hatch, solid) a filled polygon, each in the palette colour nearest
// to the entity's own.  Points and texts have no place in a stream.

#include "BbmFile.h"

#include <string>
#include <vector>

namespace quarn::companions {

struct PaletteEntry
{
    int index = 0;
    int r = 0, g = 0, b = 0;
};

// The drawing palette ADINIT.DAT: lines "index r g b" (index 0 to 15), blank
// lines and lines starting with '#' skipped.  Throws CompanionError when a
// line is no colour or none is given.
std::vector<PaletteEntry> parsePalette(const std::string &text);

// Checks the text of a drawing file before GDAL reads it, since GDAL's
// reader (3.6) can loop for ever on a damaged one and reads a bad group
// code as something else: every group code a whole number GDAL knows (0 to
// 1071), every coordinate and real value a number, every whole-number value
// a whole number, no NUL byte, sections opened and closed in turn, and the
// end marker (0 EOF) last, outside any section.  Throws CompanionError
// naming the line of the first fault.  A binary DXF file and an AutoCAD 2000
// DWG file are left to their readers; a DWG file of another version, which
// no reader here knows, is refused.
void checkDrawingText(const std::string &bytes);
// True for a binary DXF file and an AutoCAD 2000 DWG file.
bool isBinaryDrawing(const std::string &bytes);

// Reads the drawing at path (after checkDrawingText) into a vector stream
// map with projection code zone.  A binary drawing, which no check of its
// bytes can clear, is read in a child process that is killed after
// binaryTimeLimit seconds.  Throws CompanionError when the file cannot be
// read, its reading does not end in time, or GDAL reports an error while
// reading it.
BbmMap readDrawing(const std::string &path, const std::vector<PaletteEntry> &palette, int zone,
                   int binaryTimeLimit = 60);

} // namespace quarn::companions
