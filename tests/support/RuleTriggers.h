#pragma once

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

} // namespace quarn::test
