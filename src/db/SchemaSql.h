#pragma once

// SQL text of the schema objects built from table definitions (tables, named
// indexes, rule triggers), and the reverse: reading a table's definition back
// from the file.  Internal to the database layer.

#include "db/TableDef.h"

#include <QString>
#include <QStringList>

struct sqlite3;

namespace quarn::dbdetail {

QString createTableSql(const TableDef &def, const QString &tableName);
QString columnSql(const FieldDef &field);
QString indexObjectName(const QString &table, const IndexDef &index);
QString createIndexSql(const QString &table, const IndexDef &index);

// Lookup indexes: plain indexes the program keeps for its own queries, outside
// the table definitions (readTableDef leaves them out).  Their object names
// are "find.<table>.<name>".
QString lookupIndexObjectName(const QString &table, const QString &name);
bool isLookupIndexObject(const QString &objectName);
QString createLookupIndexSql(const QString &table, const QString &name, const QStringList &fields);
// The lookup indexes of a table, as definitions (name without the prefix).
QList<IndexDef> readLookupIndexes(sqlite3 *db, const QString &storedName);
// The BEFORE INSERT and BEFORE UPDATE triggers that hold the rows of `def` to
// its fields' rules; empty when no field has a rule.
QStringList ruleTriggerSql(const TableDef &def);

// Stored spelling of `table`, empty when there is no such table.
QString storedTableName(sqlite3 *db, const QString &table);
TableDef readTableDef(sqlite3 *db, const QString &storedName);
QStringList triggerNames(sqlite3 *db, const QString &storedName);

} // namespace quarn::dbdetail
