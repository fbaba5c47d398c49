/*
 * Pads, strips and splits text, and converts between check-box and Yes/No values. The functions
 * work from their arguments alone and return a new value; ParseString also overwrites the list it
 * is given. An empty pad or strip text gives the input back unchanged.
 */
#include "base/TextHelpers.h"

#include "base/CodePage1252.h"
#include "base/QuarnError.h"

namespace quarn {

qint16 BoolToInt(int storedValue) { return storedValue != 0 ? 1 : 0; }

bool IntToBool(int value) { return value == 1 || value == -1; }

QString PadString(const QString &InString, int Length, const QString &PadChar)
{
    // Length decides the number of copies, not of added characters: "wells" to 12 with "ab" gets
    // seven copies and ends 19 long.
    const qsizetype copies = Length - InString.size();
    if (copies <= 0 || PadChar.isEmpty())
        return InString;
    return InString + PadChar.repeated(copies);
}

QString StripString(const QString &InString, const QString &StripChar)
{
    // An empty text is found at position 0 of any string, so the loop below would never end.
    if (StripChar.isEmpty())
        return InString;
    // Leftmost first until none is left, so removing one occurrence of a longer
    // StripChar that joins two halves of another removes that one too.
    QString out = InString;
    for (qsizetype at = out.indexOf(StripChar); at >= 0; at = out.indexOf(StripChar))
        out.remove(at, StripChar.size());
    return out;
}

QString StripPaddedString(const QString &InString, const QString &PadChar)
{
    // The last character is compared with the whole PadChar, so only a
    // one-character PadChar ever matches.
    if (PadChar.size() != 1)
        return InString;
    QString out = InString;
    while (out.endsWith(PadChar.at(0)))
        out.chop(1);
    return out;
}

qint16 ParseString(const QString &buffer, QStringList &Results, const QString &delim)
{
    if (buffer.size() > 32767)
        throw QuarnError(6, QStringLiteral("Overflow"));
    // The list is replaced, not extended: ",a,,b," split at "," leaves ["", "a", "b"] and returns
    // 2.
    Results = QStringList{QString()};
    const bool oneChar = delim.size() == 1;
    const QChar d = oneChar ? delim.at(0) : QChar();
    bool open = false;
    for (const QChar c : buffer) {
        const bool isDelim = oneChar && c == d;
        // A field is added only at its first character, which is why runs of delimiters add
        // nothing.
        if (!open) {
            if (!isDelim) {
                Results.append(QString(c));
                open = true;
            }
        } else if (isDelim) {
            open = false;
        } else {
            Results.last() += c;
        }
    }
    // Fields need a delimiter between them, so 32,767 characters give at most 16,384 fields and
    // the cast cannot overflow.
    return static_cast<qint16>(Results.size() - 1);
}

QStringList splitTextLines(const QByteArray &bytes, TextCodePage codePage)
{
    auto decode = [codePage](const QByteArray &line) {
        return codePage == TextCodePage::Windows1252 ? fromCp1252(line) : QString::fromLatin1(line);
    };
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines << decode(bytes.mid(start, i - start));
        // "a\r\n\nb" gives "a", "" and "b": the first line feed is skipped with its carriage
        // return, the second ends an empty line.
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << decode(bytes.mid(start));
    return lines;
}

} // namespace quarn
