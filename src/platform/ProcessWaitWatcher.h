#pragma once

// Told by the process runner when it starts waiting for a program and when
// the wait ends, so that the window can offer the user a way to stop the
// program (the busy box's Stop button).  stop() may be called at any time
// during the wait; it ends the program and the run counts as failed.

#include <functional>

namespace quarn {

struct ProcessRequest;

class ProcessWaitWatcher
{
public:
    virtual ~ProcessWaitWatcher() = default;
    virtual void waitBegins(const ProcessRequest &request, const std::function<void()> &stop) = 0;
    virtual void waitEnds() = 0;
};

} // namespace quarn
