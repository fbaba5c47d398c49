#pragma once

// Internals of the database layer shared by Database and Recordset: the
// connection record that record sets keep alive, a prepared-statement handle,
// and the conversions between QVariant and SQLite values.  Not for use outside
// src/db/.

#include "db/TableDef.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace quarn::dbdetail {

// A prepared statement, finalized on destruction.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bindAll(const QVariantList &params);
    void bind(int index1, const QVariant &value);
    // Steps once: true while a row is available.  Throws on an error.
    bool step();
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    QString columnDeclType(int i) const;
    QString columnTable(int i) const;  // origin table, empty for expressions
    QString columnOrigin(int i) const; // origin column, empty for expressions
    // Reads column i; `type` known: converts to the field's QVariant type.
    QVariant column(int i, const FieldType *type = nullptr) const;
    sqlite3_stmt *handle() const { return mStmt; }

private:
    sqlite3 *mDb;
    sqlite3_stmt *mStmt = nullptr;
};

// One open SQLite connection.  Database owns it; record sets share it so that a
// set outliving close() fails cleanly instead of touching a closed handle.
struct Connection
{
    sqlite3 *db = nullptr;
    QString path;
    bool readOnly = false;
    int transactionDepth = 0;
    int savepointCounter = 0;

    ~Connection();
    // Prepared statements kept for reuse by SQL text: preparing a write
    // compiles the table's rule triggers into it, which costs more than
    // running it.  A cached statement is reset before each use and is never
    // left stepping between calls.
    QHash<QString, std::shared_ptr<Statement>> cache;
    // Highest auto-number handed out by a record set's addNew() per table, so
    // that two rows begun at the same time get different numbers.
    QHash<QString, qint64> autoNumbers;

    void close();
    void ensureOpen() const; // throws when closed
    Statement &cached(const QString &sql);
};

// Resets a statement when the scope ends, so that a cached statement never
// keeps a read open after an error.
class StatementReset
{
public:
    explicit StatementReset(Statement &st) : mSt(st) {}
    ~StatementReset();
    StatementReset(const StatementReset &) = delete;
    StatementReset &operator=(const StatementReset &) = delete;

private:
    Statement &mSt;
};

QString quoteIdent(const QString &name);
// An SQL literal of `value` for a DEFAULT clause, independent of the locale.
QString sqlLiteral(const QVariant &value, FieldType type);
// The value a DEFAULT clause stands for, in the field's type.
QVariant defaultFromSql(const QString &sql, FieldType type);
// A stored value as a record set shows it for a field of `type` (bool for
// Boolean, int for the whole-number types).
QVariant toReadValue(const QVariant &stored, FieldType type);
// `value` converted to what a field of `type` stores; throws 3421 when it
// cannot be converted.
QVariant toFieldValue(const QVariant &value, FieldType type);
// The field type of a declared column type ("REQUIRED VARCHAR(32)" ...);
// sets `required` and `size`.  Unknown types read as Text.
FieldType parseDeclType(const QString &decl, bool *required, int *size);
QString declType(const FieldDef &field);

void exec(sqlite3 *db, const QString &sql);

} // namespace quarn::dbdetail
