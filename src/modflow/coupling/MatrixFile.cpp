#include "modflow/coupling/MatrixFile.h"

#include "modflow/extract/FileRefusal.h"
#include "modflow/extract/GridFile.h"
#include "base/FormatPrintf.h"
#include "base/NumberFormat.h"
#include "base/QuarnError.h"

#include <cmath>

namespace quarn {

namespace {

MatrixRead refused(int number) { return refusedRead<MatrixRead>(number); }

bool hasContent(const QByteArray &unit)
{
    for (char c : unit)
        if (c != ' ' && c != '\r' && c != '\t')
            return true;
    return false;
}

} // namespace

MatrixRead readMatrixText(const QByteArray &bytes, qint32 rows, qint32 columns, MatrixRowBreaks breaks)
{
    if (rows < 1 || columns < 1)
        return refused(9); // Subscript out of range: no grid to fill
    // A file too short to hold a value per cell ("0" and a blank each) is
    // found out before the matrix is made.
    if (double(bytes.size()) + 1 < 2.0 * double(rows) * double(columns))
        return refused(62); // Input past end of file
    return readOrRefuse<MatrixRead>([&] {
        MatrixRead read;
        read.values.reserve(std::size_t(rows) * std::size_t(columns));
        qint32 row = 0;
        qsizetype pos = 0;
        while (pos < bytes.size()) {
            qsizetype end = pos;
            while (end < bytes.size() && bytes.at(end) != '\n'
                && !(breaks == MatrixRowBreaks::LinesAndCommas && bytes.at(end) == ','))
                ++end;
            const QByteArray unit = bytes.mid(pos, end - pos);
            pos = end + 1;
            if (!hasContent(unit))
                continue;
            if (++row > rows)
                return refused(9); // a row beyond the grid
            qint32 col = 0;
            const QList<QByteArray> items = unit.split(' ');
            for (QByteArray item : items) {
                if (item.endsWith('\r'))
                    item.chop(1);
                if (item.isEmpty())
                    continue;
                if (++col > columns)
                    return refused(9); // a value beyond the grid's columns
                const std::optional<double> value = parseNumber(QString::fromLatin1(item));
                if (!value || !std::isfinite(*value))
                    return refused(13); // Type mismatch
                read.values.push_back(*value);
            }
            if (col < columns)
                return refused(62); // the row ends before the grid's last column
        }
        if (row < rows)
            return refused(62); // the file ends before the grid's last row
        read.ok = true;
        return read;
    });
}

MatrixRead ReadMatrixFile(const QString &path, qint32 rows, qint32 columns, MatrixRowBreaks breaks)
{
    return readFileOrRefuse<MatrixRead>(
        path, [&](const QByteArray &bytes) { return readMatrixText(bytes, rows, columns, breaks); });
}

QByteArray matrixText(qint32 rows, qint32 columns, const std::function<QString(qint32, qint32)> &value)
{
    QByteArray text;
    for (qint32 r = 1; r <= rows; ++r) {
        QString line;
        for (qint32 c = 1; c <= columns; ++c)
            line += QStringLiteral("  ") + value(r, c);
        text += line.toLatin1();
        text += "\r\n";
    }
    return text;
}

QString matrixReal(double value)
{
    return FormatPrintf(QStringLiteral("%1.6e"), { value });
}

QString matrixResolution(qint16 value)
{
    return formatNumber(double(value), QStringLiteral("000"));
}

void writeMatrixFile(const QString &path, const QByteArray &text)
{
    writeModflowFile(path, text);
}

} // namespace quarn
