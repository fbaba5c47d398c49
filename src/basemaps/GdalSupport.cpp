#include "basemaps/GdalSupport.h"

#include <QFileInfo>
#include <QString>

#include <cpl_error.h>
#include <gdal.h>

#include <mutex>
#include <set>
#include <string>

namespace quarn {

namespace {

void CPL_STDCALL quietHandler(CPLErr, CPLErrorNum, const char *) {}

// A base map is a file on this machine.  GDAL would also take a name of its
// virtual file systems (/vsicurl/, /vsis3/ ...) or a URL, and reach the
// network or read inside archives; a project's base-map list is outside
// input, so such names are never handed to it.
bool isLocalFile(const QString &path)
{
    if (path.startsWith(QLatin1String("/vsi")) || path.contains(QLatin1String("://")))
        return false;
    const QFileInfo info(path);
    return info.isFile();
}

} // namespace

const char *const kImageDrivers[] = {"GTiff", "JPEG", "PNG", "GIF", "BMP", "EHdr", "ENVI", "GenBin", "LAN", nullptr};

void ensureGdalRegistered()
{
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        // The program reads base maps and nothing else with GDAL: every
        // reader that is not one of theirs goes.  Those are the readers that
        // follow names to other files or to the network (virtual rasters, web
        // services, cloud and database sources), and GDAL may pick any
        // registered one on its own, for example for an image's ".ovr"
        // overview file beside it.
        std::set<std::string> kept = {"DXF", "DGN", "ESRI Shapefile", "MEM"};
        for (const char *const *name = kImageDrivers; *name; ++name)
            kept.insert(*name);
        for (int i = GDALGetDriverCount() - 1; i >= 0; --i) {
            GDALDriverH driver = GDALGetDriver(i);
            if (kept.count(GDALGetDriverShortName(driver)))
                continue;
            GDALDeregisterDriver(driver);
            GDALDestroyDriver(driver);
        }
        CPLSetErrorHandler(quietHandler);
    });
}

void *openPlacedImage(const QString &path)
{
    ensureGdalRegistered();
    if (!isLocalFile(path))
        return nullptr;
    // Drivers without this option (an image that cannot hold its own
    // placement) read their world file anyway and ignore it.
    const char *const options[] = {"GEOREF_SOURCES=WORLDFILE,PAM,INTERNAL,TABFILE", nullptr};
    // Only the readers of plain image files: a virtual raster (VRT) or a web
    // service description (WMS, WMTS ...) under an image's name would read
    // other files of this machine as pixels or send requests.
    return GDALOpenEx(path.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY, kImageDrivers, options,
                      nullptr);
}

} // namespace quarn
