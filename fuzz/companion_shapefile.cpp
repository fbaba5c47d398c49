// shpconv's reader: a shapefile set (its .shp, .shx and .dbf in that order,
// parted by kPartSeparator) checked and read into a record map.
#include "CompanionOutcomes.h"
#include "FuzzInput.h"

#include "CompanionMain.h"
#include "ShapefileConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), 3);
    const auto path = fuzz::writeScratchFile("FUZZ.shp", parts[0]);
    fuzz::writeScratchFile("FUZZ.shx", parts[1]);
    fuzz::writeScratchFile("FUZZ.dbf", parts[2]);
    try {
        fuzz::outcome(fuzz::bbmCounts(companions::readShapefile(path.string())));
    } catch (const companions::CompanionError &) {
        fuzz::outcome("refused");
    }
    return 0;
}
