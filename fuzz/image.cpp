// An image base map through GDAL with its world file: the input holds the
// image and the world file (parted by kPartSeparator), written as FUZZ.png
// and FUZZ.pgw.  GDAL tells the format by the content.  An image that loads
// is drawn over its extent.
#include "FuzzInput.h"
#include "LayerDrawing.h"
#include "QtFuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), 2);
    const QString path = fuzz::writeScratch("FUZZ.png", parts[0]);
    fuzz::writeScratch("FUZZ.pgw", parts[1]);
    const auto layer = makeImageLayer(path);
    if (layer->valid()) {
        const MapExtent &e = layer->extent();
        fuzz::outcome("extent " + std::to_string(e.Left) + " " + std::to_string(e.Bottom) + " " +
                      std::to_string(e.Right) + " " + std::to_string(e.Top) + ", " +
                      fuzz::drawLayerOverItsExtent(*layer));
    } else {
        fuzz::outcome("not loaded");
    }
    return 0;
}
