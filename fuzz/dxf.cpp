// A drawing file (DXF) base map: its four layers (areas, lines, points,
// texts) through OGR, with the entity colours from our own reading of the
// file's text.  Each layer that loads is drawn and rendered by its fields.
#include "FuzzInput.h"
#include "LayerDrawing.h"
#include "QtFuzzSupport.h"

#include "basemaps/BaseMapKind.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    const QString path = fuzz::writeScratch("FUZZ.dxf", fuzz::asText(data, size));
    for (const char *prefix : {kCadAreaPrefix, kCadLinePrefix, kCadPointPrefix, kCadTextPrefix}) {
        VectorLayer layer(QLatin1String(prefix) + path);
        if (layer.valid()) {
            fuzz::outcome(std::string(prefix) + " records " + std::to_string(layer.recordCount()) + ", " +
                          fuzz::drawLayerOverItsExtent(layer));
            fuzz::renderByEveryField(layer);
        }
    }
    return 0;
}
