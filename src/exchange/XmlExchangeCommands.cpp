/*
 * Runs the menu commands that export and import elements as XML files, for one kind or for all
 * kinds together. An export asks for a path and for leave to overwrite, then lets
 * writeExchangeFile do the work under the busy box; an import picks several files, passes each to
 * readExchangeFile and refreshes the map and solution if anything came in. Both sum the returned
 * counts, write the log and close with a result box. The texts that differ by kind come from two
 * lookup functions, so the command bodies hold the order of steps. Exceptions end in a box after
 * the busy box is hidden.
 */
#include "exchange/XmlExchangeCommands.h"

#include "base/BusyBox.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "exchange/ExchangeHost.h"
#include "exchange/ExchangeLog.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/XmlExchangeWriter.h"
#include "exchange/XmlImportDecisions.h"
#include "view/MapLayers.h"

namespace quarn {

namespace {

// The wording and file names of one export command. The values are filled by position and all are
// QString, so a swapped or forgotten entry still compiles; keep the order here and in exportTexts
// the same.
struct ExportTexts
{
    // Names the command in the failure box.
    QString name;
    // Key under which the host remembers the folder last used, separate for each kind.
    QString entry;
    QString title;
    QString extension;
    QString filter;
    QString busy;
    QString logFile;
    QString aborted;
    QString done;
    // Follows the count directly, so it starts with a blank: 12 gives "12 linesink strings
    // exported."
    QString suffix;
    QString boxTitle;
    QString none;
};

// Barriers leave the switch and take the return after it, which gives the function a result on
// every path. A kind added to the enum without a case would get the barrier texts as well.
ExportTexts exportTexts(XmlKind kind)
{
    switch (kind) {
    case XmlKind::LinesinkStrings:
        return {QStringLiteral("ToolsExportLinesinkStrings"), QStringLiteral("Default Export Linesink Strings path"),
                QStringLiteral("Save as LSS.XML file"), QStringLiteral("lss.xml"),
                QStringLiteral("Line-sink string files (*.lss.xml)|*.lss.xml"),
                QStringLiteral("Exporting linesink strings..."), QStringLiteral("ExportLinesinkStrings.log"),
                QStringLiteral("Export of linesink strings aborted"), QStringLiteral("Export of linesink strings complete!"),
                QStringLiteral(" linesink strings exported."), QStringLiteral("LSS.XML Export"),
                QStringLiteral("No linesink strings were found in the model domain defined by a Hydroligic Unit Boundary")};
    case XmlKind::Inhomogeneities:
        return {QStringLiteral("ToolsExportInhomogeneities"), QStringLiteral("Default Export Inhomogeneities path"),
                QStringLiteral("Save as INH.XML file"), QStringLiteral("inh.xml"),
                QStringLiteral("Inhomgoeneities files (*.inh.xml)|*.inh.xml"),
                QStringLiteral("Exporting inhomogeneities..."), QStringLiteral("ExportInhomogeneities.log"),
                QStringLiteral("Export of inhomogeneities aborted"), QStringLiteral("Export of inhomogeneities complete!"),
                QStringLiteral(" inhomogeneities exported."), QStringLiteral("INH.XML Export"),
                QStringLiteral("No inhomogeneities were found in the model domain defined by a Hydroligic Unit Boundary")};
    case XmlKind::Barriers:
        break;
    }
    return {QStringLiteral("ToolsExportBarriers"), QStringLiteral("Default Export Barriers path"),
            QStringLiteral("Save as BRR.XML file"), QStringLiteral("brr.xml"),
            QStringLiteral("Horizontal barrier files (*.brr.xml)|*.brr.xml"),
            QStringLiteral("Exporting horizontal barriers..."), QStringLiteral("ExportHorizontalBarriers.log"),
            QStringLiteral("Export of horizontal barriers aborted"),
            QStringLiteral("Export of horizontal barriers complete!"), QStringLiteral(" barriers exported."),
            QStringLiteral("BRR.XML Export"), QStringLiteral("No horizontal barriers were found in the model")};
}

// The save dialog of an export in its remembered folder; the folder is
// recorded once the dialog closed with a choice.  Empty: cancelled.
QString chooseExportFile(ExchangeHost &host, const QString &entry, const QString &title, const QString &extension,
                         const QString &filter)
{
    FileDialogRequest request;
    request.title = title;
    request.startFolder = host.readDefaultFolder(entry);
    request.filter = filter;
    request.defaultExtension = extension;
    // The dialog's own question is turned off because the commands ask through askOverwrite. They
    // test the names really written, which can differ from the name typed once an extension is
    // added or, for all elements, once three names are built from it.
    request.overwritePrompt = false;
    const QString path = withDefaultExtension(host.prompter().saveFile(request), extension);
    // The folder is remembered at this point, so it stays recorded even if the user then declines
    // to overwrite.
    if (!path.isEmpty())
        host.recordDefaultFolder(entry, GetPathFromFile(path));
    return path;
}

void abortBox(Prompter &prompter, const QString &text)
{
    prompter.message(text, MsgButtons::Ok, MsgIcon::None, QStringLiteral("Abort"));
}

} // namespace

// Exports one kind to one file. The questions come first, then the writing under the busy box,
// then the log and a single closing box. Cancelling the dialog ends the command without a message,
// while declining to overwrite shows the "Abort" box.
void ToolsExportXml(ExchangeHost &host, ExchangeLog &log, XmlKind kind)
{
    const ExportTexts t = exportTexts(kind);
    Prompter &prompter = host.prompter();
    const QString path = chooseExportFile(host, t.entry, t.title, t.extension, t.filter);
    if (path.isEmpty())
        return;
    try {
        if (FileExists(path) && !askOverwrite(prompter, path)) {
            abortBox(prompter, t.aborted);
            return;
        }
        // Busy box and log start after the overwrite question, so an abandoned export touches
        // neither.
        host.busyBox().PleaseWaitShow(t.busy);
        log.logInit(QStringLiteral("Summary:"));
        // Set by the writer through the pointer. The count alone could not tell a failed file from
        // a model without such elements.
        bool failed = false;
        const int count = writeExchangeFile(host.database(), prompter, log, kind, GetPathFromFile(path),
                                            GetNameFromFile(path), &failed);
        host.busyBox().PleaseWaitHide();
        // Written before the failure test, so that a failed export leaves its log too.
        LogWriteLog(log, host, t.logFile);
        // The writer's failure box said what went wrong: neither "complete"
        // nor "none found" follows it.
        if (failed)
            return;
        if (count > 0)
            prompter.message(t.done + QStringLiteral("\r") + QString::number(count) + t.suffix, MsgButtons::Ok,
                             MsgIcon::Information, t.boxTitle);
        else
            prompter.message(t.none, MsgButtons::Ok, MsgIcon::Information, t.boxTitle);
    } catch (...) {
        // An exception can arrive before the busy box was shown or after it was hidden, so hiding
        // must be harmless in either state. It comes first to keep the busy box from standing
        // beside the failure box.
        host.busyBox().PleaseWaitHide();
        showShortFailure(prompter, t.name, currentFailureDescription());
    }
}

// Exports the three kinds to three files that share a folder and a base name. The path chosen in
// the dialog supplies just those two parts; each kind adds its own extension.
void ToolsExportAllElements(ExchangeHost &host, ExchangeLog &log)
{
    Prompter &prompter = host.prompter();
    const QString path =
        chooseExportFile(host, QStringLiteral("Default Export Elements path"), QStringLiteral("Save as .XML file"),
                         QStringLiteral(".xml"), QStringLiteral("XML element files (*.xml)|*.xml"));
    if (path.isEmpty())
        return;
    try {
        const QString folder = GetPathFromFile(path);
        const QString name = GetNameFromFile(path);
        // The base ends at the first dot, not the last: "model.v2.xml" gives "model", and a name
        // without a dot is kept whole. This way a name such as "site.lss.xml" does not carry its
        // kind into the other two files.
        const QString base = name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
        const XmlKind order[] = {XmlKind::Barriers, XmlKind::Inhomogeneities, XmlKind::LinesinkStrings};
        // All three targets are checked before anything is written. A refusal at the third file
        // therefore leaves the first two as they were, instead of stopping halfway through the
        // export.
        for (XmlKind kind : order) {
            // Folder and base are joined without a separator, so the folder has to end in one.
            const QString target = folder + base + QLatin1Char('.') + xmlKindInfo(kind).fileExtension;
            if (FileExists(target) && !askOverwrite(prompter, target)) {
                abortBox(prompter, QStringLiteral("Export of elements aborted"));
                return;
            }
        }
        host.busyBox().PleaseWaitShow(QStringLiteral("Exporting all elements..."));
        log.logInit(QStringLiteral("Summary:"));
        int total = 0;
        bool anyFailed = false;
        for (XmlKind kind : order) {
            // Starts afresh for each kind and is gathered in anyFailed, so a later success cannot
            // hide an earlier failure. The loop goes on after a failed file and still writes the
            // remaining kinds.
            bool failed = false;
            total += writeExchangeFile(host.database(), prompter, log, kind, folder,
                                       base + QLatin1Char('.') + xmlKindInfo(kind).fileExtension, &failed);
            anyFailed = anyFailed || failed;
        }
        host.busyBox().PleaseWaitHide();
        LogWriteLog(log, host, QStringLiteral("ExportElements.log"));
        // An export with a file that failed is not complete; the log names
        // the files that were written.
        if (anyFailed)
            return;
        if (total > 0)
            prompter.message(QStringLiteral("Export of elements complete!") + QStringLiteral("\r") +
                                 QString::number(total) + QStringLiteral(" elements exported."),
                             MsgButtons::Ok, MsgIcon::Information, QStringLiteral("BRR.XML Export"));
        else
            prompter.message(QStringLiteral("No barriers were found in the model"), MsgButtons::Ok,
                             MsgIcon::Information, QStringLiteral("BRR.XML Export"));
    } catch (...) {
        host.busyBox().PleaseWaitHide();
        showShortFailure(prompter, QStringLiteral("ToolsExportAllElements"), currentFailureDescription());
    }
}

// Lets the user pick several files and returns the folder first, then the bare file names: two
// files give three entries. A cancelled dialog gives an empty list, so callers must take the names
// from index 1 and treat fewer than two entries as nothing chosen.
QStringList OpenMultipleFiles(ExchangeHost &host, const QString &title, const QString &filter,
                              const QString &defaultExtension)
{
    // The dialog title is part of the key for the remembered folder. Rewording a title therefore
    // makes the command lose the folder stored under the old one.
    const QString entry = QStringLiteral("Default ") + title;
    FileDialogRequest request;
    request.title = title;
    request.startFolder = host.readDefaultFolder(entry);
    request.filter = filter.isEmpty() ? QStringLiteral("All files (*.*)|*.*") : filter;
    request.defaultExtension = defaultExtension;
    request.multiple = true;
    const QStringList chosen = host.prompter().openFiles(request);
    if (chosen.isEmpty())
        return {};
    // One folder stands for the whole selection, taken from the first file; the list has no place
    // for files from different folders.
    const QString folder = GetPathFromFile(chosen.first());
    host.recordDefaultFolder(entry, folder);
    QStringList list{folder};
    for (const QString &path : chosen)
        list << GetNameFromFile(path);
    return list;
}

namespace {

// The import counterpart of ExportTexts, also filled by position with strings alone. Its order
// differs, with the command name last, so rows cannot be copied between the two tables.
struct ImportTexts
{
    QString title;
    QString filter;
    QString extension;
    QString busy;
    QString logFile;
    QString none;
    QString noneTitle;
    QString done;
    QString suffix;
    QString doneTitle;
    QString name;
};

// An empty kind stands for the import of all elements. It is tested before the switch because
// *kind may not be read when there is no value. Barriers again use the return at the end.
ImportTexts importTexts(std::optional<XmlKind> kind)
{
    if (!kind)
        return {QStringLiteral("Import Elements"), QStringLiteral("XML element files (*.xml)|*.xml|All files (*.*)|*.*"),
                QStringLiteral(".xml"), QStringLiteral("Importing elements..."), QStringLiteral("ImportElements.log"),
                QStringLiteral("No elements were imported."), QStringLiteral("Import"),
                QStringLiteral("Import of Elements complete!"), QStringLiteral(" elements imported."),
                QStringLiteral("BRR.XML Import"), QStringLiteral("ToolsImportElements")};
    switch (*kind) {
    case XmlKind::LinesinkStrings:
        return {QStringLiteral("Import Line-sink strings"),
                QStringLiteral("Line-sink string files (*.lss.xml)|*.lss.xml|All files (*.*)|*.*"),
                QStringLiteral("lss.xml"), QStringLiteral("Importing linesink strings..."),
                QStringLiteral("ImportLinesinkStrings.log"), QStringLiteral("No linesink strings were imported."),
                QStringLiteral("LSS.XML Import"), QStringLiteral("Import of linesink strings complete!"),
                QStringLiteral(" linesink strings imported."), QStringLiteral("LSS.XML Import"),
                QStringLiteral("ToolsImportLinesinkStrings")};
    case XmlKind::Inhomogeneities:
        return {QStringLiteral("Import Inhomogeneities"),
                QStringLiteral("Inhomogeneities files (*.inh.xml)|*.inh.xml|All files (*.*)|*.*"),
                QStringLiteral("inh.xml"), QStringLiteral("Importing inhomogeneities..."),
                QStringLiteral("ImportInhomogeneities.log"), QStringLiteral("No innhomogeneities were imported."),
                QStringLiteral("INH.XML Import"), QStringLiteral("Import of Inhomogeneities complete!"),
                QStringLiteral(" inhomogeneities imported."), QStringLiteral("INH.XML Import"),
                QStringLiteral("ToolsImportInhomogeneities")};
    case XmlKind::Barriers:
        break;
    }
    return {QStringLiteral("Import Horizontal Barriers"),
            QStringLiteral("Horizontal barrier files (*.brr.xml)|*.brr.xml|All files (*.*)|*.*"),
            QStringLiteral("brr.xml"), QStringLiteral("Importing horizontal barriers..."),
            QStringLiteral("ImportHorizontalBarriers.log"), QStringLiteral("No horizontal barriers were imported."),
            QStringLiteral("BRR.XML Import"), QStringLiteral("Import of horizontal barriers complete!"),
            QStringLiteral(" horizontal barriers imported."), QStringLiteral("BRR.XML Import"),
            QStringLiteral("ToolsImportBarriers")};
}

// Shared body of both import commands. With a kind given, each chosen file is read as that kind
// whatever its extension, since the filter also offers all files; without one, the extension
// decides file by file.
void runXmlImport(ExchangeHost &host, ExchangeLog &log, std::optional<XmlKind> kind)
{
    const ImportTexts t = importTexts(kind);
    Prompter &prompter = host.prompter();
    const QStringList files = OpenMultipleFiles(host, t.title, t.filter, t.extension);
    if (files.size() < 2)
        return;
    try {
        host.busyBox().PleaseWaitShow(t.busy);
        log.logInit(QStringLiteral("Summary:"));
        // The same context goes to the reader for each file of the run, so it is built once, ahead
        // of the loop.
        XmlImportContext ctx{host.database(), prompter, log, host.programFolder()};
        const QString folder = files.first();
        int total = 0;
        // Entry 0 is the folder, so the files start at 1.
        for (qsizetype i = 1; i < files.size(); ++i) {
            const QString &name = files.at(i);
            // Declared inside the loop so that a kind found for one file cannot carry over to the
            // next, which might have an unknown extension.
            std::optional<XmlKind> fileKind = kind;
            if (!kind) {
                const QString extension = getExtensionFromFile(GetNameFromFile(name));
                // Only the file's side is put in lower case, so "BRR.XML" matches "brr.xml" as
                // long as the extensions in xmlKindInfo are kept in lower case.
                for (XmlKind k : {XmlKind::Barriers, XmlKind::Inhomogeneities, XmlKind::LinesinkStrings})
                    if (extension.toLower() == xmlKindInfo(k).fileExtension)
                        fileKind = k;
                // An unknown extension costs that one file: the user is told, nothing is added to
                // total and the loop moves on to the next.
                if (!fileKind) {
                    prompter.message(QStringLiteral("Skipping file with unknown extension '") + extension +
                                         QStringLiteral("': '") + name + QStringLiteral("'") + QStringLiteral("\r") +
                                         QStringLiteral("Expecting one of the following: .brr.xml, .inh.xml, .lss.xml"),
                                     MsgButtons::Ok, MsgIcon::None, QStringLiteral("Unrecognized extension"));
                    continue;
                }
            }
            total += readExchangeFile(ctx, *fileKind, folder, name);
        }
        host.busyBox().PleaseWaitHide();
        LogWriteLog(log, host, t.logFile);
        // With nothing imported the command stops before the map and solution calls, so the
        // present solution and view stay as they are.
        if (total <= 0) {
            prompter.message(t.none, MsgButtons::Ok, MsgIcon::Information, t.noneTitle);
            return;
        }
        // The elements layer is enabled and switched on so that the new elements can be seen. The
        // solution is invalidated before the zoom and before the closing box, so the model is
        // already up to date when the user reads the count.
        host.setItemEnabled(layerKey(LayerElements), true);
        host.setItemChecked(layerKey(LayerElements), true);
        host.invalidateSolution(true, true);
        host.zoomExtents();
        prompter.message(t.done + QStringLiteral("\r") + QString::number(total) + t.suffix, MsgButtons::Ok,
                         MsgIcon::Information, t.doneTitle);
    } catch (...) {
        host.busyBox().PleaseWaitHide();
        showImportFailure(prompter, t.name, currentFailureDescription());
    }
}

} // namespace

void ToolsImportXml(ExchangeHost &host, ExchangeLog &log, XmlKind kind)
{
    runXmlImport(host, log, kind);
}

// Passing no kind makes the extension of each file choose its reader, so one selection may mix
// barrier, inhomogeneity and linesink files.
void ToolsImportAllElements(ExchangeHost &host, ExchangeLog &log)
{
    runXmlImport(host, log, std::nullopt);
}

} // namespace quarn
