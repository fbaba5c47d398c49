#pragma once

// A prepared SQLite statement on a project connection, for the bulk reads and
// writes of the solver input (tens of thousands of vertex rows and result
// rows), where a record set's row-by-row refresh would cost too much.  Values
// are always bound, never pasted into the SQL text.

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace quarn {

class Database;

class SqlQuery
{
public:
    SqlQuery(Database &db, const QString &sql);
    ~SqlQuery();
    SqlQuery(const SqlQuery &) = delete;
    SqlQuery &operator=(const SqlQuery &) = delete;

    void bind(int index1, const QVariant &value);
    void bind(int index1, double value);
    void bind(int index1, qint64 value);
    void bind(int index1, const QString &value);
    // True while a row is available; throws QuarnError on a failure.
    bool next();
    // Runs a statement that returns no rows, then makes it ready to run again.
    void run();
    void reset();

    bool isNull(int column) const;
    double toDouble(int column) const; // Null gives 0
    qint64 toInt(int column) const; // Null gives 0
    qint64 toFlag(int column) const; // Null gives kNoValue
    bool toBool(int column) const; // Null gives false
    QString toText(int column) const; // Null gives the empty text
    // The column of that name in the result (case-insensitive); throws 3265 when absent.
    int columnIndex(const QString &name) const;

private:
    sqlite3 *mDb;
    sqlite3_stmt *mStmt = nullptr;
};

} // namespace quarn
