/*
 * Converts between Unicode text and single Windows-1252 bytes. Both directions share one 32-entry
 * table for 0x80 to 0x9F and take every other byte as equal to its code point, so a byte that is
 * decoded and encoded again comes back unchanged.
 */
#include "base/CodePage1252.h"

namespace quarn {

namespace {

// 0x80 .. 0x9F
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QChar cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(High[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

int unicodeToCp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // U+0080 to U+009F come here too: U+0081 stands in the table and gives 0x81, while U+0080 does
    // not and gives -1.
    for (int i = 0; i < 32; ++i) {
        if (High[i] == u)
            return 0x80 + i;
    }
    return -1;
}

QByteArray toCp1252(const QString &text, bool *lossless)
{
    // Written in place: large exports encode millions of short texts.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    bool all = true;
    // Goes by UTF-16 units, so a character held as a surrogate pair becomes two question marks.
    for (const QChar c : text) {
        const int b = unicodeToCp1252(c);
        if (b < 0) {
            all = false;
            *out++ = '?';
        } else {
            *out++ = static_cast<char>(b);
        }
    }
    if (lossless)
        *lossless = all;
    return bytes;
}

QString fromCp1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text += cp1252ToUnicode(static_cast<unsigned char>(b));
    return text;
}

} // namespace quarn
