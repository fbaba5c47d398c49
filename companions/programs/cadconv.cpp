// cadconv <drawing.dxf|drawing.dwg> <output.bbm> <zone>
//
// Converts a drawing file into a BBM vector-stream map (DrawingConversion.h)
// in the colours of the program folder's palette ADINIT.DAT.  The zone
// becomes the map's projection code.  A damaged drawing is refused before it
// is read, and the old output is then kept.

#include "AtomicFile.h"
#include "BbmFile.h"
#include "CompanionMain.h"
#include "DrawingConversion.h"
#include "GdalHelpers.h"

#include <filesystem>

using namespace quarn::companions;

int main(int argc, char **argv)
{
    return runCompanion("cadconv", argc, argv, 3, 3, "<drawing> <output.bbm> <zone>",
                        [](const std::vector<std::string> &args) {
                            const int zone = parseWholeNumber(args[2], "zone");
                            const std::string palettePath = findFileNoCase(programFolderOfThisProcess(), "ADINIT.DAT");
                            if (!std::filesystem::exists(palettePath))
                                throw CompanionError("ADINIT.DAT is missing from the program folder");
                            const std::vector<PaletteEntry> palette = parsePalette(readWholeFile(palettePath));
                            writeBbm(readDrawing(args[0], palette, zone), args[1]);
                        });
}
