/*
 * Reads and writes the grid as text with one value per line in a fixed order: ten numbers, a flag,
 * the row sizes, the column sizes, then bottom and top of each layer. readGridFile and
 * gridFileText each spell out that order, so a change to one needs the same change in the other.
 * While reading, LineReader throws a FileRefusal with an error number at the first value that does
 * not fit, and the grid is handed over only after all checks have passed. Writing builds the whole
 * text in memory before the file is opened.
 */
#include "modflow/extract/GridFile.h"

#include "base/ErrorCatalogue.h"
#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "modflow/extract/FileRefusal.h"

#include "base/SaveFile.h"

#include <cmath>

namespace quarn {

namespace {

// The lines of the file, one value each, read in order.
class LineReader
{
public:
    // Only a reference is kept, so the bytes must outlive the reader.
    explicit LineReader(const QByteArray &bytes)
        : mBytes(bytes)
    {
    }

    QByteArray next()
    {
        // A line feed at the very end starts no further line: the position then equals the size
        // and the next call is refused. After a last line without one, the position lies one past
        // the size, which the comparison also covers.
        if (mPos >= mBytes.size())
            throw FileRefusal{62}; // Input past end of file
        qsizetype end = mBytes.indexOf('\n', mPos);
        if (end < 0)
            end = mBytes.size();
        QByteArray line = mBytes.mid(mPos, end - mPos);
        mPos = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }

    double real()
    {
        const std::optional<double> value = parseNumber(QString::fromLatin1(next()));
        if (!value || !std::isfinite(*value))
            throw FileRefusal{13}; // Type mismatch
        return *value;
    }

    qint64 count()
    {
        const double value = real();
        // Keeps the value within 32 bits, so the later casts of the counts to qint32 lose nothing.
        if (std::fabs(value) > 2147483647.0)
            throw FileRefusal{6}; // Overflow
        return qint64(cLng(value));
    }

    // Accepts the words in any letter case, the two # forms exactly as spelled, or a number, where
    // 0 is false and anything else, such as -1, is true.
    bool flag()
    {
        const QString text = QString::fromLatin1(next()).trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("#TRUE#"))
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
            || text == QLatin1String("#FALSE#"))
            return false;
        const std::optional<double> value = parseNumber(text);
        if (!value)
            throw FileRefusal{13};
        return *value != 0;
    }

private:
    const QByteArray &mBytes;
    qsizetype mPos = 0;
};

} // namespace

GridFileRead readGridFile(const QByteArray &bytes)
{
    return readOrRefuse<GridFileRead>([&] {
        LineReader in(bytes);
        const qint64 rows = in.count();
        const qint64 columns = in.count();
        const qint64 layers = in.count();
        if (rows < 0 || columns < 0 || layers < 0)
            throw FileRefusal{9}; // Subscript out of range
        // A grid without rows, columns or layers has nothing to find a cell in.
        if (rows == 0 || columns == 0 || layers == 0)
            throw FileRefusal{5}; // Invalid procedure call or argument
        // Tested before any table is made, so a few bytes claiming a huge grid are refused without
        // allocating it.
        if (!gridSizeProblem(rows, columns, layers).isEmpty())
            throw FileRefusal{7}; // Out of memory
        ExtractGrid grid;
        grid.RowSpacing = in.real();
        grid.ColumnSpacing = in.real();
        grid.LowerLeftX = in.real();
        grid.LowerLeftY = in.real();
        const double rotation = in.real();
        grid.LayerThickness = in.real();
        grid.Anisotropy = in.real();
        grid.GridFileFlag = in.flag();
        // The counts above promise this many more lines: a short file is found
        // out before the tables are made.
        const qint64 remaining = rows + columns + 2 * layers;
        // Eleven lines come before the tables. A grid of 30 rows, 30 columns and 1 layer needs 11
        // + 62 = 73 lines. Adding 1 to the line feeds allows for a last line without one; a file
        // that is still short is refused by the reader.
        if (bytes.count('\n') + 1 < 11 + remaining)
            throw FileRefusal{62};
        grid.resize(qint32(rows), qint32(columns), qint32(layers));
        grid.setRotation(rotation);
        for (qint32 i = 1; i <= grid.NRows; ++i)
            grid.Rows[i].Size = in.real();
        for (qint32 j = 1; j <= grid.NCols; ++j)
            grid.Columns[j].Size = in.real();
        for (qint32 k = 1; k <= grid.NLayers; ++k) {
            grid.Layers[k].Bottom = in.real();
            grid.Layers[k].Top = in.real();
        }
        // Sizes of zero or less are refused before the cells are set up, so starts and ends
        // increase along the grid.
        for (qint32 i = 1; i <= grid.NRows; ++i)
            if (!(grid.Rows[i].Size > 0))
                throw FileRefusal{5};
        for (qint32 j = 1; j <= grid.NCols; ++j)
            if (!(grid.Columns[j].Size > 0))
                throw FileRefusal{5};
        grid.SetUpCells();
        // The totals exist only after SetUpCells. Finite sizes can still add up to an infinite
        // total, so reading finite numbers is not enough.
        if (!std::isfinite(grid.TotalWidth) || !std::isfinite(grid.TotalHeight))
            throw FileRefusal{6};
        GridFileRead read;
        read.grid = std::move(grid);
        return read;
    });
}

GridFileRead ReadGridFile(const QString &path)
{
    return readFileOrRefuse<GridFileRead>(path, readGridFile);
}

QByteArray gridFileText(const ExtractGrid &grid)
{
    QByteArray text;
    auto line = [&text](const QString &value) {
        text += value.toLatin1();
        text += "\r\n";
    };
    // The counts go through the same number formatting as the reals; a double holds any 32-bit
    // integer exactly.
    for (double value :
        { double(grid.NRows), double(grid.NCols), double(grid.NLayers), grid.RowSpacing, grid.ColumnSpacing,
            grid.LowerLeftX, grid.LowerLeftY, grid.Rotation, grid.LayerThickness, grid.Anisotropy })
        line(printNumber(value));
    line(grid.GridFileFlag ? QStringLiteral("True") : QStringLiteral("False"));
    for (qint32 i = 1; i <= grid.NRows; ++i)
        line(printNumber(grid.Rows[i].Size));
    for (qint32 j = 1; j <= grid.NCols; ++j)
        line(printNumber(grid.Columns[j].Size));
    for (qint32 k = 1; k <= grid.NLayers; ++k) {
        line(printNumber(grid.Layers[k].Bottom));
        line(printNumber(grid.Layers[k].Top));
    }
    return text;
}

void writeModflowFile(const QString &path, const QByteArray &text)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QuarnError(75, standardErrorDescription(75));
    // The commit is tried only after the full text was written, and a failure of either step
    // raises the same error as a failed open.
    if (file.write(text) != text.size() || !file.commit())
        throw QuarnError(75, standardErrorDescription(75));
}

void WriteGridFile(const ExtractGrid &grid, const QString &path)
{
    writeModflowFile(path, gridFileText(grid));
}

// Only builds the text; the caller says whether it was reading or writing, since the error number
// does not tell.
QString gridFileErrorText(int number, bool writing)
{
    return QStringLiteral("I/O Error ") + strNumber(number)
        + (writing ? QStringLiteral(" encountered writing grid file")
                   : QStringLiteral(" encountered reading grid file"));
}

} // namespace quarn
