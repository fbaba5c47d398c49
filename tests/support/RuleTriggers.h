#pragma once

// Triggers for tests.
//
// For fixtures of files written before a field's rules existed: drops the
// rule triggers of one table, so that rows the rules would refuse (a Null in
// a Required field, text in a number field) can be written as such files hold
// them.

#include "db/Database.h"

#include <QStringList>

namespace quarn::test {

inline void dropRuleTriggers(Database &db, const QString &table)
{
    QStringList triggers;
    for (Recordset rs = db.openRecordset(
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?"), {table});
         !rs.isEof(); rs.moveNext())
        triggers << rs.value(0).toString();
    for (const QString &name : triggers)
        db.execute(QStringLiteral("DROP TRIGGER \"%1\"").arg(name));
}

// Makes the project refuse every change of one table's rows, as a damaged or
// read-only project does: the writes of the dialogs under test then fail.
inline void refuseWrites(Database &db, const QString &table)
{
    for (const char *change : {"INSERT", "UPDATE", "DELETE"})
        db.execute(QStringLiteral("CREATE TRIGGER \"refuse_%1_%2\" BEFORE %2 ON \"%1\" "
                                  "BEGIN SELECT RAISE(ABORT, 'The row is refused'); END")
                       .arg(table, QString::fromLatin1(change)));
}

inline void acceptWrites(Database &db, const QString &table)
{
    for (const char *change : {"INSERT", "UPDATE", "DELETE"})
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS \"refuse_%1_%2\"").arg(table, QString::fromLatin1(change)));
}

} // namespace quarn::test
