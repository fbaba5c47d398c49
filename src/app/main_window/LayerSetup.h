#pragma once

// SetUpLayers: the View menu's layer items set from the open project's
// contents, after a project is opened and after the model settings and
// project settings dialogs.  It writes the enabled states and ticks into the
// window's ShellState; the map's layers read the ticks from there.

namespace quarn {

class Database;
class ShellState;

// Throws QuarnError when the project cannot be read; the items keep the
// states set so far.
void SetUpLayers(Database &db, ShellState &shell);

} // namespace quarn
