/*
 * Holds the user texts of the refusals and translates a failed SQLite call into the numbered error
 * the program works with. Control in sqliteError() runs from the specific to the general: a
 * refusal raised by a trigger, then SQLite's own constraint kinds, then the remaining result
 * codes. The texts are plain functions without state, so triggers and C++ code can report the same
 * wording.
 */
#include "db/DbErrors.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace quarn {

QString requiredMessage(const QString &table, const QString &field)
{
    // The two-argument arg() fills both places in one pass, so a table name that itself contains
    // "%2" is not filled in again.
    return QStringLiteral("The field '%1.%2' cannot contain a Null value because the Required property "
                          "for this field is set to True.  Enter a value in this field.")
        .arg(table, field);
}

QString zeroLengthMessage(const QString &table, const QString &field)
{
    return QStringLiteral("Field '%1.%2' cannot be a zero-length string.").arg(table, field);
}

QString tooLongMessage()
{
    return QStringLiteral("The field is too small to accept the amount of data you attempted to add.  "
                          "Try inserting or pasting less data.");
}

QString overflowMessage()
{
    return QStringLiteral("Overflow");
}

QString conversionMessage()
{
    return QStringLiteral("Data type conversion error.");
}

QString duplicateMessage()
{
    return QStringLiteral("The changes you requested to the table were not successful because they would "
                          "create duplicate values in the index, primary key, or relationship.  Change the "
                          "data in the field or fields that contain duplicate data, remove the index, or "
                          "redefine the index to permit duplicate entries and try again.");
}

QString notQuarnDatabaseMessage(const QString &path)
{
    return QStringLiteral("The file '%1' is not a QUARN project database.").arg(path);
}

QuarnError sqliteError(sqlite3 *db, int resultCode)
{
    // The text is copied before anything else runs on the connection, because a later SQLite call
    // may overwrite it. Without a connection only the general text for the code is available.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
    const int extended = db ? sqlite3_extended_errcode(db) : resultCode;
    // The low byte is the basic code: 2067 (unique constraint) & 0xff gives 19, SQLITE_CONSTRAINT.
    const int primary = resultCode & 0xff;

    // Refusals raised by the rule triggers: "<number>:<description>".
    static const QRegularExpression numbered(QStringLiteral("^(\\d+):(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    if (primary == SQLITE_CONSTRAINT) {
        // Tested before the extended codes: "3163:The field is too small..." becomes number 3163
        // with the rest as description.
        const QRegularExpressionMatch m = numbered.match(message);
        if (m.hasMatch())
            return QuarnError(m.captured(1).toInt(), m.captured(2));
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
            return QuarnError(dberr::Duplicate, duplicateMessage());
        if (extended == SQLITE_CONSTRAINT_NOTNULL) {
            // "NOT NULL constraint failed: Wells.Head" yields Wells and Head. If the text does not
            // match, the general error below applies.
            static const QRegularExpression col(QStringLiteral("failed: ([^.]+)\\.(.+)$"));
            const QRegularExpressionMatch c = col.match(message);
            if (c.hasMatch())
                return QuarnError(dberr::FieldRequired, requiredMessage(c.captured(1), c.captured(2)));
        }
        return QuarnError(dberr::OperationFailed, message);
    }
    switch (primary) {
    case SQLITE_READONLY:
        return QuarnError(dberr::ReadOnly, QStringLiteral("Cannot update.  Database or object is read-only."));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QuarnError(dberr::Locked, QStringLiteral("Could not update; currently locked."));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QuarnError(dberr::CannotOpen, message);
    case SQLITE_NOTADB:
        return QuarnError(dberr::NotQuarnDatabase, message);
    case SQLITE_ERROR:
        // SQLite has no separate code for a missing table, so only the message tells it from
        // faulty SQL.
        if (message.startsWith(QLatin1String("no such table")))
            return QuarnError(dberr::TableNotFound, message);
        return QuarnError(dberr::InvalidSql, message);
    default:
        return QuarnError(dberr::OperationFailed, message);
    }
}

} // namespace quarn
