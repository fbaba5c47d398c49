// The hydrologic-unit line-sink file (.lss), read into an empty project as
// near field and again as far field, each in a transaction rolled back
// afterwards.  A refused file is shown in a box and leaves nothing.
#include "FuzzInput.h"
#include "ProjectFuzzSupport.h"
#include "QtFuzzSupport.h"

#include "exchange/HucLinesinkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const HucRole role : {HucRole::Nearfield, HucRole::Farfield}) {
        fuzz::readIntoProject([&](Database &db) {
            HucReadEffects effects;
            fuzz::outcome(readHucLinesinkBytes(db, prompter, role, QStringLiteral("FUZZ.lss"), bytes, effects) == 1
                              ? "read"
                              : "refused");
            fuzz::rowsOutcome(db, {"LinesinkStrings", "Vertices"});
        });
    }
    return 0;
}
