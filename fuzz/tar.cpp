// The tar companion: an archive's regular members extracted into a folder
// of their own (emptied before each input), each through its AtomicFile.
#include "FuzzInput.h"

#include "CompanionMain.h"
#include "TarArchive.h"

#include <filesystem>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const auto archive = fuzz::writeScratchFile("FUZZ.tar", fuzz::asText(data, size));
    const std::filesystem::path folder = fuzz::scratchFolder() / "extracted";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::ostringstream names;
    try {
        companions::extractTar(archive.string(), folder.string() + "/", &names);
        std::string list = names.str();
        if (!list.empty())
            list.pop_back();
        for (std::size_t at = list.find('\n'); at != std::string::npos; at = list.find('\n', at))
            list.replace(at, 1, ", ");
        fuzz::outcome(list.empty() ? std::string("extracted nothing") : "extracted " + list);
    } catch (const companions::CompanionError &) {
        fuzz::outcome("refused");
    }
    return 0;
}
