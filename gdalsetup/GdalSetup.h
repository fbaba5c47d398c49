#pragma once

// GDAL as the program and its companion programs use it: a reader of the
// files the user names, and of nothing those files name.
//
// GDAL on its own follows names found inside and beside a file: an image's
// ".aux.xml" or its own metadata may name any dataset as the image's
// overviews (another file, a file inside an archive, a URL, or the memory
// driver's "MEM:::DATAPOINTER=..." that reads any address), an ".ovr" beside
// an image may be a virtual raster naming other files, and a name with a
// driver prefix ("GTIFF_DIR:1:other.tif") or a virtual file system
// ("/vsicurl/...") opens something else than the file checked.  startGdal()
// switches all of that off for the whole process, and openLocalDataset() is
// the one way a file is opened.

#include <gdal.h>

#include <string>

namespace quarn::gdalsetup {

// Registers GDAL's drivers and restricts GDAL, once per process, before the
// first open; every later call does nothing.  After it:
// - only the readers below open anything, and only a name given to
//   openLocalDataset() or that name's own side files (its ".ovr", ".aux",
//   ".msk"), while openLocalDataset() runs; every other driver still writes
//   (the warper's virtual rasters, the converters' outputs) but opens nothing;
// - GDAL's ".aux.xml" side files are neither read nor written;
// - GDAL reaches no network: its web file systems and archive file systems
//   refuse every name, its HTTP requests fail, PROJ's grid downloads are off;
// - GDAL's messages stay off the terminal (the last one is still kept for the
//   caller's own message).
void startGdal();

// The readers of the image kinds a base map may be (GDAL short names,
// null-terminated).
extern const char *const kImageReaders[];

// Opens a file of this machine for reading with the given readers (a subset of
// the readers the set-up keeps; null for all of them).  A name of GDAL's
// virtual file systems ("/vsi...") is refused; any other name is taken as a
// file name, made absolute against the working folder, so that no part of it
// is ever read as a driver prefix; it must name a file, not a folder.  A
// raster's side files are looked for now, so that none is opened later.
// Null when the file is refused or does not open.
GDALDatasetH openLocalDataset(const std::string &path, unsigned flags, const char *const *readers,
                              const char *const *options = nullptr);

} // namespace quarn::gdalsetup
