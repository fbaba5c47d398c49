/*
 * Forwards the GDAL set-up, copies GDAL's last message into a string and finds the running
 * program's folder.
 */
#include "GdalHelpers.h"

#include "GdalSetup.h"

#include <cpl_error.h>
#include <gdal.h>

#include <filesystem>

namespace quarn::companions {

void startGdal() { gdalsetup::startGdal(); }

std::string gdalMessage()
{
    const char *message = CPLGetLastErrorMsg();
    return message ? message : "";
}

std::string programFolderOfThisProcess()
{
    std::error_code error;
    // On Linux this link names the running executable; if it cannot be read, the current folder
    // serves.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "./";
    return self.parent_path().string() + "/";
}

} // namespace quarn::companions
