// PEST's parameter-value file (<base>.par), as the import of estimated
// parameters reads it before matching it against the project.  The reader
// never throws on the file's content.
#include "FuzzInput.h"

#include "estimation/PestParameterFile.h"

#include <QByteArray>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const PestParameterFile file = readPestParameterFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    fuzz::outcome("values " + std::to_string(file.values.size()) + ", fault at line " + std::to_string(file.problemLine));
    return 0;
}
