#pragma once

// GDAL as the program uses it: the set-up it shares with the companion
// programs (GdalSetup.h), called before the first file is opened: only the
// readers of the base-map kinds open anything, only the file named to them
// and its own side files, no side file names another dataset, and GDAL
// reaches no network.  GDAL's own error printing is kept off the terminal: a
// file that does not open is reported by the caller in the program's own
// words.

#include <QString>

namespace quarn {

void ensureGdalRegistered();

// Opens an image for reading as the map places it (a GDALDatasetH, null when
// GDAL cannot read it): a world file beside the image wins over placement
// kept inside the image, as it does in the map control, so the world file
// that a raster reprojection writes beside a GeoTIFF is the one that counts.
// Only a file of this machine is opened, read-only, with the readers of
// plain image files (GdalSetup.h's kImageReaders).  A name with a driver prefix ("GTIFF_DIR:1:other.tif", a URL) or of
// GDAL's virtual file systems ("/vsi...") is refused; a relative name (a
// project's row written by hand or by another program) is taken inside
// `projectFolder` and refused unless it names a file there or in a folder
// below it, symbolic links followed.
void *openPlacedImage(const QString &path, const QString &projectFolder = QString());

} // namespace quarn
