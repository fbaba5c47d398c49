/*
 * Traces one streamline by writing a command script, running the solver on it and appending the
 * resulting path to the solution's pathline file. ModelTraceOneStreamline drives the sequence: it
 * converts map coordinates to model coordinates, reserves temporary run files, has
 * traceScriptLines build the script, runs it, then reads the output back for appendTracedPath. The
 * permanent file is touched only in that last step, after the solver has finished and its output
 * was read.
 */
#include "solver/run/StreamlineTrace.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PrintLine.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverSession.h"

#include <QFile>
#include "base/SaveFile.h"

namespace quarn {

namespace {

// The trailing blank of the format separates the window numbers, which are joined with nothing
// between them.
QString fixed2(double value) { return formatNumber(value, QStringLiteral("######0.00 ")); }

// Hides the busy box on every way out.
struct BusyScope
{
    BusyBox *busy;
    explicit BusyScope(BusyBox *box) : busy(box)
    {
        if (busy)
            busy->PleaseWaitShow(QStringLiteral("Tracing..."), 2520);
    }
    ~BusyScope() { hide(); }
    // Clears the pointer so that the destructor does nothing after an early hide; callers hide
    // early to take the box down before a message appears.
    void hide()
    {
        if (busy)
            busy->PleaseWaitHide();
        busy = nullptr;
    }
};

} // namespace

// The line order is the script's dialogue with the solver: the solution is loaded first, the
// window is set under layout, and the trace settings come before the start point. The window goes
// out as left, bottom, right, top.
QStringList traceScriptLines(const TraceScriptRequest &r)
{
    return queryScriptOpening(QStringLiteral("Beta 2.2.4"), {r.errorLog, r.messageLog, r.echoLog})
           + queryScriptLoad(r.solutionName, r.solutionTime) + QStringList{
        QStringLiteral(" layout "),
        QStringLiteral(" window ") + fixed2(r.windowLeft) + fixed2(r.windowBottom) + fixed2(r.windowRight)
            + fixed2(r.windowTop),
        QStringLiteral(" quit "),
        QStringLiteral(" trace "),
        QStringLiteral(" picture off"),
        QStringLiteral(" time ") + r.maxTimeText,
        QStringLiteral(" step ") + r.stepText,
        QStringLiteral(" file ") + r.pathlineFile,
        QStringLiteral(" y"),
        QStringLiteral(" points"),
        PrintLine()
            .text(QStringLiteral("  "))
            .zone()
            .text(formatNumber(r.x, QStringLiteral("#######0.00 ")) + formatNumber(r.y, QStringLiteral("#######0.00 "))
                  + formatNumber(r.elevation, QStringLiteral("######.00")) + QLatin1Char(' '))
            .number(r.direction)
            .line(),
        QStringLiteral(" quit "),
        QStringLiteral(" go"),
        QStringLiteral(" quit"),
        QStringLiteral(" stop"),
    };
}

void appendTracedPath(const QString &pathlineFile, const QStringList &tracedLines)
{
    QByteArray content;
    QFile old(pathlineFile);
    if (old.exists()) {
        // An existing file that cannot be read must stop here; going on with empty content would
        // replace all earlier pathlines with the new one alone.
        if (!old.open(QIODevice::ReadOnly))
            throw QuarnError(75, QStringLiteral("Path/File access error"));
        content = old.readAll();
        old.close();
    }
    // A file ending in CR LF, LF or CR gets nothing added, nor does an empty one; otherwise the
    // first traced line would run on from the last old line.
    if (!content.isEmpty() && !content.endsWith('\n') && !content.endsWith('\r'))
        content += "\r\n";
    // Latin-1 matches how readTextLines decoded the lines, so the solver's bytes come out
    // unchanged.
    for (const QString &line : tracedLines)
        content += line.toLatin1() + "\r\n";
    SaveFile file(pathlineFile);
    if (!file.open(QIODevice::WriteOnly))
        throw QuarnError(75, QStringLiteral("Path/File access error"));
    file.write(content);
    // The new content takes the old file's place only at commit, so this result decides whether
    // the append succeeded.
    if (!file.commit())
        throw QuarnError(75, QStringLiteral("Path/File access error"));
}

TraceOutcome ModelTraceOneStreamline(double x, double y, const TraceRequest &request, SolverSession &session,
                                     const PointQueryServices &services)
{
    Prompter &prompter = *services.prompter;
    BusyScope busy(services.busy);
    // Declared outside the try so that the catch block can still remove the files.
    QueryRunFiles files;
    // Until the solver starts a failure is reported as the map's mouse
    // handler reports it; afterwards under the trace's own name.
    QString operation = QStringLiteral("Map_MouseDown");
    try {
        const QString folder = querySolutionFolder(session);
        if (!session.write.database)
            throw QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
        // The folder, database and frame are settled before any run file is reserved, so a failure
        // in them leaves nothing to clean up.
        const ModelFrame frame = storedModelFrame(*session.write.database, session.params.basemapConvert());
        files = QueryRunFiles::reserve(folder, QStringLiteral("_TRACE"));

        TraceScriptRequest script;
        script.solutionName = session.write.solutionName;
        script.solutionTime = session.SolutionTime();
        // Window corners and start point go through the same frame, so they stay in one coordinate
        // system in the script.
        script.windowLeft = WToM_X(frame, request.viewWindow.X1);
        script.windowBottom = WToM_Y(frame, request.viewWindow.Y1);
        script.windowRight = WToM_X(frame, request.viewWindow.X2);
        script.windowTop = WToM_Y(frame, request.viewWindow.Y2);
        script.maxTimeText = request.maxTimeText;
        script.stepText = request.stepText;
        script.x = WToM_X(frame, x);
        script.y = WToM_Y(frame, y);
        script.elevation = request.elevation;
        script.direction = request.direction;
        script.pathlineFile = files.pathlines();
        script.errorLog = files.errorLog();
        script.messageLog = files.messageLog();
        script.echoLog = files.echoLog();
        const QStringList lines = traceScriptLines(script);

        operation = QStringLiteral("ModelTraceOneStreamline");
        const QueryRunEnd end = runPointQuery(files, lines, files.pathlines(), session, services);
        if (!end.finished) {
            busy.hide();
            reportUnfinishedQuery(prompter, files, end, operation, FailureForm::Long);
            return TraceOutcome::Failed;
        }
        bool ok = false;
        // The script names the output by pathlines() alone, while reading it here takes the full
        // path from files.path().
        const QStringList traced = readTextLines(files.path(files.pathlines()), &ok);
        if (!ok)
            throw QuarnError(53, QStringLiteral("File not found"));
        // Resolving the name first matters on Linux: if "base.pth" exists, the path is added to it
        // and no second file "base.PTH" appears.
        appendTracedPath(findRunFile(folder, session.write.solutionName + QStringLiteral(".PTH")), traced);
        files.removeAll();
        return TraceOutcome::Traced;
    } catch (...) {
        // An empty tag means that reserve has not yet returned, so there are no names to delete.
        if (!files.tag().isEmpty())
            files.removeAll();
        busy.hide();
        // std::current_exception is valid only inside this handler, so the failure must be built
        // here.
        ShowUnhandledError(prompter, operation, FailureForm::Long, failureFrom(std::current_exception()));
        return TraceOutcome::Failed;
    }
}

} // namespace quarn
