#pragma once

// The tables of a new project database of schema version 123, as data: every
// table in creation order with its index and its fields in column order, each
// with type, size, Required flag and default.  DBNewDatabase builds the file
// from this list; the upgrade, the exports and the exchange files read field
// definitions from it too.

#include "db/TableDef.h"

#include <QList>

namespace quarn {

inline constexpr int kProjectSchemaVersion = 123;

// Choices of the new-database wizard that the schema depends on: the defaults
// of Model.BasemapMeters and Model.ComputeMeters are the wizard's choices.
struct UnitChoice
{
    bool basemapMeters = true;
    bool computeMeters = true;
};

// The 24 tables of a new project database, in creation order.
// `currentFolder` becomes the default of Project.QuarnBasePath.
QList<TableDef> projectSchema(const UnitChoice &units = {}, const QString &currentFolder = QString());

// One table of projectSchema() by name (case-insensitive); an empty TableDef
// (no name) when there is none.
TableDef projectTableDef(const QString &table, const UnitChoice &units = {},
                         const QString &currentFolder = QString());

} // namespace quarn
