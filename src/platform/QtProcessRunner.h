#pragma once

// The process runner of the running program, on QProcess.  Waiting runs a
// local event loop that excludes user input: windows keep painting (and the
// busy box stays drawn) while clicks and keys wait until the child has ended,
// as the single-threaded program expects.

#include "platform/ProcessRunner.h"

namespace quarn {

class QtProcessRunner : public ProcessRunner
{
public:
    ProcessResult runAndWait(const ProcessRequest &request) override;
    bool startDetached(const ProcessRequest &request) override;
};

} // namespace quarn
