// PEST's parameter-value file (<base>.par), as the import of estimated
// parameters reads it before matching it against the project.  The reader
// never throws on the file's content.
#include "FuzzInput.h"

#include "estimation/PestParameterFile.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    readPestParameterFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
