// The solver's answer GRID__.XTR taken into an extract grid of 3 rows, 4
// columns and 2 layers, then the perimeter conditions made from it, with a
// head-specified perimeter and with perimeter wells.  A short record's
// question is answered Yes (skip it and go on).
#include "FuzzInput.h"
#include "QtFuzzSupport.h"

#include "modflow/extract/ExtractGrid.h"
#include "modflow/extract/GridExtractReader.h"

namespace {

quarn::ExtractGrid smallGrid()
{
    quarn::ExtractGrid g;
    g.resize(3, 4, 2);
    for (qint32 i = 1; i <= 3; ++i)
        g.Rows[i].Size = 10;
    for (qint32 j = 1; j <= 4; ++j)
        g.Columns[j].Size = 20;
    g.Layers[1] = quarn::GridLayer{30, 10};
    g.Layers[2] = quarn::GridLayer{10, 0};
    g.SetUpCells();
    return g;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    fuzz::ensureQt();
    fuzz::SilentPrompter prompter;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool headSpecified : {true, false}) {
        ExtractGrid grid = smallGrid();
        if (readGridExtractRecords(grid, bytes, prompter, nullptr) == ExtractRecordsEnd::Read) {
            fuzz::outcome("read");
            applyPerimeterConditions(grid, headSpecified, 30, nullptr);
        } else {
            fuzz::outcome("not read");
        }
    }
    return 0;
}
