// The inhomogeneity file (.inh), read into an empty project in a transaction
// rolled back afterwards.  A refused file is shown in a box and leaves
// nothing.
#include "FuzzInput.h"
#include "ProjectFuzzSupport.h"
#include "QtFuzzSupport.h"

#include "exchange/HucLinesinkFile.h"
#include "exchange/InhomogeneityFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::readIntoProject([&](Database &db) {
        HucReadEffects effects;
        fuzz::outcome(readInhomogeneityBytes(db, prompter, QStringLiteral("FUZZ.inh"), bytes, effects) == 1 ? "read"
                                                                                                          : "refused");
        fuzz::rowsOutcome(db, {"Inhomogeneities", "Vertices"});
    });
    return 0;
}
