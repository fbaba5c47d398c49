#pragma once

// GDAL set-up shared by the companion programs: drivers registered once,
// GDAL's own messages kept off the terminal (the programs report in their
// own words, with GDAL's last message appended where it helps).

#include <string>

namespace quarn::companions {

void startGdal();
// GDAL's last error message, or the empty text.
std::string gdalMessage();
// The folder of the running program, ending in "/".
std::string programFolderOfThisProcess();

} // namespace quarn::companions
