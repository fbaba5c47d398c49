#pragma once

// tar's work: the regular files of a tar archive (ustar or old format)
// extracted into one folder, read block by block and each member copied
// through a buffer of fixed size, so that an archive of any size never has
// to fit in memory.  Members keep only their file name: folders in the
// archive are not made, and a name can never reach outside the folder.
// Links and special files are passed over.

#include <ostream>
#include <string>

namespace quarn::companions {

// Extracts archive into folder (ending in "/", or empty for the current
// folder), each member through an AtomicFile; names, when given, receives
// each extracted file's name on a line.  Throws CompanionError when the
// archive cannot be read, holds a damaged header or ends inside a member
// (the members extracted before stay).
void extractTar(const std::string &archive, const std::string &folder, std::ostream *names);

} // namespace quarn::companions
