/*
 * Takes a block of grid cells through one solver query to a message box. ModelInspectLeakage
 * reserves the run files, has runPointQuery execute the lines from leakageScriptLines, and passes
 * the extract file's text through readLeakageTotals and leakageReportText. Those three helpers
 * only convert between values and text, so the files, the boxes and the error handling stay in
 * ModelInspectLeakage.
 */
#include "solver/run/LeakageCheck.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PrintLine.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "solver/run/InspectorSettings.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolverSession.h"

#include <cmath>

namespace quarn {

QStringList leakageScriptLines(const LeakageScriptRequest &r)
{
    const LeakageBlock &b = r.block;
    // The solution is loaded before the leakage section uses it, and that section is closed by its
    // own quit before extract opens. A block from row 3, column 4 to row 6, column 9 at resolution
    // 5 gives " check 3 4 6 9 5".
    return queryScriptOpening(QStringLiteral("2.2.4"), {r.errorLog, r.messageLog, r.echoLog})
           + QStringList{QStringLiteral(" bfname ") + r.solutionName}
           + queryScriptLoad(r.solutionName, r.solutionTime) + QStringList{
        QStringLiteral(" leakage "),
        QStringLiteral(" check %1 %2 %3 %4 %5").arg(b.row1).arg(b.col1).arg(b.row2).arg(b.col2).arg(b.resolution),
        QStringLiteral(" quit "),
        QStringLiteral(" extract "),
        QStringLiteral(" file ") + r.extractFile,
        QStringLiteral(" y"),
        QStringLiteral(" leakage"),
        QStringLiteral(" quit"),
        QStringLiteral(" stop"),
    };
}

LeakageTotals readLeakageTotals(const QStringList &lines)
{
    LeakageTotals totals;
    for (const QString &line : lines) {
        // Eight characters leave room for one blank before or after the seven-letter keyword,
        // while a longer word such as "leakages" does not match.
        if (line.left(8).trimmed() != QLatin1String("leakage"))
            continue;
        QStringList fields;
        // The keyword is expected at index 1 and the totals at 2 and 3, so a line with too few
        // fields is skipped before those are read.
        if (ParseString(line, fields, QStringLiteral(" ")) < 3 || fields.at(1) != QLatin1String("leakage"))
            continue;
        totals.cells = inspectorNumber(fields.at(2));
        totals.integrated = inspectorNumber(fields.at(3));
    }
    return totals;
}

std::optional<QString> leakageReportText(const LeakageTotals &t)
{
    const double sum = std::abs(t.cells) + std::abs(t.integrated);
    // Written as a negation so that a NaN total also ends here, along with the zero sum that would
    // make the division below impossible.
    if (!(sum > 0))
        return std::nullopt;
    // The difference is taken relative to the mean of the two magnitudes: 98 and 102 give 4 / 100
    // = 0.04, shown as 4.0000%. Totals of opposite sign give 2, that is 200%, the largest value
    // possible.
    const double error = std::abs(t.integrated - t.cells) / (sum / 2);
    return QStringLiteral("Total leakage in selected cells: ") + cstrNumber(t.cells)
           + QStringLiteral("\rTotal integrated leakage (upper head - lower head)/resistance: ")
           + cstrNumber(t.integrated) + QStringLiteral("\rWater balance error in subgrid: ")
           + formatNumber(error, QStringLiteral("0.0000%"));
}

LeakageOutcome ModelInspectLeakage(const LeakageBlock &block, SolverSession &session,
                                   const PointQueryServices &services, const std::function<void()> &redraw)
{
    Prompter &prompter = *services.prompter;
    // Declared outside the try block so that the catch block can still remove the files.
    QueryRunFiles files;
    try {
        const QString folder = querySolutionFolder(session);
        files = QueryRunFiles::reserve(folder, QStringLiteral("_INSPECT"));
        LeakageScriptRequest script;
        script.solutionName = session.write.solutionName;
        script.solutionTime = session.SolutionTime();
        script.block = block;
        script.extractFile = files.extract();
        script.errorLog = files.errorLog();
        script.messageLog = files.messageLog();
        script.echoLog = files.echoLog();
        const QueryRunEnd end = runPointQuery(files, leakageScriptLines(script), files.extract(), session, services);
        // An unfinished run is reported with its files at hand and returns before the redraw,
        // which follows only the two boxes below.
        if (!end.finished) {
            reportUnfinishedQuery(prompter, files, end, QStringLiteral("ModelInspectLeakage"), FailureForm::Short);
            return LeakageOutcome::Failed;
        }
        bool ok = false;
        // The lines are in memory before the files go, and ok is tested only after the removal, so
        // a failed read leaves by the same cleanup.
        const QStringList lines = readTextLines(files.path(files.extract()), &ok);
        files.removeAll();
        if (!ok)
            throw QuarnError(53, QStringLiteral("File not found"));
        const std::optional<QString> text = leakageReportText(readLeakageTotals(lines));
        if (text)
            prompter.message(*text, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Leakage Check"));
        else
            prompter.message(QStringLiteral("Invalid Leakage Reported!"), MsgButtons::Ok, MsgIcon::Exclamation,
                             QStringLiteral("Invalid Leakage"));
        // Calling an empty std::function throws, which would turn a report already shown into
        // Failed.
        if (redraw)
            redraw();
        return text ? LeakageOutcome::Reported : LeakageOutcome::Invalid;
    } catch (...) {
        // The failure may have come before reserve assigned any files; the tag is then still empty
        // and there is nothing to remove.
        if (!files.tag().isEmpty())
            files.removeAll();
        ShowUnhandledError(prompter, QStringLiteral("ModelInspectLeakage"), FailureForm::Short,
                           failureFrom(std::current_exception()));
        return LeakageOutcome::Failed;
    }
}

} // namespace quarn
