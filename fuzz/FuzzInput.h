#pragma once

// What the fuzz targets share, without Qt: the input written to a file of
// the process's own scratch folder (the readers take paths, as the programs
// do), the input as text and as lines, and inputs made of several files.
//
// Each target is one LLVMFuzzerTestOneInput that hands the bytes to the real
// reader and lets its own refusals (exceptions, failure boxes) pass
// silently: only a crash, a sanitizer report, a hang or runaway memory is a
// finding.
//
// A target that never reaches its reader would pass as silently as one
// whose reader takes everything, so each target also says what its reader
// made of the input (outcome()): the seed run (fuzz/RunSeeds.cmake) asks for
// these reports and compares those of named seeds with what they are known
// to give (tests/data/fuzz/<target>.outcomes).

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

// Whether the seed run asked for outcomes (QUARN_FUZZ_OUTCOMES set): a
// target skips the work of an outcome otherwise.
bool reportingOutcomes();
// Reports what the reader made of the current input ("read 3 commands",
// "refused"): one line "quarn-fuzz outcome: <what>" on the standard error
// while reportingOutcomes(), nothing while fuzzing.
void outcome(std::string_view what);

// A small file of the targets that lay out a folder: written whole, and read
// back as its first line ("gone" when it no longer exists).
void writeSmallFile(const std::filesystem::path &path, const std::string &text);
std::string firstLineOf(const std::filesystem::path &path);

} // namespace quarn::fuzz
