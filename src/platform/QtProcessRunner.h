#pragma once

// The process runner of the running program, on QProcess.  Waiting runs a
// local event loop: windows keep painting (and the busy box stays drawn),
// while clicks and keys meant for any window but one that takes input during
// a wait (the busy box with its Stop button) are dropped, as under a modal
// box: the single-threaded program is in the middle of an operation.
//
// Each program runs in a process group of its own, so that a stop or a time
// limit ends it together with whatever it started (a script's programs).

#include "platform/ProcessRunner.h"

class QProcess;

namespace quarn {

class ProcessWaitWatcher;

class QtProcessRunner : public ProcessRunner
{
public:
    ProcessResult runAndWait(const ProcessRequest &request) override;
    bool startDetached(const ProcessRequest &request) override;
    void stopRunning() override;

    // Told of every wait (may be null: no one offers a stop).
    void setWaitWatcher(ProcessWaitWatcher *watcher) { mWatcher = watcher; }

private:
    ProcessWaitWatcher *mWatcher = nullptr;
    QProcess *mRunning = nullptr;
    bool mStopAsked = false;
};

} // namespace quarn
