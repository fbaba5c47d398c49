#pragma once

// Whole-file reading and CR LF text for the tests of the programs that
// write run files.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quarn::test {

// The bytes of a file; empty when it cannot be read.
inline std::string readTextFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines, each ended by CR LF.
inline std::string crlfText(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace quarn::test
