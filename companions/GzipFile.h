#pragma once

// gunzip's work: a gzip file decompressed beside itself, streamed through a
// buffer of fixed size, so that a file of any length (a few megabytes of
// zeros stand for gigabytes) never has to fit in memory.

#include <string>

namespace quarn::companions {

// Decompresses path (its name ending in ".gz", any letter case) into the
// same folder under the name without that ending, through an AtomicFile, and
// removes path once the decompressed file is complete.  Returns the
// decompressed file's path.  Throws CompanionError for another ending, a
// file that cannot be opened, or one that is not a complete gzip file (the
// old decompressed file, if any, and path then stay as they were).
std::string gunzipFile(const std::string &path);

} // namespace quarn::companions
