#pragma once

// Project databases of the older schema versions 100 to 122, for tests and for
// checking the upgrade.  The layout of version v is the current schema with
// everything taken back that the upgrade steps v .. 122 add, and with the
// fields those steps delete put back (the result tables before their rebuild,
// the old inhomogeneity switches, the detailed-contour switch, the transitional
// scenario flags).  Fields that an old database gained from a step stand in
// the order of the current schema; the upgrade appends its fields behind them.

#include "db/TableDef.h"

#include <QList>
#include <QString>

namespace quarn {

inline constexpr int kOldestSchemaVersion = 100;

// The tables of a database at schema `version` (100 .. 123), in creation order.
QList<TableDef> projectSchemaAtVersion(int version);

// Creates `file` (which must not exist) at schema `version` with one `Project`
// row (its ProjectVersion set where the field exists) and one `Model` row of
// defaults.  Throws QuarnError.
void createOldVersionDatabase(const QString &file, int version);

} // namespace quarn
