// imgreproj's input: its control file and the old world file it names (in
// that order, parted by kPartSeparator).
#include "FuzzInput.h"

#include "CompanionMain.h"
#include "RasterReprojection.h"
#include "WorldFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), 2);
    // The second read below uses this path, whatever name the control file gives.
    const auto world = fuzz::writeScratchFile("FUZZ.tfw.old", parts[1]);
    // The two parts have separate try blocks, so a refused control file still lets the world file
    // be tried; one input gives two outcomes.
    try {
        const companions::RasterControl control = companions::parseRasterControl(std::string(parts[0]));
        // No result is used, but a CompanionError thrown here makes the outcome "control refused"
        // even though the control file parsed.
        companions::imageOfWorldFile(control.newWorldFile);
        fuzz::outcome("control of " + std::to_string(control.columns) + " x " + std::to_string(control.rows) +
                      " pixels, " + std::to_string(control.fromCode) + " to " + std::to_string(control.toCode));
    } catch (const companions::CompanionError &) {
        fuzz::outcome("control refused");
    }
    try {
        const companions::WorldFileValues values = companions::readWorldFile(world.string());
        // Written before the outcome is told, so a CompanionError from writing also ends as "world
        // file refused".
        companions::writeWorldFile((fuzz::scratchFolder() / "FUZZ.tfw").string(), values);
        fuzz::outcome("world file origin " + std::to_string(values.c) + " " + std::to_string(values.f));
    } catch (const companions::CompanionError &) {
        fuzz::outcome("world file refused");
    }
    return 0;
}
