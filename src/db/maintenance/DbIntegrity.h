#pragma once

// The integrity pass that ends every project open: it brings the stored model
// back within the rules the editor and the property dialogs assume, in place
// and without asking: scenario flags without a name, point vertices that
// belong to no element, labels and scenario names with blanks or too many
// characters (LabelCleaning.h), a uniform-flow switch stored as -1, and
// uniform-flow reference vertices that no longer match the Model row.

#include <QString>

namespace quarn {

class Database;

class BusyBox;
class Prompter;

// Runs the pass on the open project database `db` under the busy box
// "Inspecting Database Integrity...".  A failure shows the standard failure
// box naming DBIntegrity, skips the remaining steps and returns false; rows
// already written stay written.  The project stays open either way.
bool DBIntegrity(Database &db, Prompter &prompter, BusyBox &busy);

} // namespace quarn
