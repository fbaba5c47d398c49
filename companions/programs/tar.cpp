// tar xvf <archive>
//
// Extracts the regular files of a tar archive (ustar or old format) into the
// current folder.  Members keep only their file name: folders in the archive
// are not made, and a name can never reach outside the current folder.
// Links and special files are passed over.  With "v" each name is printed.

#include "AtomicFile.h"
#include "CompanionMain.h"

#include <filesystem>
#include <iostream>

using namespace quarn::companions;

namespace {

std::string field(const std::string &block, std::size_t offset, std::size_t width)
{
    std::string text = block.substr(offset, width);
    const auto end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

std::uint64_t octal(const std::string &text)
{
    std::uint64_t value = 0;
    for (char ch : text) {
        if (ch == ' ' || ch == '\0')
            continue;
        if (ch < '0' || ch > '7')
            throw CompanionError("the archive holds a damaged header");
        value = value * 8 + std::uint64_t(ch - '0');
    }
    return value;
}

void extract(const std::string &options, const std::string &archive)
{
    if (options.find('x') == std::string::npos || options.find('f') == std::string::npos)
        throw CompanionError("only extraction from a file (xf) is supported");
    const bool verbose = options.find('v') != std::string::npos;
    const std::string bytes = readWholeFile(archive);
    std::size_t pos = 0;
    while (pos + 512 <= bytes.size()) {
        const std::string header = bytes.substr(pos, 512);
        if (header.find_first_not_of('\0') == std::string::npos)
            break; // the closing blocks
        std::string name = field(header, 0, 100);
        const std::string prefix = header.compare(257, 5, "ustar") == 0 ? field(header, 345, 155) : std::string();
        if (!prefix.empty())
            name = prefix + "/" + name;
        const std::uint64_t size = octal(field(header, 124, 12));
        const char type = header[156];
        pos += 512;
        if (size > bytes.size() - pos)
            throw CompanionError(archive + " ends inside " + name);
        if (type == '0' || type == '\0') {
            const std::string file = std::filesystem::path(name).filename().string();
            if (!file.empty() && file != "." && file != "..") {
                writeFileAtomically(file, bytes.substr(pos, std::size_t(size)));
                if (verbose)
                    std::cout << file << '\n';
            }
        }
        pos += std::size_t((size + 511) / 512 * 512);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runCompanion("tar", argc, argv, 2, 2, "xvf <archive>",
                        [](const std::vector<std::string> &args) { extract(args[0], args[1]); });
}
