#pragma once

// The parent's side of the kill tests: runs the kill-test child
// (KillChild.cpp) on a project, killed at a chosen point or not at all, and
// reads a project back the way the program opens it (a journal left by a
// kill rolled back first), every row of every table, to compare it with the
// project before and after the operation.

#include <QString>
#include <QStringList>

namespace quarn::test {

struct KillRun
{
    bool killed = false; // died by the kill point
    bool ended = false;  // ran to its end with status 0
    int events = -1;     // points passed, when it ended
    QString output;      // what it printed, for messages
};

struct KillOptions
{
    int killAt = 0;          // the point to die at (1 = the first); 0: none
    QString killAtRename;    // die before renaming a file whose name ends so
    QString programFolder;   // the program folder of the child ("": its own)
};

KillRun runKillChild(const QStringList &args, const KillOptions &options = {});

// Every row of every table of the project, tables by name and rows by rowid,
// after Database::examine has rolled back what a kill left; with the result
// of the integrity check first.
QString projectRows(const QString &path);

// The points at which to kill an operation that passes `events` of them:
// every one up to `every`, beyond that `every` points spread over the whole
// (always the first and the last), so a long operation keeps the test short.
QList<int> killPoints(int events, int every = 16);

} // namespace quarn::test
