/*
 * Backs the fuzz targets with scratch files, text splitting and outcome reports. Scratch files
 * share one folder per process, made by the first call that needs it, and a name used again
 * overwrites the earlier file. Splitting works in memory: getlineLines() copies its lines, while
 * splitParts() returns views that stay valid only as long as the caller's bytes.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace quarn::fuzz {

namespace {

struct Scratch
{
    std::filesystem::path folder;
    Scratch()
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "quarn-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer, so afterwards the pattern holds the
        // real folder name.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
    }
    ~Scratch()
    {
        // The error_code overload reports failure without throwing, which would terminate the
        // program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

} // namespace

const std::filesystem::path &scratchFolder()
{
    static Scratch scratch;
    return scratch.folder;
}

std::filesystem::path writeScratchFile(const std::string &name, std::string_view bytes)
{
    const std::filesystem::path path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also sees errors that appear only then.
    out.close();
    if (!out)
        std::abort(); // the scratch folder is ours: a failed write is no finding
    return path;
}

void removeScratchFile(const std::string &name)
{
    std::error_code ec;
    std::filesystem::remove(scratchFolder() / name, ec);
}

std::vector<std::string> getlineLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final "\n" adds no empty line: "a\n\nb\n" gives "a", "", "b".
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> splitParts(std::string_view input, std::size_t count)
{
    std::vector<std::string_view> parts;
    // Stops one short of count, so the last part keeps any further separators.
    while (parts.size() + 1 < count) {
        const std::size_t at = input.find(kPartSeparator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kPartSeparator.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

bool reportingOutcomes()
{
    static const bool reporting = std::getenv("QUARN_FUZZ_OUTCOMES") != nullptr;
    return reporting;
}

void outcome(std::string_view what)
{
    if (!reportingOutcomes())
        return;
    // The precision bounds the read, as a string_view need not end in a null.
    std::fprintf(stderr, "quarn-fuzz outcome: %.*s\n", int(what.size()), what.data());
    std::fflush(stderr);
}

void writeSmallFile(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string firstLineOf(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "gone";
    std::string text;
    std::getline(in, text);
    return text;
}

} // namespace quarn::fuzz
