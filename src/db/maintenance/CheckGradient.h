#pragma once

// The line-sink network check: keeps the line-sink strings fit for the
// solver's stream routing.  It removes strings without vertices; then, unless
// some element label occurs twice in one element table, it switches routing
// off for routed strings that cannot carry a stream (equal heads, or one
// segment) and turns every string that runs uphill around.  Called at the end
// of opening a project and after a line-sink string is saved or entered with
// its starting head below its ending head.

#include <QString>

#include <functional>

namespace quarn {

class Database;

class Prompter;

// Draws one line-sink string in the highlight colour (the map's
// ElemDrawLinesinkString with mode 2); may be empty in tests.
using HighlightLinesink = std::function<void(qint32 pid)>;

// Runs the check on the open project database `db`.  A duplicate label stops
// the check after the removal of strings without vertices and says so (the
// classic check stopped silently, leaving routing and direction unchecked
// without a word).  A failure shows the standard failure box naming
// CheckGradient and returns false.  The removals, and the routing and
// direction changes, are each written in one transaction and reported once
// saved, so a failure leaves either part whole or not done.
bool CheckGradient(Database &db, Prompter &prompter, const HighlightLinesink &highlight);

// The warning for a routed string of a single segment, whose routing the
// check (and the line-sink property editor) switch off.
QString oneLinesinkText(const QString &label);

} // namespace quarn
