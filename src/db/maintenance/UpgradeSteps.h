#pragma once

// The version steps of the schema upgrade, each a block that runs when the
// working version equals its number and raises it by one.  They work on an
// open connection and open no transaction of their own: DBUpdate wraps the
// whole chain in one.  A failure is thrown as QuarnError.

#include <functional>

namespace quarn {

class Database;

// Runs every step from `version` up to 122 on `db`, raising `version` as each
// step finishes (123 at the end; on a throw, the number of the failing step).
// `pleaseNote` is called where a step tells the user that old solutions are
// now invalid (after steps 102 and 103).  Does not write Project.ProjectVersion.
void runUpgradeSteps(Database &db, int &version, const std::function<void()> &pleaseNote);

} // namespace quarn
