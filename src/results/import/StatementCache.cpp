/*
 * Compiles each distinct SQL text once and keeps the statement in a hash under that text. Both
 * public calls go through prepare, which hands back a statement with fresh bindings, then step it
 * and reset it before they return or throw. The connection belongs to the Database, so the cache
 * has to be destroyed while that connection is still open.
 */
#include "results/import/StatementCache.h"

#include "db/Database.h"
#include "db/DbErrors.h"

#include <sqlite3.h>

namespace quarn {

StatementCache::StatementCache(Database &db) : mDb(db.handle()) {}

StatementCache::~StatementCache()
{
    for (sqlite3_stmt *statement : std::as_const(mStatements))
        sqlite3_finalize(statement);
}

sqlite3_stmt *StatementCache::prepare(const QString &sql, const QVariantList &params)
{
    // The key is the exact text, so varying values belong in params; written into the SQL, each
    // would compile and keep another statement.
    sqlite3_stmt *statement = mStatements.value(sql, nullptr);
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(mDb, text.constData(), static_cast<int>(text.size()), &statement, nullptr);
        if (rc != SQLITE_OK)
            throw sqliteError(mDb, rc);
        mStatements.insert(sql, statement);
    } else {
        // SQLite refuses to bind to a statement that has been stepped and not reset. The reset
        // keeps old bindings, so they are cleared separately, or a shorter params list would reuse
        // values of the previous record.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            break;
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(statement, i + 1, value.toBool() ? 1 : 0);
            break;
        default:
            if (value.isNull()) {
                rc = sqlite3_bind_null(statement, i + 1);
            } else {
                const QByteArray utf8 = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is gone before the
                // statement is stepped.
                rc = sqlite3_bind_text(statement, i + 1, utf8.constData(), static_cast<int>(utf8.size()),
                                       SQLITE_TRANSIENT);
            }
            break;
        }
        // A typed null, such as a null double, was bound as 0 above; this replaces it with NULL.
        if (value.isNull() && rc == SQLITE_OK)
            rc = sqlite3_bind_null(statement, i + 1);
        if (rc != SQLITE_OK)
            throw sqliteError(mDb, rc);
    }
    return statement;
}

void StatementCache::execute(const QString &sql, const QVariantList &params)
{
    sqlite3_stmt *statement = prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // Built before the reset, since further SQLite calls can change the connection's error
        // state.
        const QuarnError error = sqliteError(mDb, rc);
        sqlite3_reset(statement);
        throw error;
    }
    sqlite3_reset(statement);
}

QVariantList StatementCache::firstRow(const QString &sql, const QVariantList &params)
{
    sqlite3_stmt *statement = prepare(sql, params);
    const int rc = sqlite3_step(statement);
    QVariantList row;
    if (rc == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_NULL: row << QVariant(); break;
            case SQLITE_INTEGER: row << QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, i))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(statement, i)); break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)),
                                                  sqlite3_column_bytes(statement, i)));
                break;
            }
        }
    } else if (rc != SQLITE_DONE) {
        const QuarnError error = sqliteError(mDb, rc);
        sqlite3_reset(statement);
        throw error;
    }
    // Stepping stopped at the first row, so without this reset the query would stay active and
    // hold its read lock.
    sqlite3_reset(statement);
    return row;
}

} // namespace quarn
