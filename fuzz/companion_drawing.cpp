// cadconv's reader: a drawing file checked and read into a vector stream.
#include "CompanionOutcomes.h"
#include "FuzzInput.h"

#include "CompanionMain.h"
#include "DrawingConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::companions;
    // Parsed once, outside the try, so a CompanionError from this fixed text would escape rather
    // than count as refused input.
    static const std::vector<PaletteEntry> palette = parsePalette("0 0 0 0\n12 255 0 0\n14 255 255 0\n15 255 255 255\n");
    const auto path = quarn::fuzz::writeScratchFile("FUZZ.dxf", quarn::fuzz::asText(data, size));
    try {
        // A throw while reading skips this report, so an input yields either counts or "refused".
        quarn::fuzz::outcome(quarn::fuzz::bbmCounts(readDrawing(path.string(), palette, 17, 5)));
    } catch (const CompanionError &) {
        quarn::fuzz::outcome("refused");
    }
    return 0;
}
