/*
 * Turns the bytes of an exchange text file into a list of lines and builds the refusals and
 * message texts its readers report with. readExchangeLines gathers raw lines under a length limit,
 * settles the encoding once the input has ended and then decodes them; exchangeLines sends bytes
 * held in memory down the same path. A LineCursor hands lines out one by one, and its position
 * doubles as the line number for the messages.
 */
#include "exchange/TextFileReading.h"

#include "base/ErrorCatalogue.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/CodePage1252.h"
#include "base/TextHelpers.h"
#include "db/TableDef.h"

#include <QBuffer>
#include <QIODevice>
#include <QLocale>

namespace quarn {

QString LineCursor::read()
{
    // The throw comes before mNext moves, so lineNumber() still names the last line that was read.
    if (atEnd())
        throw QuarnError(62, standardErrorDescription(62));
    return mLines.at(mNext++);
}

void showMissingFile(Prompter &prompter, const QString &path, const QString &title)
{
    prompter.message(QStringLiteral("File ") + path + QStringLiteral(" does not exist!") + QStringLiteral("\r") +
                         QStringLiteral("QUARN will ignore this file and continue."),
                     MsgButtons::Ok, MsgIcon::Exclamation, title);
}

void showReadFail(Prompter &prompter, const QString &path, int line, const QString &reason)
{
    prompter.message(QStringLiteral("The file: ") + path + QStringLiteral(" is not of the proper format") +
                         QStringLiteral("\r\n") + QStringLiteral("cannot be read in. File read aborted.") +
                         QStringLiteral("\r") + QStringLiteral("Reading stopped at line ") + QString::number(line) +
                         (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) + QLatin1Char('.'),
                     MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Read Fail"));
}

QString valueTooLongReason(const QString &field, int limit)
{
    // The fixed US locale groups the digits the same way on every machine: 32767 reads "32,767".
    return QStringLiteral("the value of ") + field + QStringLiteral(" is longer than ") + QLocale(QLocale::English, QLocale::UnitedStates).toString(limit) +
           QStringLiteral(" characters");
}

const QString &checkedFieldText(const QString &text, const FieldDef &field, int line)
{
    // Fields of other types pass at any length. The result is the caller's own string by
    // reference, so it must not outlive the text passed in.
    if (field.type == FieldType::Text && text.size() > field.effectiveSize())
        throw LineRefused{line, valueTooLongReason(field.name, field.effectiveSize())};
    return text;
}

namespace {

QString lineTooLongReason(int limit)
{
    return QStringLiteral("the line is longer than ") + QLocale(QLocale::English, QLocale::UnitedStates).toString(limit) + QStringLiteral(" characters");
}

} // namespace

QStringList readExchangeLines(QIODevice &input, int maxChars)
{
    // The raw lines are kept (each within the limit) until the whole file
    // has shown whether it is UTF-8.  A line's characters are counted as
    // UTF-8 while reading (bytes that continue a sequence do not count), and
    // its bytes are bounded too, so no line grows beyond four times the
    // limit; a Windows-1252 file is checked byte for byte at the end.
    QList<QByteArray> raw;
    QByteArray line;
    qint64 chars = 0;
    bool utf8 = true;
    // Kept outside the read loop so that a CR LF pair split between two chunks still ends one
    // line, not two.
    bool afterCarriageReturn = false;
    const qint64 maxBytes = 4 * qint64(maxChars);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    const auto endLine = [&] {
        // One invalid line switches the whole file to Windows-1252: a lone E9 byte does so, the
        // pair C3 A9 does not.
        if (utf8 && !line.isValidUtf8())
            utf8 = false;
        raw << line;
        line.clear();
        chars = 0;
    };
    for (;;) {
        const qint64 n = input.read(chunk.data(), chunk.size());
        if (n <= 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = chunk.at(i);
            if (c == '\n' && afterCarriageReturn) {
                afterCarriageReturn = false;
                continue;
            }
            afterCarriageReturn = c == '\r';
            if (c == '\r' || c == '\n') {
                endLine();
                continue;
            }
            line += c;
            if ((c & 0xC0) != 0x80)
                ++chars;
            // The byte bound catches runs of bytes 80 to BF, which add nothing to chars. The line
            // in progress is not in raw yet, hence the 1 added.
            if (chars > maxChars || line.size() > maxBytes)
                throw LineRefused{int(raw.size()) + 1, lineTooLongReason(maxChars)};
        }
    }
    // Text after the last line end counts as a line, but a final line end adds no empty one:
    // "a\nb\n" gives two lines.
    if (!line.isEmpty())
        endLine();
    if (utf8 && !raw.isEmpty() && raw.first().startsWith("\xEF\xBB\xBF"))
        raw.first().remove(0, 3);
    QStringList lines;
    lines.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // In Windows-1252 a byte is a character, so 40,000 bytes of 80 to BF, counted as none
        // while reading, are refused here.
        if (!utf8 && raw.at(i).size() > maxChars)
            throw LineRefused{int(i) + 1, lineTooLongReason(maxChars)};
        lines << (utf8 ? QString::fromUtf8(raw.at(i)) : fromCp1252(raw.at(i)));
    }
    return lines;
}

QStringList exchangeLines(const QByteArray &bytes, int maxChars)
{
    QBuffer input;
    // QBuffer takes new data only while closed, so this must come before open().
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    return readExchangeLines(input, maxChars);
}

QString failureAtLine(const QString &path, int line, const QString &description)
{
    if (line <= 0)
        return path + QStringLiteral(": ") + description;
    return QStringLiteral("Line ") + QString::number(line) + QStringLiteral(" of ") + path + QStringLiteral(": ") +
           description;
}

} // namespace quarn
