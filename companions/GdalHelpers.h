#pragma once

// GDAL as the companion programs use it: the program's own set-up
// (GdalSetup.h: readers that open only the files named to them, no side file
// naming another dataset, no network), GDAL's own messages kept off the
// terminal (the programs report in their own words, with GDAL's last message
// appended where it helps).

#include <string>

namespace quarn::companions {

void startGdal();
// GDAL's last error message, or the empty text.
std::string gdalMessage();
// The folder of the running program, ending in "/".
std::string programFolderOfThisProcess();

} // namespace quarn::companions
