#pragma once

// Reading the line-oriented exchange files (.lss, .inh, .huc, .wl, .tp,
// .tx): their lines streamed from the file, a cursor over the lines that
// knows the number of the line last read, the refusal of a malformed line or
// of a value longer than its field, and the boxes the readers report with.

#include <QString>
#include <QStringList>

class QIODevice;

namespace quarn {

class Prompter;
struct FieldDef;

// A line of these files holds at most 32,767 characters.
inline constexpr int kMaxExchangeLine = 32767;

// The lines of an exchange text file, read from input in pieces.  A file
// that is valid UTF-8 (as every Linux editor writes) is read as UTF-8, a
// byte-order mark at its start dropped; any other as Windows-1252, the code
// page the program writes.  Lines end as splitTextLines says.  A line longer
// than maxChars characters refuses the file (LineRefused with its number and
// reason) as soon as it is met, nothing after it read and nothing of it
// kept beyond the limit.
QStringList readExchangeLines(QIODevice &input, int maxChars = kMaxExchangeLine);
QStringList exchangeLines(const QByteArray &bytes, int maxChars = kMaxExchangeLine);

class LineCursor
{
public:
    explicit LineCursor(const QStringList &lines) : mLines(lines) {}

    bool atEnd() const { return mNext >= mLines.size(); }
    // The next line, without reading it (the cursor must not be at the end).
    const QString &peek() const { return mLines.at(mNext); }
    // The next line; QuarnError 62 "Input past end of file" at the end.
    QString read();
    // The number of the line last read (1 for the first), 0 before any.
    int lineNumber() const { return int(mNext); }

private:
    QStringList mLines;
    qsizetype mNext = 0;
};

// A vertex line that does not split into exactly two fields, a line or a
// value too long: the file is not of the proper format.  reason, when not
// empty, says what is wrong with the line.
struct LineRefused
{
    int line = 0;
    QString reason;
};

// "the value of <field> is longer than <n> characters"
QString valueTooLongReason(const QString &field, int limit);
// The text of line `line` for a Text field: LineRefused when it is longer
// than the field holds.
const QString &checkedFieldText(const QString &text, const FieldDef &field, int line);

// "File <path> does not exist!" CR "QUARN will ignore this file and
// continue.", warning icon, OK, with the reader's title.
void showMissingFile(Prompter &prompter, const QString &path, const QString &title);

// "The file: <path> is not of the proper format" CR LF "cannot be read in.
// File read aborted." and, so that the user can find the fault, CR and the
// number of the line the reading stopped at (and what is wrong with it);
// title "Read Fail", warning icon.
void showReadFail(Prompter &prompter, const QString &path, int line, const QString &reason = QString());

// The description of a reader's failure, naming where it happened:
// "Line <n> of <path>: <description>" (without the line before any was read).
QString failureAtLine(const QString &path, int line, const QString &description);

} // namespace quarn
