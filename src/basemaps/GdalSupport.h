#pragma once

// GDAL's drivers are registered once, before the first file is opened, and
// GDAL's own error printing is kept off the terminal: a file that does not
// open is reported by the caller in the program's own words.

namespace quarn {

void ensureGdalRegistered();

} // namespace quarn
