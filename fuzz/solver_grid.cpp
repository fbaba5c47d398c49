// A heads grid saved by quarn1 (<name>.HGR), read back by a later run that
// subtracts it (drawdowns).
#include "FuzzInput.h"

#include "solver/Script.h"
#include "solver/SolverGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::engine;
    const auto path = quarn::fuzz::writeScratchFile("FUZZ.HGR", quarn::fuzz::asText(data, size));
    try {
        SolverGrid::read(path);
    } catch (const InputError &) {
    }
    return 0;
}
