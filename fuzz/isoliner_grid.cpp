// The Surfer grid isoliner contours (<base>.GRD): a grid that reads is
// contoured as the program does it, at ten levels across its own z range,
// and its contour file written.
#include "FuzzInput.h"

#include "IsolinerError.h"
#include "IsolinerProgram.h"
#include "SurferGrid.h"

#include <cmath>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn::engine;
    const std::string_view text = quarn::fuzz::asText(data, size);
    SurferGrid grid;
    try {
        grid = parseSurferGrid(text, "FUZZ.GRD");
    } catch (const IsolinerError &) {
        quarn::fuzz::outcome("refused");
        return 0;
    }
    quarn::fuzz::outcome("grid of " + std::to_string(grid.nx) + " x " + std::to_string(grid.ny));
    const double interval = (grid.zMax - grid.zMin) / 10.0;
    if (!(std::isfinite(interval) && interval > 0.0))
        return 0;
    quarn::fuzz::writeScratchFile("FUZZ.GRD", text);
    std::ostringstream messages;
    std::ostringstream number;
    number.precision(17);
    auto text17 = [&](double value) {
        number.str({});
        number << value;
        return number.str();
    };
    // A bounded number of contour points keeps every run short.
    const int status = runIsoliner({"FUZZ", text17(grid.zMin), text17(interval), text17(grid.zMax)},
                                   quarn::fuzz::scratchFolder(), messages, 200000);
    quarn::fuzz::outcome("contoured with status " + std::to_string(status));
    quarn::fuzz::removeScratchFile("FUZZ.CTR");
    return 0;
}
