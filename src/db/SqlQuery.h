#pragma once

// A prepared statement read column by column, for bulk reads and writes
// (tens of thousands of vertex or result rows) where a record set's
// row-by-row refresh would cost too much.  Values are always bound, never
// pasted into the SQL text; failures are the layer's QuarnError numbers.

#include "db/TableDef.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace quarn {

class Database;
namespace dbdetail {
class Statement;
}

class SqlQuery
{
public:
    SqlQuery(Database &db, const QString &sql);
    ~SqlQuery();
    SqlQuery(const SqlQuery &) = delete;
    SqlQuery &operator=(const SqlQuery &) = delete;

    // A null QVariant binds Null.
    void bind(int index1, const QVariant &value);
    // True while a row is available; throws QuarnError on a failure.
    bool next();
    // Runs a statement that returns no rows, then makes it ready to run again.
    void run();
    void reset();

    bool isNull(int column) const;
    double toDouble(int column) const; // Null gives 0
    // A real in a whole-number column (free SQL can store one) is rounded.
    qint64 toInt(int column, qint64 whenNull = 0) const;
    bool toBool(int column) const; // Null gives false
    QString toText(int column) const; // Null gives the empty text
    // The value as a record set reads it for a field of `type` (bool for
    // Boolean, int for the whole-number types, ...; a stored value the type
    // cannot hold as it is, as stored); Null gives an invalid QVariant.
    QVariant value(int column, FieldType type) const;
    // The same by the column's declared field type; a column without one
    // (an expression) as stored.
    QVariant value(int column) const;
    // The column of that name in the result (case-insensitive); throws 3265 when absent.
    int columnIndex(const QString &name) const;
    int columnCount() const;
    QString columnName(int column) const;

private:
    std::unique_ptr<dbdetail::Statement> mStatement;
    // The field type of each column by its declared type, -1 for none; read
    // at the first value() (a statement's declared types never change).
    mutable QList<int> mTypes;
};

} // namespace quarn
