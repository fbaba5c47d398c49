#include "solver/RunFiles.h"

#include "solver/Script.h"

#include <cstdio>
#include <system_error>

namespace quarn::engine {

bool isRunFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Both separators: a name written for Windows means a folder by "\".
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

std::string runFileNameProblem(std::string_view name)
{
    return "The file name \"" + std::string(name)
           + "\" does not name a file in the run folder: give a plain file name, without a folder.";
}

void replaceFile(const std::filesystem::path& path, const std::string& text)
{
    const std::string name = path.filename().string();
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code ec;
    {
        // One call that hands the whole text to the system, with no stream
        // layer between: a solution or an extract is hundreds of kilobytes.
        std::FILE* out = std::fopen(temporary.c_str(), "wb");
        bool written = out != nullptr;
        if (out) {
            written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
            written = std::fclose(out) == 0 && written;
        }
        if (!written) {
            std::filesystem::remove(temporary, ec);
            throw InputError("Cannot write the file " + name + ".");
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw InputError("Cannot write the file " + name + ": " + ec.message() + ".");
    }
}

} // namespace quarn::engine
