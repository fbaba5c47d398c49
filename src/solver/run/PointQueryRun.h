#pragma once

// The point queries (instant inspector, streamline trace, leakage check) each
// ask the solver quarn1 one small question about the saved solution: they
// write a short command file into the solution folder, run the solver on it
// and read what it wrote.  This is the machinery they share.
//
// Run-file names.  Every query gets names of its own, "<stem>-<pid>-<n>"
// with the extensions and log suffixes below.  The user's run files have a
// base name of at most eight letters, digits, "_" or "-", so no query name can
// ever be one of them; the process id and a counter keep two queries (of this
// program or of another one working in the same folder) apart.  After the
// query every file it caused is removed by its exact name; nothing is
// deleted by pattern.
//
// Failures.  A query that fails says so: the solver's own fatal report when
// it wrote one, otherwise the failure box of the operation.  The solver writes
// its fatal report to QUARN.OPS as well; a report that appeared during the
// query is the query's and is removed with its files, so a later solve never
// mistakes it for its own.

#include "base/FailureReport.h"
#include "platform/ProcessRunner.h"
#include "view/ModelCoordinates.h"

#include <QString>
#include <QStringList>

namespace quarn {

class BusyBox;
class Database;
class Prompter;
struct SolverSession;

struct PointQueryServices
{
    Prompter *prompter = nullptr;    // required
    ProcessRunner *runner = nullptr; // required
    BusyBox *busy = nullptr;         // optional
};

// The names of one query's run files in the solution folder.
class QueryRunFiles
{
public:
    // Names not used by any file in folder: stem "_INSPECT" gives
    // "_INSPECT-<pid>-<n>.DAT" and so on.
    static QueryRunFiles reserve(const QString &folder, const QString &stem);

    QString folder() const { return mFolder; }
    QString tag() const { return mTag; }
    QString script() const { return mTag + QStringLiteral(".DAT"); }
    QString extract() const { return mTag + QStringLiteral(".XTR"); }
    QString pathlines() const { return mTag + QStringLiteral(".PTH"); }
    QString errorLog() const { return mTag + QStringLiteral("-error.log"); }
    QString messageLog() const { return mTag + QStringLiteral("-message.log"); }
    QString echoLog() const { return mTag + QStringLiteral("-echo.log"); }
    QString path(const QString &name) const;

    // Every name above (and the solver's temporary files beside them).
    QStringList allNames() const;
    // Removes every file of the query by its exact name.
    void removeAll() const;

private:
    QString mFolder; // ends in "/"
    QString mTag;
};

// How a query's solver run ended.
struct QueryRunEnd
{
    bool finished = false;   // the solver ended normally and wrote the expected file
    bool fatalReport = false; // the solver reported a fatal error: fatalLines hold it
    QStringList fatalLines;
    QString description;     // otherwise: what went wrong
};

// Writes the command file (whole or not at all), runs quarn1 on it in the
// solution folder with the model-size estimate, waits, and judges the end by
// the file the query expects (expectedOutput, a name of files).  A command
// file that cannot be written throws QuarnError; nothing is started then.
QueryRunEnd runPointQuery(const QueryRunFiles &files, const QStringList &scriptLines,
                          const QString &expectedOutput, const SolverSession &session,
                          const PointQueryServices &services);

// The opening lines every query's command file shares: the heading, the three
// logs (each answered "yes"), the picture off, then the saved solution and its
// time; the heading is "* Written by QUARN for Windows" and what follows it.
struct QueryLogs
{
    QString error, message, echo;
};
QStringList queryScriptOpening(const QString &heading, const QueryLogs &logs);
QStringList queryScriptLoad(const QString &solutionName, double solutionTime);

// After a run that did not finish: removes the query's files and shows the
// solver's fatal report, or the operation's failure box with what went wrong.
void reportUnfinishedQuery(Prompter &prompter, const QueryRunFiles &files, const QueryRunEnd &end,
                           const QString &operation, FailureForm form);

// Shows the solver's fatal report as the solver runs show it ("Fatal
// execution error").
void showQueryFatalReport(Prompter &prompter, const QueryRunEnd &end);

// The solution folder of the session, ending in "/"; throws QuarnError 76
// "Path not found" when it is not an existing folder, and 52 when the
// solution name is not a run-file name.
QString querySolutionFolder(const SolverSession &session);

// The model frame of the stored origin (SOLVERX0, SOLVERY0 of the Model row)
// and the live unit factor: where the solver's model coordinates lie.
ModelFrame storedModelFrame(Database &db, double basemapConvert);

// Writes lines, each ended by CR LF, to path through a temporary file renamed
// over it at the end.  Throws QuarnError when it cannot.
void writeQueryLines(const QString &path, const QStringList &lines);

} // namespace quarn
