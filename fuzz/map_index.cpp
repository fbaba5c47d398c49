// A base-map index file (BMI) as the browser reads it, with its picture and
// the regions a click finds.  The input's second part is the picture the
// index names ("index.png").
#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "basemaps/BaseMapBrowser.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), 2);
    fuzz::writeScratch("index.png", parts[1]);
    fuzz::writeScratch("MAPS.BMI", parts[0]);
    const QString folder = QString::fromStdString(fuzz::scratchFolder().string());
    const std::optional<BmiIndex> index = readBmiIndex(folder, QStringLiteral("MAPS.BMI"));
    fuzz::outcome(index ? "regions " + std::to_string(index->Regions.size()) : std::string("not loaded"));
    if (index) {
        for (const Selector &region : index->Regions) {
            (void)regionAt(index->Regions, region.LLx, region.URy);
            (void)regionFiles(region);
        }
    }
    return 0;
}
