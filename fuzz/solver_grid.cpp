// A heads grid saved by quarn1 (<name>.HGR), read back by a later run that
// subtracts it (drawdowns).
#include "FuzzInput.h"

#include "solver/Script.h"
#include "solver/SolverGrid.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::engine;
    const auto path = quarn::fuzz::writeScratchFile("FUZZ.HGR", quarn::fuzz::asText(data, size));
    try {
        const SolverGrid grid = SolverGrid::read(path);
        quarn::fuzz::outcome("grid of " + std::to_string(grid.nx) + " x " + std::to_string(grid.ny));
    } catch (const InputError &) {
        quarn::fuzz::outcome("refused");
    }
    return 0;
}
