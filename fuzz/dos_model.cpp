// The legacy solver command file (Tools > Import > "QUARN for DOS file..."),
// read into an empty project in a transaction rolled back afterwards; the
// format questions are answered Yes (go on).
#include "FuzzInput.h"
#include "ProjectFuzzSupport.h"
#include "QtFuzzSupport.h"

#include "exchange/DosModelImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::readIntoProject([&](Database &db) {
        const DosImportOutcome read = importDosModelBytes(db, prompter, bytes);
        fuzz::outcome(read.end == DosImportOutcome::End::Completed ? "completed" : "not completed");
        fuzz::rowsOutcome(db, {"Wells", "LinesinkStrings", "Inhomogeneities", "Vertices"});
    });
    return 0;
}
