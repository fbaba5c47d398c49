#include "modflow/coupling/DelFile.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "modflow/coupling/CouplingGrid.h"
#include "modflow/extract/FileRefusal.h"


#include <cmath>

namespace quarn {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Items read in order, as a sequential text input reads them.
class ItemReader
{
public:
    explicit ItemReader(const QByteArray &bytes)
        : mBytes(bytes)
    {
    }

    // Lines still to come hold nothing but blanks and line ends.
    bool atEnd() const
    {
        for (qsizetype i = mPos; i < mBytes.size(); ++i)
            if (!isBlank(mBytes.at(i)) && !isLineEnd(mBytes.at(i)))
                return false;
        return true;
    }
    qsizetype remaining() const { return mBytes.size() - mPos; }

    // A number item: blanks and line ends before it skipped; it ends at a
    // blank, a comma or a line end, and one comma or line end after it (with
    // the blanks before that) belongs to it.
    double number()
    {
        while (mPos < mBytes.size() && (isBlank(mBytes.at(mPos)) || isLineEnd(mBytes.at(mPos))))
            ++mPos;
        if (mPos >= mBytes.size())
            throw FileRefusal { 62 }; // Input past end of file
        const qsizetype start = mPos;
        while (mPos < mBytes.size()) {
            const char c = mBytes.at(mPos);
            if (isBlank(c) || isLineEnd(c) || c == ',')
                break;
            ++mPos;
        }
        const QByteArray token = mBytes.mid(start, mPos - start);
        while (mPos < mBytes.size() && isBlank(mBytes.at(mPos)))
            ++mPos;
        if (mPos < mBytes.size() && mBytes.at(mPos) == ',')
            ++mPos;
        else
            skipLineEnd();
        const std::optional<double> value = parseNumber(QString::fromLatin1(token));
        if (!value || !std::isfinite(*value))
            throw FileRefusal { 13 }; // Type mismatch
        return *value;
    }

    // A text item: leading blanks skipped, up to a comma or a line end;
    // nullopt at the end of the file.
    std::optional<QString> text()
    {
        if (atEnd())
            return std::nullopt;
        while (mPos < mBytes.size() && isBlank(mBytes.at(mPos)))
            ++mPos;
        const qsizetype start = mPos;
        while (mPos < mBytes.size() && mBytes.at(mPos) != ',' && !isLineEnd(mBytes.at(mPos)))
            ++mPos;
        const QString field = QString::fromLatin1(mBytes.mid(start, mPos - start)).trimmed();
        if (mPos < mBytes.size() && mBytes.at(mPos) == ',')
            ++mPos;
        else
            skipLineEnd();
        return field;
    }

private:
    void skipLineEnd()
    {
        if (mPos < mBytes.size() && mBytes.at(mPos) == '\r')
            ++mPos;
        if (mPos < mBytes.size() && mBytes.at(mPos) == '\n')
            ++mPos;
    }

    const QByteArray &mBytes;
    qsizetype mPos = 0;
};

qint64 count(ItemReader &in)
{
    const double value = in.number();
    if (std::fabs(value) > 2147483647.0)
        throw FileRefusal { 6 }; // Overflow
    const qint64 n = cLng(value);
    if (n < 0)
        throw FileRefusal { 9 }; // Subscript out of range
    if (n == 0)
        throw FileRefusal { 5 }; // Invalid procedure call or argument
    // Each size takes two characters at least: a shorter file cannot hold them.
    if (n > in.remaining() / 2 + 1)
        throw FileRefusal { 62 };
    return n;
}

std::vector<double> sizes(ItemReader &in, qint64 n)
{
    std::vector<double> values;
    values.reserve(std::size_t(n));
    for (qint64 i = 0; i < n; ++i) {
        const double size = in.number();
        if (!(size > 0))
            throw FileRefusal { 5 };
        values.push_back(size);
    }
    return values;
}

} // namespace

DelFileRead readDelText(const QByteArray &bytes)
{
    return readOrRefuse<DelFileRead>([&] {
        ItemReader in(bytes);
        DelFileRead read;
        const qint64 rows = count(in);
        read.rowHeights = sizes(in, rows);
        const qint64 columns = count(in);
        if (!couplingGridSizeProblem(rows, columns).isEmpty())
            throw FileRefusal { 7 }; // Out of memory
        read.columnWidths = sizes(in, columns);
        double height = 0, width = 0;
        for (double h : read.rowHeights)
            height += h;
        for (double w : read.columnWidths)
            width += w;
        if (!std::isfinite(height) || !std::isfinite(width))
            throw FileRefusal { 6 };
        read.ok = true;
        read.cornerX = in.text();
        if (read.cornerX)
            read.cornerY = in.text();
        return read;
    });
}

DelFileRead ReadDelFile(const QString &path)
{
    return readFileOrRefuse<DelFileRead>(path, readDelText);
}

} // namespace quarn
