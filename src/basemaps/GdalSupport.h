#pragma once

// GDAL's drivers are registered once, before the first file is opened, and
// GDAL's own error printing is kept off the terminal: a file that does not
// open is reported by the caller in the program's own words.

class QString;

namespace quarn {

void ensureGdalRegistered();

// The raster readers an image base map is opened with (GDAL driver short
// names, null-terminated): plain image files, nothing that names other files
// or services.
extern const char *const kImageDrivers[];

// Opens an image for reading as the map places it (a GDALDatasetH, null when
// GDAL cannot read it): a world file beside the image wins over placement
// kept inside the image, as it does in the map control, so the world file
// that a raster reprojection writes beside a GeoTIFF is the one that counts.
// Only a local file is opened, read-only, with the image readers above.
void *openPlacedImage(const QString &path);

} // namespace quarn
