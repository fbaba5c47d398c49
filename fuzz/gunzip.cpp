// The gunzip companion: a gzip file decompressed beside itself, streamed
// into its AtomicFile; the decompressed file is removed again afterwards.
// Each input has a name of its own: GDAL keeps what it learnt of the last
// gzip file it read by its name, and gunzip reads one file per run.
#include "FuzzInput.h"

#include "CompanionMain.h"
#include "GzipFile.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    static unsigned long long inputs = 0;
    const auto path = fuzz::writeScratchFile("FUZZ" + std::to_string(++inputs) + ".gz", fuzz::asText(data, size));
    try {
        const std::string output = companions::gunzipFile(path.string());
        std::error_code error;
        fuzz::outcome("decompressed " + std::to_string(std::filesystem::file_size(output, error)) + " bytes");
        std::filesystem::remove(output, error);
    } catch (const companions::CompanionError &) {
        fuzz::outcome("refused");
    }
    std::error_code error;
    std::filesystem::remove(path, error);
    return 0;
}
