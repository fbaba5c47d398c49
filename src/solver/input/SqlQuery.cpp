/*
 * Wraps one prepared statement for its whole life: the text is compiled once, values are bound to
 * parameters counted from 1, and rows are stepped through and read by columns counted from 0. A
 * failure to compile or step becomes an exception. To run a statement again, call reset and bind
 * its values anew, since reset clears them.
 */
#include "solver/input/SqlQuery.h"

#include "db/Database.h"
#include "db/DbErrors.h"
#include "solver/input/ElementRecords.h"

#include <sqlite3.h>

namespace quarn {

SqlQuery::SqlQuery(Database &db, const QString &sql)
    : mDb(db.handle())
{
    if (!mDb)
        throw QuarnError(dberr::OperationFailed, QStringLiteral("The project database is not open."));
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(mDb, text.constData(), int(text.size()), &mStmt, nullptr);
    // A failed compile leaves mStmt null, so nothing is lost when the constructor throws and the
    // destructor does not run.
    if (rc != SQLITE_OK)
        throw sqliteError(mDb, rc);
}

SqlQuery::~SqlQuery()
{
    sqlite3_finalize(mStmt);
}

void SqlQuery::bind(int index1, double value)
{
    sqlite3_bind_double(mStmt, index1, value);
}

void SqlQuery::bind(int index1, qint64 value)
{
    sqlite3_bind_int64(mStmt, index1, value);
}

void SqlQuery::bind(int index1, const QString &value)
{
    // The UTF-8 bytes die on return, so SQLITE_TRANSIENT makes SQLite take its own copy.
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text(mStmt, index1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void SqlQuery::bind(int index1, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(mStmt, index1);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        bind(index1, value.toDouble());
        break;
    case QMetaType::Bool:
        bind(index1, qint64(value.toBool() ? 1 : 0));
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        bind(index1, value.toLongLong());
        break;
    default:
        bind(index1, value.toString());
    }
}

bool SqlQuery::next()
{
    const int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw sqliteError(mDb, rc);
}

void SqlQuery::run()
{
    const int rc = sqlite3_step(mStmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        // The reset ends the failed execution, so the statement no longer counts as active; the
        // bindings stay.
        sqlite3_reset(mStmt);
        throw sqliteError(mDb, rc);
    }
    reset();
}

void SqlQuery::reset()
{
    sqlite3_reset(mStmt);
    sqlite3_clear_bindings(mStmt);
}

bool SqlQuery::isNull(int column) const
{
    return sqlite3_column_type(mStmt, column) == SQLITE_NULL;
}

double SqlQuery::toDouble(int column) const
{
    return sqlite3_column_double(mStmt, column);
}

qint64 SqlQuery::toInt(int column) const
{
    // Whole-number columns may hold a real written by free SQL; round it as
    // the field conversion would.
    if (sqlite3_column_type(mStmt, column) == SQLITE_FLOAT)
        return qRound64(sqlite3_column_double(mStmt, column));
    return sqlite3_column_int64(mStmt, column);
}

// Keeps a null apart from a stored 0, which toInt cannot do.
qint64 SqlQuery::toFlag(int column) const
{
    return isNull(column) ? kNoValue : toInt(column);
}

bool SqlQuery::toBool(int column) const
{
    return toInt(column) != 0;
}

QString SqlQuery::toText(int column) const
{
    // The text must be fetched before its length, because the fetch may convert the value to UTF-8
    // and change the byte count.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(mStmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(mStmt, column)) : QString();
}

int SqlQuery::columnIndex(const QString &name) const
{
    // Scans the columns at each call and takes the first match, so look an index up once before a
    // loop over rows.
    const int n = sqlite3_column_count(mStmt);
    for (int i = 0; i < n; ++i) {
        if (QString::fromUtf8(sqlite3_column_name(mStmt, i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection: ") + name);
}

} // namespace quarn
