#pragma once

// The files of other solvers that the alternative result readers take in:
// found in their folder without regard to letter case (the solvers spell
// their names as they like), read whole.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarn {

// folder/name when it exists, else the one file of the folder whose name
// matches without regard to case, else folder/name.
QString findResultFile(const QString &folder, const QString &name);

// The whole file.  Throws QuarnError 53 "File not found" when it is missing,
// 75 "Path/File access error" when it cannot be read.
QByteArray readResultFile(const QString &path);

// The lines of a text: CR LF, LF or a lone CR end a line; a text after the
// last line end is a line, an empty one is not.  Bytes are 8-bit characters.
QStringList resultFileLines(const QByteArray &bytes);

} // namespace quarn
