#include "solver/run/gui/SolutionRunCommands.h"

#include "base/CommandRegistry.h"
#include "base/FailureReport.h"
#include "base/QuarnError.h"
#include "base/ShellServices.h"
#include "solver/run/ModelRunModAEM.h"
#include "solver/run/ModelRunQuarn.h"
#include "solver/run/SolutionFileImport.h"
#include "solver/run/SolutionTimeCommand.h"
#include "solver/run/SolverSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quarn {

namespace {

const QString kImport = QStringLiteral("Import(6)");
const QString kModAem = QStringLiteral("ModelRunModAEM");
const QString kSetTime = QStringLiteral("SetTime");

// The main window as the ModAEM run sees it.
class ModAemShellHost : public ModAemRunHost
{
public:
    explicit ModAemShellHost(ShellServices &shell) : mShell(shell) {}
    void setItemEnabled(const QString &key, bool enabled) override { mShell.setItemEnabled(key, enabled); }
    void setItemChecked(const QString &key, bool checked) override { mShell.setItemChecked(key, checked); }
    void clearMouseMode() override { mShell.setMouseMode(0, 0); }
    void redraw() override { mShell.redrawMap(); }
    void invalidateSolution(bool message, bool redrawFigure) override
    {
        mShell.invalidateSolution(message, redrawFigure);
    }

private:
    ShellServices &mShell;
};

} // namespace

SolutionRunCommands::SolutionRunCommands(ShellServices &shell) : mShell(shell)
{
    mShell.commands().setHandler(kImport, [this](int) { importPreviousSolution(); });
    mShell.commands().setHandler(kModAem, [this](int) { runModAem(); });
    mShell.commands().setHandler(kSetTime, [this](int) { setTime(); });
    mShell.addProjectClosedListener([this] { mModAemFolder.reset(); });
}

SolutionRunCommands::~SolutionRunCommands()
{
    mShell.commands().removeHandler(kImport);
    mShell.commands().removeHandler(kModAem);
    mShell.commands().removeHandler(kSetTime);
}

QString SolutionRunCommands::modAemFolder() const
{
    return mModAemFolder ? mModAemFolder->path() : QString();
}

void SolutionRunCommands::importPreviousSolution()
{
    // Every Import item turns the selection off first.
    trapFailures(mShell.prompter(), QStringLiteral("Import_Click"), FailureForm::Long,
                 [this] { mShell.elemTurnOffSelection(); });
    SolverSession *session = mShell.solverForRun();
    if (!session)
        return;
    QString chosen;
    // Cancel, and any failure before the solver starts, end the command
    // without a message; nothing has changed by then.
    try {
        chosen = chooseSolutionFile(mShell.prompter(), session->runFolder, session->runBaseName);
    } catch (...) {
        return;
    }
    if (chosen.isEmpty())
        return;
    // A regrid that fails drops the solution, and dropping a solution deletes
    // its run files by name: that would delete the very file the user chose.
    // A copy of it is put back in that case.
    QTemporaryDir keep;
    const QString kept = keep.isValid() ? keep.filePath(QStringLiteral("chosen.sol")) : QString();
    const bool haveCopy = !kept.isEmpty() && QFile::copy(chosen, kept);
    takeSolutionFile(chosen, session->runBaseName, *session);
    RunArguments args;
    args.skip = true;
    args.RedrawMsg = true;
    args.ImportSolution = true;
    mShell.runModel(args);
    if (haveCopy && !QFileInfo::exists(chosen))
        QFile::copy(kept, chosen);
}

void SolutionRunCommands::runModAem()
{
    Prompter &prompter = mShell.prompter();
    SolverSession *session = mShell.solverForRun();
    if (!session)
        return;
    ModAemRunRequest request;
    bool ready = trapFailures(prompter, QStringLiteral("ModelRunModAEM"), FailureForm::Long, [&] {
        // A fresh folder for every run: the last run's files go with it.
        mModAemFolder.reset();
        auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quarn-modaem-XXXXXX"));
        if (!folder->isValid())
            throw QuarnError(75, QStringLiteral("Path/File access error"));
        mModAemFolder = std::move(folder);
        request.database = session->write.database;
        request.params = session->params;
        request.viewWindow = mShell.viewWindow();
        request.suppressTranslation = session->write.suppressTranslation;
        request.modelAvgHead = session->write.modelAvgHead;
        request.solutionName = session->write.solutionName;
        request.workFolder = mModAemFolder->path();
        request.timeoutMs = mTimeoutMs;
    });
    if (!ready)
        return;
    ModAemShellHost host(mShell);
    ModelRunModAEM(request, session->flags, host, mShell.processRunner(), prompter);
}

void SolutionRunCommands::setTime()
{
    if (!mShell.projectOpen())
        return;
    SolverSession &session = mShell.solver();
    const std::optional<double> time =
        askSolutionTime(session.flags.validSolution, session.write.solutionTime, mShell.prompter());
    if (!time)
        return;
    session.write.solutionTime = *time;
    // The existing solution is regridded at the new time without a fresh solve.
    RunArguments args;
    args.skip = true;
    args.RedrawMsg = true;
    args.ShowLogs = true;
    mShell.runModel(args);
}

} // namespace quarn
