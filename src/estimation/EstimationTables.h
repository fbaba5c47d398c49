#pragma once

// The lists of the Scenarios and observation-weights dialogs live in small
// tables of the project database while a dialog is open: made when it is
// prepared (a table left by an earlier run that stopped first is dropped),
// dropped when it closes.  Their names come from the program's own list only.

#include <QList>
#include <QString>
#include <QVariant>

namespace quarn {

class Database;
struct FieldDef;

// Drops the table when it exists; any failure is ignored.
void dropListTable(Database &db, const QString &table);
// Makes the table with these fields (no key, no index).
void createListTable(Database &db, const QString &table, const QList<FieldDef> &fields);
// A text for a list table's Text field: Null for the empty text (the
// database refuses zero-length texts).
QVariant listText(const QString &text);

} // namespace quarn
