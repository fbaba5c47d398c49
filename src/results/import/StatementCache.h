#pragma once

// Prepared statements kept for the length of one import.  The import writes
// one row per record, thousands per file; compiling each UPDATE afresh (with
// the rule triggers of the table) cost most of the time.  Each distinct SQL
// text is compiled once and run again with new bound values.  Errors come back
// as the database layer's QuarnError numbers.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace quarn {

class Database;

class StatementCache
{
public:
    explicit StatementCache(Database &db);
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // Runs a statement that returns no rows.
    void execute(const QString &sql, const QVariantList &params);
    // The first row of a query; empty when there is none.
    QVariantList firstRow(const QString &sql, const QVariantList &params);

private:
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &params);

    sqlite3 *mDb;
    QHash<QString, sqlite3_stmt *> mStatements;
};

} // namespace quarn
