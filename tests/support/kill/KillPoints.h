#pragma once

// The kill points of the kill-test child: every write, sync, truncation and
// deletion of a file that SQLite makes (the project and its journal), and
// every rename (a finished copy put in place of a file).  Armed just before
// the operation under test, the child counts them; with QUARN_KILL_AT=N in
// its environment it kills itself with SIGKILL before the N-th, and with
// QUARN_KILL_AT_RENAME=<suffix> before renaming a file whose name ends so.
// A kill is what a crash or a power cut does to the program: nothing after
// it runs, no destructor, no rollback.

namespace quarn::test::killpoints {

// Puts the counting file system under SQLite (before any database opens)
// and reads the environment.
void install();
// Starts counting: the points before belong to the set-up, not the operation.
void arm();
// Points counted since arm().
int count();

} // namespace quarn::test::killpoints
