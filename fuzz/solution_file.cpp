// The saved solution (<base>.SOL) that continue and regrid runs start from:
// the whole model is rebuilt from it.
#include "FuzzInput.h"

#include "solver/Model.h"
#include "solver/Script.h"
#include "solver/SolutionFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::engine;
    const auto path = quarn::fuzz::writeScratchFile("FUZZ.SOL", quarn::fuzz::asText(data, size));
    try {
        const auto model = SolutionFile::read(path);
        quarn::fuzz::outcome("elements " + std::to_string(model->elements().size()));
    } catch (const InputError &) {
        quarn::fuzz::outcome("refused");
    }
    return 0;
}
