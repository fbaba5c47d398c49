// The TRVX solver's result files TRVX.RSL, TRVX.OBS and TRVX.FLX (the three
// parts of an input, split at the part separator of FuzzInput.h), loaded
// into the result tables of an empty project (in a transaction rolled back
// afterwards).
#include "FuzzInput.h"
#include "ProjectFuzzSupport.h"
#include "QtFuzzSupport.h"

#include "results/import/ModAemResults.h"
#include "results/import/TrvxResults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    const std::vector<std::string_view> parts = fuzz::splitParts(fuzz::asText(data, size), 3);
    fuzz::writeScratch("TRVX.RSL", parts[0]);
    fuzz::writeScratch("TRVX.OBS", parts[1]);
    fuzz::writeScratch("TRVX.FLX", parts[2]);
    const QString folder = QString::fromStdString(fuzz::scratchFolder().string());
    const AlternativeResultsHooks hooks{[](bool, bool) {}, [](const QString &, bool) {},
                                        [](const QString &, bool) {}};
    const ModelFrame frame{.basemapConvert = 0.5, .origin = MapPoint{1000, 2000}};
    fuzz::readIntoProject([&](Database &db) {
        ModelLoadTRVXResults(db, folder, frame, prompter, hooks);
        fuzz::rowsOutcome(db, {"LSResults", "NFResults", "TPResults", "FIResults"});
    });
    return 0;
}
