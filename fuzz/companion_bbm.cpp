// The BBM reader of maptodxf and mapreproj: a map read whole, its box
// recomputed and written back as mapreproj writes it.
#include "CompanionOutcomes.h"
#include "FuzzInput.h"

#include "BbmFile.h"
#include "CompanionMain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const auto path = fuzz::writeScratchFile("FUZZ.bbm", fuzz::asText(data, size));
    try {
        companions::BbmMap map = companions::readBbm(path.string());
        fuzz::outcome(fuzz::bbmCounts(map));
        map.computeBox();
        companions::writeBbm(map, (fuzz::scratchFolder() / "WRITTEN.bbm").string());
    } catch (const companions::CompanionError &) {
        fuzz::outcome("refused");
    }
    return 0;
}
