#pragma once

// State of a record set; internal to the database layer.

#include "db/Recordset.h"
#include "db/SqliteSupport.h"
#include "db/TableDef.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace quarn {

struct RecordsetData
{
    enum class Position { Row, Bof, Eof, Deleted };
    enum class EditMode { None, Add, Edit };

    std::shared_ptr<dbdetail::Connection> conn;
    QString sql;          // as given
    QString keyedSql;     // updatable sets: the query with the rowid as its first column
    QVariantList params;
    QString table;        // updatable sets: the table written to
    TableDef tableDef;    // updatable sets
    QStringList names;
    QList<std::optional<FieldType>> types;
    QList<int> tableField; // updatable sets: index in tableDef of each column

    QList<qint64> keys;   // rowids (updatable) or row numbers (snapshot)
    QHash<qint64, int> positions; // key -> index in keys; built on demand, cleared when keys change
    QList<QVariantList> rows;
    int pos = 0;
    Position position = Position::Eof;
    bool currentGone = false;

    EditMode mode = EditMode::None;
    QVariantList buffer;
    QList<bool> dirty;
    qint64 newKey = -1;
    qint64 lastModified = -1;
    bool noMatch = false;

    std::unique_ptr<dbdetail::Statement> refetch;
};

namespace dbdetail {
std::unique_ptr<RecordsetData> openRecordsetData(const std::shared_ptr<Connection> &conn, const QString &sql,
                                                 const QVariantList &params, const QString &table);
} // namespace dbdetail

} // namespace quarn
