#pragma once

// Reading the line-oriented exchange files (.lss, .inh): a cursor over the
// lines that knows the number of the line last read, the refusal of a
// malformed vertex line, and the boxes the readers report with.

#include <QString>
#include <QStringList>

namespace quarn {

class Prompter;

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

// A vertex line that does not split into exactly two fields: the file is not
// of the proper format.
struct LineRefused
{
    int line = 0;
};

// "File <path> does not exist!" CR "QUARN will ignore this file and
// continue.", warning icon, OK, with the reader's title.
void showMissingFile(Prompter &prompter, const QString &path, const QString &title);

// "The file: <path> is not of the proper format" CR LF "cannot be read in.
// File read aborted." and, so that the user can find the fault, CR and the
// number of the line the reading stopped at; title "Read Fail", warning icon.
void showReadFail(Prompter &prompter, const QString &path, int line);

// The description of a reader's failure, naming where it happened:
// "Line <n> of <path>: <description>" (without the line before any was read).
QString failureAtLine(const QString &path, int line, const QString &description);

} // namespace quarn
