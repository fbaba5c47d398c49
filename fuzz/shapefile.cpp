// A shapefile base map through OGR: the input holds its .shp, .shx and .dbf
// (in that order, parted by kPartSeparator).  A layer that loads is drawn
// and rendered by each of its fields.
#include "FuzzInput.h"
#include "LayerDrawing.h"
#include "QtFuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), 3);
    const QString path = fuzz::writeScratch("FUZZ.shp", parts[0]);
    fuzz::writeScratch("FUZZ.shx", parts[1]);
    fuzz::writeScratch("FUZZ.dbf", parts[2]);
    VectorLayer layer(path);
    if (layer.valid()) {
        fuzz::outcome("records " + std::to_string(layer.recordCount()) + ", " + fuzz::drawLayerOverItsExtent(layer));
        fuzz::renderByEveryField(layer);
    }
    else
        fuzz::outcome("not loaded");
    return 0;
}
