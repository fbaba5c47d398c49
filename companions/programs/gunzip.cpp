// gunzip <file.gz>
//
// Decompresses a gzip file into the same folder under its name without the
// ".gz" ending (any letter case), and removes the compressed file once the
// decompressed one is complete, as gzip's own gunzip does.

#include "AtomicFile.h"
#include "CompanionMain.h"
#include "GdalHelpers.h"

#include <cpl_error.h>
#include <cpl_vsi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

using namespace quarn::companions;

namespace {

void decompress(const std::string &path)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.size() <= 3 || lower.compare(lower.size() - 3, 3, ".gz") != 0)
        throw CompanionError(path + ": unknown suffix, the name must end in .gz");
    const std::string output = path.substr(0, path.size() - 3);
    startGdal();
    CPLErrorReset();
    VSILFILE *in = VSIFOpenL(("/vsigzip/" + path).c_str(), "rb");
    if (!in)
        throw CompanionError("cannot open " + path);
    std::string bytes;
    char buffer[65536];
    while (true) {
        const size_t n = VSIFReadL(buffer, 1, sizeof buffer, in);
        bytes.append(buffer, n);
        if (n < sizeof buffer)
            break;
    }
    VSIFCloseL(in);
    if (CPLGetLastErrorType() == CE_Failure)
        throw CompanionError(path + " is not a complete gzip file");
    writeFileAtomically(output, bytes);
    std::remove(path.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    return runCompanion("gunzip", argc, argv, 1, 1, "<file.gz>",
                        [](const std::vector<std::string> &args) { decompress(args[0]); });
}
