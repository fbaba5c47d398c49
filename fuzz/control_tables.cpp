// The solver's control tables of the solution folder (Relax.tab and
// Converge.tab); the same bytes go to both readers.
#include "FuzzInput.h"

#include "solver/ControlTables.h"
#include "solver/Script.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::engine;
    const auto path = quarn::fuzz::writeScratchFile("Relax.tab", quarn::fuzz::asText(data, size));
    try {
        const RelaxTable relax = ControlTables::readRelax(path);
        for (int iteration : {0, 1, 2, 10, 1000})
            (void)relax.factorAt(iteration);
        quarn::fuzz::outcome("relaxation steps " + std::to_string(relax.steps.size()));
    } catch (const InputError &) {
        quarn::fuzz::outcome("relaxation refused");
    }
    try {
        ControlTables::readConverge(path);
        quarn::fuzz::outcome("convergence read");
    } catch (const InputError &) {
        quarn::fuzz::outcome("convergence refused");
    }
    return 0;
}
