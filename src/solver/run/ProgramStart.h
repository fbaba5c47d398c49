#pragma once

// Starting a program of the program folder and waiting for it, the one way
// the solver runs do it: the program is first looked for (noexecutable warns
// when it is missing, and the start then fails), the arguments are an
// argument vector, the program works in the folder given (the solution
// folder) while our own working folder stays as it is, and the wait keeps the
// windows painted.  A caller shows its busy box before it calls.

#include "platform/ProcessRunner.h"

#include <QString>
#include <QStringList>

namespace quarn {

class Prompter;

struct ProgramCall
{
    QString programName;   // as the messages name it: "QUARN1.EXE", "ISOLINER.EXE"
    QStringList arguments;
    QString workingFolder;
    int timeoutMs = -1;    // -1: no limit
    // A missing program's box names the file as it is installed here and the
    // folder looked in (noexecutableFile), not the Part's program name.
    bool namedAsInstalled = false;
};

// The request that starts the call's program of the program folder: its
// arguments, working folder and time limit.
ProcessRequest programRequest(const ProgramCall &call);

// Runs the call and waits for the program to end.  The result says whether it
// started and how it ended; nothing is shown but noexecutable's warning.
ProcessResult startProgramAndWait(ProcessRunner &runner, Prompter &prompter, const ProgramCall &call);

// A whole number as one argument: decimal digits, "-" when negative.  (The
// command line of a single text put a blank before a number that is not
// negative; an argument vector needs no separator.)
QString programArgument(qint64 value);

} // namespace quarn
