// The pathline file (<base>.PTH) as the map draws it, with time and
// elevation tic marks (whose files are written as the exports read them).
#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "results/display/ResultDrawing.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    WorldWindow window{.X1 = -2000, .X2 = 2000, .Y2 = 2000, .Y1 = -2000};
    PictureBox box(QSize(160, 160));
    VGraphGDI gdi(prompter);
    if (gdi.vgGDIInitObject(box, window, false, 0) != 0)
        return 0;
    PathlineDrawRequest request;
    request.file = fuzz::writeScratch("FUZZ.PTH", fuzz::asText(data, size));
    request.ticFolder = QString::fromStdString(fuzz::scratchFolder().string());
    request.viewWindow = window;
    request.style = LineStyle{rgbColor(255, 0, 0), 1, 0};
    request.timeTics = true;
    request.timeTicSpacing = 50;
    request.elevationTics = true;
    request.elevationTicSpacing = 1;
    // Fewer marks than the program allows keep every run short; the bound
    // itself is what is tried.
    request.maxTics = 20000;
    const PathlineDrawResult drawn = ModelDrawPathlines(gdi, request, prompter);
    fuzz::outcome("paths " + std::to_string(drawn.paths) + ", time marks " + std::to_string(drawn.timeTics) +
                  ", elevation marks " + std::to_string(drawn.elevationTics));
    return 0;
}
