/*
 * Runs one prepared statement as a forward-only cursor: bind values, call next() until it returns
 * false, and read columns of the current row in between. Parameters count from 1, columns from 0.
 * The typed readers call SQLite directly, while value() converts by field type.
 */
#include "db/SqlQuery.h"

#include "db/Database.h"
#include "db/DbErrors.h"
#include "db/SqliteSupport.h"

#include <sqlite3.h>

namespace quarn {

SqlQuery::SqlQuery(Database &db, const QString &sql)
    : mStatement(std::make_unique<dbdetail::Statement>(db.handle(), sql))
{
}

SqlQuery::~SqlQuery() = default;

void SqlQuery::bind(int index1, const QVariant &value)
{
    mStatement->bind(index1, value);
}

bool SqlQuery::next()
{
    return mStatement->step();
}

// Steps to the end so that a statement returning rows also completes; the rows are dropped.
void SqlQuery::run()
{
    while (mStatement->step()) {
    }
    reset();
}

void SqlQuery::reset()
{
    mStatement->reset();
}

// Ask this before toText() or another converting reader, because SQLite leaves the column type
// undefined after a conversion.
bool SqlQuery::isNull(int column) const
{
    return sqlite3_column_type(mStatement->handle(), column) == SQLITE_NULL;
}

double SqlQuery::toDouble(int column) const
{
    return sqlite3_column_double(mStatement->handle(), column);
}

// A real is rounded where SQLite would truncate, so 2.7 gives 3. Halves such as 2.5 go up to 3,
// unlike the half-to-even rounding of Recordset::setValue().
qint64 SqlQuery::toInt(int column, qint64 whenNull) const
{
    sqlite3_stmt *st = mStatement->handle();
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_NULL:
        return whenNull;
    case SQLITE_FLOAT:
        return qRound64(sqlite3_column_double(st, column));
    default:
        return sqlite3_column_int64(st, column);
    }
}

bool SqlQuery::toBool(int column) const
{
    return toInt(column) != 0;
}

QString SqlQuery::toText(int column) const
{
    sqlite3_stmt *st = mStatement->handle();
    // The text must be fetched before its byte count, so that the count refers to the UTF-8 form.
    // Null gives a null QString.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(st, column)) : QString();
}

QVariant SqlQuery::value(int column, FieldType type) const
{
    return mStatement->column(column, &type);
}

QVariant SqlQuery::value(int column) const
{
    // Declared types are parsed once, on the first call. Expressions have none and are marked -1,
    // which returns their value without field conversion.
    if (mTypes.isEmpty()) {
        for (int i = 0; i < mStatement->columnCount(); ++i) {
            const QString decl = mStatement->columnDeclType(i);
            bool required = false;
            int size = 0;
            mTypes.append(decl.isEmpty() ? -1 : int(dbdetail::parseDeclType(decl, &required, &size)));
        }
    }
    if (column < 0 || column >= mTypes.size() || mTypes[column] < 0)
        return mStatement->column(column);
    return value(column, FieldType(mTypes[column]));
}

QString SqlQuery::columnName(int column) const
{
    return mStatement->columnName(column);
}

int SqlQuery::columnCount() const
{
    return mStatement->columnCount();
}

// Scans all names on each call and returns the first match among duplicates, so look an index up
// before a row loop.
int SqlQuery::columnIndex(const QString &name) const
{
    for (int i = 0; i < mStatement->columnCount(); ++i) {
        if (mStatement->columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw QuarnError(dberr::ItemNotFound, QStringLiteral("Item not found in this collection: ") + name);
}

} // namespace quarn
