#pragma once

// The single-byte code page (Windows-1252) in which the program's text files
// are written and read, so that the solver, PEST, MODFLOW and the other readers
// see the same bytes as ever.  Bytes 0x00-0x7F and 0xA0-0xFF are Latin-1;
// 0x80-0x9F hold the typographic characters (euro sign, quotes, dashes ...).

#include <QByteArray>
#include <QChar>
#include <QString>

namespace quarn {

// The character of a byte.  The five unassigned bytes map to U+0081, U+008D,
// U+008F, U+0090 and U+009D, as the system's conversion does.
QChar cp1252ToUnicode(unsigned char byte);

// The byte of a character, or -1 when the code page lacks it.
int unicodeToCp1252(QChar c);

// The bytes of a text; characters the code page lacks become "?" (and
// *lossless, when given, becomes false).
QByteArray toCp1252(const QString &text, bool *lossless = nullptr);

QString fromCp1252(const QByteArray &bytes);

} // namespace quarn
