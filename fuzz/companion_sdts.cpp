// sdts2dlg's reader: an SDTS transfer of five modules (catalogue, internal
// and external spatial reference, line and attribute modules, in that order,
// parted by kPartSeparator) read into a DLG file.
#include "CompanionOutcomes.h"
#include "FuzzInput.h"

#include "CompanionMain.h"
#include "SdtsConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const char *modules[] = {"CATD", "IREF", "XREF", "LE01", "A001"};
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), 5);
    for (std::size_t i = 0; i < 5; ++i)
        fuzz::writeScratchFile(std::string("FZ01") + modules[i] + ".DDF", parts[i]);
    try {
        companions::readSdtsReference(std::string(parts[2]));
    } catch (const companions::CompanionError &) {
    }
    try {
        fuzz::outcome(fuzz::dlgCounts(companions::readSdtsTransfer(fuzz::scratchFolder().string(), "FZ01")));
    } catch (const companions::CompanionError &) {
        fuzz::outcome("refused");
    }
    return 0;
}
