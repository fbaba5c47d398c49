#pragma once

// The lookup indexes of a project: plain indexes beside the schema that keep
// the program's queries of one element's rows from reading a whole table.
// Every editing command, export, writer and result window asks for one
// string's vertices in order ("Vertices WHERE PID = ? ORDER BY Seq") or one
// element's result row by its label; without an index each such query reads
// the whole table, and a command that asks once per element grows with the
// square of the model's size.
//
// They are no part of the schema: Database::tableDef() does not list them, so
// the upgrade, the integrity pass, the viewer and the exports see the tables
// exactly as the schema defines them.  New projects get them at creation and
// every project gets any it lacks when it is opened.

namespace quarn {

class Database;

// Adds every lookup index that `db` lacks (on tables and fields it has).
void ensureProjectLookupIndexes(Database &db);

} // namespace quarn
