/*
 * Runs one small solver query about a saved solution and cleans up after it. A caller checks the
 * solution folder, reserves a set of unused file names, builds the script from the opening and
 * load lines plus its own, and passes all of it to the run step. That step writes the script,
 * starts the solver, and sorts the end into finished, fatal report or described failure. The files
 * of a finished query stay until the caller removes them; the reporting step removes those of an
 * unfinished one.
 */
#include "solver/run/PointQueryRun.h"

#include "base/FailureReport.h"
#include "base/FileReplace.h"
#include "base/PrintLine.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "solver/run/ModelRunQuarn.h"
#include "solver/run/ProgramStart.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include "base/SaveFile.h"

#include <atomic>

namespace quarn {

namespace {

// Shared by the queries of every stem in this process and never reset, so two reservations cannot
// draw the same number even from different threads.
std::atomic<int> gQueryCounter{0};

// An empty folder stays empty instead of becoming "/", the root; querySolutionFolder tests for
// emptiness after this call and relies on that.
QString withSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

// Only looks for existing files and creates none, so the names are held by the counter alone until
// the script is written. With stem "_INSPECT", process id 4120 and a fresh counter the first tag
// tried is "_INSPECT-4120-1"; if any of its names exists, "_INSPECT-4120-2" is next.
QueryRunFiles QueryRunFiles::reserve(const QString &folder, const QString &stem)
{
    QueryRunFiles files;
    files.mFolder = withSlash(folder);
    const qint64 pid = QCoreApplication::applicationPid();
    for (;;) {
        files.mTag = QStringLiteral("%1-%2-%3").arg(stem).arg(pid).arg(++gQueryCounter);
        bool used = false;
        for (const QString &name : files.allNames())
            used = used || QFileInfo::exists(files.path(name));
        // A file left by an earlier program of the same process id is not ours
        // to overwrite or remove: take the next number.
        if (!used)
            return files;
    }
}

QString QueryRunFiles::path(const QString &name) const { return mFolder + name; }

QStringList QueryRunFiles::allNames() const
{
    // A name added to this list is both checked by reserve and deleted by removeAll, which keeps
    // the two in step.
    QStringList names{script(), extract(), pathlines(), errorLog(), messageLog(), echoLog()};
    // The solver writes each file under "<name>.tmp" first.
    const QStringList finals = names;
    // Walks the copy because the loop appends to names itself; six names become twelve.
    for (const QString &name : finals)
        names << name + QStringLiteral(".tmp");
    return names;
}

void QueryRunFiles::removeAll() const
{
    // A file that was never written makes remove return false, which is ignored, so this can be
    // called after a run that stopped at any stage.
    for (const QString &name : allNames())
        QFile::remove(path(name));
}

QString querySolutionFolder(const SolverSession &session)
{
    // The folder is tested before the name, so error 76 wins when both are bad.
    const QString folder = withSlash(session.write.solutionPath);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw QuarnError(76, QStringLiteral("Path not found"));
    if (!isValidRunBaseName(session.write.solutionName))
        throw QuarnError(52, QStringLiteral("Bad file name or number"));
    return folder;
}

ModelFrame storedModelFrame(Database &db, double basemapConvert)
{
    // Fewer than two values means there is no Model row to take the origin from.
    const QVariantList origin = db.firstRow(QStringLiteral("SELECT SOLVERX0, SOLVERY0 FROM Model"));
    if (origin.size() < 2)
        throw QuarnError(3021, QStringLiteral("No current record."));
    return ModelFrame{basemapConvert, MapPoint{origin.at(0).toDouble(), origin.at(1).toDouble()}};
}

void writeQueryLines(const QString &path, const QStringList &lines)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QuarnError(75, QStringLiteral("Path/File access error"));
    // The text goes out as Latin-1, one byte a character; characters outside that set do not
    // survive.
    for (const QString &line : lines)
        file.write(line.toLatin1() + "\r\n");
    // Write errors are not checked line by line; a failed commit is what reports them.
    if (!file.commit())
        throw QuarnError(75, QStringLiteral("Path/File access error"));
}

QueryRunEnd runPointQuery(const QueryRunFiles &files, const QStringList &scriptLines,
                          const QString &expectedOutput, const SolverSession &session,
                          const PointQueryServices &services)
{
    writeQueryLines(files.path(files.script()), scriptLines);

    const QString folder = files.folder();
    // Must be read before the solver starts: comparing it with the state afterwards is what tells
    // this query's report from one an earlier run left behind.
    const bool reportBefore = runFileExists(folder, QStringLiteral("QUARN.OPS"));
    ProgramCall call;
    call.programName = QStringLiteral("QUARN1.EXE");
    call.namedAsInstalled = true;
    // The script goes as a bare name, which the solver resolves because the solution folder is its
    // working folder.
    call.arguments = {programArgument(session.EstimatedEquationCount), files.script()};
    call.workingFolder = folder;
    call.timeoutMs = session.solverTimeoutMs;
    const ProcessResult result = startProgramAndWait(*services.runner, *services.prompter, call);

    QueryRunEnd end;
    const bool reportNow = runFileExists(folder, QStringLiteral("QUARN.OPS"));
    const bool ownReport = reportNow && !reportBefore;
    const bool outputPresent = QFileInfo(files.path(expectedOutput)).isFile();
    // A new report outweighs a normal exit and a present output file, so such a run counts as
    // fatal.
    if (result.succeeded() && outputPresent && !ownReport) {
        end.finished = true;
        return end;
    }
    if (ownReport) {
        end.fatalReport = true;
        // Read before the removal below, since the lines are shown later from memory.
        end.fatalLines = readTextLines(findRunFile(folder, QStringLiteral("QUARN.OPS")));
        removeRunFile(folder, QStringLiteral("QUARN.OPS"));
        return end;
    }
    // The report case has returned above, so false is passed for it and the description comes from
    // the process result and the expected file.
    const SolverEndCheck check = checkSolverEnd(result, false, outputPresent, expectedOutput, session.solverTimeoutMs);
    end.description = check.description;
    return end;
}

QStringList queryScriptOpening(const QString &heading, const QueryLogs &logs)
{
    // Each log line is followed by its own " yes" line; keep the pairs together when changing the
    // order.
    return {QStringLiteral("* Written by QUARN for Windows ") + heading,
            QStringLiteral(" error ") + logs.error,
            QStringLiteral(" yes"),
            QStringLiteral(" message ") + logs.message,
            QStringLiteral(" yes"),
            QStringLiteral(" echo ") + logs.echo,
            QStringLiteral(" yes"),
            QStringLiteral(" picture off"),
            QStringLiteral(" quit"),
            QStringLiteral(" ")};
}

QStringList queryScriptLoad(const QString &solutionName, double solutionTime)
{
    return {QStringLiteral(" load ") + solutionName,
            PrintLine().text(QStringLiteral(" time ")).zone().number(solutionTime).line()};
}

void reportUnfinishedQuery(Prompter &prompter, const QueryRunFiles &files, const QueryRunEnd &end,
                           const QString &operation, FailureForm form)
{
    // The files go before the box opens, so none lie in the folder while it waits for the user;
    // the box needs only what end already holds.
    files.removeAll();
    if (end.fatalReport)
        showQueryFatalReport(prompter, end);
    else
        ShowUnhandledError(prompter, operation, form, end.description);
}

void showQueryFatalReport(Prompter &prompter, const QueryRunEnd &end)
{
    prompter.message(fatalErrorText(end.fatalLines), MsgButtons::Ok, MsgIcon::Critical, fatalErrorTitle());
}

} // namespace quarn
