// The contour file (<base>.CTR) as the map draws it, labels included, on a
// small picture whose window covers the seeds.
#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "results/display/ResultDrawing.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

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
    ContourDrawRequest request;
    request.file = fuzz::writeScratch("FUZZ.CTR", fuzz::asText(data, size));
    request.viewWindow = window;
    request.style = LineStyle{rgbColor(0, 0, 255), 1, 0};
    const QImage blank = box.image();
    ModelDrawContours(gdi, request, prompter);
    fuzz::outcome(fuzz::drawnOrNot(blank, box.image()));
    request.streamFunction = true;
    ModelDrawContours(gdi, request, prompter);
    return 0;
}
