#pragma once

// A window that shows an outside program's output while it runs and keeps
// it, with how the program ended, after the run (the MODFLOW side's script of
// the coupled run).  The run reports to it; the window belongs to the caller.

#include <QString>

namespace quarn {

class ProgramOutputView
{
public:
    virtual ~ProgramOutputView() = default;
    // A run of the program begins: a heading line ("mflaunch.sh, pass 2, in
    // <folder>"), and the window shown.
    virtual void programStarted(const QString &heading) = 0;
    // What the program wrote, as it comes.
    virtual void programOutput(const QString &text) = 0;
    // How it ended ("mflaunch.sh ended with exit status 0").
    virtual void programEnded(const QString &status) = 0;
};

} // namespace quarn
