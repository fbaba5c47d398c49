// The XML exchange files (line-sink strings, inhomogeneities, barriers),
// the same bytes imported as each kind into an empty project (meters for
// computation and base maps) in a transaction rolled back afterwards:
// parsed by libxml2 (no network, no entities, no document type), validated
// against the kind's schema, then read element by element.
#include "FuzzInput.h"
#include "ProjectFuzzSupport.h"
#include "QtFuzzSupport.h"

#include "exchange/ExchangeLog.h"
#include "exchange/XmlExchangeKinds.h"
#include "exchange/XmlImportDecisions.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const XmlKind kind : {XmlKind::LinesinkStrings, XmlKind::Inhomogeneities, XmlKind::Barriers}) {
        fuzz::readIntoProject([&](Database &db) {
            ExchangeLog log;
            log.logInit(QStringLiteral("Fuzz"));
            XmlImportContext ctx{db, prompter, log, QStringLiteral(QUARN_SCHEMA_FOLDER "/")};
            fuzz::outcome("read " + std::to_string(readExchangeBytes(ctx, kind, QStringLiteral("FUZZ.xml"), bytes)));
            fuzz::rowsOutcome(db, {"LinesinkStrings", "Inhomogeneities", "NoFlowStrings"});
        });
    }
    return 0;
}
