/*
 * Turns a program call into a process request and runs it to its end.
 */
#include "solver/run/ProgramStart.h"

#include "base/PathHelpers.h"
#include "platform/ProgramFolder.h"

namespace quarn {

ProcessRequest programRequest(const ProgramCall &call)
{
    ProcessRequest request;
    request.program = programExecutable(call.programName);
    request.arguments = call.arguments;
    request.workingFolder = call.workingFolder;
    request.timeoutMs = call.timeoutMs;
    return request;
}

ProcessResult startProgramAndWait(ProcessRunner &runner, Prompter &prompter, const ProgramCall &call)
{
    // Either check only warns: the run below is attempted regardless, and a missing program
    // reaches the caller as a failed start in the result.
    if (call.namedAsInstalled)
        noexecutableFile(prompter, call.programName);
    else
        noexecutable(prompter, call.programName);
    return runner.runAndWait(programRequest(call));
}

QString programArgument(qint64 value) { return QString::number(value); }

} // namespace quarn
