#pragma once

// Small text helpers that the readers and writers of the solver, exchange,
// base-map, estimation and MODFLOW files rely on at their edges.  They keep no
// state; every comparison is exact (case-sensitive, character by character).
//
// Booleans follow the project database's Yes/No convention: true is -1, false 0;
// check-box values are 0 (off), 1 (on) and 2 (greyed).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarn {

// A Yes/No value as a check-box value: 1 for true, 0 for false.
inline qint16 BoolToInt(bool value) { return value ? 1 : 0; }
// A stored Yes/No value as a check-box value: 1 for any non-zero value, 0 for 0.
// The project database stores True as 1 (Jet stored -1), so both must give 1;
// comparing with -1 only would turn every stored True into an unticked box.
qint16 BoolToInt(int storedValue);

// A check-box value as a Yes/No value: true only for 1 and -1, so a greyed
// check box (2) is saved as off.
bool IntToBool(int value);

// InString followed by as many copies of PadChar as Length exceeds its length;
// never shortened ("wells", 12, "_" gives "wells_______").
QString PadString(const QString &InString, int Length, const QString &PadChar);

// InString without any occurrence of StripChar ("a-b-c", "-" gives "abc").
QString StripString(const QString &InString, const QString &StripChar);

// InString without its trailing PadChar characters ("hk____" gives "hk",
// "_hk_" gives "_hk").
QString StripPaddedString(const QString &InString, const QString &PadChar);

// Splits buffer at the one-character delim.  Results becomes the list
// ["", field1, ..., fieldN] (element 0 is always the empty text) and N is
// returned.  Delimiters at the start, at the end and in runs give no empty
// fields; quotes mean nothing; a tab is not a blank.  A delim that is not one
// character never matches, so a non-empty buffer is then one field.
// A buffer of more than 32,767 characters throws QuarnError 6 "Overflow", as
// the 16-bit positions of the file formats' readers always did.
qint16 ParseString(const QString &buffer, QStringList &Results, const QString &delim);

// The single-byte code page in which a file's bytes are read: the program's
// own files and those of the estimators and exchange partners are
// Windows-1252; the solver's run files are read byte for byte as Latin-1.
enum class TextCodePage { Windows1252, Latin1 };

// The lines of a text file's bytes, without their ends.  A line ends at a
// carriage return (a line feed right after it belongs to that end) or at a
// line feed alone, so files written on either system read alike; a last line
// without an end counts, an empty file has no line.
QStringList splitTextLines(const QByteArray &bytes, TextCodePage codePage);

} // namespace quarn
