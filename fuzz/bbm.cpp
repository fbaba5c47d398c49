// A binary base map (BBM): connected (header checked, records indexed), then
// drawn with its areas, lines, points and hypsography labels over its own
// extent.
#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "base/QuarnError.h"
#include "basemaps/BBMap.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    BBMap map;
    map.connect(fuzz::writeScratch("FUZZ.bbm", fuzz::asText(data, size)), prompter);
    if (!map.isConnected()) {
        fuzz::outcome("not connected");
        return 0;
    }
    fuzz::outcome("points " + std::to_string(map.PointIndex.size()) + ", lines " + std::to_string(map.LineIndex.size()) +
                  ", areas " + std::to_string(map.AreaIndex.size()));
    map.headerText();
    WorldWindow window{.X1 = map.Left(), .X2 = map.Right(), .Y2 = map.Top(), .Y1 = map.Bottom()};
    if (!(window.X2 > window.X1 && window.Y2 > window.Y1)) {
        // A map without an extent is drawn in a window about its corner.
        window = WorldWindow{.X1 = window.X1 - 1, .X2 = window.X1 + 1, .Y2 = window.Y1 + 1, .Y1 = window.Y1 - 1};
    }
    PictureBox box(QSize(128, 128));
    VGraphGDI gdi(prompter);
    if (gdi.vgGDIInitObject(box, window, false, 0) != 0 || gdi.badWindow())
        return 0;
    BbmDrawOptions options;
    options.hypsographyLabels = true;
    options.enableHypsographyLabels = [] {};
    try {
        map.Draw(gdi, prompter, options);
    } catch (const QuarnError &) {
    }
    return 0;
}
