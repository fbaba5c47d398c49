#pragma once

// What the fuzz targets share, without Qt: the input written to a file of
// the process's own scratch folder (the readers take paths, as the programs
// do), the input as text and as lines, and inputs made of several files.
//
// Each target is one LLVMFuzzerTestOneInput that hands the bytes to the real
// reader and lets its own refusals (exceptions, failure boxes) pass
// silently: only a crash, a sanitizer report, a hang or runaway memory is a
// finding.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::fuzz {

// The folder this process writes its inputs to, made on first use and
// removed when the process ends normally.
const std::filesystem::path &scratchFolder();

// Writes `bytes` to `name` in the scratch folder and returns its path.
std::filesystem::path writeScratchFile(const std::string &name, std::string_view bytes);
// Removes `name` from the scratch folder, if it is there.
void removeScratchFile(const std::string &name);

inline std::string_view asText(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// The lines as std::getline gives them (split at "\n", a "\r" kept).
std::vector<std::string> getlineLines(std::string_view text);

// An input that stands for several files (a shapefile's .shp, .shx and
// .dbf; an image and its world file): the parts are separated by the line
// kPartSeparator.  Missing parts are empty.
inline constexpr std::string_view kPartSeparator = "\n--quarn-fuzz-part--\n";
std::vector<std::string_view> splitParts(std::string_view input, std::size_t count);

} // namespace quarn::fuzz
