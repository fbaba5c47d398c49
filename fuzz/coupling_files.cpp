// The MODFLOW coupling files: the same bytes read as the coupling grid file
// (.del) by the program and by quarn1, and as a cell matrix (.vlk, .rla,
// .fmt, .grs and the layer files) of a 3 x 4 grid and of the grid the bytes
// give as a .del file, by both readers and with both kinds of row breaks.
#include "FuzzInput.h"

#include "modflow/coupling/DelFile.h"
#include "modflow/coupling/MatrixFile.h"
#include "solver/CouplingFiles.h"
#include "solver/Script.h"

#include <QByteArray>

#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarn;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::string text(reinterpret_cast<const char *>(data), size);
    const DelFileRead del = readDelText(bytes);
    qint32 rows = 3, columns = 4;
    if (del.ok)
        fuzz::outcome("grid of " + std::to_string(del.rowHeights.size()) + " rows, " +
                      std::to_string(del.columnWidths.size()) + " columns");
    if (del.ok && del.rowHeights.size() * del.columnWidths.size() <= 10000) {
        rows = qint32(del.rowHeights.size());
        columns = qint32(del.columnWidths.size());
    }
    for (const auto &[r, c] : {std::pair<qint32, qint32>{3, 4}, std::pair<qint32, qint32>{rows, columns}}) {
        if (readMatrixText(bytes, r, c, MatrixRowBreaks::LinesAndCommas).ok)
            fuzz::outcome("matrix of " + std::to_string(r) + " x " + std::to_string(c));
        readMatrixText(bytes, r, c, MatrixRowBreaks::Lines);
        try {
            engine::readCellMatrixText(text, r, c, "FUZZ.vlk");
        } catch (const engine::InputError &) {
        }
    }
    try {
        engine::readCouplingGridText(text, "FUZZ.del");
    } catch (const engine::InputError &) {
    }
    return 0;
}
