#include "solver/run/ProgramStart.h"

#include "base/PathHelpers.h"
#include "platform/ProgramFolder.h"

namespace quarn {

ProcessResult startProgramAndWait(ProcessRunner &runner, Prompter &prompter, const ProgramCall &call)
{
    noexecutable(prompter, call.programName);
    ProcessRequest request;
    request.program = programExecutable(call.programName);
    request.arguments = call.arguments;
    request.workingFolder = call.workingFolder;
    request.timeoutMs = call.timeoutMs;
    return runner.runAndWait(request);
}

QString programArgument(qint64 value) { return QString::number(value); }

} // namespace quarn
