// The extract file of a point query as the program reads it back: the
// instant inspector's records (with the integrity check over seven of them
// and the results box's text) and the leakage check's totals.
#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "base/QuarnError.h"
#include "solver/run/InstantInspector.h"
#include "solver/run/LeakageCheck.h"
#include "solver/run/RunFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    const QStringList lines = readTextLines(fuzz::writeScratch("QUERY.XTR", fuzz::asText(data, size)));
    const ModelFrame frame{.basemapConvert = 0.3048, .origin = MapPoint{1000, 2000}};
    try {
        const InspectRecords records = readInspectRecords(lines, frame, prompter);
        fuzz::outcome("records " + std::to_string(records.full.size()));
        if (!records.full.empty())
            (void)modelResultsText(records.full.front(), true, records.interfaceElevation, true);
        if (records.full.size() == 7) {
            const IntegrityValues values =
                solverIntegrity(records.full, IntegrityModel{.stepSize = 2, .basemapMeters = false,
                                                             .computeMeters = true, .aquiferTop = 100});
            (void)integrityText(values.divqNum);
        }
    } catch (const QuarnError &) {
        fuzz::outcome("refused");
    }
    fuzz::outcome(leakageReportText(readLeakageTotals(lines)) ? "leakage reported" : "no leakage");
    return 0;
}
