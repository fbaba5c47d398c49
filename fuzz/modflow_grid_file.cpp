// The extract grid's definition file (.gr) of the MODFLOW tools: read, and
// a grid it gives written back as text (which walks every row, column and
// layer the file declared).
#include "FuzzInput.h"

#include "modflow/extract/GridFile.h"

#include <QByteArray>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const GridFileRead read = readGridFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (read.grid) {
        fuzz::outcome("rows " + std::to_string(read.grid->NRows) + ", columns " +
                      std::to_string(read.grid->NCols) + ", layers " + std::to_string(read.grid->NLayers));
        gridFileText(*read.grid);
    } else {
        fuzz::outcome("refused with " + std::to_string(read.errorNumber));
    }
    return 0;
}
