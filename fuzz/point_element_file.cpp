// The text files of point elements: the same bytes imported as text labels
// (.tx), discharge- and head-specified wells (.wl) and test points (.tp),
// each into an empty project in a transaction rolled back afterwards.  Bad
// lines are answered "go on" (the first button), so every line is read.
#include "FuzzInput.h"
#include "ProjectFuzzSupport.h"
#include "QtFuzzSupport.h"

#include "exchange/PointElementImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    WellScreenModel model;
    model.aquiferTop = 100;
    const struct
    {
        PointFileKind kind;
        bool headSpecified;
        const char *name;
    } imports[] = {
        {PointFileKind::Labels, false, "FUZZ.tx"},
        {PointFileKind::Wells, false, "FUZZ.wl"},
        {PointFileKind::Wells, true, "FUZZ.wl"},
        {PointFileKind::TestPoints, false, "FUZZ.tp"},
    };
    for (const auto &import : imports) {
        fuzz::readIntoProject([&](Database &db) {
            importPointFileBytes(db, prompter, nullptr, import.kind, import.headSpecified,
                                 QString::fromLatin1(import.name), bytes, model);
            fuzz::rowsOutcome(db, {"TextLabels", "Wells", "TestPoints"});
        });
    }
    return 0;
}
