// A lake's stage table (<name>.stg), read and then asked for discharges and
// slopes across and beyond its stages, as the lake balance asks it.
#include "FuzzInput.h"

#include "solver/RatingTable.h"
#include "solver/Script.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::engine;
    const auto path = quarn::fuzz::writeScratchFile("FUZZ.stg", quarn::fuzz::asText(data, size));
    try {
        const RatingTable table = RatingTable::read(path);
        quarn::fuzz::outcome("stages " + std::to_string(table.points().size()));
        for (const auto &[stage, discharge] : table.points()) {
            for (double offset : {-1.0, -1e-9, 0.0, 1e-9, 1.0}) {
                volatile double q = table.discharge(stage + offset);
                volatile double s = table.slope(stage + offset);
                (void)q;
                (void)s;
            }
        }
    } catch (const InputError &) {
        quarn::fuzz::outcome("refused");
    }
    return 0;
}
