/*
 * Turns the wells, test points or text labels of the project into text lines and writes them to a
 * file the user picks. The item index steers the command: it selects the dialog texts, the query
 * and the result box, and for wells it is also the HeadSpecified value searched for. The line
 * functions read their rows in rowid order and leave the layout of a line to the functions of
 * PointElementFiles. The whole text is built in memory before the file is written, so a failing
 * query leaves the chosen file untouched.
 */
#include "exchange/PointElementExport.h"

#include "base/BusyScope.h"
#include "base/CodePage1252.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "exchange/ExchangeHost.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/PointElementFiles.h"

namespace quarn {

QStringList wellExportLines(Database &db, int headSpecified)
{
    QStringList lines;
    // The SELECT lists its columns in the parameter order of wellFileLine, so a column added or
    // moved here must be matched in the call below. The position comes from the vertex, and a well
    // without a row in Vertices gives no line.
    Recordset rows = db.openRecordset(
        QStringLiteral("SELECT v.X, v.Y, w.Head, w.Radius, w.Label, w.TopElev, w.BottomElev FROM Wells w "
                       "JOIN Vertices v ON v.VID = w.VID WHERE w.HeadSpecified = ? ORDER BY w.rowid"),
        {headSpecified});
    for (; !rows.isEof(); rows.moveNext())
        lines << wellFileLine(rows.value(0).toDouble(), rows.value(1).toDouble(), rows.value(2).toDouble(),
                              rows.value(3).toDouble(), rows.value(4).toString(), rows.value(5).toDouble(),
                              rows.value(6).toDouble());
    return lines;
}

QStringList testPointExportLines(Database &db)
{
    QStringList lines;
    Recordset rows = db.openRecordset(
        QStringLiteral("SELECT v.X, v.Y, t.ObsHead, t.ObsStreamFlow, t.Type, t.Label FROM TestPoints t "
                       "JOIN Vertices v ON v.VID = t.VID ORDER BY t.rowid"));
    for (; !rows.isEof(); rows.moveNext())
        lines << testPointFileLine(rows.value(0).toDouble(), rows.value(1).toDouble(), rows.value(2).toDouble(),
                                   rows.value(3).toDouble(), rows.value(4).toString(), rows.value(5).toString());
    return lines;
}

QStringList labelExportLines(Database &db)
{
    QStringList lines;
    // TextLabels holds X and Y itself, so no join with Vertices is needed here.
    Recordset rows = db.openRecordset(QStringLiteral("SELECT X, Y, LabelType, Text FROM TextLabels ORDER BY rowid"));
    for (; !rows.isEof(); rows.moveNext())
        lines << labelFileLine(rows.value(0).toDouble(), rows.value(1).toDouble(), rows.value(2).toInt(),
                               rows.value(3).toString());
    return lines;
}

namespace {

struct ExportSettings
{
    QString entry;
    QString title;
    QString extension;
    QString filter;
};

// Items 0 and 1 share one set, so both kinds of well also share one remembered folder. Labels are
// the fallthrough for item 3; the caller has already turned away other indexes.
ExportSettings settingsOf(int index)
{
    switch (index) {
    case 0:
    case 1:
        return {QStringLiteral("Default Export Wells path"), QStringLiteral("Export Wells to Import Format File"),
                QStringLiteral("wl"), QStringLiteral("Well Import Files (*.wl)|*.wl")};
    case 2:
        return {QStringLiteral("Default Export Test Points path"),
                QStringLiteral("Export Test Points to Import Format File"), QStringLiteral("tp"),
                QStringLiteral("Test Point Import Files (*.tp)|*.tp")};
    default:
        break;
    }
    return {QStringLiteral("Default Export Labels path"), QStringLiteral("Export Text Labels to Import Format File"),
            QStringLiteral("tx"), QStringLiteral("Text Label Import Files (*.tx)|*.tx")};
}

void canceled(Prompter &prompter)
{
    prompter.message(QStringLiteral("Export canceled by user"), MsgButtons::Ok, MsgIcon::Information,
                     QStringLiteral("Abort"));
}

void info(Prompter &prompter, const QString &text, const QString &title)
{
    prompter.message(text, MsgButtons::Ok, MsgIcon::Information, title);
}

} // namespace

void ToolsExportPointElements(ExchangeHost &host, int index)
{
    if (index < 0 || index > 3)
        return;
    Prompter &prompter = host.prompter();
    const ExportSettings settings = settingsOf(index);
    const bool wells = index <= 1;
    const QString noWells = index == 0 ? QStringLiteral("No Discharge Specified Wells were found.")
                                       : QStringLiteral("No Head Specified Wells were found.");
    // Each pass asks for a file once. Only a refused overwrite starts another pass; the other ways
    // out return.
    for (;;) {
        QString path;
        try {
            Database &db = host.database();
            // Wells are counted before the dialog so that the user is not asked for a file when
            // there is nothing to write. The index is bound as HeadSpecified: 0 for discharge, 1
            // for head.
            if (wells && db.scalar(QStringLiteral("SELECT count(*) FROM Wells WHERE HeadSpecified = ?"), {index})
                                 .toInt() == 0) {
                info(prompter, noWells, QStringLiteral("No Wells"));
                return;
            }
            FileDialogRequest request;
            request.title = settings.title;
            request.startFolder = host.readDefaultFolder(settings.entry);
            request.filter = settings.filter;
            request.defaultExtension = settings.extension;
            // The dialog's own question is switched off because askOverwrite puts it below;
            // otherwise the user could be asked twice.
            request.overwritePrompt = false;
            path = withDefaultExtension(prompter.saveFile(request), settings.extension);
        } catch (...) {
            // An exception from the count, the folder lookup or the dialog ends the command with
            // the same box as an empty path.
            canceled(prompter);
            return;
        }
        if (path.isEmpty()) {
            canceled(prompter);
            return;
        }
        // The folder is recorded before the overwrite question, so after a "no" the dialog is set
        // up again with the folder just visited.
        host.recordDefaultFolder(settings.entry, GetPathFromFile(path));
        if (FileExists(path) && !askOverwrite(prompter, path))
            continue;

        try {
            Database &db = host.database();
            QStringList lines;
            // 100,000 wells take a second: the box says what the window is doing.
            BusyScope busy(host.busyBox(), QStringLiteral("Exporting..."));
            if (wells)
                lines = wellExportLines(db, index);
            else if (index == 2)
                lines = testPointExportLines(db);
            else
                lines = labelExportLines(db);
            // Each line gets its line end here, the last one included, since the line functions
            // return bare lines.
            QString text;
            for (const QString &line : std::as_const(lines))
                text += line + QStringLiteral("\r\n");
            writeWholeFile(path, toCp1252(text));
            // The busy box goes before a result box is shown, not at the end of the scope, which
            // comes only after the user has answered.
            busy.hide();
            const int count = int(lines.size());
            // The note is worked out from the lines before conversion, because the converted bytes
            // no longer show what was replaced.
            const QString note = codePageNote(linesChangedByCodePage(lines));
            if (wells) {
                if (count > 0)
                    info(prompter,
                         QString::number(count) + (index == 0 ? QStringLiteral(" Discharge Specified Wells were written.")
                                                              : QStringLiteral(" Head Specified Wells were written.")) +
                             note,
                         QStringLiteral("Wells Written"));
                else
                    info(prompter, noWells, QStringLiteral("No Wells"));
            } else if (index == 2) {
                // Test points are not counted before the dialog, so with no rows an empty file has
                // been written by now and the other branch reports that none were found. Labels
                // below work the same way.
                if (count > 0)
                    info(prompter,
                         QStringLiteral("Export Complete: ") + QString::number(count) +
                             QStringLiteral(" Test Points were written.") + note,
                         QStringLiteral("Test Points Written"));
                else
                    info(prompter, QStringLiteral("No Test Points were found."), QStringLiteral("No Test Points"));
            } else {
                if (count > 0)
                    info(prompter,
                         QStringLiteral("Export Complete: ") + QString::number(count) +
                             QStringLiteral(" Labels were written.") + note,
                         QStringLiteral("Labels Written"));
                else
                    info(prompter, QStringLiteral("No Labels were found."), QStringLiteral("No Labels"));
            }
        } catch (...) {
            // Reached by a failing query as well as by a failing write, since both happen inside
            // this try block.
            prompter.message(QStringLiteral("Error encountered writing ") + path, MsgButtons::Ok, MsgIcon::Exclamation,
                             QStringLiteral("Error"));
        }
        return;
    }
}

} // namespace quarn
