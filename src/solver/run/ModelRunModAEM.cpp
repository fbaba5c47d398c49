#include "solver/run/ModelRunModAEM.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "platform/ProgramFolder.h"
#include "results/import/ModAemResults.h"
#include "results/import/ResultFiles.h"
#include "solver/run/ModAemInput.h"
#include "solver/run/ProgramStart.h"
#include "solver/run/SolutionMenus.h"

#include <QFile>
#include <QFileInfo>
#include "base/SaveFile.h"

namespace quarn {

namespace {

const QString kOperation = QStringLiteral("ModelRunModAEM");

QString workPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

void writeDeck(const QString &path, const QByteArray &bytes)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw QuarnError(75, QStringLiteral("Path/File access error"));
}

// Why a program's run does not count; empty when it ended well.
QString runFault(const QString &program, const ProcessResult &result)
{
    if (!result.started)
        return QStringLiteral("File not found");
    if (result.timedOut)
        return program + QStringLiteral(" did not end in time and was stopped");
    if (result.crashed)
        return program + QStringLiteral(" ended abnormally");
    if (result.exitCode != 0)
        return program + QStringLiteral(" ended with exit status %1").arg(result.exitCode);
    return QString();
}

QString contourArgument(double value) { return strNumber(value).trimmed(); }

} // namespace

QString modAemFailureText(const QString &description)
{
    return description + QLatin1Char('\r') + programExecutable(QStringLiteral("MODAEM_QVA.EXE"));
}

ModAemOutcome ModelRunModAEM(const ModAemRunRequest &request, SolutionState &flags, ModAemRunHost &host,
                             ProcessRunner &runner, Prompter &prompter)
{
    const ModelParameters &p = request.params;
    const QString folder = request.workFolder;
    ModelFrame frame;

    // The deck.  Nothing has changed yet, so a failure leaves the solution.
    try {
        Database &db = openProject(request.database);
        const ModAemInput input =
            loadModAemInput(db, p, request.viewWindow, request.suppressTranslation, request.modelAvgHead);
        frame = input.frame;
        writeDeck(workPath(folder, QStringLiteral("QUARN95.AEM")), writeModAemInput(input));
        host.setItemEnabled(QStringLiteral("TOOLS_CMDS(3)"), true);
        host.clearMouseMode();
    } catch (...) {
        ShowUnhandledError(prompter, kOperation, FailureForm::Long, failureFrom(std::current_exception()));
        return ModAemOutcome::NotRun;
    }

    // ModAEM, then the contouring program, in the work folder.
    try {
        ProgramCall solver;
        solver.programName = QStringLiteral("MODAEM_QVA.EXE");
        solver.arguments = {QStringLiteral("QUARN95")};
        solver.workingFolder = folder;
        solver.timeoutMs = request.timeoutMs;
        QString fault = runFault(solver.programName, startProgramAndWait(runner, prompter, solver));
        if (fault.isEmpty() && !QFileInfo::exists(findResultFile(folder, QStringLiteral("QUARN95.INQ"))))
            fault = QStringLiteral("MODAEM_QVA.EXE ended without writing QUARN95.INQ");
        if (!fault.isEmpty())
            throw QuarnError(fault);

        const QString oldContours = workPath(folder, request.solutionName + QStringLiteral(".CTR"));
        if (!request.solutionName.isEmpty() && QFileInfo::exists(oldContours) && !QFile::remove(oldContours))
            throw QuarnError(75, QStringLiteral("Path/File access error"));
        ProgramCall contours;
        contours.programName = QStringLiteral("ISOLINER.EXE");
        contours.arguments = {QStringLiteral("QUARN95"), contourArgument(p.CONTOURMinimum),
                              contourArgument(p.CONTOURInterval), contourArgument(p.CONTOURMaximum)};
        contours.workingFolder = folder;
        contours.timeoutMs = request.timeoutMs;
        fault = runFault(contours.programName, startProgramAndWait(runner, prompter, contours));
        if (!fault.isEmpty())
            throw QuarnError(fault);
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        prompter.message(modAemFailureText(error.description()), MsgButtons::Ok, MsgIcon::Exclamation,
                         QStringLiteral("ModAEM"));
        return ModAemOutcome::NotRun;
    }

    // From here the solution is ModAEM's.  A failure to take it gives the
    // last valid solution back as it was, with its files and result rows (the
    // loading rolls its rows back); only without one is the new solution
    // dropped as the loading's failure path drops it.
    const SolutionState before = flags;
    // Without a solution before, the new one is dropped the way every failed
    // run drops it (menus, search and result items with it); either way the
    // flags are what they were.
    const auto drop = [&](bool message, bool redraw) {
        if (!before.validSolution)
            host.invalidateSolution(message, redraw);
        flags = before;
    };
    try {
        Database &db = openProject(request.database);
        host.setItemEnabled(SolutionMenuKeys::resultsTable(), true);
        host.setItemEnabled(SolutionMenuKeys::modelRunFiles(), true);
        flags.validSolution = true;

        AlternativeResultsHooks hooks;
        hooks.invalidateSolution = drop;
        if (!before.validSolution) {
            hooks.setItemEnabled = [&host](const QString &key, bool on) { host.setItemEnabled(key, on); };
            hooks.setItemChecked = [&host](const QString &key, bool on) { host.setItemChecked(key, on); };
        }
        const AlternativeLoadOutcome loaded = ModelLoadModAEMResults(db, folder, frame, prompter, hooks);
        if (loaded == AlternativeLoadOutcome::Loaded) {
            // The run files of the solution's name are quarn1's last run, not
            // the results the tables now hold: whatever reads them (the
            // contour and path layers, the grid, contour, path and tic-mark
            // exports, the integrity check's quarn1 run) is off until quarn1's
            // results are loaded again.  The redraws and the layer set-up
            // read the same flag, so nothing switches them back on.
            flags.alternative = true;
            flags.validContour = false;
            flags.validPath = false;
            flags.validGrid = false;
            host.setItemEnabled(SolutionMenuKeys::contours(), false);
            host.setItemChecked(SolutionMenuKeys::contours(), false);
            host.setItemEnabled(SolutionMenuKeys::pathlines(), false);
            host.setItemEnabled(SolutionMenuKeys::surferGridExport(), false);
            host.setItemEnabled(SolutionMenuKeys::integrityCheck(), false);
            host.setItemChecked(SolutionMenuKeys::integrityCheck(), false);
            host.setItemEnabled(SolutionMenuKeys::testPoints(),
                                db.scalar(QStringLiteral("SELECT COUNT(*) FROM TestPoints")).toLongLong() > 0);
        }
        host.redraw();
        return loaded == AlternativeLoadOutcome::Loaded ? ModAemOutcome::Solved : ModAemOutcome::Failed;
    } catch (...) {
        ShowUnhandledError(prompter, kOperation, FailureForm::Long, failureFrom(std::current_exception()));
        drop(false, true);
        host.redraw();
        return ModAemOutcome::Failed;
    }
}

} // namespace quarn
