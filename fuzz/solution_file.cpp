// The saved solution (<base>.SOL) that continue and regrid runs start from:
// the whole model is rebuilt from it.
#include "FuzzInput.h"

#include "solver/Model.h"
#include "solver/Script.h"
#include "solver/SolutionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::engine;
    const auto path = quarn::fuzz::writeScratchFile("FUZZ.SOL", quarn::fuzz::asText(data, size));
    try {
        SolutionFile::read(path);
    } catch (const InputError &) {
    }
    return 0;
}
