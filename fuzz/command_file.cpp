// The solver's command file (<base>.dat), read line by line as quarn1 reads
// it; a refused file throws InputError.
#include "FuzzInput.h"

#include "solver/CommandParser.h"
#include "solver/Script.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::engine;
    try {
        const Script script = CommandParser::parse(quarn::fuzz::getlineLines(quarn::fuzz::asText(data, size)), "FUZZ.dat");
        quarn::fuzz::outcome("actions " + std::to_string(script.actions.size()));
    } catch (const InputError &) {
        quarn::fuzz::outcome("refused");
    }
    return 0;
}
