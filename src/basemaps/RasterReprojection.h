#pragma once

// Reprojecting a georeferenced raster image (ReprojectRasterFile), and the
// world files as this program writes and finds them.
//
// An image is placed on the map by its world file; reprojecting it replaces
// that world file and leaves the image itself as it is.  The present
// placement (as GDAL reads it: the world file, or georeferencing inside the
// image) is kept in "<head>.<world extension>.old", then the companion
// program imgreproj.exe reads the control file RasterProj.dat and writes the
// new world file "<head>.<world extension>".  The image is never renamed; the
// control file lives in a private temporary folder of the run; a world file
// of another name that the new one takes the place of (".bmpw" beside a new
// ".bpw", ".jpgw" beside a new ".jgw") is removed only after the new one has
// been written, so a failed run leaves the image placed as before.

#include <QString>

namespace quarn {

class ProcessRunner;
class Prompter;

// The world-file extension this program writes for a raster extension (in
// any case); empty when the extension is no raster kind it knows.
QString worldExtensionWritten(const QString &rasterExtension);

// The image path split at its last dot (the last character never counts):
// head is everything before it, extension what follows, in lower case.  No
// dot: head is the whole path and extension is empty.
void splitImagePath(const QString &path, QString &head, QString &extension);

// WorldFileExists: the extension (without the dot) of the image's present
// world file; where two are looked for, the second-named (bmpw, jgw) when it
// exists.  Empty when none exists or the extension is not a raster kind.
QString WorldFileExists(const QString &imagePath);

// The text of one world-file value: Str's form (a blank or "-", no zero before
// the point) right-aligned in 24 characters.
QString worldFileValueText(double value);

// WriteWorldFile: six lines (pixel size x, the two rotation terms, pixel size
// y, upper-left x and y), each right-aligned in 24 characters, CR LF.  The
// rotation terms are 0 unless given.  The file is replaced only when the new
// one is complete.  A failure shows the box "Unhandled error in
// WriteWorldFile" and returns false.
bool WriteWorldFile(Prompter &prompter, const QString &path, double pixelSizeX, double pixelSizeY,
                    double upperLeftX, double upperLeftY, double rotationY = 0, double rotationX = 0);

// ReprojectRasterFile: codes as decimal text, datum "NAD27" or "NAD83".
// Reports its own failures with the standard failure box (first line
// "Unhandled error in ReprojectRasterFile"; a failed companion program's own
// words as the description).  True when the new world file was written.
bool ReprojectRasterFile(Prompter &prompter, ProcessRunner &runner, const QString &imagePath,
                         const QString &oldCode, const QString &newCode, const QString &datum);

} // namespace quarn
