// imgreproj's input: its control file and the old world file it names (in
// that order, parted by kPartSeparator).
#include "FuzzInput.h"

#include "CompanionMain.h"
#include "RasterReprojection.h"
#include "WorldFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), 2);
    const auto world = fuzz::writeScratchFile("FUZZ.tfw.old", parts[1]);
    try {
        const companions::RasterControl control = companions::parseRasterControl(std::string(parts[0]));
        companions::imageOfWorldFile(control.newWorldFile);
    } catch (const companions::CompanionError &) {
    }
    try {
        const companions::WorldFileValues values = companions::readWorldFile(world.string());
        companions::writeWorldFile((fuzz::scratchFolder() / "FUZZ.tfw").string(), values);
    } catch (const companions::CompanionError &) {
    }
    return 0;
}
