#pragma once

// Little-endian words and fixed texts of a BBM file held in memory.  Every
// read is bounds-checked by the caller's record checks; int32() past the end
// reads 0, so a stray read can never leave the buffer.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace quarn {

class BbmBytes
{
public:
    BbmBytes(const uchar *data, qint64 size) : mData(data), mSize(size) {}

    qint64 size() const { return mSize; }
    std::int32_t int32(qint64 pos) const
    {
        if (pos < 0 || pos > mSize - 4)
            return 0;
        return qFromLittleEndian<std::int32_t>(mData + pos);
    }
    QByteArray text(qint64 pos, int width) const
    {
        if (pos < 0 || pos > mSize - width)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char *>(mData + pos), width);
    }

private:
    const uchar *mData;
    qint64 mSize;
};

} // namespace quarn
