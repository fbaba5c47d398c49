#pragma once

// The exchange log: the short report every XML import and export keeps of
// what it did, in four sections (a title with one summary line per file,
// then "Errors:", "Warnings:" and "Details:").  The command resets it, the
// readers, writers and import decisions add lines, and the command writes it
// into the project's run-file folder and opens it in the text viewer when
// anything was reported.  The program keeps one log; it lives until the next
// reset (writing it does not clear it).

#include <QDateTime>
#include <QString>

#include <array>

namespace quarn {

class ExchangeHost;

class ExchangeLog
{
public:
    enum Section { Summary = 1, Errors = 2, Warnings = 3, Details = 4 };

    // logInit: section 1 becomes the title, the others their headings; the
    // counts become 0.
    void logInit(const QString &title);
    // logAdd: the text and CR LF appended to the section (1 to 4; any other
    // number is QuarnError 9 "Subscript out of range", the log unchanged).
    void logAdd(int section, const QString &text);

    // The section's text (its heading line included) and its count of lines.
    QString text(int section) const;
    int count(int section) const;
    bool anyLine() const;

    // The whole file: the date and time, an empty line, then each section
    // that is not empty followed by an empty line; CR LF line ends.
    QString fileText(const QDateTime &when) const;

private:
    std::array<QString, 4> mText;
    std::array<int, 4> mCount{};
};

// LogWriteLog: writes the log as folder + name, replacing an older file, and
// opens it in the text viewer when any section received a line.  A failure
// shows the box "Unhandled error in LogWriteLog" and returns.  Returns the
// path written (empty after a failure).
QString LogWriteLog(const ExchangeLog &log, ExchangeHost &host, const QString &logName);

} // namespace quarn
