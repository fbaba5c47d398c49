#pragma once

// What the exchange readers and writers share: the lines of a text file, the
// trimming of names from lists, the conversion of a file's text to a table
// field's type, the writing of a generic element row, the failure boxes of
// the exchange commands and the atomic replacement of an output file.

#include "base/FileReplace.h"
#include "base/Prompter.h"
#include "db/TableDef.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace quarn {

class Database;

// The whole file; QuarnError 53 "File not found" when it cannot be read.
QByteArray readWholeFile(const QString &path);


// TrimST: blanks off both ends, then tabs and no-break spaces (U+00A0) off
// the start and then off the end.  Blanks uncovered by the second step stay.
// The argument is trimmed in place and returned.
QString TrimST(QString &text);

// Letters A to Z folded, as the project database compares texts
// (COLLATE NOCASE): the key of a text in the sets the imports keep.
QString foldAscii(const QString &text);

// A file's text as a value of the field, or nullopt when it does not convert:
//   Boolean: "True"/"False" in any letter case, or a number (0 false);
//   Byte, Integer, Long: a number (blanks around it allowed, "." as point),
//     rounded half to even, within the field's range;
//   Double: a finite number;
//   Text: the text itself, not longer than the field's size and not empty
//     when the field is required.
std::optional<QVariant> fieldValueFromText(const QString &text, const FieldDef &field);

// A tag of a column that the estimators' template writes as a marker
// (isScenarioTagColumn) must not break that template: a tag with a "!", a
// tab or another control character (scenarioTagBreaksTemplate) is refused
// like a value that does not convert.  The description of the refusal, or
// an empty text when the text may be stored in the column.
QString scenarioTagRefusal(const QString &table, const QString &column, const QString &text);

// The field of a table definition by name (any letter case); null when none.
const FieldDef *findField(const TableDef &table, const QString &name);

// Adds one row to an element table: values by field name (names must be
// fields of the table's definition; they come from the program's own lists,
// never from a file).  Fields not named keep their defaults.  Failures reach
// the caller.
void insertElementRow(Database &db, const TableDef &table, const QList<QPair<QString, QVariant>> &values);

// Removes a string or polygon element: its row of `table`, its vertices and
// its Polygons row.
void removePolygonElement(Database &db, const QString &table, int pid);

// The failure box of the exchange exports, without the line on instability:
//     Unhandled error in <operation>
//     If the problem persists, contact the authors
//     <description>
// title "Unhandled Error -- Contact the Authors", OK, no icon.
void showShortFailure(Prompter &prompter, const QString &operation, const QString &description);

// The failure box of the exchange imports: the standard box's lines with
// "If the problem persists, Contact the authors" and the given title
// (normally "Unhandled Error -- Contact the authors").
void showImportFailure(Prompter &prompter, const QString &operation, const QString &description,
                       const QString &title = QStringLiteral("Unhandled Error -- Contact the authors"));

// The description of the failure being handled, for the boxes above.
QString currentFailureDescription();

// "File <path> already exists." CR "Do you want to overwrite it?", warning
// icon, Yes and No, title "File Exists"; true for Yes.
bool askOverwrite(Prompter &prompter, const QString &path);

// A file chosen in a dialog whose name was typed without an extension gets
// the dialog's default extension (given without its leading dot).
QString withDefaultExtension(const QString &path, const QString &extension);

// The text files the program writes for other programs are Windows-1252: a
// character the code page lacks is written as "?".  How many of the lines
// (each holds at most one label or text) lose a character so, and the line
// the export's completion box then adds ("" when none did): CR and "<n>
// label(s) held characters that Windows-1252 lacks; they were written as
// \"?\".".
int linesChangedByCodePage(const QStringList &lines);
QString codePageNote(int changed);

// The nearest whole number of a Windows colour value read from a file.
qint32 colorFromNumber(double value);

} // namespace quarn
