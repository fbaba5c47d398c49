// The solver's control tables of the solution folder (Relax.tab and
// Converge.tab); the same bytes go to both readers.
#include "FuzzInput.h"

#include "solver/ControlTables.h"
#include "solver/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::engine;
    const auto path = quarn::fuzz::writeScratchFile("Relax.tab", quarn::fuzz::asText(data, size));
    try {
        const RelaxTable relax = ControlTables::readRelax(path);
        for (int iteration : {0, 1, 2, 10, 1000})
            (void)relax.factorAt(iteration);
    } catch (const InputError &) {
    }
    try {
        ControlTables::readConverge(path);
    } catch (const InputError &) {
    }
    return 0;
}
