#pragma once

// The solver-run commands that are not Model > Solve: Tools > Import >
// "Previous Solution File..." (item 6 of the Import array, whose other items
// are the exchange-file imports), Model > Time (a regrid at another time) and
// the alternative-solver run "ModelRunModAEM", which no menu item or button
// starts.
//
// The ModAEM run works in a private temporary folder of its own, made afresh
// for every run; the folder of the last run stays until the next run, the
// project's close or the end of the program.

#include <QObject>

#include <memory>

class QTemporaryDir;

namespace quarn {

class ShellServices;
enum class ModAemOutcome;

class SolutionRunCommands : public QObject
{
    Q_OBJECT
public:
    explicit SolutionRunCommands(ShellServices &shell);
    ~SolutionRunCommands() override;

    // Import(6): choose a saved solution file and regrid from it.
    void importPreviousSolution();
    // ModelRunModAEM; nothing while no project is open.
    void runModAem();
    // SetTime: the time of a transient solution asked, then a regrid at it.
    void setTime();
    // The work folder of the last ModAEM run ("" before the first).
    QString modAemFolder() const;
    // How long each program of a ModAEM run may take (tests); -1: no limit.
    void setModAemTimeout(int ms) { mTimeoutMs = ms; }

private:
    ShellServices &mShell;
    std::unique_ptr<QTemporaryDir> mModAemFolder;
    int mTimeoutMs = -1;
};

} // namespace quarn
