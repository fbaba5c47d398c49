// ModAEM's inquiry file QUARN95.INQ, loaded by the alternative solver's run
// into the result tables of an empty project (in a transaction rolled back
// afterwards).
#include "FuzzInput.h"
#include "ProjectFuzzSupport.h"
#include "QtFuzzSupport.h"

#include "results/import/ModAemResults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    fuzz::writeScratch("QUARN95.INQ", fuzz::asText(data, size));
    const QString folder = QString::fromStdString(fuzz::scratchFolder().string());
    const AlternativeResultsHooks hooks{[](bool, bool) {}, [](const QString &, bool) {},
                                        [](const QString &, bool) {}};
    const ModelFrame frame{.basemapConvert = 0.5, .origin = MapPoint{1000, 2000}};
    fuzz::readIntoProject([&](Database &db) {
        ModelLoadModAEMResults(db, folder, frame, prompter, hooks);
        fuzz::rowsOutcome(db, {"LSResults", "NFResults", "TPResults", "FIResults"});
    });
    return 0;
}
