// The solver's command file (<base>.dat), read line by line as quarn1 reads
// it; a refused file throws InputError.
#include "FuzzInput.h"

#include "solver/CommandParser.h"
#include "solver/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::engine;
    try {
        CommandParser::parse(quarn::fuzz::getlineLines(quarn::fuzz::asText(data, size)), "FUZZ.dat");
    } catch (const InputError &) {
    }
    return 0;
}
