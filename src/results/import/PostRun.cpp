/*
 * Takes a finished solver run through to the screen. Contours are made first, if the contour flag
 * is down, from the solver's grid file; then the extract is imported into the result tables, and
 * last the window is redrawn and the logs are offered. SolutionState carries the validity flags
 * from step to step, and PostRunHost receives the window's changes in the order of the calls. An
 * exception at any step ends in the one handler, which shows a failure box and returns false,
 * while flags and layers already set stay as they are.
 */
#include "results/import/PostRun.h"

#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "platform/ProgramFolder.h"
#include "platform/ProcessRunner.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "results/import/ExtractReader.h"
#include "results/import/ExtractText.h"
#include "results/import/ResultFiles.h"
#include "results/import/ResultImport.h"
#include "results/import/ResultTableText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace quarn {

namespace {

// The C locale makes the decimal sign a point whatever the system's language. An empty box is no
// number either and gives error 13.
double boxNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw QuarnError(13, QStringLiteral("Type mismatch"));
    return value;
}

// Signed decimal text without the sign position's blank: one argument each.
QString callNumber(double value)
{
    return strNumber(value).trimmed();
}

// Type 4 takes its range from the grid file; type 5 shows a log with entries whatever the view
// settings say.
constexpr int kStreamFunction = 4;
constexpr int kDrawdowns = 5;

} // namespace

// For stream functions the interval box holds a count of lines, and the other two boxes are not
// read. With a grid range of 0 to 100 and 11 lines the interval is 100 / 10 = 10.
QStringList contourCallNumbers(const PostRunSettings &settings, const QString &gridFile)
{
    double minimum = 0.0;
    double interval = 0.0;
    double maximum = 0.0;
    if (settings.contourType == kStreamFunction) {
        const QStringList lines = ExtractReader::splitLines(readResultFile(gridFile));
        if (lines.size() < 5)
            throw QuarnError(62, QStringLiteral("Input past end of file"));
        // The fifth line of the grid file starts with the minimum and maximum; runs of blanks
        // between them count as one.
        const QStringList fields = lines.at(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 2)
            throw QuarnError(9, QStringLiteral("Subscript out of range"));
        minimum = extractNumber(fields.at(0));
        maximum = extractNumber(fields.at(1));
        const double lines_ = boxNumber(settings.contourInterval);
        if (lines_ - 1.0 == 0.0)
            throw QuarnError(11, QStringLiteral("Division by zero"));
        interval = (maximum - minimum) / (lines_ - 1.0);
    } else {
        minimum = boxNumber(settings.contourMinimum);
        interval = boxNumber(settings.contourInterval);
        maximum = boxNumber(settings.contourMaximum);
    }
    return {callNumber(minimum), callNumber(interval), callNumber(maximum)};
}

bool ModelProcessSolverResults(const PostRunRequest &request, SolutionState &state,
                               PostRunHost &host, ProcessRunner &runner, Prompter &prompter,
                               BusyBox *busy)
{
    const QString &folder = request.solutionFolder;
    const QString &base = request.solutionName;
    bool loaded = false;
    try {
        if (!state.validContour) {
            noexecutable(prompter, QStringLiteral("ISOLINER.EXE"));
            if (busy)
                busy->PleaseWaitShow(QStringLiteral("Contouring..."), 2520);
            // The old contour file goes before the new call, so a run that writes nothing cannot
            // leave it to be drawn. When no file matches, the path comes back unchanged and there
            // is nothing to remove.
            const QString contours = findResultFile(folder, base + QStringLiteral(".CTR"));
            if (QFileInfo::exists(contours) && !QFile::remove(contours))
                throw QuarnError(75, QStringLiteral("Path/File access error"));
            const QStringList numbers =
                contourCallNumbers(request.settings, findResultFile(folder, base + QStringLiteral(".GRD")));
            ProcessRequest call;
            call.program = programExecutable(QStringLiteral("ISOLINER.EXE"));
            // The bare name resolves against the working folder set below; the numbers follow as
            // minimum, interval, maximum.
            call.arguments = QStringList{base} + numbers;
            call.workingFolder = folder;
            state.validContour = true;
            const ProcessResult result = runner.runAndWait(call);
            if (!result.started)
                throw QuarnError(53, result.errorText.isEmpty() ? QStringLiteral("File not found")
                                                                : result.errorText);
            // A contouring program that failed left no usable contour file:
            // say so rather than draw a stale or missing one as current.
            if (!result.succeeded()) {
                state.validContour = false;
                throw QuarnError(57, result.errorText.isEmpty()
                                         ? QStringLiteral("The contouring program failed (exit status %1)")
                                               .arg(result.exitCode)
                                         : result.errorText);
            }
        }

        // Set before the import, so the layers follow the settings even when no results are
        // loaded.
        host.setResultLayers(request.settings.computeContours, request.settings.computePaths);

        ResultImportRequest import;
        import.database = request.database;
        import.solutionFolder = folder;
        import.solutionName = base;
        import.toWorld = request.toWorld;
        // A failed import is reported through the outcome, not thrown, so the steps after it still
        // run. The hook holds host by reference, which is enough because it is used only during
        // this call.
        const ResultImportResult imported = ModelLoadQuarnResults(
            import, prompter, busy,
            [&host](bool message, bool redrawFigure) { host.invalidateSolution(message, redrawFigure); });
        loaded = imported.outcome == ResultImportOutcome::Loaded;
        if (loaded) {
            state.validSolution = true;
            state.alternative = false;
            host.enableResultMenus();
            host.enableSolverIntegrityCheck();
            if (imported.linkageStored)
                host.enableStreamLinkages();
        }

        // From here on the steps run for every outcome of the import, so the map is also redrawn
        // after a stopped one.
        host.readCouplingLeakages();
        host.redraw(request.redrawMessage);
        host.enableContinueSolve();

        if (request.showLogs && request.settings.viewMessageLog)
            host.openTextViewer(findResultFile(folder, request.settings.messageLog));

        // The error log is read even when no log is to be shown. If it is missing, the step ends
        // in the handler with error 53 and returns false, though the results may already be
        // loaded.
        const QString errorLog = findResultFile(folder, request.settings.errorLog);
        const QStringList lines = ExtractReader::splitLines(readResultFile(errorLog));
        if (lines.isEmpty())
            throw QuarnError(62, QStringLiteral("Input past end of file"));
        // A single line "*" means the log has no entries; a second line is enough to make it count
        // as having some.
        const bool clean = lines.size() == 1 && lines.first() == QStringLiteral("*");
        if (!clean
            && ((request.showLogs && request.settings.viewErrorLog)
                || request.settings.contourType == kDrawdowns))
            host.openTextViewer(errorLog);
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        // Without the redraw nothing else takes the busy box down.
        if (busy)
            busy->PleaseWaitHide();
        ShowUnhandledError(prompter, QStringLiteral("ModelProcessSolverResults"), FailureForm::Long, error);
        return false;
    }
    return loaded;
}

} // namespace quarn
