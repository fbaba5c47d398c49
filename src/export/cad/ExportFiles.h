#pragma once

// The files of the exports: input read line by line (the run files can hold
// hundreds of thousands of lines), output written under a temporary name and
// renamed over the chosen file once complete.

#include "base/QuarnError.h"

#include <QFile>
#include "base/SaveFile.h"
#include <QString>
#include <QStringList>

namespace quarn {

class Prompter;

// The lines of a text file, without their CR LF, LF or CR, in the single-byte
// code page.  Throws QuarnError 53 "File not found" when it cannot be opened.
class InputLines
{
public:
    explicit InputLines(const QString &path);
    // The next line; false at the end of the file.
    bool next(QString &line);
    // Lines read so far.
    qint64 count() const { return mCount; }

private:
    QFile mFile;
    qint64 mCount = 0;
};

// The failure of a write to device: 61 "Disk full" when the disk ran out of
// room, 57 "Device I/O error" otherwise.  A file that keeps what it is given
// in a buffer (SaveFile) learns why only when it passes it on, so it is
// asked to do that first.
QuarnError writeFailureOf(QIODevice &device);

// The chosen output file, replaced only by commit().  Throws QuarnError 76
// "Path not found" when its folder is missing, 75 "Path/File access error"
// (naming the folder) when it cannot be created there.
class AtomicOutput
{
public:
    explicit AtomicOutput(const QString &path);
    QIODevice &device() { return mFile; }
    // Writes CR LF after text (code page 1252); QuarnError 61 or 57 on failure.
    void line(const QString &text);
    // Puts the written file in place; QuarnError on failure.
    void commit();

private:
    SaveFile mFile;
};

// The box "I/O Error" of an export whose file could not be written:
// "Internal error <number> occurred during <what> export", a line break (CR)
// and the error's description (what: "DXF file", "grid file", ...).
void showExportIoError(Prompter &prompter, const QString &what, const QuarnError &error);

// A field of ParseString's results (1-based); QuarnError 9 "Subscript out of
// range" beyond the line's fields.
const QString &parsedField(const QStringList &fields, int count, int index);

} // namespace quarn
