#include "basemaps/GdalSupport.h"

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

} // namespace quarn
