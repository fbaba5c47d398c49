/*
 * Decompresses a file in 64 KiB blocks through GDAL's /vsigzip/ reader into an AtomicFile, and
 * deletes the source only after the commit.
 */
#include "GzipFile.h"

#include "AtomicFile.h"
#include "CompanionMain.h"
#include "GdalHelpers.h"

#include <cpl_error.h>
#include <cpl_vsi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

namespace quarn::companions {

std::string gunzipFile(const std::string &path)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // A path of just ".gz" is refused too, as it would leave an empty output name.
    if (lower.size() <= 3 || lower.compare(lower.size() - 3, 3, ".gz") != 0)
        throw CompanionError(path + ": unknown suffix, the name must end in .gz");
    const std::string output = path.substr(0, path.size() - 3);
    startGdal();
    // An error left over from earlier work would otherwise make the check after the loop reject a
    // good file.
    CPLErrorReset();
    std::unique_ptr<VSILFILE, int (*)(VSILFILE *)> in(VSIFOpenL(("/vsigzip/" + path).c_str(), "rb"), VSIFCloseL);
    if (!in)
        throw CompanionError("cannot open " + path);
    std::vector<char> buffer(std::size_t(1) << 16);
    AtomicFile file(output);
    while (true) {
        const size_t n = VSIFReadL(buffer.data(), 1, buffer.size(), in.get());
        file.write({buffer.data(), n});
        // A short read means the end or a failure alike; the error check after closing tells them
        // apart.
        if (n < buffer.size())
            break;
    }
    in.reset(); // a damaged end shows when the file is closed
    if (CPLGetLastErrorType() == CE_Failure)
        throw CompanionError(path + " is not a complete gzip file");
    file.commit();
    std::remove(path.c_str());
    return output;
}

} // namespace quarn::companions
