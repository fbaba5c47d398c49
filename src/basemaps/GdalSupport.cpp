#include "basemaps/GdalSupport.h"

#include <QString>

#include <gdal.h>
#include <cpl_error.h>

#include <mutex>

namespace quarn {

namespace {

void CPL_STDCALL quietHandler(CPLErr, CPLErrorNum, const char *) {}

} // namespace

void ensureGdalRegistered()
{
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        CPLSetErrorHandler(quietHandler);
    });
}

void *openPlacedImage(const QString &path)
{
    ensureGdalRegistered();
    // Drivers without this option (an image that cannot hold its own
    // placement) read their world file anyway and ignore it.
    const char *const options[] = {"GEOREF_SOURCES=WORLDFILE,PAM,INTERNAL,TABFILE", nullptr};
    return GDALOpenEx(path.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, options, nullptr);
}

} // namespace quarn
