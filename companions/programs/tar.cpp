// tar xvf <archive>
//
// Extracts the regular files of a tar archive (ustar or old format) into the
// current folder.  Members keep only their file name: folders in the archive
// are not made, and a name can never reach outside the current folder.
// Links and special files are passed over.  With "v" each name is printed.

#include "CompanionMain.h"
#include "TarArchive.h"

#include <iostream>

using namespace quarn::companions;

namespace {

void extract(const std::string &options, const std::string &archive)
{
    if (options.find('x') == std::string::npos || options.find('f') == std::string::npos)
        throw CompanionError("only extraction from a file (xf) is supported");
    const bool verbose = options.find('v') != std::string::npos;
    extractTar(archive, std::string(), verbose ? &std::cout : nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    return runCompanion("tar", argc, argv, 2, 2, "xvf <archive>",
                        [](const std::vector<std::string> &args) { extract(args[0], args[1]); });
}
