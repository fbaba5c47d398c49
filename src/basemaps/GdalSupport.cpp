#include "basemaps/GdalSupport.h"

#include "GdalSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <gdal.h>

namespace quarn {

namespace {

// The name GDAL is given for a base map's image, or the empty text when the
// name is refused.  A base map is a file on this machine.  GDAL would also
// take a name of its virtual file systems (/vsicurl/, /vsizip/ ...), a URL or
// a name with a driver prefix, and reach the network, read inside archives
// or open another file than the one checked; a project's base-map list is
// outside input, so such names are never handed to it.
QString localImageName(const QString &path, const QString &projectFolder)
{
    if (path.isEmpty() || path.startsWith(QLatin1String("/vsi")) || path.contains(QLatin1String("://")))
        return QString();
    if (!QDir::isRelativePath(path))
        return QFileInfo(path).isFile() ? path : QString();
    // A relative name whose first part holds a colon is a driver prefix
    // ("GTIFF_DIR:1:", "MEM:::", "HDF5:") or a URL to GDAL, not a file.
    if (path.section(QLatin1Char('/'), 0, 0).contains(QLatin1Char(':')) || projectFolder.isEmpty())
        return QString();
    const QString folder = QFileInfo(projectFolder).canonicalFilePath();
    const QString file = QFileInfo(QDir(projectFolder).absoluteFilePath(path)).canonicalFilePath();
    if (folder.isEmpty() || file.isEmpty() || !file.startsWith(folder + QLatin1Char('/'))
        || !QFileInfo(file).isFile())
        return QString();
    return file;
}

} // namespace

void ensureGdalRegistered() { gdalsetup::startGdal(); }

void *openPlacedImage(const QString &path, const QString &projectFolder)
{
    ensureGdalRegistered();
    const QString name = localImageName(path, projectFolder);
    if (name.isEmpty())
        return nullptr;
    // Drivers without this option (an image that cannot hold its own
    // placement) read their world file anyway and ignore it.
    const char *const options[] = {"GEOREF_SOURCES=WORLDFILE,INTERNAL,TABFILE", nullptr};
    // Only the readers of plain image files: a virtual raster (VRT) or a web
    // service description (WMS, WMTS ...) under an image's name would read
    // other files of this machine as pixels or send requests.
    return gdalsetup::openLocalDataset(name.toStdString(), GDAL_OF_RASTER | GDAL_OF_READONLY,
                                       gdalsetup::kImageReaders, options);
}

} // namespace quarn
