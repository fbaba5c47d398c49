/*
 * Walks a tar archive from front to back in 512-byte steps, decoding one member header at a time
 * and then either copying the member's data out or seeking past it. The length measured at the
 * start bounds the walk, and pos is kept in step with the stream so that sizes can be checked
 * before data is read. The size taken from a header also decides where the next header is looked
 * for.
 */
#include "TarArchive.h"

#include "AtomicFile.h"
#include "CompanionMain.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace quarn::companions {

namespace {

constexpr std::size_t kBlock = 512;

// A value that fills its whole width carries no closing NUL, so the full width is then the text.
std::string field(const std::string &block, std::size_t offset, std::size_t width)
{
    std::string text = block.substr(offset, width);
    const auto end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

// Blanks and NULs are skipped wherever they stand, so "0000644 " gives (6*8+4)*8+4 = 420 and an
// empty field gives 0. The twelve digits of a size field need at most 36 bits, so value cannot
// overflow there.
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

} // namespace

void extractTar(const std::string &archive, const std::string &folder, std::ostream *names)
{
    std::ifstream in(archive, std::ios::binary);
    if (!in)
        throw CompanionError("cannot open " + archive);
    in.seekg(0, std::ios::end);
    const std::uint64_t length = std::uint64_t(std::streamoff(in.tellg()));
    in.seekg(0);
    std::uint64_t pos = 0;
    std::string header(kBlock, '\0');
    std::vector<char> buffer(std::size_t(1) << 16);
    while (pos + kBlock <= length) {
        if (!in.read(header.data(), std::streamsize(kBlock)))
            throw CompanionError("cannot read " + archive);
        pos += kBlock;
        if (header.find_first_not_of('\0') == std::string::npos)
            break; // the closing blocks
        std::string name = field(header, 0, 100);
        // Offset 345 is read as a name prefix only under the "ustar" mark, since old headers do
        // not define it.
        const std::string prefix = header.compare(257, 5, "ustar") == 0 ? field(header, 345, 155) : std::string();
        if (!prefix.empty())
            name = prefix + "/" + name;
        const std::uint64_t size = octal(field(header, 124, 12));
        const char type = header[156];
        // pos is at most length here, so the subtraction cannot wrap.
        if (size > length - pos)
            throw CompanionError(archive + " ends inside " + name);
        // Data is padded to whole blocks: 1000 bytes take 24 more to reach 1024. The outer
        // remainder keeps an exact multiple such as 1024 from gaining an empty block.
        const std::uint64_t padded = size + (kBlock - size % kBlock) % kBlock;
        const std::string file = std::filesystem::path(name).filename().string();
        // Old archives mark a regular file with a NUL type. A name ending in a slash leaves no
        // file name and is skipped.
        if ((type == '0' || type == '\0') && !file.empty() && file != "." && file != "..") {
            AtomicFile out(folder + file);
            for (std::uint64_t left = size; left > 0;) {
                const std::size_t chunk = std::size_t(std::min<std::uint64_t>(left, buffer.size()));
                if (!in.read(buffer.data(), std::streamsize(chunk)))
                    throw CompanionError("cannot read " + archive);
                out.write({buffer.data(), chunk});
                left -= chunk;
            }
            out.commit();
            if (names)
                *names << file << '\n';
            in.seekg(std::streamoff(padded - size), std::ios::cur);
        } else {
            in.seekg(std::streamoff(std::min(padded, length - pos)), std::ios::cur);
        }
        // The last member's padding may be cut off, so the step stops at the archive's end.
        pos += std::min(padded, length - pos);
    }
}

} // namespace quarn::companions
