// The solver's extract files, line by line as the result import reads them,
// once as each of the three kinds (<base>.xtr, _INSPECT.XTR, GRID__.XTR).  A
// line the reader cannot take throws QuarnError and ends the file.
#include "FuzzInput.h"

#include "base/QuarnError.h"
#include "results/import/ExtractReader.h"

#include <QByteArray>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const QStringList lines =
        ExtractReader::splitLines(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (ExtractFileKind kind : {ExtractFileKind::Results, ExtractFileKind::Inspect, ExtractFileKind::Grid}) {
        ExtractReader reader(kind);
        const char *outcome = "read";
        try {
            for (const QString &line : lines)
                reader.readLine(line);
        } catch (const QuarnError &) {
            outcome = "refused";
        }
        fuzz::outcome(std::string(outcome) + " at record " + std::to_string(reader.recordNumber()));
    }
    return 0;
}
